/*
 * Holds the two steps shared by check and export: finding a project's business, and running the
 * completeness check with its faults printed as lines on standard output.
 */
#include "cli/ProjectCommandSupport.h"

#include "core/data/Database.h"
#include "core/exchange/CompletenessCheck.h"

namespace kq::cli {

int projectBusiness(const QString& command, const QString& mineId, Context& ctx, QString* busiNo)
{
    bool found = false;
    QString error;
    if (!ReadProjectBusiness(mineId, busiNo, &found, mainDb(), &error)) {
        ctx.err << error << '\n';
        return ExitIo;
    }
    if (!found) {
        ctx.err << command << ": 项目不存在: " << mineId << '\n';
        return ExitRefused;
    }
    return ExitOk;
}

int runProjectCheck(const QString& mineId, const QString& busiNo, Context& ctx)
{
    QStringList faults;
    QString error;
    if (!CheckBeforeExport(mineId, busiNo, &faults, mainDb(), &error)) {
        ctx.err << "数据库访问失败！ " << error << '\n';
        return ExitIo;
    }
    for (const QString& line : faults)
        ctx.out << line << '\n';
    // Any fault line means exit 1; an empty fault list passes.
    return faults.isEmpty() ? ExitOk : ExitRefused;
}

} // namespace kq::cli
