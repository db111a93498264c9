/*
 * Implements the import command. Each package file given is imported on its own for one business
 * and produces one result line, and a failure does not stop the remaining files.
 */
#include "cli/Cli.h"
#include "core/data/Business.h"
#include "core/data/RunState.h"
#include "core/exchange/PackageImport.h"

namespace kq::cli {

namespace {

int runImport(const QStringList& arguments, Context& ctx)
{
    QStringList args = arguments;
    const OptionResult business = takeOption(args, QStringLiteral("--business"));
    const OptionResult remark = takeOption(args, QStringLiteral("--remark"));
    // --remark is optional but must carry a value when given. At least one file must remain after
    // the options are removed.
    if (!business.present || !business.ok || !remark.ok || args.isEmpty()) {
        ctx.err << "import: 用法: import --business CODE [--remark R] FILE.dat...\n";
        return ExitUsage;
    }
    // Any leftover argument starting with -- is an unknown option, not a file.
    for (const QString& a : args) {
        if (a.startsWith(QLatin1String("--"))) {
            ctx.err << "import: 未知的选项: " << a << '\n';
            return ExitUsage;
        }
    }
    // A business with an empty import sequence cannot take packages.
    if (importSequence(business.value).isEmpty()) {
        ctx.err << "import: 该业务不能导入报盘文件: " << business.value << '\n';
        return ExitUsage;
    }
    // The business and remark go into the shared run state before any file is imported.
    run().gBusiNo = business.value;
    run().gBusiRemark = remark.value;

    // worst keeps the highest code so far. A refusal gives 1 and any other failure gives 3, so one
    // refused file plus one failed file ends with 3.
    int worst = ExitOk;
    for (const QString& file : args) {
        ImportRequest request;
        request.packagePath = file;
        request.busiNo = business.value;
        const ImportResult result = ImportPackage(request);
        if (result.ok()) {
            ctx.out << file << '\t' << result.newMineId << '\n';
        } else {
            // Newlines in the error text are replaced so that each file keeps to one tab-separated
            // line.
            ctx.out << file << '\t' << result.text().replace(QLatin1Char('\n'), QStringLiteral("：")) << '\n';
            const int code = result.status() == ExchangeStatus::Refused ? ExitRefused : ExitIo;
            worst = qMax(worst, code);
        }
        // Flushing after each file shows progress while later files are still being imported.
        ctx.out.flush();
    }
    return worst;
}

const bool registered = registerCommand({ QStringLiteral("import"),
    QStringLiteral(
        "import --business CODE [--remark R] FILE.dat...\n"
        "                         逐个导入报盘文件（每个文件一个事务），每行输出: 文件<TAB>新 Mine_ID\n"
        "                         或 文件<TAB>错误原因；全部成功时退出码 0"),
    true, runImport });

} // namespace

} // namespace kq::cli
