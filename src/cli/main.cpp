/*
 * Runs the command-line program. main builds the application object; then runCli parses the global
 * options, finds the named command in the registry filled by each command file's static
 * registration, opens the database when the command needs it, runs the command and closes the
 * connection. The option helpers here are shared by all commands. They remove what they take from
 * the argument list, so a command can treat any leftover as an error.
 */
#include "cli/Cli.h"
#include "cli/PrintModule.h"
#include "core/data/Database.h"
#include "core/data/WorkArea.h"
#include "core/shell/Startup.h"

#include <QCoreApplication>
#include <QList>
#include <algorithm>
#include <memory>

namespace kq::cli {

namespace {

QList<Command>& registry()
{
    // A function-local static is created on first use, so registrations from other files work
    // whatever order they are initialized in.
    static QList<Command> commands;
    return commands;
}

void printUsage(QTextStream& s)
{
    s << "用法: kqclient-cli [--db PATH] COMMAND [参数]\n"
         "      kqclient-cli --help | --version\n\n"
         "--db PATH  要操作的数据库；缺省时按程序目录下 mdb.ini 的 connstr 确定。\n\n"
         "命令:\n";
    // The registry follows registration order, which can vary between files, so the help lists a
    // sorted copy by name.
    QList<Command> sorted = registry();
    std::sort(
        sorted.begin(), sorted.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
    for (const Command& c : sorted) {
        for (const QString& line : c.usage.split(QLatin1Char('\n')))
            s << "  " << line << '\n';
    }
    s << "\n退出码: 0 成功, 1 被拒绝（检查未通过、业务类型不同、文件内容有误）, 2 用法错误, 3 "
         "文件或数据库错误\n";
}

} // namespace

bool registerCommand(const Command& command)
{
    registry().append(command);
    return true;
}

OptionResult takeOption(QStringList& args, const QString& name)
{
    // Only the first occurrence is taken. If the next argument is missing or starts with --, the
    // option is present but not ok and only its name is removed; for example, [--apply, --json]
    // leaves [--json].
    OptionResult r;
    const int i = args.indexOf(name);
    if (i < 0)
        return r;
    r.present = true;
    if (i + 1 >= args.size() || args.at(i + 1).startsWith(QLatin1String("--"))) {
        r.ok = false;
        args.removeAt(i);
        return r;
    }
    r.value = args.at(i + 1);
    args.remove(i, 2);
    return r;
}

bool takeFlag(QStringList& args, const QString& name)
{
    // Every occurrence is removed, and the result is true if there was at least one.
    return args.removeAll(name) > 0;
}

int runCli(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The first argument is the program name.
    QStringList args = arguments.mid(1);

    QString dbPath;
    bool dbGiven = false;
    // Global options are read only before the command name. The first argument that does not start
    // with -- is taken as the command.
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString opt = args.takeFirst();
        if (opt == QLatin1String("--help") || opt == QLatin1String("-h")) {
            printUsage(out);
            return ExitOk;
        }
        if (opt == QLatin1String("--version")) {
            out << "kqclient-cli " << KQ_VERSION << '\n';
            return ExitOk;
        }
        // --db with nothing after it falls through to the unknown-option error.
        if (opt == QLatin1String("--db") && !args.isEmpty()) {
            dbPath = args.takeFirst();
            dbGiven = true;
            continue;
        }
        err << "未知或不完整的选项: " << opt << '\n';
        printUsage(err);
        return ExitUsage;
    }
    if (args.isEmpty()) {
        printUsage(err);
        return ExitUsage;
    }
    const QString name = args.takeFirst();
    const auto& commands = registry();
    const auto it
        = std::find_if(commands.begin(), commands.end(), [&](const Command& c) { return c.name == name; });
    if (it == commands.end()) {
        err << "未知命令: " << name << '\n';
        printUsage(err);
        return ExitUsage;
    }

    // "--db PATH" may also follow the command ("init --db PATH"); given twice it is ambiguous.
    const OptionResult dbAfter = takeOption(args, QStringLiteral("--db"));
    if (dbAfter.present) {
        // A --db after the command with no value, or one given in addition to a global --db, is a
        // usage error.
        if (!dbAfter.ok || dbGiven) {
            err << (dbGiven ? "--db 只能给一次\n" : "未知或不完整的选项: --db\n");
            printUsage(err);
            return ExitUsage;
        }
        dbPath = dbAfter.value;
        dbGiven = true;
    }

    if (!dbGiven) {
        QString error;
        dbPath = resolveDatabasePath(programDir(), &error);
        // A failed resolution is fatal only for commands that open the database. init still runs
        // and reports the missing --db itself.
        if (dbPath.isEmpty() && it->opensDatabase) {
            err << error << '\n';
            return ExitIo;
        }
    }
    if (it->opensDatabase) {
        QString error;
        if (!openDatabaseFile(dbPath, QLatin1String(MainConnectionName), &error)) {
            err << error << '\n';
            return ExitIo;
        }
    }
    Context ctx { dbPath, dbGiven, out, err };
    const int code = it->run(args, ctx);
    out.flush();
    err.flush();
    // The connection is closed after the streams are flushed, whatever code the command returned.
    closeDatabase(QLatin1String(MainConnectionName));
    return code;
}

} // namespace kq::cli

int main(int argc, char** argv)
{
    // Printing lays out pages with fonts, which takes a GUI application object (without a
    // display), made by the print module; the other commands keep the plain core application.
    // Without the module the plain one runs and `print` reports the missing file.
    std::unique_ptr<QCoreApplication> app;
    // An argument equal to print in any position selects the module's application object, even
    // when it is an option's value.
    if (std::any_of(argv + 1, argv + argc, [](const char* a) { return qstrcmp(a, "print") == 0; })) {
        QString ignored; // reported again by the command itself
        if (const kq::cli::PrintModuleEntries* module = kq::cli::printModule(&ignored))
            app.reset(module->createApplication(argc, argv));
    }
    // Without a module, or for any other command, the plain core application is used.
    if (!app)
        app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kqclient-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KQ_VERSION));
    // Temporary work of runs that were killed (command line or GUI) goes first.
    kq::sweepDeadRuns();
    // The command runs only after the dead runs have been swept.
    return kq::cli::runCli(QCoreApplication::arguments());
}
