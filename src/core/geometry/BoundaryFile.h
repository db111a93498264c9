#pragma once

#include "core/data/Database.h"
#include "core/geometry/CoordStore.h"
#include "core/geometry/GisFiles.h"

namespace kq {

// Every file kind the boundary is imported from and exported to: the coordinate sheets
// (.xls, .xlsx, .csv) and the GIS and CAD formats.
enum class BoundaryFormat { None, Xls, Xlsx, Csv, GeoJson, Shapefile, Kml, Dxf };

// "xls", "xlsx", "csv", "geojson", "shp", "kml", "dxf" (any case).
BoundaryFormat boundaryFormatOfName(const QString& name);
// By the file name's extension; None when it names no known kind.
BoundaryFormat boundaryFormatOfPath(const QString& path);
GisFormat gisFormatOf(BoundaryFormat format); // None for the sheets

struct BoundaryOptions
{
    int gkZone = 0; // 3° zone for Gauss-Krüger values without a leading zone number; 0: none given
    bool gkSheet = false; // sheet export: rectangular coordinates in metres instead of degrees
};

// Reads and checks the whole file without writing anything; `note` as for the import below.
bool ReadBoundaryFile(CoordSystem system, const QString& path, BoundaryFormat format,
    const BoundaryOptions& options, QList<CoordRow>* points, QString* note, SheetError* error);

// Reads the whole file and, only when all of it is valid, replaces the system's points of
// the application in one transaction. A coordinate sheet may hold packed degrees or
// Gauss-Krüger metres (see GkSheet.h). `note` receives what the user must know about the
// values taken (KML not shifted, metres converted). On failure nothing changed and `error`
// says why (Content: the file's fault; Io: reading it or the database).
bool ImportBoundaryFile(CoordSystem system, int applyId, const QString& path, BoundaryFormat format,
    const BoundaryOptions& options, int* imported, QString* note, const CoordAppender& append = {},
    QSqlDatabase db = mainDb(), SheetError* error = nullptr);

// Writes the system's points of the application as `format` to `path`; `note` as above.
bool ExportBoundaryFile(CoordSystem system, int applyId, const QString& path, BoundaryFormat format,
    const BoundaryOptions& options, int* exported, QString* note, QSqlDatabase db = mainDb(),
    QString* error = nullptr);

// The same for points given by the caller (a form's points as shown, unsaved edits included);
// `projectName` is written into GIS files.
bool ExportBoundaryRows(CoordSystem system, const QList<CoordRow>& rows, const QString& projectName,
    const QString& path, BoundaryFormat format, const BoundaryOptions& options, int* exported, QString* note,
    QString* error);

// The project name written into GIS files: the application's project name, else its
// project's name.
QString applicationProjectName(int applyId, QSqlDatabase db = mainDb());

} // namespace kq
