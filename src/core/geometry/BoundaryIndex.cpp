/*
 * Indexes the areal boundaries of many applications and reports where one application's area
 * overlaps those of other projects. Each application's plots become one unioned GEOS geometry in
 * the rhumb plane, which is kept in an entry and put into an STRtree keyed by entry position. A
 * query finds candidate entries by bounding box and tests each for a real interior overlap. It
 * then measures the intersection by converting its rings back to degrees. The first query freezes
 * the index, so every add must come before any overlaps call.
 */
#include "core/geometry/BoundaryIndex.h"

#include "core/geometry/BoundaryArea.h"
#include "core/geometry/BoundaryCheck.h"
#include "core/geometry/Geos.h"

#include <QMap>
#include <vector>

namespace kq {

namespace {

// Projects each corner from degrees to the system's rhumb plane, so GEOS works in planar
// coordinates.
QList<QPointF> planeRing(const DegreeRing& ring, CoordSystem system)
{
    QList<QPointF> out;
    out.reserve(ring.size());
    for (const QPointF& p : ring)
        out << toRhumbPlane(p, system);
    return out;
}

// One valid areal geometry in the plane for all plots of an application.
geos::Geom applicationGeometry(const geos::Context& ctx, const QList<CoordRow>& rows, CoordSystem system)
{
    // For each polygon of a plot, the first ring is the shell and the later rings are holes.
    // Shapes for which geos::polygon gives no geometry are dropped.
    std::vector<geos::Geom> polygons;
    for (const PlotArea& plot : plotOutlines(rows, system)) {
        for (const QList<DegreeRing>& shape : plot.polygons) {
            QList<QList<QPointF>> holes;
            for (int i = 1; i < shape.size(); ++i)
                holes << planeRing(shape.at(i), system);
            if (geos::Geom p = geos::polygon(ctx, planeRing(shape.first(), system), holes))
                polygons.push_back(std::move(p));
        }
    }
    if (polygons.empty())
        return geos::own(ctx, nullptr);
    geos::Geom all = geos::multiPolygon(ctx, std::move(polygons));
    // Plots of one application may overlap (a fault of their own); the union keeps the area
    // of an overlap with another project from being counted twice.
    return geos::own(ctx, GEOSUnaryUnion_r(ctx.handle(), all.get()));
}

struct Entry
{
    BoundaryOwner owner;
    geos::Geom geometry;
};

void collect(void* item, void* userdata)
{
    // Items were inserted as 1-based positions (the entry count right after push_back), so
    // subtracting 1 gives the index into `entries`.
    static_cast<std::vector<int>*>(userdata)->push_back(int(reinterpret_cast<quintptr>(item)) - 1);
}

} // namespace

struct BoundaryIndex::Impl
{
    // `ctx` is declared before `tree`, so the context exists when the tree is created from its
    // handle; the declaration order must stay this way.
    explicit Impl(CoordSystem s)
        : system(s)
        , tree(GEOSSTRtree_create_r(ctx.handle(), 10))
    {
    }
    ~Impl()
    {
        // The tree is destroyed first, then the geometries it points to, while `ctx` is still
        // alive for both.
        GEOSSTRtree_destroy_r(ctx.handle(), tree);
        entries.clear();
    }
    geos::Context ctx;
    CoordSystem system;
    GEOSSTRtree* tree;
    std::vector<Entry> entries;
    // GEOS builds an STRtree on its first query and takes no inserts after that. The flag is set
    // there and makes later add calls no-ops; it is mutable because overlaps is const.
    mutable bool queried = false;
};

BoundaryIndex::BoundaryIndex(CoordSystem system)
    : d(std::make_unique<Impl>(system))
{
}

BoundaryIndex::~BoundaryIndex() = default;

CoordSystem BoundaryIndex::system() const
{
    return d->system;
}

void BoundaryIndex::add(const BoundaryOwner& owner, const QList<CoordRow>& rows)
{
    if (d->queried)
        return;
    geos::Geom g = applicationGeometry(d->ctx, rows, d->system);
    // Applications without usable area are not stored, so applicationCount can be smaller than the
    // number of add calls.
    if (!g || GEOSisEmpty_r(d->ctx.handle(), g.get()))
        return;
    d->entries.push_back({ owner, std::move(g) });
    GEOSSTRtree_insert_r(d->ctx.handle(), d->tree, d->entries.back().geometry.get(),
        reinterpret_cast<void*>(quintptr(d->entries.size())));
}

int BoundaryIndex::applicationCount() const
{
    return int(d->entries.size());
}

QList<BoundaryIssue> BoundaryIndex::overlaps(const QList<CoordRow>& rows, const QString& mineId) const
{
    QList<BoundaryIssue> out;
    const geos::Context& ctx = d->ctx;
    geos::Geom mine = applicationGeometry(ctx, rows, d->system);
    if (!mine || d->entries.empty())
        return out;
    d->queried = true;
    std::vector<int> hits;
    GEOSSTRtree_query_r(ctx.handle(), d->tree, mine.get(), collect, &hits);
    // Tree query order is not insertion order; sorting makes the warnings follow the order the
    // applications were added.
    std::sort(hits.begin(), hits.end());
    geos::Prepared prepared = geos::prepare(ctx, mine.get());
    for (int i : hits) {
        const Entry& other = d->entries.at(size_t(i));
        // Skips every application of the same project, including the queried application itself if
        // it was indexed.
        if (other.owner.mineId == mineId)
            continue;
        // Tree hits only share a bounding box. The prepared intersects test and interiorsMeet must
        // both pass before the intersection is computed.
        if (GEOSPreparedIntersects_r(ctx.handle(), prepared.get(), other.geometry.get()) != 1
            || !geos::interiorsMeet(ctx, mine.get(), other.geometry.get()))
            continue;
        geos::Geom overlap
            = geos::own(ctx, GEOSIntersection_r(ctx.handle(), mine.get(), other.geometry.get()));
        BoundaryIssue issue;
        issue.kind = BoundaryIssueKind::ProjectOverlap;
        double m2 = 0;
        for (const QList<QList<QPointF>>& polygon : geos::polygonRings(ctx, overlap.get())) {
            for (int r = 0; r < polygon.size(); ++r) {
                DegreeRing ring;
                for (const QPointF& p : polygon.at(r))
                    ring << fromRhumbPlane(p, d->system);
                const double a = rhumbRingArea(ring, d->system);
                // The first ring of each intersection polygon is its outer ring and adds area;
                // later rings are holes and subtract. Example: outer 5,000,000 m² with a 1,000,000
                // m² hole gives 4,000,000 m², i.e. 4 km².
                m2 += r == 0 ? a : -a;
                issue.areas << ring;
            }
        }
        issue.overlapKm2 = areaKm2(m2);
        issue.otherApplyId = other.owner.applyId;
        issue.otherMineId = other.owner.mineId;
        issue.otherProject = other.owner.project;
        issue.otherEntry = other.owner.entry;
        issue.message = QStringLiteral("与项目“%1”的申请“%2”（申请ID %3）重叠，重叠面积 %4 平方千米")
                            .arg(other.owner.project, other.owner.entry)
                            .arg(other.owner.applyId)
                            .arg(areaText(m2));
        out << issue;
    }
    return out;
}

} // namespace kq
