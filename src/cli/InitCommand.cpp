/*
 * Implements the init command, which creates a database file at the path given by --db. The
 * command is registered as not opening the database, so it can run before any database file
 * exists.
 */
#include "cli/Cli.h"
#include "core/data/Database.h"

namespace kq::cli {

namespace {

int runInit(const QStringList& arguments, Context& ctx)
{
    QStringList args = arguments;
    const bool empty = takeFlag(args, QStringLiteral("--empty"));
    if (!args.isEmpty()) {
        ctx.err << "init: 多余的参数: " << args.join(QLatin1Char(' ')) << '\n';
        return ExitUsage;
    }
    // A path resolved from the ini file is not accepted; --db must be given explicitly.
    if (!ctx.dbGiven || ctx.dbPath.isEmpty()) {
        ctx.err << "init: 需要 --db PATH\n";
        return ExitUsage;
    }
    QString error;
    // --empty creates the template content; otherwise the working content is created.
    if (!createDatabaseFile(
            ctx.dbPath, empty ? DatabaseContent::Template : DatabaseContent::Working, &error)) {
        ctx.err << error << '\n';
        return ExitIo;
    }
    ctx.out << ctx.dbPath << '\n';
    return ExitOk;
}

const bool registered = registerCommand({ QStringLiteral("init"),
    QStringLiteral("init [--empty]           在 --db 指定的位置新建数据库（全部数据表和代码表）；\n"
                   "                         --empty 只建表不填数据（报盘模板）。已有文件不会被覆盖。"),
    false, runInit });

} // namespace

} // namespace kq::cli
