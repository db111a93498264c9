/*
 * Checks the boundary rows of an application. Rows are read as packed degree values and faulted
 * when they are no coordinate, then grouped into plots and rings. Each ring loses repeated
 * corners, is tested for too few corners and for crossing itself, and becomes a GEOS polygon in
 * the rhumb plane. A plot's rings get roles by containment in earlier rings, areas are measured on
 * the ellipsoid, and plots are tested against each other for overlap and counted in whole-minute
 * blocks. Analysis holds the state of one check: analyse feeds it whole row lists,
 * BoundaryFaultScan feeds it row by row, and compareSystems matches 54 and 80 rings corner by
 * corner.
 */
#include "core/geometry/BoundaryCheck.h"

#include "core/data/IniFile.h"
#include "core/geometry/BoundaryArea.h"
#include "core/geometry/Geos.h"
#include "core/geometry/PlotGeometry.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace kq {

namespace {

// Counting blocks costs a few microseconds a cell; a boundary spanning more cells than this
// (a slip that throws a corner across the country) is not counted.
constexpr qint64 MaxBlocks = 2'000'000;

// Outer is the first ring alone; Hole a later ring whose innermost container is not a hole; Part a
// later ring with no container, or one lying inside a hole.
enum class RingRole { Outer, Hole, Part };

// How much of the check a caller needs: the plots' polygons alone; their polygons and areas;
// the faults alone (what the export refuses); or everything, with warnings, notes and blocks.
enum class Depth { Outlines, Shapes, Faults, Full };

// `degrees` runs parallel to `corners`; `plane` is filled only once three distinct corners are
// found, and `polygon` only when no self-intersection was reported.
struct RingWork
{
    int circleId = 0;
    QList<PlotVertex> corners; // distinct consecutive corners, closing corner dropped
    QList<QPointF> degrees;
    QList<QPointF> plane;
    bool usable = false; // a simple ring of three corners or more
    geos::Geom polygon;
    double areaM2 = -1; // measured when first needed (ringArea)
    RingRole role = RingRole::Outer;
    int parent = -1; // index of the ring a hole belongs to
};

// Example: corners {3, 7} give "3、7".
QString cornerList(const QList<int>& corners)
{
    QStringList parts;
    for (int c : corners)
        parts << QString::number(c);
    return parts.join(QStringLiteral("、"));
}

QString km2Text(double m2)
{
    return QString::number(areaKm2(m2), 'f', 4);
}

QList<QPointF> toPlane(const QList<QPointF>& degrees, CoordSystem system)
{
    QList<QPointF> out;
    out.reserve(degrees.size());
    for (const QPointF& p : degrees)
        out << toRhumbPlane(p, system);
    return out;
}

// Turns GEOS results from the plane back into degrees so rhumbRingArea can measure them.
DegreeRing toDegrees(const QList<QPointF>& plane, CoordSystem system)
{
    DegreeRing out;
    out.reserve(plane.size());
    for (const QPointF& p : plane)
        out << fromRhumbPlane(p, system);
    return out;
}

// Area and drawable outline of an areal GEOS result in the plane.
double planeArea(
    const geos::Context& ctx, const GEOSGeometry* g, CoordSystem system, QList<DegreeRing>* areas)
{
    double m2 = 0;
    // The first ring of each polygon is its shell and the later ones its holes, so holes subtract;
    // `areas` receives shells and holes alike.
    for (const QList<QList<QPointF>>& polygon : geos::polygonRings(ctx, g)) {
        for (int i = 0; i < polygon.size(); ++i) {
            const DegreeRing ring = toDegrees(polygon.at(i), system);
            const double a = rhumbRingArea(ring, system);
            m2 += i == 0 ? a : -a;
            if (areas)
                *areas << ring;
        }
    }
    return m2;
}

// The tolerance is a millionth of a minute. Example: 116.5° is 6990 minutes, whole; 116.51° is
// 6990.6 minutes, not whole.
bool onWholeMinute(double degrees)
{
    const double minutes = degrees * 60.0;
    return std::fabs(minutes - std::round(minutes)) < 1e-6;
}

// Minutes or seconds of 60 and more in a packed value: no coordinate, though it converts.
bool packedPartsValid(double value)
{
    // The fraction times 100 gives minutes and the remainder times 100 seconds. Example: 116.2960
    // gives f ≈ 29.60; it is 0.4 from 30, so m = 29, and s = round(0.60 × 100) = 60, which is
    // invalid.
    const double packed = std::fabs(value);
    const double f = (packed - std::trunc(packed)) * 100.0;
    const double nearest = std::round(f);
    // A fraction within 0.01 of a whole number is taken as that number, so 29.9999… from rounding
    // counts as 30 minutes rather than 29.
    const double m = std::fabs(f - nearest) < 0.01 ? nearest : std::trunc(f);
    const double s = std::round((f - m) * 100.0);
    return m < 60.0 && s < 60.0;
}

// The fault of a row whose values are no coordinate: not a number, beyond the globe, or with
// 60 minutes or seconds and more; nothing for a sound row. `value` holds the row's texts as
// read by packedTextValue; `texts` gives the texts themselves (longitude, latitude), asked for
// only when the row is at fault. `number` is the row's place in its ring.
template <typename Texts>
std::optional<BoundaryIssue> rangeFault(int plot, int ring, int number, const QPointF& value,
    const BoundarySettings& settings, const Texts& texts)
{
    double x = 0, y = 0;
    // Longitude may reach 180 degrees and latitude only 90.
    const bool xOk = packedValueToDegrees(value.x(), 180.0, &x);
    const bool yOk = packedValueToDegrees(value.y(), 90.0, &y);
    if (xOk && yOk && packedPartsValid(value.x()) && packedPartsValid(value.y()))
        return std::nullopt;
    // The texts are built only here, so a caller that streams rows can make them lazily.
    const auto [textX, textY] = texts();
    QString why;
    if (!xOk)
        why = QStringLiteral("经度“%1”不是有效的经度").arg(textX);
    else if (!yOk)
        why = QStringLiteral("纬度“%1”不是有效的纬度").arg(textY);
    else
        why = QStringLiteral("经度“%1”或纬度“%2”的分或秒不小于60").arg(textX, textY);
    // Reading the longitude as a latitude and the latitude as a longitude; if that point lies in
    // the province, the two were probably swapped.
    double sx = 0, sy = 0;
    if (packedValueToDegrees(value.y(), 180.0, &sx) && packedValueToDegrees(value.x(), 90.0, &sy)
        && settings.province.contains(QPointF(sx, sy)))
        why += QStringLiteral("（经度和纬度可能填反了）");
    BoundaryIssue issue;
    issue.kind = BoundaryIssueKind::OutOfRange;
    issue.plot = plot;
    issue.ring = ring;
    issue.corners = { number };
    issue.message = QStringLiteral("%1第%2号拐点：%3").arg(plotRingName(plot, ring)).arg(number).arg(why);
    // A row whose minutes or seconds reach 60 still converts, so it can still be marked on the
    // map.
    if (xOk && yOk)
        issue.spots << QPointF(x, y);
    return issue;
}

// The faults of rows whose values are no coordinate (rangeFault). Corner numbers count the
// ring's rows, as buildPlotSet numbers them. `packed` holds the rows' texts as read by
// packedTextValue.
void checkRanges(const QList<CoordRow>& rows, const QList<QPointF>& packed, const BoundarySettings& settings,
    QList<BoundaryIssue>* faults)
{
    // One counter per (plot, ring), so numbers restart at 1 in each ring and follow the order of
    // the rows.
    QHash<QPair<int, int>, int> seen;
    for (qsizetype k = 0; k < rows.size(); ++k) {
        const CoordRow& row = rows.at(k);
        const int number = ++seen[qMakePair(row.plotId, row.circleId)];
        const auto texts = [&row] { return std::pair<QString, QString>(row.x, row.y); };
        if (std::optional<BoundaryIssue> fault
            = rangeFault(row.plotId, row.circleId, number, packed.at(k), settings, texts))
            *faults << *fault;
    }
}

// Corners of one ring outside the province, and off whole minutes.
void checkCorners(int plot, const RingWork& ring, const BoundarySettings& settings, BoundaryReport* report)
{
    // Works on the ring's corners after repeats are dropped, keeping the rows' own numbers; all
    // outside corners go into one warning and all off-minute corners into one note.
    QList<int> outside, swapped, offMinute;
    BoundaryIssue out;
    BoundaryIssue note;
    for (int i = 0; i < ring.corners.size(); ++i) {
        const PlotVertex& v = ring.corners.at(i);
        const QPointF p(v.x, v.y);
        if (!settings.province.contains(p)) {
            outside << v.number;
            out.spots << p;
            // The swapped test is made only for corners already outside the province.
            if (settings.province.contains(QPointF(v.y, v.x)))
                swapped << v.number;
        }
        if (!onWholeMinute(v.x) || !onWholeMinute(v.y)) {
            offMinute << v.number;
            note.spots << p;
        }
    }
    if (!outside.isEmpty()) {
        out.kind = BoundaryIssueKind::OutsideProvince;
        out.plot = plot;
        out.ring = ring.circleId;
        out.corners = outside;
        out.message = QStringLiteral("%1第%2号拐点不在本省范围内")
                          .arg(plotRingName(plot, ring.circleId), cornerList(outside));
        if (!swapped.isEmpty())
            out.message += QStringLiteral("（第%1号拐点的经度和纬度可能填反了）").arg(cornerList(swapped));
        else
            out.message += QStringLiteral("，请核对是否输错");
        report->warnings << out;
    }
    if (!offMinute.isEmpty()) {
        note.kind = BoundaryIssueKind::OffMinute;
        note.plot = plot;
        note.ring = ring.circleId;
        note.corners = offMinute;
        note.message = QStringLiteral("%1第%2号拐点不在整分上")
                           .arg(plotRingName(plot, ring.circleId), cornerList(offMinute));
        report->notes << note;
    }
}

struct SegmentQuery
{
    QList<int>* hits;
};

// The tree stores edge index plus one, so edge 0 is not a null pointer; the one is taken off again
// here.
void collectHit(void* item, void* userdata)
{
    static_cast<SegmentQuery*>(userdata)->hits->append(int(reinterpret_cast<quintptr>(item)) - 1);
}

// Edges of a ring that cross or touch each other. Adjacent edges share a corner; they are a
// fault only when they run back over each other.
void findSelfIntersections(const geos::Context& ctx, int plot, const RingWork& ring, BoundaryReport* report)
{
    const int n = int(ring.plane.size());
    // The segments must outlive the tree, which holds pointers to them until it is destroyed at
    // the end.
    std::vector<geos::Geom> segments;
    segments.reserve(size_t(n));
    GEOSSTRtree* tree = GEOSSTRtree_create_r(ctx.handle(), 10);
    for (int i = 0; i < n; ++i) {
        segments.push_back(geos::segment(ctx, ring.plane.at(i), ring.plane.at((i + 1) % n)));
        GEOSSTRtree_insert_r(
            ctx.handle(), tree, segments.back().get(), reinterpret_cast<void*>(quintptr(i + 1)));
    }
    // The query returns edges whose envelopes meet; sorting and skipping j ≤ i tests each pair
    // once, from its lower index.
    for (int i = 0; i < n; ++i) {
        QList<int> hits;
        SegmentQuery query { &hits };
        GEOSSTRtree_query_r(ctx.handle(), tree, segments.at(size_t(i)).get(), collectHit, &query);
        std::sort(hits.begin(), hits.end());
        for (int j : hits) {
            if (j <= i)
                continue;
            // The first and last edges share the closing corner too; for a triangle every pair is
            // adjacent.
            const bool adjacent = j == i + 1 || (i == 0 && j == n - 1);
            const GEOSGeometry* a = segments.at(size_t(i)).get();
            const GEOSGeometry* b = segments.at(size_t(j)).get();
            bool fault = false;
            bool touch = false;
            if (adjacent) {
                // Adjacent edges always meet in their shared corner; anything beyond a point, such
                // as a line, means the second edge runs back over the first.
                geos::Geom meet = geos::own(ctx, GEOSIntersection_r(ctx.handle(), a, b));
                fault = meet && GEOSGeomTypeId_r(ctx.handle(), meet.get()) != GEOS_POINT
                    && !GEOSisEmpty_r(ctx.handle(), meet.get());
            } else if (GEOSIntersects_r(ctx.handle(), a, b) == 1) {
                fault = true;
                // Touching means meeting only at an end point, without crossing.
                touch = GEOSTouches_r(ctx.handle(), a, b) == 1;
            }
            if (!fault)
                continue;
            BoundaryIssue issue;
            issue.kind = BoundaryIssueKind::SelfIntersection;
            issue.plot = plot;
            issue.ring = ring.circleId;
            const PlotVertex& a1 = ring.corners.at(i);
            const PlotVertex& a2 = ring.corners.at((i + 1) % n);
            const PlotVertex& b1 = ring.corners.at(j);
            const PlotVertex& b2 = ring.corners.at((j + 1) % n);
            issue.corners = { a1.number, a2.number, b1.number, b2.number };
            issue.edges << QLineF(a1.x, a1.y, a2.x, a2.y) << QLineF(b1.x, b1.y, b2.x, b2.y);
            issue.message = QStringLiteral("%1：边 %2–%3 与边 %4–%5 %6")
                                .arg(plotRingName(plot, ring.circleId))
                                .arg(a1.number)
                                .arg(a2.number)
                                .arg(b1.number)
                                .arg(b2.number)
                                .arg(adjacent   ? QStringLiteral("折返重叠")
                                        : touch ? QStringLiteral("相接（圈自身接触）")
                                                : QStringLiteral("相交（圈自身交叉）"));
            report->faults << issue;
        }
    }
    GEOSSTRtree_destroy_r(ctx.handle(), tree);
}

// The ellipsoidal area of a usable ring, measured once.
double ringArea(RingWork& ring, CoordSystem system)
{
    // -1 stands for "not yet measured", since rhumbRingArea never returns a negative value.
    if (ring.areaM2 < 0)
        ring.areaM2 = rhumbRingArea(ring.degrees, system);
    return ring.areaM2;
}

RingWork prepareRing(const geos::Context& ctx, int plot, const PlotRing& ring, CoordSystem system,
    const BoundarySettings& settings, Depth depth, BoundaryReport* report)
{
    RingWork w;
    w.circleId = ring.circleId;
    QList<PlotVertex> vertices = ring.vertices;
    const auto same = [](const PlotVertex& a, const PlotVertex& b) { return a.x == b.x && a.y == b.y; };
    // A last corner repeating the first only closes the ring.
    if (vertices.size() > 3 && same(vertices.first(), vertices.last()))
        vertices.removeLast();
    // Consecutive corners with equal coordinates are reported once each and dropped. The
    // comparison is exact, so corners a rounding step apart stay.
    for (int i = 0; i < vertices.size(); ++i) {
        const PlotVertex& v = vertices.at(i);
        if (!w.corners.isEmpty() && same(w.corners.last(), v)) {
            BoundaryIssue issue;
            issue.kind = BoundaryIssueKind::RepeatedCorner;
            issue.plot = plot;
            issue.ring = ring.circleId;
            issue.corners = { w.corners.last().number, v.number };
            issue.spots << QPointF(v.x, v.y);
            issue.message = QStringLiteral("%1：第%2号与第%3号拐点重复")
                                .arg(plotRingName(plot, ring.circleId))
                                .arg(issue.corners.at(0))
                                .arg(v.number);
            report->faults << issue;
            continue;
        }
        w.corners << v;
    }
    for (const PlotVertex& v : w.corners)
        w.degrees << QPointF(v.x, v.y);
    if (depth == Depth::Full)
        checkCorners(plot, w, settings, report);

    // Counts distinct points over the whole ring, not only consecutive ones. Example: A, B, A, B
    // has four rows but two points. A three-row ring A, B, A keeps its last row and fails here.
    QSet<QPair<double, double>> distinct;
    for (const PlotVertex& v : w.corners)
        distinct.insert(qMakePair(v.x, v.y));
    if (distinct.size() < 3) {
        BoundaryIssue issue;
        issue.kind = BoundaryIssueKind::TooFewCorners;
        issue.plot = plot;
        issue.ring = ring.circleId;
        for (const PlotVertex& v : w.corners)
            issue.corners << v.number;
        issue.spots = w.degrees;
        issue.message = QStringLiteral("%1只有%2个不同的拐点，不能构成面")
                            .arg(plotRingName(plot, ring.circleId))
                            .arg(distinct.size());
        report->faults << issue;
        // The ring stays unusable, with no plane points or polygon.
        return w;
    }
    // In the plane rhumb lines are straight, so GEOS's edges follow the edges the area is measured
    // on.
    w.plane = toPlane(w.degrees, system);
    geos::Geom line = geos::closedLine(ctx, w.plane);
    const int before = int(report->faults.size());
    // GEOSisSimple is a quick test; only a ring that fails it, or whose line cannot be built, is
    // searched edge by edge.
    if (!line || GEOSisSimple_r(ctx.handle(), line.get()) != 1)
        findSelfIntersections(ctx, plot, w, report);
    // The faults count before the search tells whether it reported anything; a ring it found sound
    // still gets its polygon.
    if (report->faults.size() > before || !line)
        return w;
    w.polygon = geos::polygon(ctx, w.plane);
    w.usable = w.polygon != nullptr;
    return w;
}

// Roles by the ring rule, and faults for rings that overlap without containment.
void assignRoles(const geos::Context& ctx, int plot, std::vector<RingWork>& rings, CoordSystem system,
    BoundaryReport* report)
{
    // Each ring is compared only with earlier rings, so roles follow the order of the rings.
    // Example: ring 2 inside ring 1 becomes a hole of 1; ring 3 inside both picks ring 2, the
    // smaller, and as 2 is a hole, ring 3 is a part.
    for (size_t k = 0; k < rings.size(); ++k) {
        RingWork& ring = rings[k];
        if (!ring.usable)
            continue;
        int innermost = -1;
        for (size_t m = 0; m < k; ++m) {
            RingWork& earlier = rings[m];
            if (!earlier.usable)
                continue;
            if (GEOSContains_r(ctx.handle(), earlier.polygon.get(), ring.polygon.get()) == 1) {
                if (innermost < 0 || ringArea(earlier, system) < ringArea(rings[size_t(innermost)], system))
                    innermost = int(m);
                continue;
            }
            // Only an earlier ring that contains this one counts as containment; a later ring
            // containing an earlier one, or any partial overlap, is reported, while rings that
            // only touch pass.
            if (!geos::interiorsMeet(ctx, earlier.polygon.get(), ring.polygon.get()))
                continue;
            BoundaryIssue issue;
            issue.kind = BoundaryIssueKind::RingOverlap;
            issue.plot = plot;
            issue.ring = ring.circleId;
            issue.otherRing = earlier.circleId;
            geos::Geom overlap
                = geos::own(ctx, GEOSIntersection_r(ctx.handle(), earlier.polygon.get(), ring.polygon.get()));
            // The overlap is measured on the ellipsoid and its outline kept for drawing.
            const double m2 = planeArea(ctx, overlap.get(), system, &issue.areas);
            issue.overlapKm2 = areaKm2(m2);
            issue.message = QStringLiteral(
                "第%1地块的第%2圈与第%3圈相互重叠（重叠面积 %4 平方千米），既不是内圈也不是另一块")
                                .arg(plot)
                                .arg(earlier.circleId)
                                .arg(ring.circleId)
                                .arg(km2Text(m2));
            report->faults << issue;
        }
        if (k == 0 || innermost < 0) {
            ring.role = k == 0 ? RingRole::Outer : RingRole::Part;
        } else if (rings[size_t(innermost)].role == RingRole::Hole) {
            ring.role = RingRole::Part;
        } else {
            ring.role = RingRole::Hole;
            ring.parent = innermost;
        }
    }
}

// The bounds are in plane coordinates: longitude and isometric latitude, both in degrees.
struct PlotWork
{
    int plotId = 0;
    geos::Geom geometry; // in the plane, valid
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    bool hasArea = false;
};

// Keys of the 1′ cell in column i (minutes of longitude) and row j (minutes of latitude).
qint64 cellKey(qint64 i, qint64 j)
{
    // Example: column 6990 (116°30′) and row 2400 (40°) give 2400 × 100000 + 6990 = 240006990.
    return j * 100000 + i;
}

// How near (plane degrees, far above rounding) an edge must come to a cell for the cell to be
// classified by GEOS instead of by the scan line.
constexpr double EdgeMargin = 1e-9;

struct Edge
{
    // An edge from (ax, ay) to (bx, by) in plane coordinates.
    double ax, ay, bx, by;
};

// Edges of every ring of an areal geometry.
std::vector<Edge> edgesOf(const geos::Context& ctx, const GEOSGeometry* g)
{
    std::vector<Edge> edges;
    for (const QList<QList<QPointF>>& polygon : geos::polygonRings(ctx, g)) {
        for (const QList<QPointF>& ring : polygon) {
            // Each point is paired with the next one in its ring.
            for (qsizetype k = 0; k + 1 < ring.size(); ++k)
                edges.push_back({ ring[k].x(), ring[k].y(), ring[k + 1].x(), ring[k + 1].y() });
        }
    }
    return edges;
}

// Smallest and largest x of an edge within the band lo ≤ y ≤ hi (the edge meets the band).
void xRangeInBand(const Edge& e, double lo, double hi, double* x0, double* x1)
{
    // A horizontal edge spans its whole length in any band it meets.
    if (e.ay == e.by) {
        *x0 = std::min(e.ax, e.bx);
        *x1 = std::max(e.ax, e.bx);
        return;
    }
    const auto xAt = [&](double y) {
        // Clamping t keeps a band limit beyond the edge's ends at the nearer end point.
        const double t = std::clamp((y - e.ay) / (e.by - e.ay), 0.0, 1.0);
        return e.ax + t * (e.bx - e.ax);
    };
    const double u = xAt(lo), v = xAt(hi);
    *x0 = std::min(u, v);
    *x1 = std::max(u, v);
}

// Cells of whole minutes a plot covers; `touched` and `whole` receive their keys. Row by row,
// a scan line finds the cells no edge comes near: they lie wholly inside or wholly outside,
// as the parity of the edges crossing the row's middle left of them says. Only the cells an
// edge reaches are measured with GEOS: the plot is cut to the row's strip once, and the strip
// to each such cell.
bool countBlocks(const geos::Context& ctx, const PlotWork& plot, CoordSystem system, QSet<qint64>* touched,
    QSet<qint64>* whole)
{
    // Longitude is unchanged by the plane, and isometric latitude grows with latitude, so the
    // corners of the plane box map to the corners of the degree box.
    const QPointF low = fromRhumbPlane(QPointF(plot.xmin, plot.ymin), system);
    const QPointF high = fromRhumbPlane(QPointF(plot.xmax, plot.ymax), system);
    // The range grows outward to whole minutes; the 1e-9 keeps a bound lying on a whole minute
    // from adding an empty row or column. Example: 116.5° to 116.6° gives columns 6990 to 6995,
    // six of them.
    const qint64 i0 = qint64(std::floor(low.x() * 60.0 + 1e-9));
    const qint64 i1 = qint64(std::ceil(high.x() * 60.0 - 1e-9));
    const qint64 j0 = qint64(std::floor(low.y() * 60.0 + 1e-9));
    const qint64 j1 = qint64(std::ceil(high.y() * 60.0 - 1e-9));
    // The cell count is checked before any work is done.
    if ((i1 - i0) * (j1 - j0) > MaxBlocks)
        return false;
    const GEOSContextHandle_t h = ctx.handle();
    const qsizetype rows = qsizetype(j1 - j0);
    const qsizetype columns = qsizetype(i1 - i0);
    if (rows <= 0 || columns <= 0)
        return true;

    // Row borders in the plane, once per plot: ys[r] is the southern edge of row j0 + r.
    std::vector<double> ys(static_cast<size_t>(rows) + 1);
    // Only latitude matters for isometric latitude, so longitude 0 is used.
    for (qsizetype r = 0; r <= rows; ++r)
        ys[size_t(r)] = toRhumbPlane(QPointF(0, double(j0 + r) / 60.0), system).y();

    // The edges meeting each row's strip (widened by the margin).
    const std::vector<Edge> edges = edgesOf(ctx, plot.geometry.get());
    std::vector<std::vector<int>> rowEdges(static_cast<size_t>(rows));
    for (size_t k = 0; k < edges.size(); ++k) {
        const Edge& e = edges[k];
        const double lo = std::min(e.ay, e.by) - EdgeMargin;
        const double hi = std::max(e.ay, e.by) + EdgeMargin;
        // Rows r with ys[r] ≤ hi and ys[r + 1] ≥ lo.
        const auto first = std::lower_bound(ys.begin() + 1, ys.end(), lo) - (ys.begin() + 1);
        const auto last = std::upper_bound(ys.begin(), ys.end() - 1, hi) - ys.begin() - 1;
        for (auto r = first; r <= last; ++r)
            rowEdges[size_t(r)].push_back(int(k));
    }

    // One flag per column, cleared for every row.
    std::vector<char> near(static_cast<size_t>(columns));
    std::vector<double> crossings;
    for (qsizetype r = 0; r < rows; ++r) {
        const qint64 j = j0 + r;
        const double y0 = ys[size_t(r)];
        const double y1 = ys[size_t(r) + 1];
        const std::vector<int>& inRow = rowEdges[size_t(r)];
        if (inRow.empty())
            continue; // no edge in the strip: the plot does not reach into it
        std::fill(near.begin(), near.end(), 0);
        crossings.clear();
        const double mid = (y0 + y1) / 2;
        for (int k : inRow) {
            const Edge& e = edges[size_t(k)];
            double x0 = 0, x1 = 0;
            xRangeInBand(e, y0 - EdgeMargin, y1 + EdgeMargin, &x0, &x1);
            // Marks every column the edge's extent within the widened band reaches, clamped to the
            // plot's columns.
            const qint64 c0 = std::max(i0, qint64(std::floor((x0 - EdgeMargin) * 60.0)));
            const qint64 c1 = std::min(i1 - 1, qint64(std::floor((x1 + EdgeMargin) * 60.0)));
            for (qint64 c = c0; c <= c1; ++c)
                near[size_t(c - i0)] = 1;
            // An end lying exactly on the middle counts as below, so a corner on the middle line
            // is crossed once by its two edges, or not at all, and parity holds; both ends differ
            // in y here, so the division is defined.
            if ((e.ay > mid) != (e.by > mid))
                crossings.push_back(e.ax + (mid - e.ay) * (e.bx - e.ax) / (e.by - e.ay));
        }
        std::sort(crossings.begin(), crossings.end());

        // The x limits are widened by a degree, so the strip is cut only in y.
        geos::Geom strip
            = geos::own(ctx, GEOSClipByRect_r(h, plot.geometry.get(), plot.xmin - 1, y0, plot.xmax + 1, y1));
        double sx0 = 0, sy0 = 0, sx1 = 0, sy1 = 0;
        double stripArea = 0;
        // A strip the plot only touches along its border leaves no area and is skipped.
        if (!strip || !geos::bounds(ctx, strip.get(), &sx0, &sy0, &sx1, &sy1)
            || !GEOSArea_r(h, strip.get(), &stripArea) || stripArea <= 0)
            continue;
        // Cells are visited from west to east, so `left` only ever advances.
        size_t left = 0; // crossings left of the current cell's centre
        for (qint64 i = std::max(i0, qint64(std::floor(sx0 * 60.0 + 1e-9)));
             i < std::min(i1, qint64(std::ceil(sx1 * 60.0 - 1e-9))); ++i) {
            const double x0 = double(i) / 60.0;
            const double x1 = double(i + 1) / 60.0;
            const qint64 key = cellKey(i, j);
            if (!near[size_t(i - i0)]) {
                const double centre = (x0 + x1) / 2;
                while (left < crossings.size() && crossings[left] < centre)
                    ++left;
                // An odd count of crossings left of the centre puts the centre inside, holes
                // included; since no edge comes near, the whole cell lies inside.
                if (left % 2 == 1) {
                    touched->insert(key);
                    whole->insert(key);
                }
                continue;
            }
            // The strip cut to the cell: sharing only an edge or a corner leaves no area.
            geos::Geom cell = geos::rectangle(ctx, x0, y0, x1, y1);
            geos::Geom part = geos::own(ctx, GEOSClipByRect_r(h, strip.get(), x0, y0, x1, y1));
            double area = 0;
            // A cell sharing only an edge or a corner with the plot leaves no area and is not
            // touched.
            if (!part || !GEOSArea_r(h, part.get(), &area) || area <= 0)
                continue;
            touched->insert(key);
            if (GEOSCovers_r(h, part.get(), cell.get()) == 1)
                whole->insert(key);
        }
    }
    return true;
}

} // namespace

// Only a positive finite number replaces the default tolerance. Example: "0", "abc" or "inf" leave
// it as it is.
BoundarySettings loadBoundarySettings(const QString& iniPath)
{
    BoundarySettings settings;
    bool ok = false;
    const double tolerance
        = IniFile::read(iniPath, QStringLiteral("Boundary"), QStringLiteral("SystemsTolerance"))
              .toDouble(&ok);
    if (ok && tolerance > 0 && std::isfinite(tolerance))
        settings.systemsToleranceM = tolerance;
    return settings;
}

namespace {

// The check of one set to the depth asked for (see Depth), plot by plot; only Faults and Full
// report faults. The rows' own faults (rangeFault) are gathered apart, so the faults come out
// as those of the rows, then each plot's own, then the plots overlapping each other.
class Analysis
{
public:
    Analysis(CoordSystem system, const BoundarySettings& settings, Depth depth)
        : m_system(system)
        , m_settings(settings)
        , m_depth(depth)
    {
        m_report.system = system;
    }

    BoundaryReport& report() { return m_report; }
    QList<BoundaryIssue>& rowFaults() { return m_rowFaults; }
    void addPlot(const Plot& plot);
    BoundaryReport finish();

private:
    void checkOverlaps();
    void countAllBlocks();

    CoordSystem m_system;
    // A reference: the settings must outlive the analysis.
    const BoundarySettings& m_settings;
    Depth m_depth;
    // One GEOS context for every geometry of this check.
    geos::Context m_ctx;
    BoundaryReport m_report;
    QList<BoundaryIssue> m_rowFaults;
    std::vector<PlotWork> m_plots; // the polygons the overlaps and shared blocks need
    QHash<qint64, int> m_touchedBy; // cell → number of plots sharing area with it
    QSet<qint64> m_wholeInOne; // cells one plot covers alone
    // Falls to false once any plot's blocks cannot be counted; the totals are then -1.
    bool m_blocksCounted = true;
};

// One plot's rings, roles, area and blocks; its rings' work is released on return.
void Analysis::addPlot(const Plot& plot)
{
    const geos::Context& ctx = m_ctx;
    std::vector<RingWork> rings;
    rings.reserve(size_t(plot.rings.size()));
    for (const PlotRing& ring : plot.rings)
        rings.push_back(prepareRing(ctx, plot.plotId, ring, m_system, m_settings, m_depth, &m_report));
    assignRoles(ctx, plot.plotId, rings, m_system, &m_report);

    PlotArea area;
    area.plot = plot.plotId;
    std::vector<geos::Geom> polygons;
    // Areas are measured at Shapes and Full, outlines drawn except at Faults, and GEOS polygons
    // built at Faults and Full only, where the overlaps need them.
    const bool measure = m_depth == Depth::Shapes || m_depth == Depth::Full;
    const bool outline = m_depth != Depth::Faults;
    for (size_t k = 0; k < rings.size(); ++k) {
        RingWork& ring = rings[k];
        // Holes are not plots of their own; each is taken up under the ring its parent index
        // names.
        if (!ring.usable || ring.role == RingRole::Hole)
            continue;
        QList<QList<QPointF>> holes;
        QList<DegreeRing> shape;
        if (outline)
            shape << DegreeRing(ring.degrees);
        if (measure)
            area.areaM2 += ringArea(ring, m_system);
        for (RingWork& hole : rings) {
            if (hole.usable && hole.role == RingRole::Hole && hole.parent == int(k)) {
                holes << hole.plane;
                if (outline)
                    shape << DegreeRing(hole.degrees);
                if (measure)
                    area.areaM2 -= ringArea(hole, m_system);
            }
        }
        if (outline)
            area.polygons << shape;
        if (m_depth != Depth::Faults && m_depth != Depth::Full)
            continue;
        // A ring without holes is already the polygon.
        if (holes.isEmpty()) {
            // The ring's polygon can be moved out, since the rings are cleared below.
            polygons.push_back(std::move(ring.polygon));
        } else if (geos::Geom p = geos::polygon(ctx, ring.plane, holes)) {
            polygons.push_back(std::move(p));
        }
    }
    rings.clear();

    PlotWork work;
    work.plotId = plot.plotId;
    if (!polygons.empty()) {
        work.geometry = geos::multiPolygon(ctx, std::move(polygons));
        // Parts that touch, or holes that reach their shell, can make the union invalid;
        // GEOSMakeValid repairs it, and if that fails the plot has no area.
        if (GEOSisValid_r(ctx.handle(), work.geometry.get()) != 1)
            work.geometry = geos::own(ctx, GEOSMakeValid_r(ctx.handle(), work.geometry.get()));
        work.hasArea = work.geometry
            && geos::bounds(ctx, work.geometry.get(), &work.xmin, &work.ymin, &work.xmax, &work.ymax);
    }
    // Blocks are counted at Full depth only.
    if (work.hasArea && m_depth == Depth::Full) {
        QSet<qint64> touched, whole;
        if (countBlocks(ctx, work, m_system, &touched, &whole)) {
            area.blocksTouched = int(touched.size());
            area.blocksWhole = int(whole.size());
            for (qint64 key : std::as_const(touched))
                ++m_touchedBy[key];
            m_wholeInOne.unite(whole);
        } else {
            area.blocksTouched = area.blocksWhole = -1;
            m_blocksCounted = false;
        }
    }
    // The total is added at every depth; outside Shapes and Full each plot's area stays 0.
    m_report.areaM2 += area.areaM2;
    m_report.plots << area;
    // Only plots with area are kept, so only they take part in overlaps and shared blocks.
    if (work.hasArea)
        m_plots.push_back(std::move(work));
}

// Plots overlapping each other: more than one layer of the same ground.
void Analysis::checkOverlaps()
{
    const geos::Context& ctx = m_ctx;
    for (size_t a = 0; a < m_plots.size(); ++a) {
        for (size_t b = a + 1; b < m_plots.size(); ++b) {
            const PlotWork& p = m_plots[a];
            const PlotWork& q = m_plots[b];
            // A cheap test of the plane bounds first: boxes that do not meet cannot overlap.
            if (p.xmax < q.xmin || q.xmax < p.xmin || p.ymax < q.ymin || q.ymax < p.ymin)
                continue;
            // Plots that only touch along an edge or corner are not an overlap.
            if (!geos::interiorsMeet(ctx, p.geometry.get(), q.geometry.get()))
                continue;
            BoundaryIssue issue;
            issue.kind = BoundaryIssueKind::PlotOverlap;
            issue.plot = p.plotId;
            issue.otherPlot = q.plotId;
            geos::Geom overlap
                = geos::own(ctx, GEOSIntersection_r(ctx.handle(), p.geometry.get(), q.geometry.get()));
            const double m2 = planeArea(ctx, overlap.get(), m_system, &issue.areas);
            issue.overlapKm2 = areaKm2(m2);
            issue.message = QStringLiteral("第%1地块与第%2地块重叠，重叠面积 %3 平方千米")
                                .arg(p.plotId)
                                .arg(q.plotId)
                                .arg(km2Text(m2));
            m_report.faults << issue;
        }
    }
}

// Blocks of all plots together: a cell shared by two plots counts once, and is whole when the
// plots together cover it.
void Analysis::countAllBlocks()
{
    const geos::Context& ctx = m_ctx;
    BoundaryReport& report = m_report;
    // Every cell any plot touches counts once, however many plots share it.
    report.blocksTouched = m_blocksCounted ? int(m_touchedBy.size()) : -1;
    if (!m_blocksCounted) {
        report.blocksWhole = -1;
        return;
    }
    // A cell one plot covers is whole; one that a single plot touches without covering is
    // not. Only cells several plots share, none covering it alone, are tested against the
    // union of the plots.
    report.blocksWhole = int(m_wholeInOne.size());
    QList<qint64> shared;
    for (auto it = m_touchedBy.cbegin(); it != m_touchedBy.cend(); ++it) {
        // Example: a cell half in plot A and half in plot B is covered by neither alone, so it is
        // tested against their union.
        if (it.value() > 1 && !m_wholeInOne.contains(it.key()))
            shared << it.key();
    }
    if (shared.isEmpty())
        return;
    std::vector<GEOSGeometry*> raw;
    // Clones, because the collection takes ownership of its parts and m_plots must keep its own
    // geometries.
    for (const PlotWork& p : m_plots)
        raw.push_back(GEOSGeom_clone_r(ctx.handle(), p.geometry.get()));
    geos::Geom all = geos::own(ctx,
        GEOSGeom_createCollection_r(ctx.handle(), GEOS_GEOMETRYCOLLECTION, raw.data(), unsigned(raw.size())));
    geos::Geom merged = geos::own(ctx, GEOSUnaryUnion_r(ctx.handle(), all.get()));
    // Prepared once for the many covers tests below.
    geos::Prepared prepared = geos::prepare(ctx, merged.get());
    for (qint64 key : std::as_const(shared)) {
        // Division truncates toward zero, so a negative remainder moves j one down. Example: key
        // -99995 gives quotient 0 and remainder -99995, so j = -1 and i = -99995 + 100000 = 5; key
        // 240006990 gives j = 2400 and i = 6990.
        const qint64 j = key / 100000 - (key % 100000 < 0 ? 1 : 0);
        const qint64 i = key - j * 100000;
        const double y0 = toRhumbPlane(QPointF(0, double(j) / 60.0), m_system).y();
        const double y1 = toRhumbPlane(QPointF(0, double(j + 1) / 60.0), m_system).y();
        geos::Geom cell = geos::rectangle(ctx, double(i) / 60.0, y0, double(i + 1) / 60.0, y1);
        // Without a prepared union no shared cell counts as whole.
        if (prepared && GEOSPreparedCovers_r(ctx.handle(), prepared.get(), cell.get()) == 1)
            ++report.blocksWhole;
    }
}

BoundaryReport Analysis::finish()
{
    // Plot overlaps are checked only where faults are reported.
    if (m_depth == Depth::Faults || m_depth == Depth::Full)
        checkOverlaps();
    if (m_depth == Depth::Full)
        countAllBlocks();
    // The row faults go first, then the plots' own faults and the overlaps in the order found.
    m_rowFaults << m_report.faults;
    m_report.faults = std::move(m_rowFaults);
    // The polygons are released; the report no longer needs them.
    m_plots.clear();
    return std::move(m_report);
}

BoundaryReport analyse(
    const QList<CoordRow>& rows, CoordSystem system, const BoundarySettings& settings, Depth depth)
{
    Analysis analysis(system, settings, depth);
    // The report's application is that of the first row, 0 for no rows.
    analysis.report().applyId = rows.isEmpty() ? 0 : rows.first().applyId;
    QList<QPointF> packed; // each text read once
    packed.reserve(rows.size());
    for (const CoordRow& row : rows)
        packed << QPointF(packedTextValue(row.x), packedTextValue(row.y));
    // Row faults are gathered only at the depths that report faults.
    if (depth == Depth::Faults || depth == Depth::Full)
        checkRanges(rows, packed, settings, &analysis.rowFaults());
    for (const Plot& plot : buildPlotSet(rows, packed).plots)
        analysis.addPlot(plot);
    return analysis.finish();
}

} // namespace

struct BoundaryFaultScan::Work
{
    // Declared before `analysis`, so it is built first, and Analysis's reference points to this
    // copy, which lives as long as the scan.
    BoundarySettings settings;
    Analysis analysis;
    Plot plot; // the plot being read
    bool hasPlot = false;
    // Rows read so far in the current ring, numbering corners as checkRanges does.
    int rowsInRing = 0;

    Work(CoordSystem system, const BoundarySettings& s)
        : settings(s)
        , analysis(system, settings, Depth::Faults)
    {
    }
};

BoundaryFaultScan::BoundaryFaultScan(CoordSystem system, const BoundarySettings& settings)
    : m_work(std::make_unique<Work>(system, settings))
{
}

BoundaryFaultScan::~BoundaryFaultScan() = default;

bool BoundaryFaultScan::add(int plotId, int circleId, const QPointF& packed,
    const std::function<std::pair<QString, QString>()>& texts)
{
    Work& w = *m_work;
    // Rows must come sorted by plot, then ring; a row that goes back is refused and nothing of it
    // is kept. A plot is analysed as soon as the next begins, so only one plot's rows are held at
    // a time.
    if (w.hasPlot) {
        // Holding a plot means the previous call added a ring to it, so last() exists.
        const int lastRing = w.plot.rings.last().circleId;
        if (plotId < w.plot.plotId || (plotId == w.plot.plotId && circleId < lastRing))
            return false;
        if (plotId != w.plot.plotId) {
            w.analysis.addPlot(w.plot);
            w.plot = Plot();
            w.hasPlot = false;
        }
    }
    if (!w.hasPlot) {
        w.plot.plotId = plotId;
        w.hasPlot = true;
    }
    // A change of ring id starts a new ring and restarts the numbering.
    if (w.plot.rings.isEmpty() || w.plot.rings.last().circleId != circleId) {
        PlotRing ring;
        ring.circleId = circleId;
        w.plot.rings << ring;
        w.rowsInRing = 0;
    }
    const int number = ++w.rowsInRing;
    PlotVertex v;
    v.number = number;
    // Only rows that convert become corners, but every row is numbered, so numbers match those of
    // checkRanges.
    if (packedValueToDegrees(packed.x(), 180.0, &v.x) && packedValueToDegrees(packed.y(), 90.0, &v.y))
        w.plot.rings.last().vertices << v;
    if (std::optional<BoundaryIssue> fault = rangeFault(plotId, circleId, number, packed, w.settings, texts))
        w.analysis.rowFaults() << *fault;
    return true;
}

QList<BoundaryIssue> BoundaryFaultScan::finish()
{
    Work& w = *m_work;
    // The last plot is analysed only here, since no later row closes it.
    if (w.hasPlot)
        w.analysis.addPlot(w.plot);
    w.plot = Plot();
    w.hasPlot = false;
    return w.analysis.finish().faults;
}

BoundaryReport checkBoundary(
    const QList<CoordRow>& rows, CoordSystem system, const BoundarySettings& settings)
{
    return analyse(rows, system, settings, Depth::Full);
}

QList<BoundaryIssue> boundaryFaults(
    const QList<CoordRow>& rows, CoordSystem system, const BoundarySettings& settings)
{
    return analyse(rows, system, settings, Depth::Faults).faults;
}

QList<PlotArea> plotShapes(const QList<CoordRow>& rows, CoordSystem system)
{
    // The settings are used only where faults are reported, so defaults do for shapes and
    // outlines.
    return analyse(rows, system, BoundarySettings(), Depth::Shapes).plots;
}

QList<PlotArea> plotOutlines(const QList<CoordRow>& rows, CoordSystem system)
{
    return analyse(rows, system, BoundarySettings(), Depth::Outlines).plots;
}

QList<BoundaryIssue> compareSystems(
    const QList<CoordRow>& rows54, const QList<CoordRow>& rows80, const BoundarySettings& settings)
{
    QList<BoundaryIssue> out;
    // Nothing is compared when either system has no rows.
    if (rows54.isEmpty() || rows80.isEmpty())
        return out;
    const PlotSet s54 = buildPlotSet(rows54);
    const PlotSet s80 = buildPlotSet(rows80);
    const auto differ = [&](int plot, int ring, const QString& message) {
        BoundaryIssue issue;
        issue.kind = BoundaryIssueKind::SystemsDiffer;
        issue.plot = plot;
        issue.ring = ring;
        issue.message = message;
        out << issue;
        // The pointer lets the caller add corners and edges; it stays valid only until the next
        // issue is appended.
        return &out.last();
    };
    QMap<int, const Plot*> plots54, plots80;
    for (const Plot& p : s54.plots)
        plots54.insert(p.plotId, &p);
    for (const Plot& p : s80.plots)
        plots80.insert(p.plotId, &p);
    // QMap keeps its keys sorted, so this compares the sets of plot ids; plots only in the 54 rows
    // are named only in this message.
    if (plots54.keys() != plots80.keys()) {
        const auto numbers = [](const QList<int>& ids) {
            QStringList t;
            for (int id : ids)
                t << QString::number(id);
            return t.join(QStringLiteral("、"));
        };
        differ(0, 0,
            QStringLiteral("54坐标的地块（%1）与80坐标的地块（%2）不一致")
                .arg(numbers(plots54.keys()), numbers(plots80.keys())));
    }
    for (auto it = plots80.cbegin(); it != plots80.cend(); ++it) {
        const Plot* p54 = plots54.value(it.key());
        if (!p54)
            continue;
        QMap<int, const PlotRing*> rings54;
        for (const PlotRing& r : p54->rings)
            rings54.insert(r.circleId, &r);
        for (const PlotRing& r80 : it.value()->rings) {
            // take() removes the ring, so what remains after the loop exists only in the 54 rows.
            const PlotRing* r54 = rings54.take(r80.circleId);
            const QString where = plotRingName(it.key(), r80.circleId);
            if (!r54) {
                differ(it.key(), r80.circleId, QStringLiteral("%1只有80坐标，没有54坐标").arg(where));
                continue;
            }
            if (r54->vertices.size() != r80.vertices.size()) {
                differ(it.key(), r80.circleId,
                    QStringLiteral("%1的拐点数不同：54坐标 %2 个，80坐标 %3 个")
                        .arg(where)
                        .arg(r54->vertices.size())
                        .arg(r80.vertices.size()));
                continue;
            }
            QList<int> far;
            QList<QLineF> lines;
            double worst = 0;
            // Corners are matched by position in the ring, not by their numbers.
            for (int k = 0; k < r80.vertices.size(); ++k) {
                const PlotVertex& a = r54->vertices.at(k);
                const PlotVertex& b = r80.vertices.at(k);
                // Both points are measured on the 80 ellipsoid.
                const double d = geodesicDistance(QPointF(a.x, a.y), QPointF(b.x, b.y), CoordSystem::Sys80);
                if (d > settings.systemsToleranceM) {
                    far << b.number;
                    lines << QLineF(a.x, a.y, b.x, b.y);
                    worst = std::max(worst, d);
                }
            }
            if (!far.isEmpty()) {
                BoundaryIssue* issue = differ(it.key(), r80.circleId,
                    QStringLiteral(
                        "%1第%2号拐点的54与80坐标相距最远 %3 米，超过两坐标系之差（%4 米），请核对")
                        .arg(where, cornerList(far))
                        .arg(worst, 0, 'f', 0)
                        .arg(settings.systemsToleranceM, 0, 'f', 0));
                issue->corners = far;
                issue->edges = lines;
            }
        }
        for (auto r = rings54.cbegin(); r != rings54.cend(); ++r)
            differ(it.key(), r.key(),
                QStringLiteral("%1只有54坐标，没有80坐标").arg(plotRingName(it.key(), r.key())));
    }
    return out;
}

std::optional<BoundaryIssue> declaredAreaIssue(const QString& declared, double computedM2)
{
    // An empty declared area gives no issue.
    const QString text = declared.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    BoundaryIssue issue;
    issue.kind = BoundaryIssueKind::DeclaredArea;
    if (!ok || !std::isfinite(value)) {
        issue.message
            = QStringLiteral("总面积“%1”不是数字；按80坐标计算为 %2 平方千米").arg(text, km2Text(computedM2));
        return issue;
    }
    // Compared at four decimals of square kilometres. Example: "12.3457" against 12 345 678 m²
    // gives 123457 on both sides, so no issue.
    if (std::round(value * 1e4) == std::round(computedM2 / 1e6 * 1e4))
        return std::nullopt;
    issue.message
        = QStringLiteral("总面积 %1 平方千米与按80坐标计算的 %2 平方千米不符").arg(text, km2Text(computedM2));
    return issue;
}

QString areaText(double squareMetres)
{
    // Square metres as square kilometres with four decimals, the same text the messages use.
    return km2Text(squareMetres);
}

} // namespace kq
