#pragma once

#include <QList>
#include <QPointF>
#include <geos_c.h>
#include <memory>

namespace kq::geos {

// A reentrant GEOS context: every geometry below belongs to one context, so two threads
// each with their own context never share state. Errors GEOS raises are kept, not printed.
class Context
{
public:
    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    GEOSContextHandle_t handle() const { return m_handle; }

private:
    GEOSContextHandle_t m_handle;
};

struct GeomDeleter
{
    GEOSContextHandle_t handle = nullptr;
    void operator()(GEOSGeometry* g) const;
};
using Geom = std::unique_ptr<GEOSGeometry, GeomDeleter>;

struct PreparedDeleter
{
    GEOSContextHandle_t handle = nullptr;
    void operator()(const GEOSPreparedGeometry* g) const;
};
using Prepared = std::unique_ptr<const GEOSPreparedGeometry, PreparedDeleter>;

// Takes ownership of a geometry GEOS returned (null stays null).
Geom own(const Context& ctx, GEOSGeometry* g);
Prepared prepare(const Context& ctx, const GEOSGeometry* g);

// A closed ring from the points (the first point is repeated at the end here); null when GEOS
// refuses it (fewer than three distinct points).
Geom linearRing(const Context& ctx, const QList<QPointF>& points);
// A closed line through the points, for simplicity tests.
Geom closedLine(const Context& ctx, const QList<QPointF>& points);
Geom segment(const Context& ctx, const QPointF& a, const QPointF& b);
// A polygon from a shell and holes (each a closed point list); null when a ring is refused.
Geom polygon(const Context& ctx, const QList<QPointF>& shell, const QList<QList<QPointF>>& holes = {});
// Takes the geometries (all non-null) into one multi-polygon.
Geom multiPolygon(const Context& ctx, std::vector<Geom> polygons);
Geom rectangle(const Context& ctx, double xmin, double ymin, double xmax, double ymax);

// Whether the interiors of two areal geometries meet (more than a shared edge or corner).
bool interiorsMeet(const Context& ctx, const GEOSGeometry* a, const GEOSGeometry* b);

// The polygons of an areal geometry as point lists: per polygon, its shell then its holes.
QList<QList<QList<QPointF>>> polygonRings(const Context& ctx, const GEOSGeometry* g);

// Envelope of a geometry; false for an empty one.
bool bounds(
    const Context& ctx, const GEOSGeometry* g, double* xmin, double* ymin, double* xmax, double* ymax);

} // namespace kq::geos
