/*
 * Provides the check command. It reads one required --project option, looks up that project's
 * business and runs the pre-export completeness check that export also uses. A static registration
 * adds the command to the command table at startup.
 */
#include "cli/Cli.h"
#include "cli/ProjectCommandSupport.h"

namespace kq::cli {

namespace {

int runCheck(const QStringList& arguments, Context& ctx)
{
    QStringList args = arguments;
    const OptionResult project = takeOption(args, QStringLiteral("--project"));
    // Any leftover argument, or a missing or empty project value, is a usage error (exit 2).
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
