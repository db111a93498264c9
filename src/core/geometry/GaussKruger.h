#pragma once

#include "core/geometry/CoordRow.h"

#include <QString>
#include <memory>

namespace GeographicLib {
class TransverseMercator;
}

namespace kq {

// The geographic reference system of a coordinate system: Beijing 1954 (EPSG:4214,
// Krassovsky ellipsoid) for "54", Xian 1980 (EPSG:4610, IAG 1975 ellipsoid) for "80".
int geographicEpsg(CoordSystem system);
// The system's ellipsoid: semi-major axis in metres and flattening.
double ellipsoidAxis(CoordSystem system);
double ellipsoidFlattening(CoordSystem system);
// "Beijing 1954（EPSG:4214）" and the like, for messages.
QString geographicName(CoordSystem system);

// 3° Gauss-Krüger zones: zone n has its central meridian at 3n degrees east. The national
// convention writes the zone number before the easting: Y = n·1 000 000 + 500 000 + E.
constexpr int GkMinZone = 1;
constexpr int GkMaxZone = 60; // 180° east
int gkZoneOf(double longitude);
// The zone a Y value names by its leading digits, or 0 when it carries none (Y below 1 000 000).
// -1 when the leading digits are no zone (or the rest is no easting).
int gkZoneOfEasting(double easting);

// Exact conversions between decimal degrees and Gauss-Krüger rectangular coordinates (X
// northing, Y easting with the zone number) of one zone: a transverse Mercator projection on
// the system's ellipsoid, scale 1 on the central meridian (Krüger's series to sixth order,
// exact to a few nanometres within a zone).
class GaussKruger
{
public:
    GaussKruger(CoordSystem system, int zone);
    ~GaussKruger();
    GaussKruger(const GaussKruger&) = delete;
    GaussKruger& operator=(const GaussKruger&) = delete;

    bool isValid() const { return bool(m_projection); }
    int zone() const { return m_zone; }

    bool toGk(double longitude, double latitude, double* x, double* y) const;
    bool toGeographic(double x, double y, double* longitude, double* latitude) const;

private:
    int m_zone = 0;
    double m_centralMeridian = 0;
    double m_falseEasting = 0;
    std::unique_ptr<GeographicLib::TransverseMercator> m_projection;
};

} // namespace kq
