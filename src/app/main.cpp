#include "core/data/DataHelpers.h"
#include "core/data/RunState.h"
#include "core/shell/Startup.h"
#include "gui/common/Dialogs.h"
#include "gui/shell/Tmine_main_F.h"

#include <QApplication>
#include <QFont>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kqclient"));
    QApplication::setApplicationVersion(QStringLiteral(KQ_VERSION));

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
    mainWindow.show();
    mainWindow.LoadBusiness(busiNo);
    return app.exec();
}
