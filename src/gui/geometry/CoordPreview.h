#pragma once

#include "core/geometry/CoordRow.h"

#include <functional>

class QWidget;

namespace kq {

// Shows the plot preview of an application's points in one reference system, modally. The
// preview window registers itself here; until one is registered the preview button does
// nothing.
using CoordPreviewLauncher = std::function<void(CoordSystem system, int applyId, QWidget* parent)>;

void setCoordPreviewLauncher(CoordPreviewLauncher launcher);
const CoordPreviewLauncher& coordPreviewLauncher();

} // namespace kq
