/*
 * Wraps the reentrant GEOS C API. Context owns one GEOS handle whose notice and error messages go
 * to a handler that does nothing. Geom and Prepared are unique_ptrs whose deleters carry that
 * handle, so every geometry must be freed before its Context is destroyed. The builders turn Qt
 * point lists into coordinate sequences that the GEOS constructors take over. polygonRings and
 * bounds read results back out.
 */
#include "core/geometry/Geos.h"

namespace kq::geos {

namespace {

// Installed for both the notice and the error channel, so GEOS writes nothing to the console and
// the message text is dropped.
void ignoreMessage(const char*, void*) { }

GEOSCoordSequence* sequence(const Context& ctx, const QList<QPointF>& points, bool close)
{
    // The first point is repeated only when the list does not already end on it. Corners A,B,C,D
    // give five coordinates ending in A, and A,B,C,D,A stays five. An empty list gets no closing
    // point.
    const bool addClosing = close && !points.isEmpty() && points.first() != points.last();
    const unsigned n = unsigned(points.size()) + (addClosing ? 1 : 0);
    // Two dimensions, x and y; a null result goes back to callers, which pass null on to own().
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx.handle(), n, 2);
    if (!seq)
        return nullptr;
    for (unsigned i = 0; i < unsigned(points.size()); ++i)
        GEOSCoordSeq_setXY_r(ctx.handle(), seq, i, points.at(int(i)).x(), points.at(int(i)).y());
    if (addClosing)
        GEOSCoordSeq_setXY_r(ctx.handle(), seq, n - 1, points.first().x(), points.first().y());
    return seq;
}

// The coordinates come back as GEOS stores them, closing repeat included. The list is empty when
// the sequence or its size cannot be read.
QList<QPointF> ringPoints(const Context& ctx, const GEOSGeometry* ring)
{
    QList<QPointF> out;
    const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(ctx.handle(), ring);
    unsigned n = 0;
    if (!seq || !GEOSCoordSeq_getSize_r(ctx.handle(), seq, &n))
        return out;
    out.reserve(int(n));
    for (unsigned i = 0; i < n; ++i) {
        double x = 0, y = 0;
        GEOSCoordSeq_getXY_r(ctx.handle(), seq, i, &x, &y);
        out << QPointF(x, y);
    }
    return out;
}

} // namespace

Context::Context()
    : m_handle(GEOS_init_r())
{
    GEOSContext_setNoticeMessageHandler_r(m_handle, ignoreMessage, nullptr);
    GEOSContext_setErrorMessageHandler_r(m_handle, ignoreMessage, nullptr);
}

Context::~Context()
{
    GEOS_finish_r(m_handle);
}

// The handle copied in at own() time is used here, so the Context must still be alive whenever a
// Geom is reset or destroyed.
void GeomDeleter::operator()(GEOSGeometry* g) const
{
    if (g)
        GEOSGeom_destroy_r(handle, g);
}

void PreparedDeleter::operator()(const GEOSPreparedGeometry* g) const
{
    if (g)
        GEOSPreparedGeom_destroy_r(handle, g);
}

Geom own(const Context& ctx, GEOSGeometry* g)
{
    return Geom(g, GeomDeleter { ctx.handle() });
}

Prepared prepare(const Context& ctx, const GEOSGeometry* g)
{
    return Prepared(g ? GEOSPrepare_r(ctx.handle(), g) : nullptr, PreparedDeleter { ctx.handle() });
}

Geom linearRing(const Context& ctx, const QList<QPointF>& points)
{
    GEOSCoordSequence* seq = sequence(ctx, points, true);
    // The ring constructor takes over the sequence; a refused ring yields a null Geom.
    return own(ctx, seq ? GEOSGeom_createLinearRing_r(ctx.handle(), seq) : nullptr);
}

Geom closedLine(const Context& ctx, const QList<QPointF>& points)
{
    // The same closed sequence as linearRing, built as a LineString instead of a ring.
    GEOSCoordSequence* seq = sequence(ctx, points, true);
    return own(ctx, seq ? GEOSGeom_createLineString_r(ctx.handle(), seq) : nullptr);
}

Geom segment(const Context& ctx, const QPointF& a, const QPointF& b)
{
    // Not closed: exactly the two given coordinates.
    GEOSCoordSequence* seq = sequence(ctx, { a, b }, false);
    return own(ctx, seq ? GEOSGeom_createLineString_r(ctx.handle(), seq) : nullptr);
}

Geom polygon(const Context& ctx, const QList<QPointF>& shell, const QList<QList<QPointF>>& holes)
{
    Geom outer = linearRing(ctx, shell);
    if (!outer)
        return own(ctx, nullptr);
    std::vector<GEOSGeometry*> inner;
    for (const QList<QPointF>& h : holes) {
        Geom ring = linearRing(ctx, h);
        if (!ring) {
            // Holes already released into `inner` belong to no Geom, so they are destroyed by
            // hand; `outer` is still owned and is freed on return.
            for (GEOSGeometry* g : inner)
                GEOSGeom_destroy_r(ctx.handle(), g);
            return own(ctx, nullptr);
        }
        inner.push_back(ring.release());
    }
    // The shell and holes are released first because the polygon constructor takes ownership of
    // the geometries it is handed.
    return own(
        ctx, GEOSGeom_createPolygon_r(ctx.handle(), outer.release(), inner.data(), unsigned(inner.size())));
}

Geom multiPolygon(const Context& ctx, std::vector<Geom> polygons)
{
    std::vector<GEOSGeometry*> parts;
    parts.reserve(polygons.size());
    // Every Geom is emptied here; the collection takes ownership of all the parts.
    for (Geom& g : polygons)
        parts.push_back(g.release());
    return own(ctx,
        GEOSGeom_createCollection_r(ctx.handle(), GEOS_MULTIPOLYGON, parts.data(), unsigned(parts.size())));
}

Geom rectangle(const Context& ctx, double xmin, double ymin, double xmax, double ymax)
{
    return own(ctx, GEOSGeom_createRectangle_r(ctx.handle(), xmin, ymin, xmax, ymax));
}

bool interiorsMeet(const Context& ctx, const GEOSGeometry* a, const GEOSGeometry* b)
{
    // DE-9IM pattern: only the interior/interior cell is required to be non-empty, so shapes
    // touching only along edges or at corners give false. A GEOS exception result (2) also gives
    // false.
    return GEOSRelatePattern_r(ctx.handle(), a, b, "T********") == 1;
}

QList<QList<QList<QPointF>>> polygonRings(const Context& ctx, const GEOSGeometry* g)
{
    QList<QList<QList<QPointF>>> out;
    if (!g)
        return out;
    const int type = GEOSGeomTypeId_r(ctx.handle(), g);
    // Collections are searched recursively, so nested ones are flattened into one list. Members
    // that are not polygons contribute nothing.
    if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
        const int n = GEOSGetNumGeometries_r(ctx.handle(), g);
        for (int i = 0; i < n; ++i)
            out << polygonRings(ctx, GEOSGetGeometryN_r(ctx.handle(), g, i));
        return out;
    }
    if (type != GEOS_POLYGON || GEOSisEmpty_r(ctx.handle(), g))
        return out;
    QList<QList<QPointF>> rings;
    // The shell goes first and the holes follow in GEOS order; each ring keeps its closing repeat.
    rings << ringPoints(ctx, GEOSGetExteriorRing_r(ctx.handle(), g));
    const int holes = GEOSGetNumInteriorRings_r(ctx.handle(), g);
    for (int i = 0; i < holes; ++i)
        rings << ringPoints(ctx, GEOSGetInteriorRingN_r(ctx.handle(), g, i));
    out << rings;
    return out;
}

bool bounds(const Context& ctx, const GEOSGeometry* g, double* xmin, double* ymin, double* xmax, double* ymax)
{
    if (!g || GEOSisEmpty_r(ctx.handle(), g))
        return false;
    // The getters run in order and stop at the first failure, which leaves the later outputs
    // unwritten.
    return GEOSGeom_getXMin_r(ctx.handle(), g, xmin) && GEOSGeom_getYMin_r(ctx.handle(), g, ymin)
        && GEOSGeom_getXMax_r(ctx.handle(), g, xmax) && GEOSGeom_getYMax_r(ctx.handle(), g, ymax);
}

} // namespace kq::geos
