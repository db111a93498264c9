// Plot geometry: packed degrees-minutes-seconds to decimal degrees, grouping rows into plots
// and rings, and the view transform with fit, zoom and pan.
#include "core/geometry/PlotGeometry.h"
#include "core/geometry/PlotView.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

using namespace kq;

namespace {

// Sec and Min are one second and one minute as fractions of a degree, so 30 * Min + 45 * Sec is
// 0.5 + 0.0125 = 0.5125.
constexpr double Sec = 1.0 / 3600.0;
constexpr double Min = 1.0 / 60.0;

// Builds a row with only the plot, ring and point numbers and the two coordinate texts set;
// Latin-1 is enough because every fixture text here is plain ASCII.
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

} // namespace

// A packed value holds degrees before the point and two digits each of minutes and seconds after
// it, so 106.3045 is 106° 30′ 45″, or 106 + 0.5 + 0.0125 = 106.5125. The cases pin the edges:
// binary error (106.31 is really 106.30999…) must not become 30′ 99″, seconds round to the nearest
// whole one, seconds of 60 or more are neither carried nor refused, and a minus sign applies to
// the whole value.
TEST(PackedToDegreesTest, ConversionTable)
{
    const struct
    {
        double packed;
        double degrees;
    } cases[] = {
        { 106.3045, 106 + 30 * Min + 45 * Sec }, // 106.5125
        { 26.0503, 26 + 5 * Min + 3 * Sec }, // 26.08416…
        { 106.30, 106.5 },
        { 106, 106 },
        { 0, 0 },
        { 106.0007, 106 + 7 * Sec },
        { 106.5959, 106 + 59 * Min + 59 * Sec },
        { 106.3055, 106 + 30 * Min + 55 * Sec }, // seconds of 50 and more stay seconds
        { 106.3059, 106 + 30 * Min + 59 * Sec },
        { 106.31, 106 + 31 * Min }, // stored as 106.30999…: the whole minute
        { 106.3099999999, 106 + 31 * Min }, // a hair below a minute counts as that minute
        { 106.30451, 106 + 30 * Min + 45 * Sec }, // fractions of a second are rounded away
        { 106.30459, 106 + 30 * Min + 46 * Sec },
        { 106.3075, 106 + 30 * Min + 75 * Sec }, // out-of-range seconds are taken as given
        { -106.3045, -(106 + 30 * Min + 45 * Sec) },
        { 0.03, 3 * Min },
        { 0.0030, 30 * Sec },
    };
    // Each case streams its packed value as the failure message, so a failing row names itself.
    for (const auto& c : cases)
        EXPECT_NEAR(PackedToDegrees(c.packed), c.degrees, 1e-9) << c.packed;
    // The two main examples again, with a tolerance a thousand times tighter than the loop's.
    EXPECT_NEAR(PackedToDegrees(106.3045), 106.5125, 1e-12);
    EXPECT_NEAR(PackedToDegrees(26.0503), 26.0841666666667, 1e-12);
}

// packedTextToDegrees refuses text that is not one finite number or whose value lies beyond the
// given limit, 180 for longitudes and 90 for latitudes here, and writes its output only on
// success: "95.30" is 95.5°, past 90, so it fails, and "1e400" overflows to infinity.
TEST(PackedToDegreesTest, StoredTexts)
{
    const struct
    {
        const char* text;
        double limit;
        bool ok;
        double degrees;
    } cases[] = {
        { "106.3045", 180, true, 106.5125 },
        { " 26.0503 ", 90, true, 26 + 5 * Min + 3 * Sec },
        { "106", 180, true, 106 },
        { "", 180, false, 0 },
        { "abc", 180, false, 0 },
        { "106.30.45", 180, false, 0 },
        { "nan", 180, false, 0 },
        { "inf", 180, false, 0 },
        { "1e400", 180, false, 0 },
        { "1063.045", 180, false, 0 }, // a typo far off the globe
        { "95.30", 90, false, 0 }, // a latitude beyond the pole
        { "-179.5959", 180, true, -(179 + 59 * Min + 59 * Sec) },
    };
    for (const auto& c : cases) {
        // Starting at -1, a value no case expects, shows whether a failed read left the output
        // untouched.
        double degrees = -1;
        EXPECT_EQ(packedTextToDegrees(QString::fromLatin1(c.text), c.limit, &degrees), c.ok) << c.text;
        if (c.ok)
            EXPECT_NEAR(degrees, c.degrees, 1e-9) << c.text;
        else
            EXPECT_EQ(degrees, -1) << c.text;
    }
}

// The quick reading of plain decimals must give what Qt's reading gives, to the bit, and take
// nothing else.
TEST(PackedToDegreesTest, PlainDecimalsReadAsQtReadsThem)
{
    const auto qtValue = [](const QString& text, bool* ok) { return text.trimmed().toDouble(ok); };
    // Comparing bit patterns rather than values tells 0 from -0 and catches any difference in the
    // last bit of rounding.
    const auto sameBits = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    // Plain decimals here are an optional minus, digits with no superfluous leading zero and an
    // optional point followed by digits; the list includes very long digit strings, where correct
    // rounding is hardest.
    const char* const plain[] = { "106.3045", "26.0503", "0", "-0", "0.5", "-179.5959", "106", "26.05031255",
        "0.1", "0.30000000000000004", "123456789012345678901234567890.123456789",
        "106.30449999999999999999999999", "9007199254740993" };
    for (const char* text : plain) {
        double value = std::nan("");
        // Starting from NaN makes a read that returns true without writing anything fail the bit
        // comparison.
        ASSERT_TRUE(plainDecimalValue(text, &value)) << text;
        bool ok = false;
        EXPECT_TRUE(sameBits(value, qtValue(QString::fromLatin1(text), &ok)) && ok) << text;
        // packedTextValue must give the identical double for every plain decimal.
        EXPECT_TRUE(sameBits(packedTextValue(QString::fromLatin1(text)), value)) << text;
    }
    // Anything else goes through Qt's reading, whatever it makes of it.
    const char* const other[] = { "", "-", ".", ".5", "5.", "+5", " 5", "5 ", "1e5", "0x10", "007.5", "1.2.3",
        "1,5", "nan", "inf", "1234567890123456789012345678901234567890.5" };
    // Each of these is refused by the quick reading, spaces included, even where the trimmed Qt
    // reading accepts it.
    for (const char* text : other) {
        double value = 0;
        EXPECT_FALSE(plainDecimalValue(text, &value)) << text;
        bool ok = false;
        const double qt = qtValue(QString::fromLatin1(text), &ok);
        const double ours = packedTextValue(QString::fromLatin1(text));
        // Where Qt reads the text, packedTextValue must give the same bits; where Qt fails, it
        // must give NaN.
        EXPECT_TRUE(ok ? sameBits(ours, qt) : std::isnan(ours)) << text;
    }
    // Every whole-second coordinate of a degree, and seconds with decimals.
    for (int s = 0; s < 3600 * 100; s += 7) {
        // s counts hundredths of a second through one degree (3600 × 100) in steps of 7. For s =
        // 6107 the minute is 6107 / 6000 = 1, the second 61 % 60 = 1 and the hundredths 7, giving
        // "106.010107".
        const QString text = QStringLiteral("%1.%2%3%4")
                                 .arg(106 + s / 360000)
                                 .arg(s / 6000 % 60, 2, 10, QLatin1Char('0'))
                                 .arg(s / 100 % 60, 2, 10, QLatin1Char('0'))
                                 .arg(s % 100, 2, 10, QLatin1Char('0'));
        double value = 0;
        ASSERT_TRUE(plainDecimalValue(text.toStdString(), &value)) << text.toStdString();
        bool ok = false;
        ASSERT_TRUE(sameBits(value, qtValue(text, &ok))) << text.toStdString();
    }
}

// degreesText rounds to whole seconds and carries upward: 59′ 59.6″ rounds to 60″ and becomes
// 107°00′00″. Minutes and seconds always take two digits, a negative value keeps its sign even
// with zero degrees, and NaN gives a null string.
TEST(PackedToDegreesTest, DegreesText)
{
    EXPECT_EQ(degreesText(106.5125), QStringLiteral("106°30′45″"));
    EXPECT_EQ(degreesText(26 + 5 * Min + 3 * Sec), QStringLiteral("26°05′03″"));
    EXPECT_EQ(degreesText(106 + 59 * Min + 59.6 * Sec), QStringLiteral("107°00′00″"));
    EXPECT_EQ(degreesText(-0.5), QStringLiteral("-0°30′00″"));
    EXPECT_EQ(degreesText(std::nan("")), QString());
}

// buildPlotSet counts every row, skips rows whose x or y cannot be read or lie off the globe, and
// groups the rest by plot and then by ring. Here 2 of 9 rows are skipped, leaving 7 vertices, and
// plot 3 keeps its ring though one of its points is gone.
TEST(PlotSetTest, GroupsPlotsAndRingsAndSkipsUnreadableValues)
{
    const QList<CoordRow> rows = {
        row(1, 1, 1, "106.3000", "26.3000"),
        row(1, 1, 2, "106.3100", "26.3000"),
        row(1, 1, 3, "106.3100", "26.3100"),
        row(1, 2, 1, "106.3010", "26.3010"),
        row(1, 2, 2, "x", "26.3020"), // unreadable: a gap in the numbers
        row(1, 2, 3, "106.3020", "26.3020"),
        row(3, 1, 1, "106.3200", "26.2900"),
        row(3, 1, 2, "106.3300", "126.00"), // latitude off the globe
        row(3, 1, 3, "106.3300", "26.2900"),
    };
    const PlotSet set = buildPlotSet(rows);
    EXPECT_EQ(set.rowCount, 9);
    EXPECT_EQ(set.skippedCount, 2);
    EXPECT_EQ(set.vertexCount(), 7);
    ASSERT_EQ(set.plots.size(), 2);
    EXPECT_EQ(set.plots[0].plotId, 1);
    EXPECT_EQ(set.plots[1].plotId, 3);
    ASSERT_EQ(set.plots[0].rings.size(), 2);
    EXPECT_EQ(set.plots[0].rings[0].circleId, 1);
    EXPECT_EQ(set.plots[0].rings[1].circleId, 2);

    // Vertex 2 of ring 1: "106.3100" is 106° 31′ and "26.3000" is 26.5°.
    const QList<PlotVertex>& first = set.plots[0].rings[0].vertices;
    ASSERT_EQ(first.size(), 3);
    EXPECT_EQ(first[0].number, 1);
    EXPECT_EQ(first[2].number, 3);
    EXPECT_NEAR(first[1].x, 106 + 31 * Min, 1e-9);
    EXPECT_NEAR(first[1].y, 26.5, 1e-9);

    // Vertices keep their stored point numbers, so a skipped point leaves a gap: 1, 3 rather than
    // 1, 2.
    QList<int> numbers;
    for (const PlotVertex& v : set.plots[0].rings[1].vertices)
        numbers << v.number;
    EXPECT_EQ(numbers, (QList<int> { 1, 3 }));
    numbers.clear();
    for (const PlotVertex& v : set.plots[1].rings[0].vertices)
        numbers << v.number;
    EXPECT_EQ(numbers, (QList<int> { 1, 3 }));

    // The bounds cover only readable vertices in decimal degrees: longitudes 106.3000 to 106.3300
    // give 106.5 to 106° 33′, and latitudes 26.2900 to 26.3100 give 26° 29′ to 26° 31′. top is the
    // smaller latitude, as with QRectF's downward y.
    EXPECT_NEAR(set.bounds.left(), 106.5, 1e-9);
    EXPECT_NEAR(set.bounds.right(), 106 + 33 * Min, 1e-9);
    EXPECT_NEAR(set.bounds.top(), 26 + 29 * Min, 1e-9);
    EXPECT_NEAR(set.bounds.bottom(), 26 + 31 * Min, 1e-9);
}

// With no readable row the set has no vertices and a null bounding box, and an empty input gives
// no plots at all.
TEST(PlotSetTest, NothingReadable)
{
    const PlotSet set = buildPlotSet({ row(1, 1, 1, "", ""), row(1, 1, 2, "a", "b") });
    EXPECT_FALSE(set.hasVertices());
    EXPECT_EQ(set.skippedCount, 2);
    EXPECT_TRUE(set.bounds.isNull());
    EXPECT_TRUE(buildPlotSet({}).plots.isEmpty());
}

namespace {

// A world box of 0.1° × 0.05° in a 1000 × 600 surface.
PlotView wideView()
{
    PlotView v;
    v.setSize(QSize(1000, 600));
    // 0.1° wide by 0.05° tall, a 2:1 box, wider in proportion than the 970 × 540 drawing area that
    // the fit test reveals.
    v.setWorld(QRectF(QPointF(106.0, 26.0), QPointF(106.1, 26.05)));
    return v;
}

} // namespace

// The numbers below show margins of 10 left, 20 right, 50 top and 10 bottom, leaving a 970 × 540
// drawing area. The 2:1 box is wider than 970:540, so width decides: 970 / 0.1 = 9700 pixels per
// degree, the box is 0.05 × 9700 = 485 pixels tall, and the 55 spare pixels split evenly above and
// below.
TEST(PlotViewTest, FitKeepsAspectRatioInsideTheDrawingArea)
{
    const PlotView v = wideView();
    const QPointF low = v.toScreen(106.0, 26.0); // lower left corner of the box
    const QPointF high = v.toScreen(106.1, 26.05); // upper right
    // Longitude to the right, latitude upward.
    EXPECT_LT(low.x(), high.x());
    EXPECT_GT(low.y(), high.y());
    // The wide box fills the width of the drawing area …
    EXPECT_EQ(low.x(), 10);
    // 10 + 970: the right edge of the box meets the right margin exactly.
    EXPECT_EQ(high.x(), 1000 - 20);
    // … and sits in the middle of its height, within y 50 … 590.
    EXPECT_GE(high.y(), 50);
    EXPECT_LE(low.y(), 590);
    // Both gaps are (540 − 485) / 2 = 27.5 pixels.
    EXPECT_NEAR((high.y() - 50) - (590 - low.y()), 0, 1.0);
    // One scale for both axes.
    EXPECT_NEAR((high.x() - low.x()) / (low.y() - high.y()), 2.0, 0.01);

    // A tall box fills the height instead.
    PlotView tall;
    // The tall box, 0.01° × 0.05°, is limited by height: 540 / 0.05 = 10800 pixels per degree, so
    // its 0.01° width spans 108 pixels, the 540 / 5 checked below.
    tall.setSize(QSize(1000, 600));
    tall.setWorld(QRectF(QPointF(106.0, 26.0), QPointF(106.01, 26.05)));
    EXPECT_EQ(tall.toScreen(106.0, 26.0).y(), 590);
    EXPECT_EQ(tall.toScreen(106.0, 26.05).y(), 50);
    EXPECT_NEAR(tall.toScreen(106.01, 26.0).x() - tall.toScreen(106.0, 26.0).x(), 540 / 5.0, 1.0);
}

// A zero-width world still gets a positive base scale and is centred across, at 10 + 370 / 2 =
// 195. A single point sits in the middle of the 370 × 240 area, at x 195 and y 300 − (10 + 120) =
// 170.
TEST(PlotViewTest, DegenerateWorldsAndTinySurfaces)
{
    // All points on one meridian: centred across; a single spot: in the middle.
    PlotView line;
    line.setSize(QSize(400, 300));
    line.setWorld(QRectF(QPointF(106.0, 26.0), QPointF(106.0, 26.1)));
    EXPECT_NEAR(line.toScreen(106.0, 26.0).x(), 10 + (400 - 30) / 2.0, 1.0);
    EXPECT_GT(line.baseScale(), 0);

    PlotView spot;
    spot.setSize(QSize(400, 300));
    spot.setWorld(QRectF(QPointF(106.0, 26.0), QPointF(106.0, 26.0)));
    const QPointF p = spot.toScreen(106.0, 26.0);
    EXPECT_NEAR(p.x(), 10 + (400 - 30) / 2.0, 1.0);
    EXPECT_NEAR(p.y(), 300 - (10 + (300 - 60) / 2.0), 1.0);
    EXPECT_TRUE(std::isfinite(spot.baseScale()) && spot.baseScale() > 0);

    // Here the world is set before the size. A 5 × 5 surface is smaller than the margins, yet the
    // scale stays positive and the mapping finite.
    PlotView tiny;
    tiny.setWorld(QRectF(QPointF(106.0, 26.0), QPointF(106.1, 26.05)));
    tiny.setSize(QSize(5, 5));
    EXPECT_GT(tiny.baseScale(), 0);
    EXPECT_TRUE(std::isfinite(tiny.toScreen(106.05, 26.02).x()));
}

// zoomAt multiplies the zoom by the factor and pans the clicked world point to near the middle.
// The expected spot is (500 + 10 × (1 − factor), 300 − 10 × (1 − factor)), and the 2.5 pixels of
// the comment below correspond to a factor of 1.25.
TEST(PlotViewTest, ZoomAtBringsThePointToTheMiddle)
{
    for (const double factor : { PlotView::ZoomInFactor, PlotView::ZoomOutFactor }) {
        PlotView v = wideView();
        const QPointF click(700, 200);
        // The world point under the click, taken before zooming.
        const QPointF world = v.toWorld(click);
        ASSERT_EQ(v.zoomAt(click, factor), PlotView::ZoomResult::Zoomed);
        EXPECT_DOUBLE_EQ(v.zoom(), factor);
        // The clicked point lands 10 × (1 − factor) off the centre: 2.5 pixels left of and
        // below it when zooming in.
        const QPointF now = v.toScreen(world);
        EXPECT_NEAR(now.x(), 500 + 10 * (1 - factor), 1.0) << factor;
        EXPECT_NEAR(now.y(), 300 - 10 * (1 - factor), 1.0) << factor;
        // Distances scale by the factor.
        const QPointF other = v.toWorld(QPointF(now.x() + 100, now.y()));
        EXPECT_NEAR(v.toScreen(other).x() - now.x(), 100, 1.0);
        const PlotView fresh = wideView();
        EXPECT_NEAR(fresh.toScreen(other).x() - fresh.toScreen(world).x(), 100 / factor, 1.0);
    }
}

// setZoomAndPan puts the view next to the upper limit. A step that would pass it reports
// AboveMaximum and leaves the zoom and both pans exactly as they were, for zoomAt and zoomAbout
// alike, while a step back down still works. The lower end behaves the same, and setZoomAndPan
// itself clamps rather than refusing.
TEST(PlotViewTest, ZoomLimitsChangeNothing)
{
    PlotView v = wideView();
    v.setZoomAndPan(900, 0.001, -0.002);
    EXPECT_EQ(v.zoomAt(QPointF(10, 10), PlotView::ZoomInFactor), PlotView::ZoomResult::AboveMaximum);
    EXPECT_EQ(v.zoomAbout(QPointF(10, 10), PlotView::ZoomInFactor), PlotView::ZoomResult::AboveMaximum);
    EXPECT_EQ(v.zoom(), 900);
    EXPECT_EQ(v.panX(), 0.001);
    EXPECT_EQ(v.panY(), -0.002);
    EXPECT_EQ(v.zoomAt(QPointF(10, 10), PlotView::ZoomOutFactor), PlotView::ZoomResult::Zoomed);

    v.setZoomAndPan(0.006, 0, 0);
    EXPECT_EQ(v.zoomAt(QPointF(10, 10), PlotView::ZoomOutFactor), PlotView::ZoomResult::BelowMinimum);
    EXPECT_EQ(v.zoom(), 0.006);
    EXPECT_EQ(v.panX(), 0);

    v.setZoomAndPan(5000, 0, 0); // clamped
    EXPECT_EQ(v.zoom(), PlotView::MaxZoom);
    // reset returns to the fitted view: zoom 1 and no pan.
    v.reset();
    EXPECT_EQ(v.zoom(), 1.0);
    EXPECT_EQ(v.panX(), 0);
    EXPECT_EQ(v.panY(), 0);
}

// Unlike zoomAt, zoomAbout keeps the world point under the cursor where it was; 1.5625 is 1.25².
TEST(PlotViewTest, WheelZoomKeepsThePointInPlace)
{
    PlotView v = wideView();
    const QPointF at(321, 123);
    const QPointF world = v.toWorld(at);
    ASSERT_EQ(v.zoomAbout(at, 1.5625), PlotView::ZoomResult::Zoomed);
    EXPECT_DOUBLE_EQ(v.zoom(), 1.5625);
    EXPECT_NEAR(v.toScreen(world).x(), at.x(), 1.0);
    EXPECT_NEAR(v.toScreen(world).y(), at.y(), 1.0);
}

// pan moves the drawing by the drag vector in screen pixels whatever the zoom. From (100, 100) to
// (160, 70) is +60 across and −30 down, and the zoom stays 2.
TEST(PlotViewTest, PanFollowsTheDrag)
{
    PlotView v = wideView();
    v.zoomAt(QPointF(300, 300), 2.0);
    const QPointF world(106.03, 26.02);
    const QPointF before = v.toScreen(world);
    v.pan(QPointF(100, 100), QPointF(160, 70));
    const QPointF after = v.toScreen(world);
    EXPECT_NEAR(after.x() - before.x(), 60, 1.0);
    EXPECT_NEAR(after.y() - before.y(), -30, 1.0);
    EXPECT_DOUBLE_EQ(v.zoom(), 2.0);
}

// withBorder returns a copy whose surface grows by the border on every side, 1000 + 2 × 450 by 600
// + 2 × 278, with the same zoom and base scale. Every world point therefore lands exactly the
// border offset further right and down; the equality is exact, not approximate.
TEST(PlotViewTest, BorderShiftsTheDrawingWithoutRescaling)
{
    // Zoomed and panned, so origin, pan and zoom all take part.
    PlotView v = wideView();
    v.zoomAt(QPointF(300, 200), PlotView::ZoomInFactor);
    v.pan(QPointF(10, 10), QPointF(47, -13));
    const PlotView b = v.withBorder(450, 278);
    EXPECT_EQ(b.size(), QSize(1000 + 900, 600 + 556));
    EXPECT_EQ(b.zoom(), v.zoom());
    EXPECT_EQ(b.baseScale(), v.baseScale());
    for (const QPointF& p : { QPointF(106.0, 26.0), QPointF(106.1, 26.05), QPointF(106.037, 26.011) })
        EXPECT_EQ(b.toScreen(p), v.toScreen(p) + QPointF(450, 278)) << p.x() << "," << p.y();
}

// zoomToRect takes two screen corners in either order, then zooms and pans so the box fills the
// whole 1000 × 600 surface in one direction, centred on (500, 300). The 12 × 6 box needs a factor
// near 1000 / 12 ≈ 83.
TEST(PlotViewTest, ZoomToRectShowsTheWholeBox)
{
    // Boxes drawn in any direction, wider or taller than the surface.
    const QPointF boxes[][2] = {
        { { 200, 100 }, { 400, 200 } }, { { 400, 200 }, { 200, 100 } }, { { 600, 150 }, { 640, 450 } },
        { { 100, 500 }, { 900, 520 } }, { { 700, 400 }, { 712, 406 } }, // a small box: a large factor
    };
    for (const auto& box : boxes) {
        PlotView v = wideView();
        // The world corners are taken before zooming, to be mapped to the screen again afterwards.
        const QPointF a = v.toWorld(box[0]);
        const QPointF b = v.toWorld(box[1]);
        ASSERT_TRUE(v.zoomToRect(box[0], box[1]));
        const QPointF sa = v.toScreen(a);
        const QPointF sb = v.toScreen(b);
        const double w = std::fabs(sb.x() - sa.x());
        const double h = std::fabs(sb.y() - sa.y());
        // Wholly visible, and filling the surface in one direction.
        EXPECT_LE(w, 1000 + 1);
        EXPECT_LE(h, 600 + 1);
        EXPECT_TRUE(std::fabs(w - 1000) <= 1 || std::fabs(h - 600) <= 1) << w << " x " << h;
        // Centred.
        EXPECT_NEAR((sa.x() + sb.x()) / 2, 500, 1.0);
        EXPECT_NEAR((sa.y() + sb.y()) / 2, 300, 1.0);
    }
    PlotView v = wideView();
    // A box with no size at all is refused and leaves the zoom alone. A box half a pixel wide and
    // zero tall is accepted, and its huge factor is clamped to MaxZoom.
    EXPECT_FALSE(v.zoomToRect(QPointF(5, 5), QPointF(5, 5)));
    EXPECT_EQ(v.zoom(), 1.0);
    EXPECT_TRUE(v.zoomToRect(QPointF(5, 5), QPointF(5.5, 5)));
    EXPECT_EQ(v.zoom(), PlotView::MaxZoom);
}

// Resizing refits the base scale but keeps zoom and pan. Both sizes are limited by width for this
// box (1970:1140 is still under 2:1), so the scale grows by 1970 / 970.
TEST(PlotViewTest, ResizeRefitsAndKeepsZoomAndPan)
{
    PlotView v = wideView();
    v.zoomAt(QPointF(500, 300), 1.25);
    const double scale = v.baseScale();
    v.setSize(QSize(2000, 1200));
    EXPECT_NEAR(v.baseScale(), scale * (2000 - 30) / (1000 - 30), 1e-6);
    EXPECT_DOUBLE_EQ(v.zoom(), 1.25);
    v.reset();
    // After reset the box spans 10 to 2000 − 20 on the larger surface.
    EXPECT_EQ(v.toScreen(106.0, 26.0).x(), 10);
    EXPECT_EQ(v.toScreen(106.1, 26.0).x(), 2000 - 20);
}

// zoomPercentText shows zoom × 100 in plain notation. 1.25¹² ≈ 14.552 shows as 1455%, 0.125 keeps
// its half as 12.5%, and 0.00001, which is 0.001%, shows as 0%.
TEST(PlotViewTest, ZoomIsAPlainPercentage)
{
    const struct
    {
        double zoom;
        const char* text;
    } cases[] = {
        { 1.0, "100%" },
        { 984.3, "98430%" }, // never "9.843e+04%"
        { 1.25 * 1.25 * 1.25 * 1.25 * 1.25 * 1.25 * 1.25 * 1.25 * 1.25 * 1.25 * 1.25 * 1.25, "1455%" },
        { 0.125, "12.5%" },
        { 0.8, "80%" },
        { 0.0035, "0.35%" },
        { 0.00001, "0%" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(zoomPercentText(c.zoom), QLatin1String(c.text)) << c.zoom;
}
