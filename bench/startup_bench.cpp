// Start-up to the first painted main window, for bench/run_all.sh (group "startup"):
//
//   startup_bench empty                          an empty QMainWindow, shown the same way
//   startup_bench main <program dir> <business> [sub-kind]
//                                                the real main window of an editing run, the
//                                                business chosen in its selection dialog
//   startup_empty empty                          the empty window again, built from this file
//                                                without the program's libraries (Qt only)
//
// Each shows a maximized 1280×720 window and exits once its first paint is done (for the main
// window: the painted project list, filled from the database). Run under /usr/bin/time for
// wall, CPU and peak memory; KQ_BENCH_TRACE=1 prints in-process phase times to stderr.
#ifndef KQ_BENCH_QT_ONLY
#include "core/data/RunState.h"
#include "core/shell/Startup.h"
#include "gui/common/Dialogs.h"
#include "gui/shell/Tmine_busisel_F.h"
#include "gui/shell/Tmine_main_F.h"
#endif

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <malloc.h>

namespace {

QElapsedTimer clock_;

void trace(const char* phase)
{
    if (qEnvironmentVariableIsSet("KQ_BENCH_TRACE"))
        std::fprintf(stderr, "%8.1f ms  %8.1f MiB in use  %s\n", clock_.nsecsElapsed() / 1e6,
            mallinfo2().uordblks / 1048576.0, phase);
}

// Quits the event loop after the first paint of the watched widget has been delivered.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget* watched) { watched->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, qApp, [] {
                trace("painted");
                QApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

int usage()
{
    std::fprintf(stderr, "usage: startup_bench empty | main <program dir> <business> [sub-kind]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    clock_.start();
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty())
        return usage();
    trace("application");

    if (args.at(0) == QLatin1String("empty")) {
        QMainWindow window;
        window.setWindowTitle(QStringLiteral("探矿权主模块"));
        window.resize(1280, 720);
        FirstPaint done(&window);
        window.showMaximized();
        trace("shown");
        return app.exec();
    }
#ifdef KQ_BENCH_QT_ONLY
    return usage();
#else
    if (args.at(0) != QLatin1String("main") || args.size() < 3)
        return usage();

    const kq::StartupOutcome start = kq::DataModuleCreate(args.at(1));
    if (!kq::run().gDbReady) {
        std::fprintf(stderr, "%s\n", qPrintable(start.message));
        return 1;
    }
    trace("database open");
    kq::Tmine_main_F window;
    trace("window built");
    // The business is chosen in the selection dialog as a user does, without showing it.
    const QString busiNo = args.at(2);
    const QString remark = args.value(3);
    kq::ui::DialogScript::enable();
    kq::ui::DialogScript::pushDialog([busiNo, remark](QDialog* d) {
        if (QPushButton* b = static_cast<kq::Tmine_busisel_F*>(d)->button(busiNo, remark))
            b->click();
        return d->result();
    });
    auto* projects = window.findChild<QAbstractScrollArea*>(QStringLiteral("ListBox1"));
    if (!projects)
        return 1;
    FirstPaint done(projects->viewport());
    if (!window.LoadBusiness(QString()) || kq::run().gBusiNo != busiNo) {
        std::fprintf(stderr, "business %s not chosen\n", qPrintable(busiNo));
        return 1;
    }
    trace("business loaded");
    if (qEnvironmentVariableIsSet("KQ_BENCH_TRACE"))
        std::fprintf(stderr, "%d projects listed\n", int(window.projectIds().size()));
    const int code = app.exec();
    if (!kq::ui::DialogScript::messageTexts().isEmpty()) {
        std::fprintf(stderr, "messages: %s\n", qPrintable(kq::ui::DialogScript::messageTexts().join(u" | ")));
        return 1;
    }
    return code;
#endif
}
