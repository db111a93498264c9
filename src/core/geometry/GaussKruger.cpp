/*
 * Maps the 54 and 80 systems to their ellipsoid constants and reference codes, and converts
 * between degrees and zoned Gauss-Krüger coordinates through a GeographicLib transverse Mercator
 * projection. A GaussKruger built for a zone outside 1..60 holds no projection, and both
 * conversions then return false; otherwise each conversion rejects non-finite input or output.
 */
#include "core/geometry/GaussKruger.h"

#include <GeographicLib/TransverseMercator.hpp>
#include <cmath>

namespace kq {

int geographicEpsg(CoordSystem system)
{
    return system == CoordSystem::Sys54 ? 4214 : 4610;
}

double ellipsoidAxis(CoordSystem system)
{
    return system == CoordSystem::Sys54 ? 6378245.0 : 6378140.0;
}

double ellipsoidFlattening(CoordSystem system)
{
    return system == CoordSystem::Sys54 ? 1 / 298.3 : 1 / 298.257;
}

QString geographicName(CoordSystem system)
{
    return system == CoordSystem::Sys54 ? QStringLiteral("Beijing 1954（EPSG:4214）")
                                        : QStringLiteral("Xian 1980（EPSG:4610）");
}

int gkZoneOf(double longitude)
{
    // Rounds to the nearest central meridian: 106.5° gives 35.5 + 0.5, zone 36 (108°); 104.4°
    // gives 35.3, zone 35.
    return int(std::floor(longitude / 3.0 + 0.5));
}

int gkZoneOfEasting(double easting)
{
    if (!std::isfinite(easting) || easting < 1e6)
        return 0;
    // 36 512 345.6 splits into zone 36 and easting 512 345.6; an exact multiple of a million
    // leaves no easting and gives -1.
    const double zone = std::floor(easting / 1e6);
    const double rest = easting - zone * 1e6;
    if (zone < GkMinZone || zone > GkMaxZone || rest <= 0)
        return -1;
    return int(zone);
}

GaussKruger::GaussKruger(CoordSystem system, int zone)
    : m_zone(zone)
    , m_centralMeridian(3.0 * zone)
    , m_falseEasting(zone * 1e6 + 500000.0)
{
    // The zone, meridian and false easting are still kept, but isValid stays false.
    if (zone < GkMinZone || zone > GkMaxZone)
        return;
    m_projection = std::make_unique<GeographicLib::TransverseMercator>(
        ellipsoidAxis(system), ellipsoidFlattening(system), 1.0);
}

GaussKruger::~GaussKruger() = default;

bool GaussKruger::toGk(double longitude, double latitude, double* x, double* y) const
{
    // A NaN latitude also fails this comparison.
    if (!isValid() || !std::isfinite(longitude) || !(std::abs(latitude) <= 90))
        return false;
    double e = 0, n = 0;
    // Forward yields easting then northing; X is the northing and Y adds the zone's false easting,
    // e.g. 36 500 000 in zone 36.
    m_projection->Forward(m_centralMeridian, latitude, longitude, e, n);
    if (!std::isfinite(e) || !std::isfinite(n))
        return false;
    *x = n;
    *y = e + m_falseEasting;
    return true;
}

bool GaussKruger::toGeographic(double x, double y, double* longitude, double* latitude) const
{
    if (!isValid() || !std::isfinite(x) || !std::isfinite(y))
        return false;
    double lat = 0, lon = 0;
    // The false easting is removed before Reverse, which takes easting then northing.
    m_projection->Reverse(m_centralMeridian, y - m_falseEasting, x, lat, lon);
    if (!std::isfinite(lon) || !std::isfinite(lat))
        return false;
    *longitude = lon;
    *latitude = lat;
    return true;
}

} // namespace kq
