#pragma once

#include "cli/Cli.h"

namespace kq::cli {

// Looks up the business of project `mineId`: ExitOk with `busiNo` set, ExitRefused when there
// is no such project, ExitIo on a database error (reason on stderr, prefixed by `command`).
int projectBusiness(const QString& command, const QString& mineId, Context& ctx, QString* busiNo);

// The completeness check of a project before export: ExitOk when it passes, ExitRefused with
// the fault lines on stdout, ExitIo on a database error.
int runProjectCheck(const QString& mineId, const QString& busiNo, Context& ctx);

} // namespace kq::cli
