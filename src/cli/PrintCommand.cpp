/*
 * Implements the print command by handing the work to the separately loaded print module. It
 * validates the options, gets the module's entry table and maps the module's outcome to an exit
 * code.
 */
#include "cli/Cli.h"
#include "cli/PrintModule.h"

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
    // Without --entry, applyId is 0, which asks the module for every entry. A given value must
    // parse and be positive, so "--entry 0" or "--entry x" is a usage error.
    const int applyId = entry.present ? entry.value.toInt(&entryOk) : 0;
    if (!project.present || !project.ok || project.value.isEmpty() || !entry.ok || !entryOk
        || (entry.present && applyId <= 0) || !out.present || !out.ok || out.value.isEmpty()
        || !args.isEmpty()) {
        ctx.err << "print: 用法: print --project ID [--entry APPLY_ID] --out FILE.pdf\n";
        return ExitUsage;
    }
    QString error;
    const PrintModuleEntries* module = printModule(&error);
    if (!module) {
        ctx.err << "print: " << error << '\n';
        return ExitIo;
    }
    int pages = 0;
    // Only NotFound counts as a refusal (exit 1); database and write failures give exit 3.
    switch (module->printPdf(project.value, applyId, out.value, &pages, &error)) {
    case PrintOutcome::Ok:
        break;
    case PrintOutcome::NotFound:
        ctx.err << "print: " << error << '\n';
        return ExitRefused;
    case PrintOutcome::DatabaseFailed:
        ctx.err << "数据库访问失败！ " << error << '\n';
        return ExitIo;
    case PrintOutcome::WriteFailed:
        ctx.err << "print: " << error << '\n';
        return ExitIo;
    }
    // On success the output path and the page count are printed, separated by a tab.
    ctx.out << QDir::toNativeSeparators(out.value) << '\t' << pages << '\n';
    return ExitOk;
}

const bool registered = registerCommand({ QStringLiteral("print"),
    QStringLiteral("print --project ID [--entry APPLY_ID] --out FILE.pdf\n"
                   "                         把项目的申请（或其中一份）打印成 A4 PDF，输出文件路径和页数"),
    true, runPrint });

} // namespace

} // namespace kq::cli
