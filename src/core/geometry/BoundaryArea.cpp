/*
 * Measures and projects boundary geometry on one of two reference ellipsoids. Each system's
 * GeographicLib ellipsoid, rhumb and geodesic objects are built on first use and then shared, and
 * every function takes the system to pick them. Areas come from a polygon with rhumb-line edges,
 * the plane conversions swap latitude for isometric latitude while keeping longitude, and
 * distances solve the inverse geodesic problem.
 */
#include "core/geometry/BoundaryArea.h"

#include <GeographicLib/Ellipsoid.hpp>
#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/PolygonArea.hpp>
#include <GeographicLib/Rhumb.hpp>
#include <cmath>

namespace kq {

namespace {

struct Earth
{
    explicit Earth(CoordSystem system)
        : axes(ellipsoidOf(system))
        , ellipsoid(axes.a, 1.0 / axes.inverseFlattening)
        , rhumb(axes.a, 1.0 / axes.inverseFlattening)
        , geodesic(axes.a, 1.0 / axes.inverseFlattening)
    {
    }
    EllipsoidAxes axes;
    GeographicLib::Ellipsoid ellipsoid;
    GeographicLib::Rhumb rhumb;
    GeographicLib::Geodesic geodesic;
};

// Built once per system; GeographicLib's objects are immutable, so sharing them is safe.
const Earth& earth(CoordSystem system)
{
    // Function-local statics are initialised once, on the first call, and C++ makes that
    // initialisation thread-safe; any system other than Sys54 gets e80.
    static const Earth e54(CoordSystem::Sys54);
    static const Earth e80(CoordSystem::Sys80);
    return system == CoordSystem::Sys54 ? e54 : e80;
}

} // namespace

EllipsoidAxes ellipsoidOf(CoordSystem system)
{
    return system == CoordSystem::Sys54 ? EllipsoidAxes { 6378245.0, 298.3 }
                                        : EllipsoidAxes { 6378140.0, 298.257 };
}

double rhumbRingArea(const QList<QPointF>& ring, CoordSystem system)
{
    GeographicLib::PolygonAreaRhumb polygon(earth(system).rhumb);
    for (const QPointF& p : ring)
        polygon.AddPoint(p.y(), p.x());
    double perimeter = 0, area = 0;
    // Asked for a signed area, the sign follows the ring's orientation; fabs drops it, so
    // clockwise and anticlockwise rings measure the same.
    polygon.Compute(false, true, perimeter, area);
    return std::fabs(area);
}

double areaKm2(double squareMetres)
{
    // Example: 12 345 678 m² is 12.345678 km²; times 1e4 gives 123456.78, which rounds to 123457,
    // so the result is 12.3457.
    return std::round(squareMetres / 1e6 * 1e4) / 1e4;
}

QPointF toRhumbPlane(const QPointF& lonLat, CoordSystem system)
{
    return QPointF(lonLat.x(), earth(system).ellipsoid.IsometricLatitude(lonLat.y()));
}

QPointF fromRhumbPlane(const QPointF& plane, CoordSystem system)
{
    return QPointF(plane.x(), earth(system).ellipsoid.InverseIsometricLatitude(plane.y()));
}

double geodesicDistance(const QPointF& a, const QPointF& b, CoordSystem system)
{
    double s12 = 0;
    earth(system).geodesic.Inverse(a.y(), a.x(), b.y(), b.x(), s12);
    return s12;
}

} // namespace kq
