#pragma once

#include "cli/Cli.h"

namespace kq::cli {

// "coords check": the boundary check of one application or of all, dispatched from the
// coords command.
int runCoordsCheck(QStringList args, Context& ctx);
QString coordsCheckUsage();

} // namespace kq::cli
