// The plot preview window "地块预览": controls, reading one system's rows, the message for
// fewer than three rows, zoom by click, box and wheel with their limits, pan by dragging,
// "还原", unreadable values and a failed read.
#include "gui/common/Dialogs.h"
#include "gui/geometry/PlotImage.h"
#include "gui/geometry/TMine_PreviewPlot_F.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QWheelEvent>
#include <cmath>

using namespace kq;
using namespace kq::test;
using ui::DialogScript;

namespace {

// Counts a pixel as the outline's red when red is strong and both green and blue are weak.
// Antialiased edge pixels blended toward white, such as (230, 120, 120), still pass, while white,
// grey such as (200, 200, 200) and the green box fail.
bool isRed(QRgb c)
{
    return qRed(c) > 180 && qGreen(c) < 150 && qBlue(c) < 150;
}

// Checks the 3×3 block around the point with its coordinates truncated, skipping pixels outside
// the image. A line that lands one pixel off a computed edge midpoint still counts, and a point
// wholly outside the picture gives false.
bool redNear(const QImage& image, QPointF p)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.rect().contains(int(p.x()) + dx, int(p.y()) + dy)
                && isRed(image.pixel(int(p.x()) + dx, int(p.y()) + dy)))
                return true;
    return false;
}

// Pixels that differ by more than antialiasing's rounding (a few levels in a channel) between
// drawings made on surfaces of different sizes.
int differingPixels(const QImage& a, const QImage& b)
{
    // Images of different sizes can't be compared pixel by pixel; -1 keeps that case apart from
    // any real count, so an expectation of 0 fails on it.
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // A pixel counts once if any one channel differs by more than 3, so red 200 against
            // 204 counts and 200 against 203 does not; the bool adds as 0 or 1.
            n += std::abs(qRed(p) - qRed(q)) > 3 || std::abs(qGreen(p) - qGreen(q)) > 3
                || std::abs(qBlue(p) - qBlue(q)) > 3;
        }
    }
    return n;
}

// Each test gets a database holding application row 4 and builds at most one window at a time over
// it. The helpers add corner rows, open the window and send mouse events straight to its picture
// widget.
class PreviewWindowTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        DialogScript::enable();
        // insert writes every corner with apply id 4, so the base row with that id is added before
        // any test writes corners.
        m_db->exec("insert into mine_prospect_base_apply (APPLY_ID, Mine_ID) values (4, 1)");
    }

    void TearDown() override
    {
        // The window is released before DatabaseTest::TearDown() runs, so it never outlives the
        // database it read from.
        m_window.reset();
        DialogScript::enable();
        DatabaseTest::TearDown();
    }

    void insert(CoordSystem system, int plot, int ring, int point, const QString& x, const QString& y)
    {
        // The values bind in order to id, plot, ring, point, x and y, with apply id 4 and an empty
        // string fixed between point and x. Ids count up from 1 in each test through m_lastId and
        // stay unique across both tables. x and y go in as text so tests can store unreadable
        // values.
        m_db->exec(QStringLiteral("insert into %1 values (?, 4, ?, ?, ?, '', ?, ?)").arg(coordTable(system)),
            { ++m_lastId, plot, ring, point, x, y });
    }

    // The triangle (106°30′, 26°30′), (106°31′, 26°30′), (106°30′, 26°31′).
    void insertTriangle(CoordSystem system = CoordSystem::Sys80)
    {
        // Values are packed as degrees.minutes-seconds, so 106.3100 reads as 106°31′. All three
        // corners are in plot 1, ring 1, numbered 1 to 3.
        insert(system, 1, 1, 1, "106.3000", "26.3000");
        insert(system, 1, 1, 2, "106.3100", "26.3000");
        insert(system, 1, 1, 3, "106.3000", "26.3100");
    }

    TMine_PreviewPlot_F* open(CoordSystem system = CoordSystem::Sys80)
    {
        // Assigning here destroys any window opened earlier, so a second open() in one test leaves
        // only the new window.
        m_window = std::make_unique<TMine_PreviewPlot_F>();
        m_window->setSource(system, 4);
        m_window->show();
        // Lets events posted while showing run before the test inspects the window.
        QCoreApplication::processEvents();
        return m_window.get();
    }

    PlotImage* image() const { return m_window->Image; }
    // grab() renders the widget the way it paints itself, at its device pixel ratio, so pixel
    // checks see the real drawing.
    QImage picture() const { return image()->grab().toImage(); }

    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        // Press reports the button both as the cause and as held, release reports nothing held,
        // and a move reports no cause with the button held. This is how a drag looks to the
        // widget.
        const Qt::MouseButtons held
            = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, QPointF(at), image()->mapToGlobal(QPointF(at)),
            type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        // sendEvent delivers synchronously, so the widget has handled the event when this returns.
        QApplication::sendEvent(image(), &e);
    }
    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        // A press and a release at the same point, with no move between.
        mouse(QEvent::MouseButtonPress, at, button);
        mouse(QEvent::MouseButtonRelease, at, button);
    }
    void drag(QPoint from, QPoint to)
    {
        // Leaves the button held; callers send the release themselves so they can inspect the
        // picture mid-drag. For (100,100) to (150,130) the middle move goes to (125,115).
        mouse(QEvent::MouseButtonPress, from);
        mouse(QEvent::MouseMove, (from + to) / 2);
        mouse(QEvent::MouseMove, to);
    }

    QPointF corner(int k) const
    {
        // Goes through the window's current view, so it reflects only committed view changes.
        // During a drag it still gives the old place.
        const PlotVertex& v = m_window->plots().plots[0].rings[0].vertices[k];
        return m_window->view().toScreen(v.x, v.y);
    }

    std::unique_ptr<TMine_PreviewPlot_F> m_window;
    // Last id handed out by insert.
    int m_lastId = 0;
};

} // namespace

TEST_F(PreviewWindowTest, CaptionAndControls)
{
    insertTriangle();
    auto* w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("地块预览"));
    // Only the two zoom buttons and the pan button are checkable, and every button shows an icon
    // with its text underneath.
    const struct
    {
        const char* name;
        const char* text;
        bool checkable;
    } buttons[] = {
        { "BTN_ZoomOut", "缩 小", true },
        { "BTN_ZoomIn", "放 大", true },
        { "Tbn_Move", "平移", true },
        { "Tbn_OldBmp", "还原", false },
        { "BTN_EXIT", "退 出", false },
    };
    for (const auto& b : buttons) {
        auto* button = w->findChild<QToolButton*>(QLatin1String(b.name));
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->text(), QString::fromUtf8(b.text));
        EXPECT_EQ(button->isCheckable(), b.checkable) << b.name;
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        EXPECT_FALSE(button->icon().isNull());
    }
    ASSERT_EQ(w->findChild<PlotImage*>(QStringLiteral("Image")), w->Image);
    // The window opens in pan mode with the open-hand cursor on the picture.
    EXPECT_TRUE(w->Tbn_Move->isChecked());
    EXPECT_EQ(image()->cursor().shape(), Qt::OpenHandCursor);

    // One mode at a time; the zoom modes show a zoom cursor.
    w->BTN_ZoomIn->click();
    EXPECT_TRUE(w->BTN_ZoomIn->isChecked());
    EXPECT_FALSE(w->Tbn_Move->isChecked());
    // The zoom cursor is a custom bitmap, so only its shape Qt::BitmapCursor is checked.
    EXPECT_EQ(image()->cursor().shape(), Qt::BitmapCursor);
    w->BTN_ZoomOut->click();
    // Checking 缩 小 unchecks 放 大, since only one mode is on at a time.
    EXPECT_FALSE(w->BTN_ZoomIn->isChecked());
    EXPECT_EQ(image()->cursor().shape(), Qt::BitmapCursor);
    w->Tbn_Move->click();
    EXPECT_EQ(image()->cursor().shape(), Qt::OpenHandCursor);

    // 退 出 hides the window and leaves the dialog result Rejected.
    w->BTN_EXIT->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
}

TEST_F(PreviewWindowTest, DrawsTheRowsOfItsSystem)
{
    insertTriangle(CoordSystem::Sys80);
    // The 54 system: a square of two rings in two plots.
    insert(CoordSystem::Sys54, 1, 1, 1, "106.2900", "26.2900");
    insert(CoordSystem::Sys54, 1, 1, 2, "106.2930", "26.2900");
    insert(CoordSystem::Sys54, 1, 1, 3, "106.2930", "26.2930");
    insert(CoordSystem::Sys54, 1, 1, 4, "106.2900", "26.2930");
    insert(CoordSystem::Sys54, 2, 1, 1, "106.2940", "26.2900");
    insert(CoordSystem::Sys54, 2, 1, 2, "106.2950", "26.2900");
    insert(CoordSystem::Sys54, 2, 1, 3, "106.2950", "26.2910");

    auto* w = open(CoordSystem::Sys80);
    EXPECT_EQ(w->system(), CoordSystem::Sys80);
    // Only the Sys80 triangle is read; none of the Sys54 rows reach plots().
    ASSERT_EQ(w->plots().plots.size(), 1);
    ASSERT_EQ(w->plots().plots[0].rings.size(), 1);
    const QList<PlotVertex>& v = w->plots().plots[0].rings[0].vertices;
    ASSERT_EQ(v.size(), 3);
    EXPECT_EQ(v[0].number, 1);
    EXPECT_EQ(v[1].number, 2);
    EXPECT_EQ(v[2].number, 3);
    // 106.3100 is 106°31′, that is 106 + 31/60 ≈ 106.51667 degrees.
    EXPECT_NEAR(v[1].x, 106 + 31.0 / 60, 1e-9);
    EXPECT_EQ(w->view().size(), image()->size());
    EXPECT_TRUE(DialogScript::messages().isEmpty());

    const QImage shown = picture();
    // Red near the midpoint of each side, including the closing edge from corner 2 back to corner
    // 0, shows that every side of the ring is drawn.
    EXPECT_TRUE(redNear(shown, (corner(0) + corner(1)) / 2));
    EXPECT_TRUE(redNear(shown, (corner(1) + corner(2)) / 2));
    EXPECT_TRUE(redNear(shown, (corner(2) + corner(0)) / 2));
    // Longitude to the right, latitude upward.
    EXPECT_GT(corner(1).x(), corner(0).x());
    // Screen y grows downward, so the corner with the higher latitude has the smaller y.
    EXPECT_LT(corner(2).y(), corner(0).y());

    auto* w54 = open(CoordSystem::Sys54);
    EXPECT_EQ(w54->plots().plots.size(), 2);
    // Four corners in plot 1 and three in plot 2 make 7.
    EXPECT_EQ(w54->plots().vertexCount(), 7);
    // The west bound is the smallest longitude, 106.2900, which is 106 + 29/60.
    EXPECT_NEAR(w54->plots().bounds.left(), 106 + 29.0 / 60, 1e-9);
    EXPECT_EQ(w54->findChild<QLabel*>(QStringLiteral("lblSystem"))->text(), QStringLiteral("54坐标"));
}

TEST_F(PreviewWindowTest, FewerThanThreeRowsShowTheMessageAndNothing)
{
    insert(CoordSystem::Sys80, 1, 1, 1, "106.3000", "26.3000");
    insert(CoordSystem::Sys80, 1, 1, 2, "106.3100", "26.3000");
    insertTriangle(CoordSystem::Sys54); // the other system does not count
    auto* w = open();
    // A second processEvents() gives the message the chance to appear before it is counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages().first().title, QStringLiteral("提示"));
    EXPECT_EQ(DialogScript::messages().first().text, QStringLiteral("坐标点的总数小于3个，不能构成面。"));
    // The message does not close the window; it stays open with no plots read.
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->plots().plots.isEmpty());
    const QImage shown = picture();
    // Samples every third pixel in both directions. Each sample must be pure white, so no part of
    // a line is drawn.
    for (int y = 0; y < shown.height(); y += 3)
        for (int x = 0; x < shown.width(); x += 3)
            ASSERT_EQ(shown.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    // Clicks on the empty picture change nothing.
    w->BTN_ZoomIn->click();
    click(QPoint(50, 50));
    // With nothing drawn, a zoom-in click leaves the zoom at 1.
    EXPECT_EQ(w->view().zoom(), 1.0);
}

TEST_F(PreviewWindowTest, ClickZoomCentresTheClickedPoint)
{
    insertTriangle();
    auto* w = open();
    const QSize size = image()->size();
    // The point is a third of the way in, off centre, so recentring has to move it.
    const QPoint at(size.width() / 3, size.height() / 3);
    const QPointF world = w->view().toWorld(at);

    w->BTN_ZoomIn->click();
    click(at);
    // One click zooms in by the factor 1.25.
    EXPECT_DOUBLE_EQ(w->view().zoom(), 1.25);
    const QPointF now = w->view().toScreen(world);
    // The clicked world point ends up 2.5 pixels left of the centre and 2.5 below it, within 1.
    EXPECT_NEAR(now.x(), size.width() / 2.0 - 2.5, 1.0);
    EXPECT_NEAR(now.y(), size.height() / 2.0 + 2.5, 1.0);
    EXPECT_TRUE(redNear(picture(), (corner(2) + corner(0)) / 2)); // the west edge, still in sight

    w->BTN_ZoomOut->click();
    click(at);
    // A zoom-out click multiplies by 0.8, which is 1/1.25, bringing 1.25 back to 1.
    EXPECT_DOUBLE_EQ(w->view().zoom(), 1.0);

    // Other buttons do nothing.
    click(at, Qt::RightButton);
    click(at, Qt::MiddleButton);
    EXPECT_DOUBLE_EQ(w->view().zoom(), 1.0);
}

TEST_F(PreviewWindowTest, ZoomLimitsDisableTheButtonUntilRestored)
{
    insertTriangle();
    auto* w = open();
    const QPoint centre(image()->width() / 2, image()->height() / 2);

    w->BTN_ZoomIn->click();
    for (int i = 0; i < 30; ++i)
        click(centre);
    // Thirty clicks at the centre give 1.25^30 ≈ 807.8, still under 1000.
    EXPECT_NEAR(w->view().zoom(), std::pow(1.25, 30), 1e-6); // 807.8…
    EXPECT_TRUE(w->BTN_ZoomIn->isEnabled());
    const double panX = w->view().panX();
    click(centre); // 1.25^31 would pass 1000
    EXPECT_FALSE(w->BTN_ZoomIn->isEnabled());
    EXPECT_NEAR(w->view().zoom(), std::pow(1.25, 30), 1e-6);
    // The refused click leaves zoom and pan as they were and only disables 放 大.
    EXPECT_EQ(w->view().panX(), panX);
    EXPECT_TRUE(w->BTN_ZoomOut->isEnabled());

    // A successful zoom out enables "放 大" again.
    w->BTN_ZoomOut->click();
    click(centre);
    // One zoom-out step gives 807.8 × 0.8 ≈ 646.2.
    EXPECT_NEAR(w->view().zoom(), std::pow(1.25, 30) * 0.8, 1e-6);
    EXPECT_TRUE(w->BTN_ZoomIn->isEnabled());

    w->Tbn_OldBmp->click();
    EXPECT_EQ(w->view().zoom(), 1.0);
    // 还原 resets both the zoom and the pan.
    EXPECT_EQ(w->view().panX(), 0);
    EXPECT_EQ(w->view().panY(), 0);

    // Zoom-out mode is still on, so these clicks zoom out. Only 23 succeed: 0.8^23 ≈ 0.0059, while
    // 0.8^24 ≈ 0.0047.
    for (int i = 0; i < 30; ++i)
        click(centre);
    EXPECT_NEAR(w->view().zoom(), std::pow(0.8, 23), 1e-9); // 0.8^24 would fall below 0.005
    EXPECT_FALSE(w->BTN_ZoomOut->isEnabled());
    EXPECT_TRUE(w->BTN_ZoomIn->isEnabled());
    w->Tbn_OldBmp->click();
    // 还原 re-enables 缩 小 as well.
    EXPECT_TRUE(w->BTN_ZoomOut->isEnabled());
    EXPECT_EQ(w->view().zoom(), 1.0);
    // Reaching a limit shows no message.
    EXPECT_TRUE(DialogScript::messages().isEmpty());
}

TEST_F(PreviewWindowTest, DragPansTheDrawing)
{
    insertTriangle();
    auto* w = open();
    const QPointF before = corner(0);
    // A drag of 50 pixels right and 30 down, with the button still held.
    drag(QPoint(100, 100), QPoint(150, 130));
    // The drawing follows the mouse while the button is held …
    EXPECT_EQ(image()->cursor().shape(), Qt::ClosedHandCursor);
    const QPointF west = (corner(2) + corner(0)) / 2;
    // The red is looked for 50 right and 30 down of the west edge's unmoved midpoint.
    EXPECT_TRUE(redNear(picture(), west + QPointF(50, 30)));
    EXPECT_EQ(corner(0), before); // … and is committed on release
    mouse(QEvent::MouseButtonRelease, QPoint(150, 130));
    // After the release the view itself has moved by the drag offset, without any zoom.
    EXPECT_NEAR(corner(0).x() - before.x(), 50, 1.0);
    EXPECT_NEAR(corner(0).y() - before.y(), 30, 1.0);
    EXPECT_EQ(w->view().zoom(), 1.0);
    EXPECT_EQ(image()->cursor().shape(), Qt::OpenHandCursor);
    EXPECT_TRUE(redNear(picture(), (corner(2) + corner(0)) / 2));

    // 还原 undoes the pan exactly.
    w->Tbn_OldBmp->click();
    EXPECT_EQ(corner(0), before);
}

TEST_F(PreviewWindowTest, BoxZoomShowsTheBox)
{
    insertTriangle();
    auto* w = open();
    const QSize size = image()->size();
    // A box 160 pixels wide and 80 high. Its corners' world positions are kept to check where they
    // land after the zoom.
    const QPoint a(100, 120);
    const QPoint b(260, 200);
    const QPointF worldA = w->view().toWorld(a);
    const QPointF worldB = w->view().toWorld(b);
    w->BTN_ZoomIn->click();
    drag(a, b);
    // The dotted green box is drawn while dragging.
    const QImage during = picture();
    int green = 0;
    // Counts green pixels along the box's top edge at y = 120, from x = 100 to x = 260. The line
    // is dotted, so only more than 20 of the 161 are asked for.
    for (int x = a.x(); x <= b.x(); ++x) {
        const QRgb c = during.pixel(x, a.y());
        if (qGreen(c) > 120 && qRed(c) < 80 && qBlue(c) < 80)
            ++green;
    }
    EXPECT_GT(green, 20);
    mouse(QEvent::MouseButtonRelease, b);

    // The box is fitted on its tighter side. For an 800×600 picture this is min(800/160, 600/80) =
    // min(5, 7.5) = 5.
    const double expected = std::min(size.width() / 160.0, size.height() / 80.0);
    EXPECT_NEAR(w->view().zoom(), expected, 1e-9);
    const QPointF sa = w->view().toScreen(worldA);
    const QPointF sb = w->view().toScreen(worldB);
    // Both box corners end within a pixel of the picture's edges, and the box is centred.
    EXPECT_GE(sa.x(), -1);
    EXPECT_LE(sb.x(), size.width() + 1);
    EXPECT_GE(sa.y(), -1);
    EXPECT_LE(sb.y(), size.height() + 1);
    EXPECT_NEAR((sa.x() + sb.x()) / 2, size.width() / 2.0, 1.0);
    EXPECT_NEAR((sa.y() + sb.y()) / 2, size.height() / 2.0, 1.0);

    // A click that wobbles by a pixel is a click, not a box.
    w->Tbn_OldBmp->click();
    // Zoom-in mode is still on after 还原. A one-pixel wobble counts as a click, so the zoom goes
    // from 1 to 1.25.
    drag(QPoint(300, 200), QPoint(301, 200));
    mouse(QEvent::MouseButtonRelease, QPoint(301, 200));
    EXPECT_DOUBLE_EQ(w->view().zoom(), 1.25);
}

TEST_F(PreviewWindowTest, WheelZoomsAboutThePointer)
{
    insertTriangle();
    auto* w = open();
    const QPoint at(200, 150);
    const QPointF world = w->view().toWorld(at);
    // One notch up is an angle delta of 120; it zooms in by one step while keeping the world point
    // under the pointer in place.
    QWheelEvent up(QPointF(at), image()->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(image(), &up);
    EXPECT_DOUBLE_EQ(w->view().zoom(), 1.25);
    EXPECT_NEAR(w->view().toScreen(world).x(), at.x(), 1.0);
    EXPECT_NEAR(w->view().toScreen(world).y(), at.y(), 1.0);
    QWheelEvent down(QPointF(at), image()->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, -240), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    // Two notches down (-240) from 1.25 give 1.25 × 0.8 × 0.8 = 0.8.
    QApplication::sendEvent(image(), &down);
    EXPECT_NEAR(w->view().zoom(), 0.8, 1e-12);
}

TEST_F(PreviewWindowTest, StatusShowsThePointerPositionAndZoom)
{
    insertTriangle();
    auto* w = open();
    // Moves the pointer onto corner 1 at 106°31′, 26°30′, with no button held.
    mouse(QEvent::MouseMove, corner(1).toPoint());
    const QString position = w->findChild<QLabel*>(QStringLiteral("lblPosition"))->text();
    EXPECT_TRUE(position.contains(QStringLiteral("经度 106°31′"))) << position.toStdString();
    EXPECT_TRUE(position.contains(QStringLiteral("纬度 26°30′"))) << position.toStdString();
    // At zoom 1 the zoom label reads 100%.
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblZoom"))->text(), QStringLiteral("缩放 100%"));
}

TEST_F(PreviewWindowTest, UnreadableValuesAreLeftOut)
{
    insertTriangle();
    // The three unreadable rows are a longitude that is not a number, 1e308, which parses but is
    // left out too, and an empty latitude.
    insert(CoordSystem::Sys80, 1, 1, 4, "abc", "26.3000");
    insert(CoordSystem::Sys80, 2, 1, 1, "1e308", "26.3000");
    insert(CoordSystem::Sys80, 2, 1, 2, "106.3100", "");
    auto* w = open();
    QCoreApplication::processEvents();
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    // All six rows count as read, but only the triangle's three give vertices. Plot 2 has no
    // readable corner and still shows no message.
    EXPECT_EQ(w->plots().rowCount, 6);
    EXPECT_EQ(w->plots().vertexCount(), 3);
    // The note label starts with the number of corners drawn, 3.
    EXPECT_TRUE(w->findChild<QLabel*>(QStringLiteral("lblNote"))->text().startsWith(QStringLiteral("3 ")));
    EXPECT_TRUE(redNear(picture(), (corner(0) + corner(1)) / 2));

    // Rows that exist but none readable: an empty picture, no failure.
    m_db->exec("update MINE_PROSPECT_COORD_APPLY80 set X_COORD='x'");
    w = open();
    EXPECT_FALSE(w->plots().hasVertices());
    EXPECT_TRUE(w->isVisible());
    // The empty picture still paints; the grab only needs to complete.
    picture();
}

TEST_F(PreviewWindowTest, ResizeRefitsTheDrawing)
{
    insertTriangle();
    auto* w = open();
    const double scale = w->view().baseScale();
    // Growing the window by 200×100 lets the fit scale grow.
    w->resize(w->width() + 200, w->height() + 100);
    QCoreApplication::processEvents();
    EXPECT_GT(w->view().baseScale(), scale);
    const QImage shown = picture();
    // The grab is in device pixels, so its size is the widget size times the device pixel ratio.
    EXPECT_EQ(shown.size(), image()->size() * image()->devicePixelRatio());
    EXPECT_TRUE(redNear(shown, (corner(0) + corner(1)) / 2));
    // The east corner stays at least 20 pixels inside the right edge.
    EXPECT_LE(corner(1).x(), image()->width() - 20);
}

TEST_F(PreviewWindowTest, FailedReadClosesWithoutAMessage)
{
    insertTriangle();
    // Dropping the Sys80 table makes the read fail.
    m_db->exec("drop table MINE_PROSPECT_COORD_APPLY80");
    auto* w = open();
    QCoreApplication::processEvents();
    // A failed read closes the window as rejected, with no message.
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_TRUE(DialogScript::messages().isEmpty());
}

TEST_F(PreviewWindowTest, RestoreAndRedrawsUseTheRowsReadAtShow)
{
    insertTriangle(CoordSystem::Sys80);
    // Both systems hold the triangle, so plots() and otherPlots() each have three vertices.
    insertTriangle(CoordSystem::Sys54);
    auto* w = open();
    const QImage shown = picture();
    // From here on the database has no corners: anything drawn comes from the one reading.
    m_db->exec("delete from MINE_PROSPECT_COORD_APPLY80");
    m_db->exec("delete from MINE_PROSPECT_COORD_APPLY");

    // Pan, wheel zoom, grid off and on, then 还原: each step redraws, and the last must give back
    // the very first picture.
    drag(QPoint(100, 100), QPoint(140, 120));
    mouse(QEvent::MouseButtonRelease, QPoint(140, 120));
    QWheelEvent wheel(QPointF(200, 150), image()->mapToGlobal(QPointF(200, 150)), QPoint(), QPoint(0, 120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(image(), &wheel);
    w->Tbn_Grid->click();
    w->Tbn_Grid->click();
    w->Tbn_OldBmp->click();
    QCoreApplication::processEvents();

    EXPECT_TRUE(DialogScript::messages().isEmpty());
    EXPECT_EQ(w->plots().vertexCount(), 3);
    EXPECT_EQ(w->otherPlots().vertexCount(), 3);
    EXPECT_EQ(w->view().zoom(), 1.0);
    // Equal images mean the restored view and the rows kept in memory reproduce the first showing
    // pixel for pixel.
    EXPECT_EQ(picture(), shown);
}

TEST_F(PreviewWindowTest, PanningShowsWhatTheReleaseDraws)
{
    // A ring of 24 corners on a circle, and the same ring in the other system a little west.
    for (int k = 0; k < 24; ++k) {
        const double a = 2 * M_PI * k / 24;
        // Turns decimal degrees into the packed text, rounding to whole seconds. For example,
        // 106.5 + 1/60 ≈ 106.51667° is 383460 s, which gives "106.3100".
        const auto packed = [](double degrees) {
            const int s = int(std::lround(degrees * 3600));
            return QString::asprintf("%d.%02d%02d", s / 3600, s / 60 % 60, s % 60);
        };
        // The radius is 1′ in both directions around (106°30′, 26°30′); the Sys54 copy is centred
        // 0.001° further west.
        insert(CoordSystem::Sys80, 1, 1, k + 1, packed(106.5 + std::cos(a) / 60),
            packed(26.5 + std::sin(a) / 60));
        insert(CoordSystem::Sys54, 1, 1, k + 1, packed(106.499 + std::cos(a) / 60),
            packed(26.5 + std::sin(a) / 60));
    }
    auto* w = open();
    // Toggles the grid once before the drags.
    w->Tbn_Grid->click();
    const QSize size = image()->size();
    // A short drag, one further than half the picture, and one back; each time the picture
    // while the button is held (shown once halfway, then at the end) is the one drawn afresh
    // after the release (the grid switched off and on again draws it anew).
    const struct
    {
        QPoint from, to;
    } drags[] = {
        { QPoint(300, 200), QPoint(330, 180) },
        { QPoint(100, 100), QPoint(100 + size.width() * 2 / 3, 100 + size.height() * 2 / 3) },
        { QPoint(500, 400), QPoint(200, 150) },
    };
    for (const auto& d : drags) {
        mouse(QEvent::MouseButtonPress, d.from);
        mouse(QEvent::MouseMove, (d.from + d.to) / 2);
        // A grab at the halfway move makes the widget paint mid-drag, before the final move.
        picture();
        mouse(QEvent::MouseMove, d.to);
        const QImage during = picture();
        mouse(QEvent::MouseButtonRelease, d.to);
        w->Tbn_Grid->click();
        // The grab between the two toggles makes the grid-toggled state paint too.
        picture();
        w->Tbn_Grid->click();
        const QImage after = picture();
        // The held-button picture and the freshly drawn one must agree within a few levels per
        // channel at every pixel.
        EXPECT_EQ(differingPixels(during, after), 0) << d.to.x() << "," << d.to.y();
        // Where corner 0 has left the picture, the edge check is waived.
        EXPECT_TRUE(
            redNear(after, (corner(0) + corner(1)) / 2) || !image()->rect().contains(corner(0).toPoint()));
    }

    // A zoom after panning draws the corners where they now are, not where they were.
    w->Tbn_OldBmp->click();
    // After 还原, a 10-pixel pan to the right, committed by the release.
    drag(QPoint(300, 200), QPoint(310, 200));
    mouse(QEvent::MouseButtonRelease, QPoint(310, 200));
    // Corners 12 and 13 sit at angles 180° and 195°.
    const QPointF before = (corner(12) + corner(13)) / 2; // on the west side
    // Two notches up about (100,100) give a zoom of 1.25² = 1.5625.
    QWheelEvent wheel(QPointF(100, 100), image()->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 240),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(image(), &wheel);
    const QPointF now = (corner(12) + corner(13)) / 2;
    // The edge moves more than 10 pixels, so the old place and the new one can be told apart.
    ASSERT_GT((now - before).manhattanLength(), 10);
    const QImage zoomed = picture();
    EXPECT_TRUE(redNear(zoomed, now));
    // No red at the old place shows that the zoomed drawing holds nothing left over from before
    // the pan.
    EXPECT_FALSE(redNear(zoomed, before));
}
