// The plot renderer, painting into a QImage: edges, markers, corner numbers, the wash inside
// plots with holes left open, and the picture following zoom and pan.
#include "core/geometry/PlotGeometry.h"
#include "core/geometry/PlotView.h"
#include "gui/geometry/PlotRenderer.h"

#include <QImage>
#include <QPainter>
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
