#include "cli/Cli.h"
#include "cli/CoordsCheck.h"
#include "core/data/FailureAdvice.h"
#include "core/geometry/BoundaryFile.h"
#include "core/geometry/CoordSheet.h"
#include "core/geometry/CoordStore.h"
#include "core/geometry/GaussKruger.h"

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
    const OptionResult format = takeOption(args, QStringLiteral("--format"));
    const OptionResult gkZone = takeOption(args, QStringLiteral("--gk-zone"));
    BoundaryOptions options;
    options.gkSheet = takeFlag(args, QStringLiteral("--gk"));
    if (!format.ok || !gkZone.ok)
        return usage(QStringLiteral("--format 和 --gk-zone 需要一个值"));
    if (gkZone.present) {
        bool zoneOk = false;
        options.gkZone = gkZone.value.toInt(&zoneOk);
        if (!zoneOk || options.gkZone < GkMinZone || options.gkZone > GkMaxZone)
            return usage(QStringLiteral("3°带号应为 %1 至 %2 的整数: %3")
                             .arg(GkMinZone)
                             .arg(GkMaxZone)
                             .arg(gkZone.value));
    }
    bool idOk = false;
    const int applyId = apply.value.toInt(&idOk);
    if (!idOk || applyId <= 0)
        return usage(QStringLiteral("申请编号应为正整数: %1").arg(apply.value));
    CoordSystem coordSystem;
    if (!parseCoordSystem(system.value, &coordSystem))
        return usage(QStringLiteral("坐标系应为 54 或 80: %1").arg(system.value));
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--")))
        return usage(QStringLiteral("需要恰好一个文件名"));
    const QString file = args.first();
    const BoundaryFormat fileFormat
        = format.present ? boundaryFormatOfName(format.value) : boundaryFormatOfPath(file);
    if (fileFormat == BoundaryFormat::None)
        return usage(format.present
                ? QStringLiteral("未知的格式: %1（应为 geojson、kml、shp、dxf、xls、xlsx 或 csv）")
                      .arg(format.value)
                : QStringLiteral("无法从扩展名判断格式，请用 --format 指定: %1").arg(file));
    if (options.gkSheet && gisFormatOf(fileFormat) != GisFormat::None)
        return usage(QStringLiteral("--gk 只用于表格（xls、xlsx、csv）"));

    QString error;
    bool exists = false;
    if (!ApplicationExists(applyId, &exists, mainDb(), &error)) {
        ctx.err << withFailureAdvice(error) << '\n';
        return ExitIo;
    }
    if (!exists)
        return usage(QStringLiteral("数据库中没有申请 %1").arg(applyId));

    if (action == QLatin1String("import")) {
        int count = 0;
        SheetError sheetError;
        QString note;
        if (!ImportBoundaryFile(
                coordSystem, applyId, file, fileFormat, options, &count, &note, {}, mainDb(), &sheetError)) {
            ctx.err << file << ": " << describeSheetError(sheetError) << '\n';
            return sheetError.kind == SheetError::Content ? ExitRefused : ExitIo;
        }
        if (!note.isEmpty())
            ctx.out << note << '\n';
        ctx.out << QStringLiteral("已导入 %1 个拐点（%2坐标）").arg(count).arg(system.value) << '\n';
        return ExitOk;
    }

    int count = 0;
    QString note;
    if (!ExportBoundaryFile(
            coordSystem, applyId, file, fileFormat, options, &count, &note, mainDb(), &error)) {
        ctx.err << withFailureAdvice(error) << '\n';
        return ExitIo;
    }
    if (!note.isEmpty())
        ctx.out << note << '\n';
    ctx.out << QStringLiteral("已导出 %1 个拐点（%2坐标）到 %3").arg(count).arg(system.value, file) << '\n';
    return ExitOk;
}

const bool registered = registerCommand({ QStringLiteral("coords"),
    QStringLiteral(
        "coords import --apply ID --system 54|80 [--format F] [--gk-zone N] FILE\n"
        "                         用文件替换申请 ID 在该坐标系下的全部拐点。表格（.xls、.xlsx、.csv；\n"
        "                         第1行为标题，第1-3列地块号、地圈号、拐点号，第5-6列经度、纬度，或\n"
        "                         高斯-克吕格 X、Y 米值，Y 不带带号时用 --gk-zone 指定3°带号）；\n"
        "                         GIS/CAD 文件（geojson、shp、kml、dxf）的每个面要素为一个地块。\n"
        "                         格式缺省时按扩展名判断；文件有误时不作任何改动（退出码 1）。\n"
        "coords export --apply ID --system 54|80 [--format F] [--gk [--gk-zone N]] FILE\n"
        "                         把申请 ID 在该坐标系下的拐点写入 FILE：geojson、shp（经纬度，\n"
        "                         EPSG:4214/4610）、kml（原值，未转换为 WGS 84）、dxf（高斯-克吕格3°带）、\n"
        "                         xls、xlsx、csv（--gk：X、Y 写为高斯-克吕格平面坐标）。\n")
        + coordsCheckUsage(),
    true, runCoords });

} // namespace

} // namespace kq::cli
