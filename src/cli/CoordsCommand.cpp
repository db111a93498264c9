/*
 * Implements the coords command. It imports or exports the corner points of one application in one
 * coordinate system through a spreadsheet file, and it hands the check subcommand, with the
 * remaining arguments, to runCoordsCheck. Options are parsed and the application's existence is
 * confirmed before any file is read or written.
 */
#include "cli/Cli.h"
#include "cli/CoordsCheck.h"
#include "core/data/FailureAdvice.h"
#include "core/geometry/CoordSheet.h"
#include "core/geometry/CoordStore.h"

namespace kq::cli {

namespace {

int runCoords(const QStringList& arguments, Context& ctx)
{
    QStringList args = arguments;
    const auto usage = [&](const QString& why) {
        ctx.err << "coords: " << why << '\n';
        return int(ExitUsage);
    };
    if (args.isEmpty())
        return usage(QStringLiteral("需要 import 或 export"));
    const QString action = args.takeFirst();
    // check is dispatched before the import/export options are parsed, so it parses everything
    // after the action word itself.
    if (action == QLatin1String("check"))
        return runCoordsCheck(args, ctx);
    if (action != QLatin1String("import") && action != QLatin1String("export"))
        return usage(QStringLiteral("未知的操作: %1（应为 import 或 export）").arg(action));

    const OptionResult apply = takeOption(args, QStringLiteral("--apply"));
    const OptionResult system = takeOption(args, QStringLiteral("--system"));
    if (!apply.present || !apply.ok)
        return usage(QStringLiteral("需要 --apply ID"));
    if (!system.present || !system.ok)
        return usage(QStringLiteral("需要 --system 54|80"));
    bool idOk = false;
    const int applyId = apply.value.toInt(&idOk);
    if (!idOk || applyId <= 0)
        return usage(QStringLiteral("申请编号应为正整数: %1").arg(apply.value));
    CoordSystem coordSystem;
    if (!parseCoordSystem(system.value, &coordSystem))
        return usage(QStringLiteral("坐标系应为 54 或 80: %1").arg(system.value));
    // After both options are removed exactly one argument must remain, and it must not look like
    // an option. For example, "import --apply 3 --system 80 a.csv --x" fails here.
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--")))
        return usage(QStringLiteral("需要恰好一个文件名"));
    const QString file = args.first();

    QString error;
    bool exists = false;
    // Existence is checked first, so a wrong ID gives a usage error before the file is touched.
    if (!ApplicationExists(applyId, &exists, mainDb(), &error)) {
        ctx.err << withFailureAdvice(error) << '\n';
        return ExitIo;
    }
    if (!exists)
        return usage(QStringLiteral("数据库中没有申请 %1").arg(applyId));

    if (action == QLatin1String("import")) {
        int count = 0;
        SheetError sheetError;
        if (!ImportCoordFile(coordSystem, applyId, file, &count, {}, mainDb(), &sheetError)) {
            ctx.err << file << ": " << describeSheetError(sheetError) << '\n';
            // Content errors in the sheet are refusals (exit 1). Any other sheet error counts as a
            // file or database error (exit 3).
            return sheetError.kind == SheetError::Content ? ExitRefused : ExitIo;
        }
        ctx.out << QStringLiteral("已导入 %1 个拐点（%2坐标）").arg(count).arg(system.value) << '\n';
        return ExitOk;
    }

    // Only export checks the file extension here; for import the file kind is left to
    // ImportCoordFile.
    if (sheetKind(file).isEmpty())
        return usage(QStringLiteral("文件名应以 .xls、.xlsx 或 .csv 结尾: %1").arg(file));
    int count = 0;
    if (!ExportCoordFile(coordSystem, applyId, file, &count, mainDb(), &error)) {
        ctx.err << withFailureAdvice(error) << '\n';
        return ExitIo;
    }
    ctx.out << QStringLiteral("已导出 %1 个拐点（%2坐标）到 %3").arg(count).arg(system.value, file) << '\n';
    return ExitOk;
}

const bool registered = registerCommand({ QStringLiteral("coords"),
    QStringLiteral(
        "coords import --apply ID --system 54|80 FILE\n"
        "                         用表格文件（.xls、.xlsx、.csv；第1行为标题，第1-3列地块号、地圈号、\n"
        "                         拐点号，第5-6列经度、纬度）替换申请 ID 在该坐标系下的全部拐点；\n"
        "                         文件有误时不作任何改动（退出码 1，并指出行和列）。\n"
        "coords export --apply ID --system 54|80 FILE\n"
        "                         把申请 ID 在该坐标系下的拐点写入 FILE（.xls、.xlsx 或 .csv）。\n")
        + coordsCheckUsage(),
    true, runCoords });

} // namespace

} // namespace kq::cli
