/*
 * Builds the polygons of each plot from stored coordinate rows for writing to GIS and CAD files.
 * Rows are read in order and grouped into plots and rings whenever the plot or ring number
 * changes, and corners are converted from packed degrees. Each ring is opened and checked for at
 * least three corners. classifyRings then uses GEOS containment tests, within a context that lives
 * only for that call, to split the rings into parts and holes. Each plot's area is summed on the
 * system's ellipsoid with rhumb edges.
 */
#include "core/geometry/BoundaryPlots.h"

#include "core/geometry/GaussKruger.h"
#include "core/geometry/PackedDegrees.h"

#include <GeographicLib/PolygonArea.hpp>
#include <GeographicLib/Rhumb.hpp>
#include <geos_c.h>
#include <ogr_spatialref.h>

#include <cmath>
#include <memory>

namespace kq {

namespace {

// One GEOS context per call, released however the call ends.
struct GeosContext
{
    GEOSContextHandle_t handle = GEOS_init_r();
    ~GeosContext() { GEOS_finish_r(handle); }
};

// Owns one GEOS geometry, possibly null, and destroys it with the context that made it; copying is
// disabled so it is never destroyed twice.
struct GeosGeometry
{
    GeosGeometry(GEOSContextHandle_t c, GEOSGeometry* g)
        : ctx(c)
        , geometry(g)
    {
    }
    GeosGeometry(const GeosGeometry&) = delete;
    GeosGeometry& operator=(const GeosGeometry&) = delete;
    GEOSContextHandle_t ctx;
    GEOSGeometry* geometry;
    ~GeosGeometry()
    {
        if (geometry)
            GEOSGeom_destroy_r(ctx, geometry);
    }
};

std::unique_ptr<GeosGeometry> ringPolygon(GEOSContextHandle_t ctx, const BoundaryRing& ring)
{
    const int n = int(ring.points.size());
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, n + 1, 2);
    // Writes n+1 coordinates, the last being point 0 again (i % n), because a GEOS linear ring
    // must be closed.
    for (int i = 0; i <= n; ++i) {
        const QPointF& p = ring.points.at(i % n);
        GEOSCoordSeq_setXY_r(ctx, seq, i, p.x(), p.y());
    }
    GEOSGeometry* shell = GEOSGeom_createLinearRing_r(ctx, seq);
    // The polygon takes ownership of the shell. If the ring could not be made, the result holds a
    // null geometry.
    GEOSGeometry* polygon = shell ? GEOSGeom_createPolygon_r(ctx, shell, nullptr, 0) : nullptr;
    return std::make_unique<GeosGeometry>(ctx, polygon);
}

// The ring rule: a ring inside an earlier part's outer ring is a hole of that part, any other
// ring starts a further part.
void classifyRings(const QList<BoundaryRing>& rings, QList<BoundaryPolygon>* parts)
{
    GeosContext geos;
    std::vector<std::unique_ptr<GeosGeometry>> outers;
    for (const BoundaryRing& ring : rings) {
        auto shape = ringPolygon(geos.handle, ring);
        int owner = -1;
        // Only outer rings of earlier parts are tested, and without their holes. The first outer
        // that contains the ring wins, so a ring lying inside a hole of a part also becomes a hole
        // of that part. A ring with no geometry never matches and starts a part of its own.
        for (size_t i = 0; i < outers.size() && owner < 0 && shape->geometry; ++i) {
            if (outers[i]->geometry && GEOSWithin_r(geos.handle, shape->geometry, outers[i]->geometry) == 1)
                owner = int(i);
        }
        if (owner >= 0) {
            (*parts)[owner].holes << ring;
        } else {
            parts->append(BoundaryPolygon { ring, {} });
            outers.push_back(std::move(shape));
        }
    }
}

// Area of a ring on the system's ellipsoid, edges taken as rhumb lines (exact along
// meridians and parallels, which exploration boundaries follow), in km².
double ringAreaKm2(const GeographicLib::Rhumb& rhumb, const BoundaryRing& ring)
{
    // GeographicLib takes latitude first, hence y before x.
    GeographicLib::PolygonAreaRhumb polygon(rhumb);
    for (const QPointF& p : ring.points)
        polygon.AddPoint(p.y(), p.x());
    double perimeter = 0, area = 0;
    // Signed area (reverse false, sign true), then its absolute value, so clockwise and
    // counter-clockwise rings give the same result; m² are divided by 1e6 to give km².
    polygon.Compute(false, true, perimeter, area);
    return std::fabs(area) / 1e6;
}

} // namespace

bool assembleBoundaryPlots(
    const QList<CoordRow>& rows, CoordSystem system, QList<BoundaryPlot>* plots, QString* error)
{
    plots->clear();
    // Rings in row order, grouped by plot.
    QList<QPair<int, QList<BoundaryRing>>> grouped;
    for (const CoordRow& row : rows) {
        double lon = 0, lat = 0;
        // A corner must parse exactly as packed degrees and lie within ±180 longitude and ±90
        // latitude; the first corner that does not aborts the whole call with the raw values in
        // the message.
        if (!packedToDegreesExact(row.x, &lon) || !packedToDegreesExact(row.y, &lat) || std::fabs(lon) > 180
            || std::fabs(lat) > 90) {
            *error = QStringLiteral("地块%1第%2圈拐点%3的经纬度（%4，%5）不正确")
                         .arg(row.plotId)
                         .arg(row.circleId)
                         .arg(row.pointId)
                         .arg(row.x, row.y);
            return false;
        }
        // Groups break on any change of plot number, so a plot number that returns after another
        // plot starts a separate plot with the same id.
        if (grouped.isEmpty() || grouped.last().first != row.plotId)
            grouped.append(qMakePair(row.plotId, QList<BoundaryRing>()));
        QList<BoundaryRing>& rings = grouped.last().second;
        if (rings.isEmpty() || rings.last().circleId != row.circleId)
            rings.append(BoundaryRing { row.circleId, {}, {} });
        rings.last().points << QPointF(lon, lat);
        rings.last().numbers << row.pointId;
    }
    const auto srs = geographicSrs(system);
    // The ellipsoid comes from the system's geographic reference: semi-major axis and flattening
    // as 1 / inverse flattening.
    const GeographicLib::Rhumb rhumb(srs->GetSemiMajor(), 1.0 / srs->GetInvFlattening());
    for (auto& [plotId, rings] : grouped) {
        for (BoundaryRing& ring : rings) {
            // Drops one closing repeat. Example: five corners A B C D A become four corners A B C
            // D, which pass the three-corner check.
            if (ring.points.size() > 1 && ring.points.first() == ring.points.last()) {
                ring.points.removeLast();
                ring.numbers.removeLast();
            }
            if (ring.points.size() < 3) {
                *error = QStringLiteral("地块%1第%2圈少于3个拐点").arg(plotId).arg(ring.circleId);
                return false;
            }
        }
        BoundaryPlot plot;
        plot.plotId = plotId;
        classifyRings(rings, &plot.parts);
        for (const BoundaryPolygon& part : plot.parts) {
            // Plot area is the sum of the outer rings minus their holes. Example: outer rings of
            // 12.5 and 3 km² with one 2 km² hole give 13.5 km².
            plot.areaKm2 += ringAreaKm2(rhumb, part.outer);
            for (const BoundaryRing& hole : part.holes)
                plot.areaKm2 -= ringAreaKm2(rhumb, hole);
        }
        plots->append(plot);
    }
    return true;
}

} // namespace kq
