// Compiled into every GUI test executable: creates the QApplication before any test runs (and
// before the core fixtures would create a plain QCoreApplication), with message boxes and
// file dialogs scripted so that no test ever blocks on a modal window.
#include "gui/common/Dialogs.h"

#include <QApplication>

namespace {

QApplication* createApp()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kqguitest";
    static char* argv[] = { name, nullptr };
    auto* app = new QApplication(argc, argv);
    kq::ui::DialogScript::enable();
    return app;
}

[[maybe_unused]] QApplication* const app = createApp();

} // namespace
