#include "core/gis/GisDrivers.h"

#include <cpl_conv.h>
#include <gdal.h>
#include <mutex>
#include <ogrsf_frmts.h>

namespace kq {

void registerGisDrivers()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Nothing is fetched from the network while reading a user's file.
        CPLSetConfigOption("GDAL_HTTP_TIMEOUT", "1");
        CPLSetConfigOption("CPL_VSIL_CURL_ALLOWED_EXTENSIONS", "none");
        CPLSetConfigOption("OGR_GEOJSON_MAX_OBJ_SIZE", "16");
        // Block references stay references: nested blocks expanded in place could multiply a
        // small hostile drawing into millions of entities.
        CPLSetConfigOption("DXF_INLINE_BLOCKS", "FALSE");
        RegisterOGRGeoJSON();
        RegisterOGRShape();
        RegisterOGRLIBKML();
        RegisterOGRDXF();
    });
}

const char* gisDriverName(GisFormat format)
{
    switch (format) {
    case GisFormat::GeoJson:
        return "GeoJSON";
    case GisFormat::Shapefile:
        return "ESRI Shapefile";
    case GisFormat::Kml:
        return "LIBKML";
    case GisFormat::Dxf:
        return "DXF";
    case GisFormat::None:
        break;
    }
    return "";
}

GdalErrorScope::GdalErrorScope()
{
    CPLPushErrorHandler(CPLQuietErrorHandler);
    CPLErrorReset();
}

GdalErrorScope::~GdalErrorScope()
{
    CPLPopErrorHandler();
}

QString GdalErrorScope::lastError() const
{
    return QString::fromUtf8(CPLGetLastErrorMsg());
}

} // namespace kq
