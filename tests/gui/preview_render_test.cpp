// The plot renderer, painting into a QImage: edges, markers, corner numbers, the wash inside
// plots with holes left open, the picture following zoom and pan, and markers and numbers
// thinned where corners crowd.
#include "core/geometry/PlotGeometry.h"
#include "core/geometry/PlotView.h"
#include "gui/geometry/PlotRenderer.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace kq;

namespace {

CoordRow row(int plot, int ring, int point, const char* x, const char* y)
{
    CoordRow r;
    r.plotId = plot;
    r.circleId = ring;
    r.pointId = point;
    r.x = QString::fromLatin1(x);
    r.y = QString::fromLatin1(y);
    return r;
}

// Plot 1: a one-minute square with a hole; plot 2: a triangle to its east.
PlotSet fixture()
{
    return buildPlotSet({
        row(1, 1, 1, "106.3000", "26.3000"),
        row(1, 1, 2, "106.3100", "26.3000"),
        row(1, 1, 3, "106.3100", "26.3100"),
        row(1, 1, 4, "106.3000", "26.3100"),
        row(1, 2, 1, "106.3020", "26.3020"),
        row(1, 2, 2, "106.3040", "26.3020"),
        row(1, 2, 3, "106.3040", "26.3040"),
        row(1, 2, 4, "106.3020", "26.3040"),
        row(2, 1, 1, "106.3200", "26.3000"),
        row(2, 1, 2, "106.3300", "26.3000"),
        row(2, 1, 3, "106.3200", "26.3100"),
    });
}

QImage render(const PlotSet& plots, const PlotView& view)
{
    QImage image(view.size(), QImage::Format_RGB32);
    image.fill(Qt::black); // the renderer must paint every pixel
    QPainter painter(&image);
    paintPlots(painter, plots, view);
    return image;
}

PlotView viewFor(const PlotSet& plots, QSize size = QSize(600, 400))
{
    PlotView v;
    v.setSize(size);
    v.setWorld(plots.bounds);
    return v;
}

bool isRed(QRgb c)
{
    return qRed(c) > 180 && qGreen(c) < 150 && qBlue(c) < 150;
}
bool isBlue(QRgb c)
{
    return qBlue(c) > 180 && qRed(c) < 100 && qGreen(c) < 100;
}
bool isDark(QRgb c)
{
    return qRed(c) < 110 && qGreen(c) < 110 && qBlue(c) < 110;
}
bool isWhite(QRgb c)
{
    return c == qRgb(255, 255, 255);
}

// Whether any pixel within `radius` of `p` satisfies `test`.
template <typename Test> bool near(const QImage& image, QPointF p, int radius, Test test)
{
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint q(int(p.x()) + dx, int(p.y()) + dy);
            if (image.rect().contains(q) && test(image.pixel(q)))
                return true;
        }
    }
    return false;
}

template <typename Test> int countIn(const QImage& image, const QRect& box, Test test)
{
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (image.rect().contains(x, y) && test(image.pixel(x, y)))
                ++n;
        }
    }
    return n;
}

QPointF mid(const QPointF& a, const QPointF& b)
{
    return (a + b) / 2;
}

// Every edge of every ring (the closing one included) whose midpoint is in the picture has
// red there. At least one edge is; returns how many were checked.
int expectEdges(const QImage& image, const PlotSet& plots, const PlotView& view)
{
    int checked = 0;
    const QRectF inside = QRectF(image.rect()).adjusted(2, 2, -2, -2);
    for (const Plot& plot : plots.plots) {
        for (const PlotRing& ring : plot.rings) {
            const int n = int(ring.vertices.size());
            for (int k = 0; k < n; ++k) {
                const PlotVertex& a = ring.vertices[k];
                const PlotVertex& b = ring.vertices[(k + 1) % n];
                const QPointF m = mid(view.toScreen(a.x, a.y), view.toScreen(b.x, b.y));
                if (!inside.contains(m))
                    continue;
                ++checked;
                EXPECT_TRUE(near(image, m, 1, isRed))
                    << "plot " << plot.plotId << " ring " << ring.circleId << " edge " << k + 1;
            }
        }
    }
    EXPECT_GT(checked, 0);
    return checked;
}

} // namespace

TEST(PlotRendererTest, DrawsRingsMarkersAndNumbers)
{
    const PlotSet plots = fixture();
    const PlotView view = viewFor(plots);
    const QImage image = render(plots, view);

    EXPECT_EQ(expectEdges(image, plots, view), 4 + 4 + 3);

    // A blue marker on each corner.
    for (const Plot& plot : plots.plots)
        for (const PlotRing& ring : plot.rings)
            for (const PlotVertex& v : ring.vertices)
                EXPECT_TRUE(isBlue(image.pixel(view.toScreen(v.x, v.y).toPoint())));

    // Between the plots and far from them: white. Inside plot 1 but outside its hole: the
    // faint wash; inside the hole: white again.
    EXPECT_TRUE(isWhite(image.pixel(view.toScreen(106.5 + 1.5 / 60, 26.5 + 0.5 / 60).toPoint())));
    EXPECT_TRUE(isWhite(image.pixel(2, 2)));
    const QRgb wash = image.pixel(view.toScreen(106.5 + 0.1 / 60, 26.5 + 0.8 / 60).toPoint());
    EXPECT_FALSE(isWhite(wash));
    EXPECT_FALSE(isRed(wash));
    EXPECT_GT(qRed(wash), qGreen(wash));
    EXPECT_TRUE(isWhite(image.pixel(view.toScreen(106.5 + 0.5 / 60, 26.5 + 0.5 / 60).toPoint())));

    // Plot 1 numbers its corners right of the markers, plot 2 left of them.
    const QPoint p1 = view.toScreen(106.5, 26.5).toPoint(); // plot 1, corner 1 (lower left)
    const QPoint p2 = view.toScreen(106 + 33.0 / 60, 26.5).toPoint(); // plot 2, corner 2 (lower right)
    const QRect rightOf1(p1.x() + 7, p1.y() - 5, 12, 13);
    const QRect leftOf1(p1.x() - 19, p1.y() - 5, 12, 13);
    const QRect rightOf2(p2.x() + 7, p2.y() - 5, 12, 13);
    const QRect leftOf2(p2.x() - 19, p2.y() - 5, 12, 13);
    EXPECT_GT(countIn(image, rightOf1, isDark), 3);
    EXPECT_EQ(countIn(image, leftOf1, isDark), 0);
    EXPECT_GT(countIn(image, leftOf2, isDark), 3);
    EXPECT_EQ(countIn(image, rightOf2, isDark), 0);
    // Numbers stand on white: the square's south edge, which runs right from corner 1, is
    // hidden behind its number.
    EXPECT_TRUE(near(image, QPointF(p1.x() + 30, p1.y()), 1, isRed));
    EXPECT_EQ(countIn(image, QRect(p1.x() + 7, p1.y() - 1, 5, 3), isRed), 0);
}

TEST(PlotRendererTest, TriangleOfThreeCorners)
{
    const PlotSet plots = buildPlotSet({
        row(1, 1, 1, "106.3000", "26.3000"),
        row(1, 1, 2, "106.3100", "26.3000"),
        row(1, 1, 3, "106.3000", "26.3100"),
    });
    const PlotView view = viewFor(plots, QSize(400, 400));
    const QImage image = render(plots, view);
    expectEdges(image, plots, view);
    // Beyond the hypotenuse: white; just inside it: the wash, not an edge.
    const QPointF a = view.toScreen(106.5 + 1.0 / 60, 26.5);
    const QPointF b = view.toScreen(106.5, 26.5 + 1.0 / 60);
    const QPointF m = mid(a, b);
    const QPointF outward(20, -20); // east and north: away from the right angle
    EXPECT_TRUE(isWhite(image.pixel((m + outward).toPoint())));
    EXPECT_FALSE(isRed(image.pixel((m - outward).toPoint())));
    EXPECT_FALSE(isWhite(image.pixel((m - outward).toPoint())));
}

TEST(PlotRendererTest, OpenRingsAndLoneCorners)
{
    // Two corners: one edge, not closed twice; one corner: a marker only.
    const PlotSet plots = buildPlotSet({
        row(1, 1, 1, "106.3000", "26.3000"),
        row(1, 1, 2, "106.3100", "26.3100"),
        row(2, 1, 1, "106.3100", "26.3000"),
    });
    const PlotView view = viewFor(plots, QSize(400, 400));
    const QImage image = render(plots, view);
    const QPointF a = view.toScreen(106.5, 26.5);
    const QPointF b = view.toScreen(106.5 + 1.0 / 60, 26.5 + 1.0 / 60);
    const QPointF c = view.toScreen(106.5 + 1.0 / 60, 26.5);
    EXPECT_TRUE(near(image, mid(a, b), 1, isRed));
    EXPECT_FALSE(near(image, mid(a, c), 3, isRed));
    EXPECT_FALSE(near(image, mid(b, c), 3, isRed));
    EXPECT_TRUE(isBlue(image.pixel(c.toPoint())));
}

TEST(PlotRendererTest, ZoomAndPanMoveThePicture)
{
    const PlotSet plots = fixture();
    PlotView view = viewFor(plots);
    const QImage before = render(plots, view);

    view.zoomAt(QPointF(200, 250), PlotView::ZoomInFactor);
    const QImage zoomed = render(plots, view);
    EXPECT_NE(zoomed, before);
    expectEdges(zoomed, plots, view);
    // The square's west edge has moved: its old place is no longer red.
    const PlotView fresh = viewFor(plots);
    const QPointF oldWest = mid(fresh.toScreen(106.5, 26.5), fresh.toScreen(106.5, 26.5 + 1.0 / 60));
    const QPointF newWest = mid(view.toScreen(106.5, 26.5), view.toScreen(106.5, 26.5 + 1.0 / 60));
    ASSERT_GT(std::abs(oldWest.x() - newWest.x()), 5);
    EXPECT_TRUE(near(before, oldWest, 1, isRed));
    EXPECT_FALSE(near(zoomed, oldWest, 1, isRed));

    view.pan(QPointF(100, 100), QPointF(140, 75));
    const QImage panned = render(plots, view);
    expectEdges(panned, plots, view);
    const QPointF pannedWest = mid(view.toScreen(106.5, 26.5), view.toScreen(106.5, 26.5 + 1.0 / 60));
    EXPECT_NEAR(pannedWest.x() - newWest.x(), 40, 1);
    EXPECT_NEAR(pannedWest.y() - newWest.y(), -25, 1);
}

TEST(PlotRendererTest, ExtremeZoomAndPanStayDrawable)
{
    const PlotSet plots = fixture();
    PlotView view = viewFor(plots);
    // Centre on the square's west edge and zoom as far as allowed: a red line crosses the
    // middle of an otherwise washed image.
    ASSERT_EQ(view.zoomAt(view.toScreen(106.5, 26.5 + 0.5 / 60), PlotView::ZoomInFactor),
        PlotView::ZoomResult::Zoomed);
    ASSERT_EQ(view.zoomAbout(view.toScreen(106.5, 26.5 + 0.5 / 60), 800.0), PlotView::ZoomResult::Zoomed);
    view.pan(view.toScreen(106.5, 26.5 + 0.5 / 60), QPointF(300, 200));
    EXPECT_EQ(view.zoom(), PlotView::MaxZoom);
    const QImage image = render(plots, view);
    const QPointF line = view.toScreen(106.5, 26.5 + 0.5 / 60);
    ASSERT_TRUE(QRectF(0, 0, 600, 400).contains(line));
    EXPECT_TRUE(near(image, QPointF(line.x(), 50), 1, isRed));
    EXPECT_TRUE(near(image, QPointF(line.x(), 350), 1, isRed));

    // Everything far off the surface: a white picture.
    view.pan(QPointF(0, 0), QPointF(1e7, 1e7));
    const QImage empty = render(plots, view);
    EXPECT_EQ(countIn(empty, empty.rect(), [](QRgb c) { return !isWhite(c); }), 0);
}

TEST(PlotRendererTest, NothingToDraw)
{
    PlotView view;
    view.setSize(QSize(200, 100));
    const QImage image = render(PlotSet(), view);
    EXPECT_EQ(countIn(image, image.rect(), [](QRgb c) { return !isWhite(c); }), 0);
}

namespace {

// One ring of `n` corners on a circle of `radius` minutes about (106°30′, 26°30′), in whole
// seconds as the sheets give them.
PlotSet circle(int n, double radius)
{
    const auto packed = [](double degrees) {
        const int s = int(std::lround(degrees * 3600));
        return QString::asprintf("%d.%02d%02d", s / 3600, s / 60 % 60, s % 60).toLatin1();
    };
    QList<CoordRow> rows;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * M_PI * k / n;
        rows << row(1, 1, k + 1, packed(106.5 + radius * std::cos(a) / 60).constData(),
            packed(26.5 + radius * std::sin(a) / 60).constData());
    }
    return buildPlotSet(rows);
}

struct Placed
{
    QList<QRect> markers, labels; // kept, in screen pixels
    QList<QRect> skippedMarkers, skippedLabels;
};

Placed placed(const PlotSet& plots, const PlotView& view, const CornerThinning& thinning)
{
    Placed p;
    const int r = plotstyle::MarkerRadius;
    const PlotRing& ring = plots.plots[0].rings[0];
    for (int k = 0; k < ring.vertices.size(); ++k) {
        const QPoint at = view.toScreen(ring.vertices[k].x, ring.vertices[k].y).toPoint();
        const QRect marker(at.x() - r, at.y() - r, 2 * r + 1, 2 * r + 1);
        const QRect label = thinning.labelBox(ring.vertices[k].number, false).translated(at);
        (thinning.hasMarker(0, 0, k) ? p.markers : p.skippedMarkers) << marker;
        if (thinning.hasMarker(0, 0, k))
            (thinning.hasLabel(0, 0, k) ? p.labels : p.skippedLabels) << label;
        else
            EXPECT_FALSE(thinning.hasLabel(0, 0, k)) << "a number without its marker, corner " << k + 1;
    }
    return p;
}

// Positions may round a pixel apart from where the choice was made: boxes that share only
// their outermost pixels do not count.
bool overlaps(const QRect& a, const QRect& b)
{
    return a.adjusted(1, 1, -1, -1).intersects(b.adjusted(1, 1, -1, -1));
}

} // namespace

TEST(PlotRendererTest, SparseCornersAllKeepMarkerAndNumber)
{
    const PlotSet plots = circle(16, 1.0);
    const PlotView view = viewFor(plots);
    QImage image(view.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setFont(plotLabelFont(painter.font()));
    CornerThinning thinning;
    thinning.update(plots, view, painter.fontMetrics());
    const Placed p = placed(plots, view, thinning);
    EXPECT_EQ(p.skippedMarkers.size(), 0);
    EXPECT_EQ(p.skippedLabels.size(), 0);

    paintPlots(painter, plots, view);
    painter.end();
    const PlotRing& ring = plots.plots[0].rings[0];
    for (int k = 0; k < ring.vertices.size(); ++k) {
        const QPoint at = view.toScreen(ring.vertices[k].x, ring.vertices[k].y).toPoint();
        EXPECT_TRUE(isBlue(image.pixel(at))) << "corner " << k + 1;
        EXPECT_GT(countIn(image, p.labels[k], isDark), 3) << "number of corner " << k + 1;
    }
}

TEST(PlotRendererTest, CrowdedCornersAreThinnedWhereTheyWouldOverlap)
{
    // 3,000 corners round a circle some 340 pixels across: markers and numbers would pile up.
    const PlotSet plots = circle(3000, 0.6);
    PlotView view = viewFor(plots);
    QImage image(view.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setFont(plotLabelFont(painter.font()));
    CornerThinning thinning;
    thinning.update(plots, view, painter.fontMetrics());
    const Placed p = placed(plots, view, thinning);

    // Kept ones never overlap each other; every one left out would have overlapped a kept one
    // (or come within a pixel of its number); enough stay to follow the ring.
    ASSERT_GT(p.markers.size(), 60);
    ASSERT_GT(p.labels.size(), 15);
    EXPECT_GT(p.skippedMarkers.size(), 2000);
    const auto checkSet = [](const QList<QRect>& kept, const QList<QRect>& skipped, const char* what) {
        for (int i = 0; i < kept.size(); ++i)
            for (int j = i + 1; j < kept.size(); ++j)
                ASSERT_FALSE(overlaps(kept[i], kept[j])) << what << " " << i << " and " << j;
        for (const QRect& s : skipped) {
            const bool hidden = std::any_of(kept.begin(), kept.end(),
                [&](const QRect& k) { return s.adjusted(-2, -2, 2, 2).intersects(k); });
            ASSERT_TRUE(hidden) << what << " left out at " << s.x() << "," << s.y();
        }
    };
    checkSet(p.markers, p.skippedMarkers, "marker");
    checkSet(p.labels, p.skippedLabels, "number");

    // The drawing shows exactly the kept numbers: white ground and dark digits in each box.
    paintPlots(painter, plots, view);
    painter.end();
    for (const QRect& box : p.labels)
        EXPECT_GT(countIn(image, box.adjusted(1, 1, -1, -1), isDark), 3);
    EXPECT_TRUE(near(image, view.toScreen(plots.plots[0].rings[0].vertices[0].x, 26.5), 1, isBlue));

    // Moving the drawing keeps the same choice, so nothing flickers while panning.
    view.pan(QPointF(0, 0), QPointF(37.4, -21.7));
    CornerThinning moved;
    QImage other(view.size(), QImage::Format_RGB32);
    QPainter otherPainter(&other);
    otherPainter.setFont(plotLabelFont(otherPainter.font()));
    moved.update(plots, view, otherPainter.fontMetrics());
    for (int k = 0; k < 3000; ++k) {
        ASSERT_EQ(moved.hasMarker(0, 0, k), thinning.hasMarker(0, 0, k)) << k;
        ASSERT_EQ(moved.hasLabel(0, 0, k), thinning.hasLabel(0, 0, k)) << k;
    }
}
