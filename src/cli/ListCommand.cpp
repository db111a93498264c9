/*
 * Implements the list command, which prints one tab-separated line per project: its ID, its
 * business code and its caption in the project list. With --business, the project list of that
 * business is used. Without it, every project row is read in table order and each row is captioned
 * through its own lookup.
 */
#include "cli/Cli.h"
#include "core/data/Business.h"
#include "core/data/DataHelpers.h"
#include "core/data/StoreHelpers.h"
#include "core/shell/ProjectList.h"

#include <QSqlQuery>

namespace kq::cli {

namespace {

int runList(const QStringList& arguments, Context& ctx)
{
    QStringList args = arguments;
    const OptionResult business = takeOption(args, QStringLiteral("--business"));
    if (!business.ok || !args.isEmpty()) {
        ctx.err << "list: 用法: list [--business CODE]\n";
        return ExitUsage;
    }
    QString error;
    QList<ProjectItem> items;
    QStringList busiNos;
    if (business.present) {
        if (!ListProjects(business.value, QString(), &items, mainDb(), &error)) {
            ctx.err << error << '\n';
            return ExitIo;
        }
        // Every listed item gets the requested code, so busiNos stays index-aligned with items.
        for (int i = 0; i < items.size(); ++i)
            busiNos << business.value;
    } else {
        // Every project in table order, each captioned for its own business.
        QSqlQuery q(mainDb());
        // A forward-only query is enough because the rows are read once, in order.
        q.setForwardOnly(true);
        if (!selectFirst(
                q, QStringLiteral("select Mine_ID, busino from Mine_Proj order by rowid"), {}, &error)) {
            ctx.err << error << '\n';
            return ExitIo;
        }
        QList<QPair<QString, QString>> rows;
        // All rows are collected and the query is finished before FindProject runs further queries
        // on the same connection.
        for (bool row = q.isValid(); row; row = q.next())
            rows.append({ q.value(0).toString(), q.value(1).toString() });
        q.finish();
        for (const auto& [mineId, busiNo] : rows) {
            ProjectItem item;
            bool found = false;
            if (!FindProject(mineId, &item, &found, mainDb(), &error)) {
                ctx.err << error << '\n';
                return ExitIo;
            }
            // Rows that FindProject does not find are skipped in both lists, so the two lists stay
            // aligned.
            if (found) {
                items << item;
                busiNos << busiNo;
            }
        }
    }
    for (int i = 0; i < items.size(); ++i)
        ctx.out << items.at(i).mineId << '\t' << busiNos.at(i) << '\t' << items.at(i).caption << '\n';
    return ExitOk;
}

const bool registered = registerCommand({ QStringLiteral("list"),
    QStringLiteral("list [--business CODE]   列出项目，每行: Mine_ID<TAB>业务代码<TAB>项目列表中的名称"),
    true, runList });

} // namespace

} // namespace kq::cli
