#include "gui/geometry/CoordPreview.h"

#include "gui/common/Dialogs.h"
#include "gui/geometry/TMine_PreviewPlot_F.h"

#include <memory>

namespace kq {

namespace {

CoordPreviewLauncher& launcherSlot()
{
    static CoordPreviewLauncher launcher;
    return launcher;
}

// Opens the preview window for one use and releases it. The preview must never break the
// coordinate page: whatever goes wrong, the window is released and nothing is shown.
void showPlotPreview(CoordSystem system, int applyId, QWidget* parent)
{
    try {
        auto window = std::make_unique<TMine_PreviewPlot_F>(parent);
        window->setSource(system, applyId);
        ui::execDialog(window.get());
    } catch (...) {
    }
}

} // namespace

void setCoordPreviewLauncher(CoordPreviewLauncher launcher)
{
    launcherSlot() = std::move(launcher);
}

const CoordPreviewLauncher& coordPreviewLauncher()
{
    // Tests install their own launcher; otherwise the preview window opens.
    static const CoordPreviewLauncher standard = showPlotPreview;
    return launcherSlot() ? launcherSlot() : standard;
}

} // namespace kq
