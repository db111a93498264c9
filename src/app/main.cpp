#include "core/data/DataHelpers.h"
#include "core/data/RunState.h"
#include "core/data/WorkArea.h"
#include "core/shell/Startup.h"
#include "gui/common/Dialogs.h"
#include "gui/common/QtTranslation.h"
#include "gui/shell/Tmine_main_F.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kqclient"));
    QApplication::setApplicationVersion(QStringLiteral(KQ_VERSION));
    kq::ui::installQtTranslation(app);
    // Temporary work of runs that were killed (GUI or command line) goes first.
    kq::sweepDeadRuns();

    // The working connection first; without it no window is created.
    const kq::StartupOutcome start = kq::DataModuleCreate(kq::programDir());
    if (!kq::run().gDbReady) {
        kq::ui::message(nullptr, QStringLiteral("警告"), start.message, kq::ui::Icon::Warning);
        return 1;
    }

    kq::Tmine_main_F mainWindow;
    QString busiNo;
    QString error;
    if (!kq::ReadReportFlag(&busiNo, kq::mainDb(), &error)) {
        kq::ui::databaseError(nullptr, error);
        return 1;
    }
    // An empty business asks for one; closing that dialog without a choice ends the program.
    if (!mainWindow.LoadBusiness(busiNo))
        return 0;
    return app.exec();
}
