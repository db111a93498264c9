#include "gui/geometry/CoordPreview.h"

namespace kq {

namespace {

CoordPreviewLauncher& launcherSlot()
{
    static CoordPreviewLauncher launcher;
    return launcher;
}

} // namespace

void setCoordPreviewLauncher(CoordPreviewLauncher launcher)
{
    launcherSlot() = std::move(launcher);
}

const CoordPreviewLauncher& coordPreviewLauncher()
{
    return launcherSlot();
}

} // namespace kq
