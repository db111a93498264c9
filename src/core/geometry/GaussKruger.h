#pragma once

#include "core/geometry/CoordRow.h"

#include <QString>
#include <memory>

class OGRSpatialReference;
class OGRCoordinateTransformation;

namespace kq {

// The geographic reference system of a coordinate system, as GDAL/OGR knows it: Beijing 1954
// (EPSG:4214, Krassovsky ellipsoid) for "54", Xian 1980 (EPSG:4610, IAG 1975 ellipsoid) for
// "80"; longitude first. Never null.
std::unique_ptr<OGRSpatialReference> geographicSrs(CoordSystem system);
int geographicEpsg(CoordSystem system);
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

// The projected reference system of a zone (the zone number leads the easting), on the
// system's own datum.
std::unique_ptr<OGRSpatialReference> gkSrs(CoordSystem system, int zone);

// Exact conversions between decimal degrees and Gauss-Krüger rectangular coordinates (X
// northing, Y easting with the zone number) of one zone, through PROJ.
class GaussKruger
{
public:
    GaussKruger(CoordSystem system, int zone);
    ~GaussKruger();
    GaussKruger(const GaussKruger&) = delete;
    GaussKruger& operator=(const GaussKruger&) = delete;

    bool isValid() const { return m_forward && m_inverse; }
    int zone() const { return m_zone; }

    bool toGk(double longitude, double latitude, double* x, double* y) const;
    bool toGeographic(double x, double y, double* longitude, double* latitude) const;

private:
    int m_zone = 0;
    std::unique_ptr<OGRCoordinateTransformation> m_forward;
    std::unique_ptr<OGRCoordinateTransformation> m_inverse;
};

} // namespace kq
