/*
 * Detects the boundary file format and locates the separately built GIS module. It loads that
 * module with QLibrary and exposes the module's read and write behind ReadGisBoundary and
 * WriteGisBoundary. Both entry points check their inputs, fetch the module table through
 * gisModule, and prefix any reason with the file name. A write goes to a temporary folder inside
 * the run's work folder, and each file made there is then published beside the target.
 */
#include "core/geometry/GisFiles.h"

#include "core/data/WorkArea.h"
#include "core/geometry/GisModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMutex>
#include <QTemporaryDir>

namespace kq {

GisFormat gisFormatOfPath(const QString& path)
{
    // Only the text after the last dot counts, in any case: "plots.JSON" is GeoJSON, and
    // "a.shp.zip" is None.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("geojson") || suffix == QLatin1String("json"))
        return GisFormat::GeoJson;
    if (suffix == QLatin1String("shp"))
        return GisFormat::Shapefile;
    if (suffix == QLatin1String("kml"))
        return GisFormat::Kml;
    if (suffix == QLatin1String("dxf"))
        return GisFormat::Dxf;
    return GisFormat::None;
}

GisFormat gisFormatOfName(const QString& name)
{
    // Exact names only; unlike the extension check, "json" is not accepted here.
    const QString n = name.toLower();
    if (n == QLatin1String("geojson"))
        return GisFormat::GeoJson;
    if (n == QLatin1String("shp"))
        return GisFormat::Shapefile;
    if (n == QLatin1String("kml"))
        return GisFormat::Kml;
    if (n == QLatin1String("dxf"))
        return GisFormat::Dxf;
    return GisFormat::None;
}

QString gisFormatName(GisFormat format)
{
    switch (format) {
    case GisFormat::GeoJson:
        return QStringLiteral("GeoJSON");
    case GisFormat::Shapefile:
        return QStringLiteral("ESRI Shapefile");
    case GisFormat::Kml:
        return QStringLiteral("KML");
    case GisFormat::Dxf:
        return QStringLiteral("DXF");
    case GisFormat::None:
        break;
    }
    return QString();
}

QString gisModuleFileName()
{
    return QStringLiteral(KQ_GIS_MODULE_FILE);
}

QStringList gisModuleCandidates()
{
    // When the variable is set it is the only candidate, even if no such file exists; gisModule
    // then reports that path.
    const QString chosen = qEnvironmentVariable("KQ_GIS_MODULE");
    if (!chosen.isEmpty())
        return { chosen };
    QStringList paths;
    // The program's own folder is used only when a QCoreApplication exists. The build path is
    // appended unless it is the same path.
    if (QCoreApplication::instance())
        paths << QDir(QCoreApplication::applicationDirPath()).filePath(gisModuleFileName());
    const QString built = QStringLiteral(KQ_GIS_MODULE_BUILT);
    if (!paths.contains(built))
        paths << built;
    return paths;
}

const GisModuleEntries* gisModule(QString* error)
{
    // Loaded once and kept for the life of the process; the path it came from is remembered
    // so that a different choice ($KQ_GIS_MODULE) loads that one instead.
    static QMutex mutex;
    static QString loadedFrom;
    static const GisModuleEntries* loaded = nullptr;
    // The lock is held through the whole search and load, so concurrent first callers cannot load
    // the module twice.
    const QMutexLocker lock(&mutex);

    const QStringList candidates = gisModuleCandidates();
    QString path;
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isFile()) {
            // The first candidate that is a file wins. Its absolute path is what loadedFrom is
            // compared against, so relative and absolute spellings match.
            path = QFileInfo(candidate).absoluteFilePath();
            break;
        }
    }
    if (path.isEmpty()) {
        *error = QStringLiteral("找不到 GIS 模块文件“%1”，无法读写 GIS 文件（GeoJSON、Shapefile、KML、DXF）。"
                                "请重新安装本程序。")
                     .arg(QDir::toNativeSeparators(candidates.value(0)));
        return nullptr;
    }
    // A different path loads afresh. The QLibrary object going out of scope does not unload a
    // library, so the returned table stays valid.
    if (loaded && path == loadedFrom)
        return loaded;

    QLibrary library(path);
    const auto entry = reinterpret_cast<GisModuleEntryFunction>(library.resolve(KQ_GIS_MODULE_ENTRY));
    const GisModuleEntries* entries = entry ? entry() : nullptr;
    // The table is accepted only when it exists, carries this program's version and has both
    // functions.
    if (!entries || entries->version != GisModuleVersion || !entries->read || !entries->write) {
        // The reason is chosen in order: Qt's load error, then a missing entry function or table,
        // and otherwise a version or entry mismatch.
        const QString why = !library.isLoaded() ? library.errorString()
            : !entries                          ? QStringLiteral("不是本程序的 GIS 模块")
                                                : QStringLiteral("模块版本与程序不符");
        // Only a rejected library is unloaded; nothing points into it.
        if (library.isLoaded())
            library.unload();
        *error = QStringLiteral("无法加载 GIS 模块文件“%1”（%2），无法读写 GIS 文件。请重新安装本程序。")
                     .arg(QDir::toNativeSeparators(path), why);
        return nullptr;
    }
    loadedFrom = path;
    loaded = entries;
    return loaded;
}

bool ReadGisBoundary(const QString& path, GisFormat format, CoordSystem system, int gkZone,
    QList<CoordRow>* points, QString* note, QString* error)
{
    // The outputs are cleared first, so every early failure below leaves `points` empty.
    points->clear();
    note->clear();
    const auto fail = [&](const QString& why) {
        *error = QStringLiteral("文件“%1”：%2").arg(QFileInfo(path).fileName(), why);
        return false;
    };
    const QFileInfo info(path);
    if (format == GisFormat::None)
        return fail(QStringLiteral("不是可导入的格式（GeoJSON、Shapefile、KML、DXF）"));
    // GDAL reads "/vsi…" names as archives or network addresses; only plain files are read.
    if (path.startsWith(QLatin1String("/vsi")) || !info.isFile())
        return fail(QStringLiteral("文件不存在或不是普通文件"));
    // The limit is 16 MiB, so the message reads "16 MB".
    if (info.size() > GisMaxFileBytes)
        return fail(QStringLiteral("文件超过%1 MB，不予导入").arg(GisMaxFileBytes / (1024 * 1024)));
    QString why;
    const GisModuleEntries* gis = gisModule(&why);
    if (!gis)
        return fail(why);
    if (!gis->read(path, format, system, gkZone, points, note, &why)) {
        // Cleared again because the module may have appended rows before failing.
        points->clear();
        return fail(why);
    }
    return true;
}

bool WriteGisBoundary(const QString& path, GisFormat format, CoordSystem system, const QList<CoordRow>& rows,
    const QString& projectName, QString* note, QString* error)
{
    note->clear();
    const QFileInfo target(path);
    const auto fail = [&](const QString& why) {
        *error = QStringLiteral("文件“%1”：%2").arg(target.fileName(), why);
        return false;
    };
    if (format == GisFormat::None)
        return fail(QStringLiteral("不是可导出的格式（GeoJSON、Shapefile、KML、DXF）"));
    QString why;
    const GisModuleEntries* gis = gisModule(&why);
    if (!gis)
        return fail(why);
    // Written in the run's work folder (swept by the next start if this run is killed), then
    // moved into place: a failure never leaves part of a file under the target's name.
    const QString runDir = runWorkDir(&why);
    if (runDir.isEmpty())
        return fail(why);
    // QTemporaryDir removes the folder and whatever is left in it when this function returns, on
    // success or failure.
    QTemporaryDir work(runDir + QStringLiteral("/gis-XXXXXX"));
    if (!work.isValid())
        return fail(QStringLiteral("无法建立临时文件夹"));
    QString written;
    // The target's own file name is used inside the work folder, so a Shapefile's sidecars share
    // its base name and move with it.
    if (!gis->write(work.filePath(target.fileName()), format, system, rows, projectName, &written, &why))
        return fail(why);

    // A Shapefile is several files with one base name; they move together.
    const QStringList files = QDir(work.path()).entryList(QDir::Files);
    // Each file in the work folder goes to the same name in the target's folder.
    for (const QString& name : files) {
        const QString to = target.absoluteDir().filePath(name);
        if (!publishFile(work.filePath(name), to, &why))
            return fail(QStringLiteral("无法写入“%1”：%2").arg(to, why));
    }
    *note = written;
    return true;
}

} // namespace kq
