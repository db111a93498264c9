#include "cli/Cli.h"
#include "core/data/DataHelpers.h"
#include "core/exchange/CompletenessCheck.h"

namespace kq::cli {

namespace {

// Shared with the export command, which runs the same check first.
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
    return faults.isEmpty() ? ExitOk : ExitRefused;
}

int runCheck(const QStringList& arguments, Context& ctx)
{
    QStringList args = arguments;
    const OptionResult project = takeOption(args, QStringLiteral("--project"));
    if (!project.present || !project.ok || project.value.isEmpty() || !args.isEmpty()) {
        ctx.err << "check: 用法: check --project ID\n";
        return ExitUsage;
    }
    QString busiNo;
    if (const int code = projectBusiness(QStringLiteral("check"), project.value, ctx, &busiNo);
        code != ExitOk)
        return code;
    return runProjectCheck(project.value, busiNo, ctx);
}

const bool registered = registerCommand({ QStringLiteral("check"),
    QStringLiteral(
        "check --project ID       导出前的完整性检查；不通过时在标准输出逐行列出缺少的内容，退出码 1"),
    true, runCheck });

} // namespace

} // namespace kq::cli
