/*
 * Implements the export command. It resolves the project's business and reads the project's list
 * entry, then runs the same completeness check as check. Only when that check passes does it write
 * the package file. The caption from the project list becomes the package name, and --force allows
 * an existing file to be overwritten.
 */
#include "cli/Cli.h"
#include "cli/ProjectCommandSupport.h"
#include "core/data/RunState.h"
#include "core/exchange/CompletenessCheck.h"
#include "core/exchange/PackageExport.h"
#include "core/shell/ProjectList.h"

#include <QDir>

namespace kq::cli {

namespace {

int runExport(const QStringList& arguments, Context& ctx)
{
    QStringList args = arguments;
    const OptionResult project = takeOption(args, QStringLiteral("--project"));
    const OptionResult out = takeOption(args, QStringLiteral("--out"));
    const bool force = takeFlag(args, QStringLiteral("--force"));
    if (!project.present || !project.ok || project.value.isEmpty() || !out.present || !out.ok
        || out.value.isEmpty() || !args.isEmpty()) {
        ctx.err << "export: 用法: export --project ID --out DIR [--force]\n";
        return ExitUsage;
    }
    QString busiNo;
    if (const int code = projectBusiness(QStringLiteral("export"), project.value, ctx, &busiNo);
        code != ExitOk)
        return code;
    ProjectItem item;
    bool found = false;
    QString error;
    if (!FindProject(project.value, &item, &found, mainDb(), &error)) {
        ctx.err << error << '\n';
        return ExitIo;
    }
    // A failing check prints its fault lines on standard output and stops the export with exit 1.
    if (const int code = runProjectCheck(project.value, busiNo, ctx); code != ExitOk)
        return code;

    // The business is also stored in the shared run state before ExportPackage is called.
    run().gBusiNo = busiNo;
    ExportRequest request;
    request.mineId = project.value;
    request.busiNo = busiNo;
    request.folder = out.value;
    request.packageName = item.caption;
    request.overwrite = force;
    const ExportResult result = ExportPackage(request);
    switch (result.status) {
    case ExchangeStatus::Ok:
        ctx.out << QDir::toNativeSeparators(result.packagePath) << '\n';
        return ExitOk;
    case ExchangeStatus::Refused:
        ctx.err << result.error;
        if (result.exists)
            ctx.err << "（使用 --force 覆盖）";
        ctx.err << '\n';
        // A refusal gives exit 1 when the file already exists or the output folder exists. When
        // the folder is missing, it is treated as a file error (exit 3).
        return result.exists ? ExitRefused : (QDir(out.value).exists() ? ExitRefused : ExitIo);
    // Failed, and any status not handled above, falls through to the generic error and exit 3.
    case ExchangeStatus::Failed:
        break;
    }
    ctx.err << result.error << '\n';
    return ExitIo;
}

const bool registered = registerCommand({ QStringLiteral("export"),
    QStringLiteral("export --project ID --out DIR [--force]\n"
                   "                         检查后把项目写成报盘文件 DIR/<项目名称>.dat 并输出其路径；\n"
                   "                         检查不通过或文件已存在（未给 --force）时退出码 1"),
    true, runExport });

} // namespace

} // namespace kq::cli
