/*
 * Sets up GDAL/OGR once per process: a few configuration options, then only the four vector
 * drivers the boundary formats need. It also maps a GisFormat to its driver or display name and to
 * its file extension or command-line name. GdalErrorScope installs a quiet error handler for its
 * lifetime, so GDAL messages can be read back instead of printed.
 */
#include "core/geometry/GisDrivers.h"

#include <QFileInfo>
#include <cpl_conv.h>
#include <gdal.h>
#include <mutex>
#include <ogrsf_frmts.h>

namespace kq {

void registerGisDrivers()
{
    static std::once_flag once;
    // call_once makes concurrent first callers wait until setup is done. The options are set
    // before any driver is registered.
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
    // The returned names must match those the drivers register under; None gives an empty string.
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

GisFormat gisFormatOfPath(const QString& path)
{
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
    // Only KML's display name differs from its driver name, "LIBKML".
    return format == GisFormat::Kml ? QStringLiteral("KML") : QString::fromLatin1(gisDriverName(format));
}

GdalErrorScope::GdalErrorScope()
{
    // Handlers form a stack, so scopes must end in the reverse order of their start. The reset
    // means lastError is empty unless something failed after this point.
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
