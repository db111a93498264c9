#include "cli/Cli.h"
#include "core/print/ApplicationPrint.h"

#include <QDir>

namespace kq::cli {

namespace {

int runPrint(const QStringList& arguments, Context& ctx)
{
    QStringList args = arguments;
    const OptionResult project = takeOption(args, QStringLiteral("--project"));
    const OptionResult entry = takeOption(args, QStringLiteral("--entry"));
    const OptionResult out = takeOption(args, QStringLiteral("--out"));
    bool entryOk = true;
    const int applyId = entry.present ? entry.value.toInt(&entryOk) : 0;
    if (!project.present || !project.ok || project.value.isEmpty() || !entry.ok || !entryOk
        || (entry.present && applyId <= 0) || !out.present || !out.ok || out.value.isEmpty()
        || !args.isEmpty()) {
        ctx.err << "print: 用法: print --project ID [--entry APPLY_ID] --out FILE.pdf\n";
        return ExitUsage;
    }
    ApplicationPrintJob job;
    QString error;
    switch (job.open(project.value, applyId, mainDb(), &error)) {
    case PrintStatus::Ok:
        break;
    case PrintStatus::NotFound:
        ctx.err << "print: " << error << '\n';
        return ExitRefused;
    case PrintStatus::Failed:
        ctx.err << "数据库访问失败！ " << error << '\n';
        return ExitIo;
    }
    int pages = 0;
    if (!job.writePdf(out.value, &pages, &error)) {
        ctx.err << "print: " << error << '\n';
        return ExitIo;
    }
    ctx.out << QDir::toNativeSeparators(out.value) << '\t' << pages << '\n';
    return ExitOk;
}

const bool registered = registerCommand({ QStringLiteral("print"),
    QStringLiteral("print --project ID [--entry APPLY_ID] --out FILE.pdf\n"
                   "                         把项目的申请（或其中一份）打印成 A4 PDF，输出文件路径和页数"),
    true, runPrint });

} // namespace

} // namespace kq::cli
