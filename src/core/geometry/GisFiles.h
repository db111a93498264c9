#pragma once

#include "core/geometry/CoordRow.h"

#include <QString>

namespace kq {

// The GIS and CAD formats the boundary is exchanged in, each through exactly one GDAL/OGR
// driver; no other driver ever opens a file.
enum class GisFormat { None, GeoJson, Shapefile, Kml, Dxf };

// By the file name's extension (any case): .geojson/.json, .shp, .kml, .dxf.
GisFormat gisFormatOfPath(const QString& path);
// By name as the command line gives it: "geojson", "shp", "kml", "dxf".
GisFormat gisFormatOfName(const QString& name);
QString gisFormatName(GisFormat format); // "GeoJSON", "ESRI Shapefile", "KML", "DXF"

// Bounds on what an import takes in, so a hostile file cannot exhaust memory.
constexpr qint64 GisMaxFileBytes = 16LL * 1024 * 1024;
constexpr int GisMaxPoints = 100000;
constexpr int GisMaxFeatures = 10000;

// Reads every polygon and multipolygon of a file into points of `system`: each polygon
// feature (for DXF: each layer of closed polylines) is a plot; its outer rings come first,
// then its holes; corners in order, the closing repeat dropped, coordinates as packed texts
// (a Shapefile's rings clockwise from their first corner, as that format keeps no order).
// Coordinates are taken as they are when the file declares the system's own geographic
// reference system, converted exactly when it declares a projection on the same datum (or,
// declaring none, holds Gauss-Krüger metres: the zone from the leading digits of the easting
// or `gkZone`), and refused when they would need a datum shift. KML is WGS 84 by definition:
// its coordinates are taken as they are and `note` says so. On failure `error` names the file
// and, where there is one, the feature and ring; `points` is left empty.
bool ReadGisBoundary(const QString& path, GisFormat format, CoordSystem system, int gkZone,
    QList<CoordRow>* points, QString* note, QString* error);

// Writes the boundary of one system as `format` to `path`, replacing any file of that name
// only when the new one is complete (a Shapefile with its .shx, .dbf, .prj and .cpg). One
// polygon feature per plot with attributes PLOT_ID, AREA_KM2 (4 decimals) and PROJECT; the
// corners as a second layer where the format holds several (KML: folder "拐点"; DXF: corner
// numbers as text). GeoJSON and Shapefile: decimal degrees on the system's geographic
// reference system (EPSG:4214 / EPSG:4610). KML: the same values, not shifted to WGS 84
// (`note` and the document say so). DXF: Gauss-Krüger metres of the 3° zone of the
// boundary's central longitude, one layer per plot ("PLOT1", …). `note` tells the user what
// to know about the written file.
bool WriteGisBoundary(const QString& path, GisFormat format, CoordSystem system, const QList<CoordRow>& rows,
    const QString& projectName, QString* note, QString* error);

} // namespace kq
