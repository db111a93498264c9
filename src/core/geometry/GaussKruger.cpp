#include "core/geometry/GaussKruger.h"

#include <cmath>
#include <ogr_spatialref.h>

namespace kq {

std::unique_ptr<OGRSpatialReference> geographicSrs(CoordSystem system)
{
    auto srs = std::make_unique<OGRSpatialReference>();
    srs->importFromEPSG(geographicEpsg(system));
    srs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return srs;
}

int geographicEpsg(CoordSystem system)
{
    return system == CoordSystem::Sys54 ? 4214 : 4610;
}

QString geographicName(CoordSystem system)
{
    return system == CoordSystem::Sys54 ? QStringLiteral("Beijing 1954（EPSG:4214）")
                                        : QStringLiteral("Xian 1980（EPSG:4610）");
}

int gkZoneOf(double longitude)
{
    return int(std::floor(longitude / 3.0 + 0.5));
}

int gkZoneOfEasting(double easting)
{
    if (!std::isfinite(easting) || easting < 1e6)
        return 0;
    const double zone = std::floor(easting / 1e6);
    const double rest = easting - zone * 1e6;
    if (zone < GkMinZone || zone > GkMaxZone || rest <= 0)
        return -1;
    return int(zone);
}

std::unique_ptr<OGRSpatialReference> gkSrs(CoordSystem system, int zone)
{
    auto srs = std::make_unique<OGRSpatialReference>();
    const auto geo = geographicSrs(system);
    srs->SetProjCS(
        QStringLiteral("%1 / 3-degree Gauss-Kruger zone %2")
            .arg(system == CoordSystem::Sys54 ? QStringLiteral("Beijing 1954") : QStringLiteral("Xian 1980"))
            .arg(zone)
            .toUtf8()
            .constData());
    srs->CopyGeogCSFrom(geo.get());
    srs->SetTM(0.0, 3.0 * zone, 1.0, zone * 1e6 + 500000.0, 0.0);
    srs->SetLinearUnits(SRS_UL_METER, 1.0);
    srs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return srs;
}

GaussKruger::GaussKruger(CoordSystem system, int zone)
    : m_zone(zone)
{
    if (zone < GkMinZone || zone > GkMaxZone)
        return;
    const auto geo = geographicSrs(system);
    const auto projected = gkSrs(system, zone);
    m_forward.reset(OGRCreateCoordinateTransformation(geo.get(), projected.get()));
    m_inverse.reset(OGRCreateCoordinateTransformation(projected.get(), geo.get()));
}

GaussKruger::~GaussKruger() = default;

// OGR's traditional GIS order: easting (or longitude) first.
bool GaussKruger::toGk(double longitude, double latitude, double* x, double* y) const
{
    if (!isValid())
        return false;
    double e = longitude, n = latitude;
    if (!m_forward->Transform(1, &e, &n) || !std::isfinite(e) || !std::isfinite(n))
        return false;
    *x = n;
    *y = e;
    return true;
}

bool GaussKruger::toGeographic(double x, double y, double* longitude, double* latitude) const
{
    if (!isValid())
        return false;
    double lon = y, lat = x;
    if (!m_inverse->Transform(1, &lon, &lat) || !std::isfinite(lon) || !std::isfinite(lat))
        return false;
    *longitude = lon;
    *latitude = lat;
    return true;
}

} // namespace kq
