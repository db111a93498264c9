#pragma once

#include "core/geometry/GisFiles.h"

#include <cpl_error.h>

namespace kq {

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
