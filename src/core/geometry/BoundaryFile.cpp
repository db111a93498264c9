/*
 * Works out a boundary file's format from its name and moves a whole boundary between such files
 * and the database. Coordinate sheets (xls, xlsx, csv) go through the sheet readers and may hold
 * Gauss-Krüger metres. Every other known format goes to the GIS readers and writers.
 * ReadBoundaryFile checks the file before anything is stored. ImportBoundaryFile calls it and only
 * then replaces the stored points. ExportBoundaryFile loads the stored points and the project name
 * and hands them to ExportBoundaryRows, which callers may also use with unsaved points.
 */
#include "core/geometry/BoundaryFile.h"

#include "core/data/DataHelpers.h"
#include "core/data/StoreHelpers.h"
#include "core/geometry/CoordSheet.h"
#include "core/geometry/GaussKruger.h"
#include "core/geometry/GkSheet.h"
#include "core/geometry/SheetCells.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace kq {

// Matches case-insensitively against the fixed list. "json" is not in it and is handled by
// boundaryFormatOfPath, so "JSON" here gives None.
BoundaryFormat boundaryFormatOfName(const QString& name)
{
    static const QList<QPair<QString, BoundaryFormat>> names { { QStringLiteral("xls"), BoundaryFormat::Xls },
        { QStringLiteral("xlsx"), BoundaryFormat::Xlsx }, { QStringLiteral("csv"), BoundaryFormat::Csv },
        { QStringLiteral("geojson"), BoundaryFormat::GeoJson },
        { QStringLiteral("shp"), BoundaryFormat::Shapefile }, { QStringLiteral("kml"), BoundaryFormat::Kml },
        { QStringLiteral("dxf"), BoundaryFormat::Dxf } };
    for (const auto& [text, format] : names) {
        if (name.compare(text, Qt::CaseInsensitive) == 0)
            return format;
    }
    return BoundaryFormat::None;
}

// QFileInfo::suffix is the text after the last dot. "plots.Shp" gives Shapefile, "a.tar.json"
// gives GeoJson, and a name without a dot gives an empty suffix and so None.
BoundaryFormat boundaryFormatOfPath(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QLatin1String("json"), Qt::CaseInsensitive) == 0)
        return BoundaryFormat::GeoJson;
    return boundaryFormatOfName(suffix);
}

// Sheets and None both map to GisFormat::None, which is how the read and export paths tell a GIS
// file from a sheet.
GisFormat gisFormatOf(BoundaryFormat format)
{
    switch (format) {
    case BoundaryFormat::GeoJson:
        return GisFormat::GeoJson;
    case BoundaryFormat::Shapefile:
        return GisFormat::Shapefile;
    case BoundaryFormat::Kml:
        return GisFormat::Kml;
    case BoundaryFormat::Dxf:
        return GisFormat::Dxf;
    default:
        return GisFormat::None;
    }
}

namespace {

// Only reached for Xls, Xlsx and Csv, because ReadBoundaryFile handles GIS formats and None first.
// The rows pass through three steps in order: streaming, in-place conversion of metres to degrees,
// then parsing into points.
bool readSheet(const QString& path, BoundaryFormat format, CoordSystem system, const BoundaryOptions& options,
    QList<CoordRow>* points, QString* note, SheetError* error)
{
    constexpr int SheetColumns = 6;
    // The title row and the rows after it up to the first without a plot number, as the
    // coordinate sheet reads them; the whole set is needed to tell degrees from metres.
    QList<QStringList> cells;
    const SheetRowSink collect = [&cells](int number, const QStringList& row) {
        // The sink only takes rows numbered 1, 2, 3 … without a gap. Row 1, the title, is taken
        // even if empty. After that, the first row whose first cell is blank, or any skipped row
        // number, ends collection. Example: rows 1–3 filled and row 4 with an empty first cell
        // gives three rows in `cells`.
        if (number != cells.size() + 1 || (number > 1 && (row.isEmpty() || row.first().trimmed().isEmpty())))
            return false;
        cells.append(row);
        return true;
    };
    // The reader of the format named, whatever the file's extension.
    const bool read = format == BoundaryFormat::Xls ? StreamXlsCells(path, SheetColumns, collect, error)
        : format == BoundaryFormat::Xlsx            ? StreamXlsxCells(path, SheetColumns, collect, error)
                                                    : StreamCsvCells(path, SheetColumns, collect, error);
    if (!read)
        return false;
    bool metres = false;
    // Rewrites `cells` in place when they hold metres, so that ParseCoordSheet always sees
    // degrees. `metres` records whether that happened.
    if (!ConvertGkSheetCells(&cells, system, options.gkZone, &metres, error))
        return false;
    if (!ParseCoordSheet(cells, points, error))
        return false;
    // The note is only set for converted sheets; it stays empty (as cleared by the caller) for
    // sheets already in degrees.
    if (metres)
        *note = QStringLiteral("表格为高斯-克吕格平面直角坐标（米），已按%1换算为经纬度。")
                    .arg(geographicName(system));
    return true;
}

} // namespace

// `points` and `note` are dereferenced unconditionally and must not be null; `error` may be null,
// in which case a local error absorbs the result.
bool ReadBoundaryFile(CoordSystem system, const QString& path, BoundaryFormat format,
    const BoundaryOptions& options, QList<CoordRow>* points, QString* note, SheetError* error)
{
    SheetError local;
    SheetError& err = error ? *error : local;
    // Outputs are reset first, so every failing return below leaves an empty point list and note.
    err = SheetError();
    note->clear();
    points->clear();
    const QFileInfo info(path);
    // Tested before isFile so that a folder gets its own message instead of "file does not exist".
    if (info.isDir()) {
        err = { SheetError::Io, 0, 0, QStringLiteral("这是一个文件夹，不是坐标文件：%1").arg(path) };
        return false;
    }
    if (!info.isFile()) {
        err = { SheetError::Io, 0, 0, QStringLiteral("文件不存在：%1").arg(path) };
        return false;
    }
    if (gisFormatOf(format) != GisFormat::None) {
        QString reason;
        // Any GIS reader failure counts as the file's fault (Content), with the reader's reason as
        // the message.
        if (!ReadGisBoundary(path, gisFormatOf(format), system, options.gkZone, points, note, &reason)) {
            err = { SheetError::Content, 0, 0, reason };
            return false;
        }
        return true;
    }
    // Comes after the GIS branch; it is still correct there because gisFormatOf(None) is None.
    if (format == BoundaryFormat::None) {
        err = { SheetError::Content, 0, 0,
            QStringLiteral("不认识的文件类型：%1").arg(QFileInfo(path).fileName()) };
        return false;
    }
    return readSheet(path, format, system, options, points, note, &err);
}

// Nothing is written unless the whole file was read successfully; a database failure is reported
// as Io with the database's message.
bool ImportBoundaryFile(CoordSystem system, int applyId, const QString& path, BoundaryFormat format,
    const BoundaryOptions& options, int* imported, QString* note, const CoordAppender& append,
    QSqlDatabase db, SheetError* error)
{
    SheetError local;
    SheetError& err = error ? *error : local;
    QList<CoordRow> points;
    if (!ReadBoundaryFile(system, path, format, options, &points, note, &err))
        return false;
    QString dbError;
    if (!ReplaceCoords(system, applyId, points, append, db, &dbError)) {
        err = { SheetError::Io, 0, 0, dbError };
        return false;
    }
    // The count is only set on success, and only if the caller asked for it.
    if (imported)
        *imported = int(points.size());
    return true;
}

// The project name is looked up only after the points loaded; an empty name is passed on as is
// when the application has none.
bool ExportBoundaryFile(CoordSystem system, int applyId, const QString& path, BoundaryFormat format,
    const BoundaryOptions& options, int* exported, QString* note, QSqlDatabase db, QString* error)
{
    QList<CoordRow> rows;
    if (!ReadCoords(system, applyId, &rows, db, error))
        return false;
    return ExportBoundaryRows(
        system, rows, applicationProjectName(applyId, db), path, format, options, exported, note, error);
}

// `note` is cleared first and must not be null. `exported` is the number of input rows, whether
// the points went to a GIS file or a sheet.
bool ExportBoundaryRows(CoordSystem system, const QList<CoordRow>& rows, const QString& projectName,
    const QString& path, BoundaryFormat format, const BoundaryOptions& options, int* exported, QString* note,
    QString* error)
{
    note->clear();
    if (gisFormatOf(format) != GisFormat::None) {
        if (!WriteGisBoundary(path, gisFormatOf(format), system, rows, projectName, note, error))
            return false;
    } else {
        // The sheet branch writes a converted copy when metres are asked for, so the caller's rows
        // stay in degrees.
        QList<CoordRow> written = rows;
        QStringList titles;
        if (options.gkSheet) {
            titles = QStringList { QStringLiteral("X（米）"), QStringLiteral("Y（米）") };
            int zone = 0;
            // Fills `written` with plane coordinates and reports the 3° zone used, which the note
            // names so the reader knows which zone the Y values carry.
            if (!PointsToGk(rows, system, options.gkZone, &written, &zone, error))
                return false;
            *note = QStringLiteral("X、Y 为%1高斯-克吕格3°带第%2带平面直角坐标（米，Y 前加带号）。")
                        .arg(geographicName(system))
                        .arg(zone);
        }
        // Without gkSheet, `titles` is empty and `written` holds the rows unchanged.
        if (!WriteCoordSheet(path, written, error, titles))
            return false;
    }
    if (exported)
        *exported = int(rows.size());
    return true;
}

QString applicationProjectName(int applyId, QSqlDatabase db)
{
    QSqlQuery q(db);
    // The left join keeps the application row even when no Mine_Proj matches; the second column is
    // then null and reads as an empty string. A failed query or no matching application gives an
    // empty name.
    if (!selectFirst(q,
            QStringLiteral("select b.projet_name, p.Proj_Name from mine_prospect_base_apply b "
                           "left join Mine_Proj p on p.Mine_ID=b.Mine_ID where b.APPLY_ID=?"),
            { applyId })
        || !q.isValid())
        return {};
    const QString own = q.value(0).toString().trimmed();
    // The application's own project name wins; the linked project's name is the fallback when the
    // own one is blank after trimming.
    return own.isEmpty() ? q.value(1).toString().trimmed() : own;
}

} // namespace kq
