#pragma once

#include "core/geometry/CoordRow.h"

#include <QList>
#include <QPointF>

namespace kq {

// The ellipsoid of a reference system: "54" Krassovsky 1940 (a = 6378245 m, 1/f = 298.3),
// "80" IAG 1975 (a = 6378140 m, 1/f = 298.257).
struct EllipsoidAxes
{
    double a = 0; // semi-major axis, metres
    double inverseFlattening = 0;
    double b() const { return a * (1.0 - 1.0 / inverseFlattening); }
};
EllipsoidAxes ellipsoidOf(CoordSystem system);

// Area in square metres of a ring whose edges are rhumb lines (exact for meridians and
// parallels, the edges of an exploration boundary), on the system's ellipsoid. Points are
// degrees, x longitude and y latitude; the ring closes itself. The result is unsigned.
double rhumbRingArea(const QList<QPointF>& ring, CoordSystem system);

// Square metres to square kilometres rounded to 4 decimals, the precision areas are
// registered with.
double areaKm2(double squareMetres);

// Rhumb lines are straight in Mercator's plane: GEOS works on (longitude, isometric latitude)
// so that its intersections and containment follow the same edges the area is measured on.
// Both are in degrees.
QPointF toRhumbPlane(const QPointF& lonLat, CoordSystem system);
QPointF fromRhumbPlane(const QPointF& plane, CoordSystem system);

// Distance in metres between two points (degrees) along the geodesic on the system's ellipsoid.
double geodesicDistance(const QPointF& a, const QPointF& b, CoordSystem system);

} // namespace kq
