#pragma once

#include "core/geometry/GisFiles.h"

#include <cpl_error.h>

namespace kq {

// The module's own halves of ReadGisBoundary and WriteGisBoundary (see GisModule.h).
bool readGisFile(const QString& path, GisFormat format, CoordSystem system, int gkZone,
    QList<CoordRow>* points, QString* note, QString* error);
bool writeGisFile(const QString& workPath, GisFormat format, CoordSystem system, const QList<CoordRow>& rows,
    const QString& projectName, QString* note, QString* error);

// Registers the four drivers the boundary files use, and no other, once per process.
void registerGisDrivers();

// The one driver of a format: "GeoJSON", "ESRI Shapefile", "LIBKML", "DXF".
const char* gisDriverName(GisFormat format);

// Keeps GDAL's messages off the console while alive; lastError() gives the last one.
class GdalErrorScope
{
public:
    GdalErrorScope();
    ~GdalErrorScope();
    GdalErrorScope(const GdalErrorScope&) = delete;
    GdalErrorScope& operator=(const GdalErrorScope&) = delete;
    QString lastError() const;
};

} // namespace kq
