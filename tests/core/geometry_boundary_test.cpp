/*
 * Checks the boundary code on rings built from corners given in minutes east and north of 106°E,
 * 26°N and stored as the packed ddd.mmss texts the coordinate rows hold. Expected areas come from
 * an ellipsoidal trapezoid series written out here, and expected block counts from a plain
 * cell-by-cell count with GEOS in the rhumb plane. checkBoundary gives the full report of areas,
 * block counts, faults, notes and warnings. The tests also require boundaryFaults and the
 * streaming BoundaryFaultScan to yield the same fault lines in the same order. Further tests cover
 * the warnings, the tolerance read from the ini file, the declared-area comparison and the
 * cross-project BoundaryIndex.
 */
#include "core/geometry/BoundaryArea.h"
#include "core/geometry/BoundaryCheck.h"
#include "core/geometry/BoundaryIndex.h"
#include "core/geometry/Geos.h"
#include "core/geometry/PlotGeometry.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace kq;

namespace {

// Corners are given in whole minutes east and north of 106°00′ E, 26°00′ N (seconds allowed
// through fractions), as packed ddd.mmss texts.
QString packed(int degrees, double minutes)
{
    // Example: degrees 106 and minutes 30.5 give whole 30 and seconds 30, so "106.3030". Minutes
    // and seconds are zero-padded to two digits, so 5.25 gives "05" and "15".
    const int whole = int(std::floor(minutes));
    const int seconds = int(std::lround((minutes - whole) * 60.0));
    return QStringLiteral("%1.%2%3")
        .arg(degrees)
        .arg(whole, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

// An offset in minutes from the base corner at 106°E, 26°N; fractions give seconds.
struct Corner
{
    double east; // minutes east of 106°
    double north; // minutes north of 26°
};

// Every row gets application 1. Corner ids count from 1 in the order given, restarting for each
// ring.
void addRing(QList<CoordRow>& rows, int plot, int ring, const QList<Corner>& corners)
{
    int n = 0;
    for (const Corner& c : corners) {
        CoordRow r;
        r.applyId = 1;
        r.plotId = plot;
        r.circleId = ring;
        r.pointId = ++n;
        // Counting from 100° lets integer division give the degrees and fmod the minutes. Example:
        // east 30.5 gives 390.5 minutes, so 100 + 6 = 106 degrees and 30.5 minutes, or "106.3030".
        // North 30 gives 1590 minutes, so "26.3000".
        const double east = 6 * 60 + c.east; // minutes past 100°
        const double north = 26 * 60 + c.north;
        r.x = packed(100 + int(east) / 60, std::fmod(east, 60.0));
        r.y = packed(int(north) / 60, std::fmod(north, 60.0));
        rows << r;
    }
}

// Corners go counter-clockwise from south-west, so index 0 is the south-west corner and index 2
// the north-east one, which rectsM2 relies on.
QList<Corner> rect(double e0, double n0, double e1, double n1)
{
    return { { e0, n0 }, { e1, n0 }, { e1, n1 }, { e0, n1 } };
}

// The ellipsoidal trapezoid between two latitudes over a longitude difference, by the series
// of the national land-survey rule, written out here independently of the program.
double trapezoidM2(CoordSystem system, double lon0, double lat0, double lon1, double lat1)
{
    // The semi-major axis and flattening of each system's ellipsoid. b, e² and its powers follow
    // from them.
    const double a = system == CoordSystem::Sys54 ? 6378245.0 : 6378140.0;
    const double f = 1.0 / (system == CoordSystem::Sys54 ? 298.3 : 298.257);
    const double b = a * (1 - f);
    const double e2 = (a * a - b * b) / (a * a);
    const double e4 = e2 * e2, e6 = e4 * e2, e8 = e6 * e2;
    const double A = 1 + 3.0 / 6 * e2 + 30.0 / 80 * e4 + 35.0 / 112 * e6 + 630.0 / 2304 * e8;
    const double B = 1.0 / 6 * e2 + 15.0 / 80 * e4 + 21.0 / 112 * e6 + 420.0 / 2304 * e8;
    const double C = 3.0 / 80 * e4 + 7.0 / 112 * e6 + 180.0 / 2304 * e8;
    const double D = 1.0 / 112 * e6 + 45.0 / 2304 * e8;
    const double E = 5.0 / 2304 * e8;
    const double rad = M_PI / 180.0;
    const double dL = (lon1 - lon0) * rad;
    const double dB = (lat1 - lat0) * rad;
    const double Bm = (lat0 + lat1) / 2 * rad;
    // The area is 2b²·ΔL times an alternating series in sin of the odd half multiples of ΔB and
    // cos of the odd multiples of the mean latitude. Its sign follows the differences, so a
    // south-west to north-east pair gives a positive area.
    return 2 * b * b * dL
        * (A * std::sin(dB / 2) * std::cos(Bm) - B * std::sin(1.5 * dB) * std::cos(3 * Bm)
            + C * std::sin(2.5 * dB) * std::cos(5 * Bm) - D * std::sin(3.5 * dB) * std::cos(7 * Bm)
            + E * std::sin(4.5 * dB) * std::cos(9 * Bm));
}

// Sum of trapezoids of rectangles given in minutes as above.
double rectsM2(CoordSystem system, const QList<QList<Corner>>& rects)
{
    double m2 = 0;
    // Each piece must come from rect, because only corners 0 and 2 are read, as its south-west and
    // north-east corners. The minutes are converted to degrees by /60.
    for (const QList<Corner>& r : rects)
        m2 += trapezoidM2(
            system, 106 + r[0].east / 60, 26 + r[0].north / 60, 106 + r[2].east / 60, 26 + r[2].north / 60);
    return m2;
}

QList<BoundaryIssueKind> kinds(const QList<BoundaryIssue>& issues)
{
    QList<BoundaryIssueKind> out;
    for (const BoundaryIssue& i : issues)
        out << i.kind;
    return out;
}

// Returns the first issue of that kind, or null. The pointer is valid only while the list it
// points into lives.
const BoundaryIssue* find(const QList<BoundaryIssue>& issues, BoundaryIssueKind kind)
{
    for (const BoundaryIssue& i : issues) {
        if (i.kind == kind)
            return &i;
    }
    return nullptr;
}

QStringList messages(const QList<BoundaryIssue>& issues)
{
    QStringList out;
    for (const BoundaryIssue& i : issues)
        out << i.message;
    return out;
}

// The faults of rows given one at a time to the export's streaming check, as messages.
QStringList scannedFaults(const QList<CoordRow>& rows)
{
    // Rows are fed in their list order, each with its parsed packed coordinates and a callable
    // giving its raw x and y texts. Every add must be accepted, which holds for rows built in plot
    // and ring order.
    BoundaryFaultScan scan(CoordSystem::Sys80);
    for (const CoordRow& r : rows) {
        const auto texts = [&r] { return std::pair<QString, QString>(r.x, r.y); };
        EXPECT_TRUE(
            scan.add(r.plotId, r.circleId, QPointF(packedTextValue(r.x), packedTextValue(r.y)), texts));
    }
    return messages(scan.finish());
}

// touched and whole are the expected counts of minute blocks that the shape partly meets and
// wholly covers.
struct AreaCase
{
    const char* name;
    QList<Corner> ring;
    QList<QList<Corner>> pieces; // the same ground as block-aligned rectangles
    int touched;
    int whole;
};

TEST(BoundaryArea, BlockAlignedShapesAgreeWithTheTrapezoidFormulaOnBothEllipsoids)
{
    // All corners lie on whole minutes, so every touched block is whole. The 3 by 2 rectangle
    // gives 6 blocks, the 45 by 40 one 1800, and the L shape 3 + 2 = 5. The clockwise L must give
    // the same area as the counter-clockwise one.
    const QList<AreaCase> cases {
        { "3x2 rectangle", rect(30, 30, 33, 32), { rect(30, 30, 33, 32) }, 6, 6 },
        { "large rectangle", rect(0, 0, 45, 40), { rect(0, 0, 45, 40) }, 1800, 1800 },
        { "L shape", { { 0, 0 }, { 3, 0 }, { 3, 1 }, { 1, 1 }, { 1, 3 }, { 0, 3 } },
            { rect(0, 0, 3, 1), rect(0, 1, 1, 3) }, 5, 5 },
        { "L shape, clockwise", { { 0, 3 }, { 1, 3 }, { 1, 1 }, { 3, 1 }, { 3, 0 }, { 0, 0 } },
            { rect(0, 0, 3, 1), rect(0, 1, 1, 3) }, 5, 5 },
    };
    for (CoordSystem system : { CoordSystem::Sys54, CoordSystem::Sys80 }) {
        for (const AreaCase& c : cases) {
            SCOPED_TRACE(c.name);
            QList<CoordRow> rows;
            addRing(rows, 1, 1, c.ring);
            const BoundaryReport r = checkBoundary(rows, system);
            const double expected = rectsM2(system, c.pieces);
            EXPECT_NEAR(r.areaM2, expected, 1e-3); // a thousandth of a square metre
            // The km² figure is the m² area divided by 1e6 and rounded to four decimals.
            EXPECT_DOUBLE_EQ(r.areaKm2(), std::round(expected / 1e6 * 1e4) / 1e4);
            EXPECT_EQ(r.blocksTouched, c.touched);
            EXPECT_EQ(r.blocksWhole, c.whole);
            EXPECT_TRUE(r.faults.isEmpty()) << r.faultLines().join('\n').toStdString();
            EXPECT_TRUE(r.notes.isEmpty());
        }
    }
    // The two ellipsoids give different areas for the same numbers.
    QList<CoordRow> rows;
    addRing(rows, 1, 1, rect(0, 0, 45, 40));
    EXPECT_GT(std::fabs(checkBoundary(rows, CoordSystem::Sys54).areaM2
                  - checkBoundary(rows, CoordSystem::Sys80).areaM2),
        1e4);
}

TEST(BoundaryArea, BlocksSharingOnlyAnEdgeOrCornerDoNotCount)
{
    // Half a minute off the grid: 4×3 cells hold part of the area, 2×1 lie wholly inside.
    QList<CoordRow> rows;
    addRing(rows, 1, 1, rect(0.5, 0.5, 3.5, 2.5));
    const BoundaryReport r = checkBoundary(rows, CoordSystem::Sys80);
    // East 0.5 to 3.5 meets cells 0 to 3 (4) and north 0.5 to 2.5 meets cells 0 to 2 (3), so 12
    // blocks. Only east cells 1 and 2 in north row 1 lie wholly inside, so 2.
    EXPECT_EQ(r.blocksTouched, 12);
    EXPECT_EQ(r.blocksWhole, 2);
    ASSERT_EQ(r.notes.size(), 1);
    EXPECT_EQ(r.notes.first().kind, BoundaryIssueKind::OffMinute);
    // No corner is on a whole minute, so the one note lists all four corners.
    EXPECT_EQ(r.notes.first().corners, QList<int>({ 1, 2, 3, 4 }));
}

TEST(BoundaryArea, RingRuleHolesAndFurtherParts)
{
    QList<CoordRow> rows;
    addRing(rows, 1, 1, rect(0, 0, 6, 6));
    addRing(rows, 1, 2, rect(2, 2, 4, 4)); // inside ring 1: a hole
    addRing(rows, 1, 3, rect(10, 0, 12, 2)); // inside no earlier ring: a further part
    addRing(rows, 1, 4, rect(2.5, 2.5, 3.5, 3.5)); // inside the hole: an island, a part again
    addRing(rows, 2, 1, rect(20, 0, 21, 1));
    const BoundaryReport r = checkBoundary(rows, CoordSystem::Sys80);
    EXPECT_TRUE(r.faults.isEmpty()) << r.faultLines().join('\n').toStdString();
    const CoordSystem s = CoordSystem::Sys80;
    // Plot 1 is its three parts less the hole.
    const double plot1 = rectsM2(s, { rect(0, 0, 6, 6), rect(10, 0, 12, 2), rect(2.5, 2.5, 3.5, 3.5) })
        - rectsM2(s, { rect(2, 2, 4, 4) });
    ASSERT_EQ(r.plots.size(), 2);
    EXPECT_NEAR(r.plots[0].areaM2, plot1, 1e-3);
    EXPECT_NEAR(r.plots[1].areaM2, rectsM2(s, { rect(20, 0, 21, 1) }), 1e-3);
    EXPECT_NEAR(r.areaM2, plot1 + r.plots[1].areaM2, 1e-3);
    // Three polygons: the outer ring with its hole, the further part and the island.
    ASSERT_EQ(r.plots[0].polygons.size(), 3);
    EXPECT_EQ(r.plots[0].polygons[0].size(), 2); // outer ring with its hole
    // 36 cells less the 4 of the hole, of which the island touches all 4 and covers none;
    // the further part adds 4.
    EXPECT_EQ(r.plots[0].blocksTouched, 32 + 4 + 4);
    EXPECT_EQ(r.plots[0].blocksWhole, 32 + 4);
    // Plot 1's 40 plus the single cell of plot 2.
    EXPECT_EQ(r.blocksTouched, 40 + 1);
    // The outlines alone are the same polygons, unmeasured.
    const QList<PlotArea> outlines = plotOutlines(rows, CoordSystem::Sys80);
    ASSERT_EQ(outlines.size(), 2);
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(outlines[p].polygons, r.plots[p].polygons);
        // plotOutlines builds the same polygons but leaves the area at 0.
        EXPECT_EQ(outlines[p].areaM2, 0);
    }
}

// Blocks counted cell by cell with plain GEOS predicates on each plot's polygon in the rhumb
// plane: touched when the interiors meet, whole when the plot (or all plots together) covers
// the cell. Each plot is its first ring with the later rings as holes.
struct ReferenceBlocks
{
    // allTouched counts distinct cells over all plots. allWhole counts cells covered by the union
    // of the plots, so a cell split between two plots can count as whole.
    QList<int> touched, whole; // per plot
    int allTouched = 0, allWhole = 0;
};

ReferenceBlocks referenceBlocks(const QList<CoordRow>& rows, CoordSystem system)
{
    geos::Context ctx;
    const GEOSContextHandle_t h = ctx.handle();
    std::vector<geos::Geom> plots;
    for (const Plot& plot : buildPlotSet(rows).plots) {
        QList<QList<QPointF>> rings;
        for (const PlotRing& ring : plot.rings) {
            QList<QPointF> plane;
            for (const PlotVertex& v : ring.vertices)
                plane << toRhumbPlane(QPointF(v.x, v.y), system);
            rings << plane;
        }
        plots.push_back(geos::polygon(ctx, rings.first(), rings.mid(1)));
    }
    // Clones are needed because the collection takes ownership of its members, while plots must
    // keep owning the originals.
    std::vector<GEOSGeometry*> clones;
    for (const geos::Geom& g : plots)
        clones.push_back(GEOSGeom_clone_r(h, g.get()));
    geos::Geom all = geos::own(
        ctx, GEOSGeom_createCollection_r(h, GEOS_GEOMETRYCOLLECTION, clones.data(), unsigned(clones.size())));
    geos::Geom merged = geos::own(ctx, GEOSUnaryUnion_r(h, all.get()));

    ReferenceBlocks out;
    QSet<QPair<int, int>> anyTouched;
    for (const geos::Geom& plot : plots) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // The plane bounds are turned back into degrees to choose the cell indices, with one extra
        // cell of margin on each side.
        geos::bounds(ctx, plot.get(), &x0, &y0, &x1, &y1);
        const QPointF low = fromRhumbPlane(QPointF(x0, y0), system);
        const QPointF high = fromRhumbPlane(QPointF(x1, y1), system);
        int touched = 0, whole = 0;
        for (int j = int(std::floor(low.y() * 60)) - 1; j <= int(std::ceil(high.y() * 60)); ++j) {
            // Cell j spans minutes j to j + 1 of latitude. Only latitude is mapped into the plane
            // here; the cell's x bounds are used as degrees directly.
            const double cy0 = toRhumbPlane(QPointF(0, j / 60.0), system).y();
            const double cy1 = toRhumbPlane(QPointF(0, (j + 1) / 60.0), system).y();
            for (int i = int(std::floor(low.x() * 60)) - 1; i <= int(std::ceil(high.x() * 60)); ++i) {
                geos::Geom cell = geos::rectangle(ctx, i / 60.0, cy0, (i + 1) / 60.0, cy1);
                if (!geos::interiorsMeet(ctx, plot.get(), cell.get()))
                    continue;
                ++touched;
                whole += GEOSCovers_r(h, plot.get(), cell.get()) == 1;
                // Each cell enters the union count once, even when several plots touch it.
                if (!anyTouched.contains({ i, j })) {
                    anyTouched.insert({ i, j });
                    out.allWhole += GEOSCovers_r(h, merged.get(), cell.get()) == 1;
                }
            }
        }
        out.touched << touched;
        out.whole << whole;
    }
    out.allTouched = int(anyTouched.size());
    return out;
}

TEST(BoundaryArea, BlocksMatchAPlainCellByCellCount)
{
    // One arc second, expressed in minutes.
    const double second = 1.0 / 60; // in minutes
    struct Shape
    {
        const char* name;
        QList<QList<QList<Corner>>> plots; // per plot: outer ring, then holes
    };
    const QList<Shape> shapes {
        { "concave notch with a hole",
            { { { { 0, 0 }, { 5, 0 }, { 5, 5 }, { 2.5, 2 }, { 0, 5 } }, rect(0.5, 0.5, 1.5, 1.5) } } },
        { "diamond through cell corners", { { { { 2, 0 }, { 4, 2 }, { 2, 4 }, { 0, 2 } } } } },
        { "staircase on half minutes",
            { { { { 0, 0 }, { 4, 0 }, { 4, 0.5 }, { 3, 0.5 }, { 3, 1.5 }, { 2, 1.5 }, { 2, 3 }, { 1.5, 3 },
                { 1.5, 4 }, { 0, 4 } } } } },
        { "one second wide, seven rows tall", { { rect(0.2, 0, 0.2 + second, 7) } } },
        { "one second thin sliver across cells",
            { { { { 0, 0 }, { 6, 3 }, { 6, 3 + second }, { 0, second } } } } },
        { "edges on cell lines, hole touching the outer edge at a corner",
            { { rect(0, 0, 4, 3), { { 0, 1.5 }, { 1, 1 }, { 1, 2 } } } } },
        { "plots sharing an edge inside cells",
            { { rect(0, 0, 2.5, 2) }, { rect(2.5, 0, 5, 2) }, { { { 5, 0 }, { 6, 0 }, { 5.5, 1 } } } } },
        { "plots meeting at a corner only", { { rect(0, 0, 1.5, 1.5) }, { rect(1.5, 1.5, 3, 3) } } },
    };
    for (CoordSystem system : { CoordSystem::Sys54, CoordSystem::Sys80 }) {
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(shape.name);
            QList<CoordRow> rows;
            for (int p = 0; p < shape.plots.size(); ++p) {
                for (int k = 0; k < shape.plots[p].size(); ++k)
                    addRing(rows, p + 1, k + 1, shape.plots[p][k]);
            }
            const BoundaryReport r = checkBoundary(rows, system);
            // Block counts are compared only once the shapes are valid, so any fault stops the
            // case.
            ASSERT_TRUE(r.faults.isEmpty()) << r.faultLines().join('\n').toStdString();
            const ReferenceBlocks expected = referenceBlocks(rows, system);
            ASSERT_EQ(r.plots.size(), expected.touched.size());
            for (int p = 0; p < r.plots.size(); ++p) {
                EXPECT_EQ(r.plots[p].blocksTouched, expected.touched[p]) << "plot " << p + 1;
                EXPECT_EQ(r.plots[p].blocksWhole, expected.whole[p]) << "plot " << p + 1;
            }
            EXPECT_EQ(r.blocksTouched, expected.allTouched);
            EXPECT_EQ(r.blocksWhole, expected.allWhole);
        }
    }
}

struct FaultCase
{
    const char* name;
    QList<QList<Corner>> plot1; // rings of plot 1
    QList<QList<Corner>> plot2;
    BoundaryIssueKind kind;
    // Corner ids of the first issue of that kind. They are empty for overlaps between rings or
    // plots.
    QList<int> corners; // of the first issue of that kind
};

TEST(BoundaryFaults, EachFaultIsFoundAndNamed)
{
    // In the bow-tie, segments 1–2 and 3–4 cross, so four ids. In the spike, segments 2–3 and 3–4
    // run back over each other, sharing corner 3, so {2, 3, 3, 4}. The repeated corner is reported
    // as the pair 2 and 3.
    const QList<FaultCase> cases {
        { "bow-tie", { { { 0, 0 }, { 2, 2 }, { 2, 0 }, { 0, 2 } } }, {}, BoundaryIssueKind::SelfIntersection,
            { 1, 2, 3, 4 } },
        { "repeated corner", { { { 0, 0 }, { 2, 0 }, { 2, 0 }, { 2, 2 }, { 0, 2 } } }, {},
            BoundaryIssueKind::RepeatedCorner, { 2, 3 } },
        { "two distinct corners", { { { 0, 0 }, { 2, 0 }, { 0, 0 }, { 2, 0 } } }, {},
            BoundaryIssueKind::TooFewCorners, { 1, 2, 3, 4 } },
        { "ring touching itself", { { { 0, 0 }, { 4, 0 }, { 4, 3 }, { 2, 0 }, { 0, 3 } } }, {},
            BoundaryIssueKind::SelfIntersection, { 1, 2, 3, 4 } },
        { "spike running back", { { { 0, 0 }, { 4, 0 }, { 4, 2 }, { 4, 1 }, { 0, 2 } } }, {},
            BoundaryIssueKind::SelfIntersection, { 2, 3, 3, 4 } },
        { "rings crossing", { rect(0, 0, 4, 4), rect(2, 2, 6, 6) }, {}, BoundaryIssueKind::RingOverlap, {} },
        { "overlapping plots", { rect(0, 0, 4, 4) }, { rect(2, 2, 6, 6) }, BoundaryIssueKind::PlotOverlap,
            {} },
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        QList<CoordRow> rows;
        for (int i = 0; i < c.plot1.size(); ++i)
            addRing(rows, 1, i + 1, c.plot1[i]);
        for (int i = 0; i < c.plot2.size(); ++i)
            addRing(rows, 2, i + 1, c.plot2[i]);
        const BoundaryReport r = checkBoundary(rows, CoordSystem::Sys80);
        const BoundaryIssue* issue = find(r.faults, c.kind);
        ASSERT_NE(issue, nullptr) << r.faultLines().join('\n').toStdString();
        EXPECT_TRUE(r.hasFaults());
        EXPECT_EQ(issue->corners, c.corners);
        EXPECT_EQ(issue->plot, 1);
        EXPECT_FALSE(issue->message.isEmpty());
        EXPECT_TRUE(issue->isFault());
        // The export's check finds the same faults in the same order without measuring, and
        // so does its streaming form.
        EXPECT_EQ(messages(boundaryFaults(rows, CoordSystem::Sys80)), r.faultLines());
        EXPECT_EQ(scannedFaults(rows), r.faultLines());
    }
}

TEST(BoundaryFaults, OverlapsCarryTheirAreaAndShape)
{
    QList<CoordRow> rows;
    addRing(rows, 1, 1, rect(0, 0, 4, 4));
    addRing(rows, 2, 1, rect(2, 2, 6, 6));
    const BoundaryReport r = checkBoundary(rows, CoordSystem::Sys80);
    const BoundaryIssue* overlap = find(r.faults, BoundaryIssueKind::PlotOverlap);
    ASSERT_NE(overlap, nullptr);
    EXPECT_EQ(overlap->otherPlot, 2);
    // The overlap of the two squares is the 2 by 2 minute square from (2, 2) to (4, 4), converted
    // to km².
    EXPECT_DOUBLE_EQ(overlap->overlapKm2, areaKm2(rectsM2(CoordSystem::Sys80, { rect(2, 2, 4, 4) })));
    ASSERT_EQ(overlap->areas.size(), 1);
    EXPECT_TRUE(overlap->message.contains(QString::number(overlap->overlapKm2, 'f', 4)));
    // Plots sharing only an edge do not overlap.
    QList<CoordRow> side;
    addRing(side, 1, 1, rect(0, 0, 4, 4));
    addRing(side, 2, 1, rect(4, 0, 8, 4));
    EXPECT_TRUE(checkBoundary(side, CoordSystem::Sys80).faults.isEmpty());
}

TEST(BoundaryFaults, ClosingCornerIsAcceptedAndBadValuesAreOutOfRange)
{
    QList<CoordRow> closed;
    // A last corner repeating the first closes the ring and still gives the plain 2 by 2 area.
    addRing(closed, 1, 1, { { 0, 0 }, { 2, 0 }, { 2, 2 }, { 0, 2 }, { 0, 0 } });
    const BoundaryReport c = checkBoundary(closed, CoordSystem::Sys80);
    EXPECT_TRUE(c.faults.isEmpty()) << c.faultLines().join('\n').toStdString();
    EXPECT_NEAR(c.areaM2, rectsM2(CoordSystem::Sys80, { rect(0, 0, 2, 2) }), 1e-3);

    struct Bad
    {
        const char* x;
        const char* y;
        bool swapHint;
    };
    // The bad values are a non-number, 75 seconds, x and y swapped (the only case whose message
    // carries the swap hint) and a latitude of 91°. rows[2] is corner 3 of the ring.
    for (const Bad& bad : { Bad { "abc", "26.3000", false }, Bad { "106.3075", "26.3000", false },
             Bad { "26.3000", "106.3000", true }, Bad { "106.3000", "91.0000", false } }) {
        SCOPED_TRACE(bad.x);
        QList<CoordRow> rows;
        addRing(rows, 1, 1, rect(0, 0, 2, 2));
        rows[2].x = QLatin1String(bad.x);
        rows[2].y = QLatin1String(bad.y);
        const BoundaryReport r = checkBoundary(rows, CoordSystem::Sys80);
        const BoundaryIssue* issue = find(r.faults, BoundaryIssueKind::OutOfRange);
        ASSERT_NE(issue, nullptr);
        EXPECT_EQ(issue->corners, QList<int>({ 3 }));
        EXPECT_EQ(issue->message.contains(QStringLiteral("填反")), bad.swapHint);
        EXPECT_EQ(scannedFaults(rows), r.faultLines());
    }
}

TEST(BoundaryFaults, StreamingCheckKeepsTheOrderOfTheWholeCheck)
{
    // Faults of every kind over several plots: the rows' own faults (here in the last plots)
    // come first, then each plot's, then the overlaps between plots.
    QList<CoordRow> rows;
    // Plot 1 crosses itself, plot 2's rings cross, plot 3 has a valid hole that overlaps plot 4,
    // plot 5 repeats a corner and plot 6 has two distinct corners. Plot 7's last two corners get
    // unreadable texts: "abc", and a leading blank with 75 seconds.
    addRing(rows, 1, 1, { { 0, 0 }, { 2, 2 }, { 2, 0 }, { 0, 2 } });
    addRing(rows, 2, 1, rect(10, 0, 14, 4));
    addRing(rows, 2, 2, rect(12, 2, 16, 6));
    addRing(rows, 3, 1, rect(20, 0, 24, 4));
    addRing(rows, 3, 2, rect(21, 1, 22, 2)); // a hole
    addRing(rows, 4, 1, rect(23, 3, 26, 6));
    addRing(rows, 5, 1, { { 30, 0 }, { 32, 0 }, { 32, 0 }, { 32, 2 }, { 30, 2 }, { 30, 0 } });
    addRing(rows, 6, 1, { { 50, 0 }, { 52, 0 }, { 50, 0 }, { 52, 0 } });
    addRing(rows, 7, 1, rect(40, 0, 42, 2));
    rows[rows.size() - 2].x = QStringLiteral("abc");
    rows[rows.size() - 1].y = QStringLiteral(" 26.3075");
    const QList<BoundaryIssue> whole = boundaryFaults(rows, CoordSystem::Sys80);
    ASSERT_EQ(kinds(whole),
        QList<BoundaryIssueKind>({ BoundaryIssueKind::OutOfRange, BoundaryIssueKind::OutOfRange,
            BoundaryIssueKind::SelfIntersection, BoundaryIssueKind::RingOverlap,
            BoundaryIssueKind::RepeatedCorner, BoundaryIssueKind::TooFewCorners,
            BoundaryIssueKind::PlotOverlap }))
        << messages(whole).join('\n').toStdString();
    EXPECT_EQ(scannedFaults(rows), messages(whole));

    // Rows out of plot or ring order are not taken.
    BoundaryFaultScan scan(CoordSystem::Sys80);
    const auto none = [] { return std::pair<QString, QString>(); };
    // A row whose plot is lower than the last one, or whose ring is lower within the same plot, is
    // refused. A refused row does not stop later rows in order from being taken.
    EXPECT_TRUE(scan.add(2, 2, QPointF(106.3, 26.3), none));
    EXPECT_FALSE(scan.add(2, 1, QPointF(106.3, 26.3), none));
    EXPECT_FALSE(scan.add(1, 3, QPointF(106.3, 26.3), none));
    EXPECT_TRUE(scan.add(3, 1, QPointF(106.3, 26.3), none));
}

TEST(BoundaryWarnings, CornersOutsideTheProvince)
{
    QList<CoordRow> rows;
    addRing(rows, 1, 1, rect(0, 0, 2, 2));
    // corner 2 is moved outside the province, which gives a warning, not a fault.
    rows[1].x = QStringLiteral("116.0200"); // a slip of ten degrees
    const BoundaryReport r = checkBoundary(rows, CoordSystem::Sys80);
    EXPECT_EQ(kinds(r.warnings), QList<BoundaryIssueKind>({ BoundaryIssueKind::OutsideProvince }));
    EXPECT_EQ(r.warnings.first().corners, QList<int>({ 2 }));
}

TEST(BoundaryWarnings, SystemsCompareByStructureAndDistance)
{
    QList<CoordRow> rows80;
    addRing(rows80, 1, 1, rect(0, 0, 2, 2));
    struct Case
    {
        const char* name;
        QList<Corner> ring54;
        int warnings;
        QList<int> corners;
    };
    // 3″ of latitude is about 90 m, within the datum shift; 10″ (some 300 m) is not.
    const QList<Case> cases {
        { "shifted by a datum", rect(3.0 / 60, 3.0 / 60, 2 + 3.0 / 60, 2 + 3.0 / 60), 0, {} },
        { "one corner slipped", { { 0, 0 }, { 2, 0 }, { 2, 2 + 10.0 / 60 }, { 0, 2 } }, 1, { 3 } },
        { "a corner missing", { { 0, 0 }, { 2, 0 }, { 2, 2 } }, 1, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<CoordRow> rows54;
        addRing(rows54, 1, 1, c.ring54);
        // The 1954 ring is checked against the same 1980 square under the default tolerance.
        const QList<BoundaryIssue> issues = compareSystems(rows54, rows80);
        ASSERT_EQ(issues.size(), c.warnings);
        if (c.warnings > 0) {
            EXPECT_EQ(issues.first().kind, BoundaryIssueKind::SystemsDiffer);
            EXPECT_EQ(issues.first().corners, c.corners);
        }
    }
    // A second plot only in one system; a tolerance set wider lets the slip pass.
    QList<CoordRow> extra = rows80;
    addRing(extra, 2, 1, rect(5, 5, 6, 6));
    EXPECT_EQ(compareSystems(rows80, extra).size(), 1);
    QList<CoordRow> slipped;
    addRing(slipped, 1, 1, { { 0, 0 }, { 2, 0 }, { 2, 2 + 10.0 / 60 }, { 0, 2 } });
    BoundarySettings wide;
    wide.systemsToleranceM = 400;
    EXPECT_TRUE(compareSystems(slipped, rows80, wide).isEmpty());
}

TEST(BoundaryWarnings, ToleranceIsASettingOfTheProgramFolder)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("mdb.ini");
    // With no file the default is 200 m. A negative or non-numeric value also falls back to it.
    EXPECT_EQ(loadBoundarySettings(ini).systemsToleranceM, 200.0); // no file: the default
    for (const auto& [text, expected] :
        { std::pair { "350", 350.0 }, std::pair { "-5", 200.0 }, std::pair { "abc", 200.0 } }) {
        QFile f(ini);
        // Truncate makes each case write a fresh file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("[DataBase]\nconnstr=kqdata.mdb\n[Boundary]\nSystemsTolerance=") + text + "\n");
        f.close();
        EXPECT_EQ(loadBoundarySettings(ini).systemsToleranceM, expected) << text;
    }
}

TEST(BoundaryWarnings, DeclaredAreaAtFourDecimals)
{
    // 12345678.9 m² is 12.3456789 km², or 12.3457 at four decimals.
    const double m2 = 12345678.9; // 12.3457 km²
    EXPECT_FALSE(declaredAreaIssue(QString(), m2).has_value());
    EXPECT_FALSE(declaredAreaIssue(QStringLiteral("12.3457"), m2).has_value());
    // Blanks around the text and a trailing zero still match. An empty declared area gives no
    // issue, while another last digit or a non-number does.
    EXPECT_FALSE(declaredAreaIssue(QStringLiteral(" 12.34570 "), m2).has_value());
    EXPECT_TRUE(declaredAreaIssue(QStringLiteral("12.3456"), m2).has_value());
    EXPECT_TRUE(declaredAreaIssue(QStringLiteral("十二"), m2).has_value());
    EXPECT_EQ(areaText(m2), QStringLiteral("12.3457"));
}

TEST(BoundaryIndex, OverlapWithOtherProjectsOnly)
{
    BoundaryIndex index(CoordSystem::Sys80);
    QList<CoordRow> a, b, c;
    addRing(a, 1, 1, rect(0, 0, 4, 4));
    addRing(b, 1, 1, rect(2, 2, 6, 6));
    addRing(c, 1, 1, rect(10, 10, 12, 12));
    index.add({ 1, QStringLiteral("1"), QStringLiteral("甲项目"), QStringLiteral("甲") }, a);
    index.add({ 2, QStringLiteral("2"), QStringLiteral("乙项目"), QStringLiteral("乙") }, b);
    index.add({ 3, QStringLiteral("3"), QStringLiteral("丙项目"), QStringLiteral("丙") }, c);
    // Application 4 belongs to project "1" but has b's ring.
    index.add({ 4, QStringLiteral("1"), QStringLiteral("甲项目"), QStringLiteral("甲二") }, b);
    EXPECT_EQ(index.applicationCount(), 4);

    // Checking a as project "1" skips every application of that project, including 4, even though
    // its ring overlaps. The distant 3 does not meet a, so only 2 remains.
    const QList<BoundaryIssue> found = index.overlaps(a, QStringLiteral("1"));
    ASSERT_EQ(found.size(), 1); // not its own project's application 4, not the distant 3
    EXPECT_EQ(found.first().kind, BoundaryIssueKind::ProjectOverlap);
    EXPECT_EQ(found.first().otherApplyId, 2);
    EXPECT_EQ(found.first().otherProject, QStringLiteral("乙项目"));
    EXPECT_DOUBLE_EQ(found.first().overlapKm2, areaKm2(rectsM2(CoordSystem::Sys80, { rect(2, 2, 4, 4) })));
    EXPECT_TRUE(found.first().message.contains(QStringLiteral("乙项目")));
}

} // namespace
