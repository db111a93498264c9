#pragma once

#include "core/geometry/CoordRow.h"

#include <functional>

class QWidget;

namespace kq {

// Shows the plot preview of an application's points in one reference system, modally. By
// default this opens the preview window; a test may set a launcher of its own (an empty one
// restores the default).
using CoordPreviewLauncher = std::function<void(CoordSystem system, int applyId, QWidget* parent)>;

void setCoordPreviewLauncher(CoordPreviewLauncher launcher);
const CoordPreviewLauncher& coordPreviewLauncher();

} // namespace kq
