// The boundary check in the forms: the coordinate page's live area and block readout, the
// button that fills 总面积 from the 80-system area, the save warnings under the grid; and in
// the preview: faults drawn, area and blocks shown, the block grid, the other system, the
// scale bar.
#include "core/data/RunState.h"
#include "core/geometry/BoundaryCheck.h"
#include "core/geometry/CoordStore.h"
#include "gui/common/Dialogs.h"
#include "gui/forms/DateEditBox.h"
#include "gui/forms/LicenceBaseInfoPanel.h"
#include "gui/forms/TMine_ProspectApply_F.h"
#include "gui/geometry/BoundaryRenderer.h"
#include "gui/geometry/CoordPanel.h"
#include "gui/geometry/CoordTableModel.h"
#include "gui/geometry/PlotImage.h"
#include "gui/geometry/TMine_PreviewPlot_F.h"
#include "support/TestSupport.h"
#include "support_gui/FormFixture.h"
#include "support_gui/LicenceFormFill.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <cmath>

using namespace kq;
using namespace kq::test;
using ui::DialogScript;

namespace {

class BoundaryFormsTest : public EntryFormTest<>
{
protected:
    void SetUp() override
    {
        EntryFormTest::SetUp();
        storeEntry();
    }

    void TearDown() override
    {
        m_window.reset();
        EntryFormTest::TearDown();
    }

    void insert(CoordSystem system, int point, const QString& x, const QString& y)
    {
        storePoint(system, 1, point, x, y);
    }

    // A 2′×2′ square at 106°30′ E, 26°30′ N (blocks 4), shifted by `seconds` of latitude.
    void insertSquare(CoordSystem system, int seconds = 0)
    {
        const QString s = QStringLiteral("%1").arg(seconds, 2, 10, QLatin1Char('0'));
        insert(system, 1, "106.3000", "26.30" + s);
        insert(system, 2, "106.3200", "26.30" + s);
        insert(system, 3, "106.3200", "26.32" + s);
        insert(system, 4, "106.3000", "26.32" + s);
    }

    // The bow-tie 1 (106°30′, 26°30′), 2 (106°32′, 26°32′), 3 (106°32′, 26°30′), 4 (106°30′, 26°32′).
    void insertBowTie(CoordSystem system)
    {
        insert(system, 1, "106.3000", "26.3000");
        insert(system, 2, "106.3200", "26.3200");
        insert(system, 3, "106.3200", "26.3000");
        insert(system, 4, "106.3000", "26.3200");
    }

    CoordPanel* openCoords() { return openForm()->coordPanel(); }

    // Types a text into a cell of the coordinate grid through its editor.
    void typeCell(CoordPanel* panel, int row, int column, const QString& text)
    {
        QTableView* grid = panel->DBGridEh1;
        m_form->show();
        const QModelIndex index = panel->model()->index(row, column);
        grid->setCurrentIndex(index);
        grid->edit(index);
        auto* editor = grid->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the delegate commits on a queued call
    }

    double area80() const
    {
        QList<CoordRow> rows;
        EXPECT_TRUE(ReadCoords(CoordSystem::Sys80, 4, &rows, m_db->db()));
        return checkBoundary(rows, CoordSystem::Sys80).areaM2;
    }

    std::unique_ptr<TMine_PreviewPlot_F> m_window;
};

TEST_F(BoundaryFormsTest, ReadoutFollowsTheShownSystemAndTypedCorners)
{
    insertSquare(CoordSystem::Sys80);
    insertBowTie(CoordSystem::Sys54);
    CoordPanel* panel = openCoords();
    const QString square = areaText(area80());
    EXPECT_EQ(panel->lblBoundaryInfo->text(),
        QStringLiteral("面积 %1 平方千米　基本区块 4 个（完整 4 个）").arg(square));

    QTest::mouseClick(panel->RBtn54Coord, Qt::LeftButton);
    EXPECT_TRUE(panel->lblBoundaryInfo->text().contains(QStringLiteral("1 处错误")))
        << panel->lblBoundaryInfo->text().toStdString();

    // Corner 2 typed a minute north: the square loses a triangle; the four blocks still hold
    // area, one of them only in part.
    QTest::mouseClick(panel->RBtn80Coord, Qt::LeftButton);
    typeCell(panel, 1, CoordTableModel::ColY, "26.3100");
    EXPECT_EQ(panel->rows().at(1).y, QStringLiteral("26.3100"));
    EXPECT_FALSE(panel->lblBoundaryInfo->text().contains(square));
    EXPECT_TRUE(panel->lblBoundaryInfo->text().contains(QStringLiteral("基本区块 4 个（完整 2 个）")))
        << panel->lblBoundaryInfo->text().toStdString();
}

TEST_F(BoundaryFormsTest, FillButtonTakesThe80AreaFromEitherPage)
{
    insertSquare(CoordSystem::Sys80);
    insertSquare(CoordSystem::Sys54, 3);
    CoordPanel* panel = openCoords();
    QLineEdit* total = m_form->baseInfoPanel()->EdTotal_area;
    QTest::mouseClick(panel->RBtn54Coord, Qt::LeftButton);
    QTest::mouseClick(panel->btnFillArea, Qt::LeftButton);
    EXPECT_EQ(total->text(), areaText(area80()));
    EXPECT_TRUE(DialogScript::messages().isEmpty());

    // A faulty 80 boundary fills nothing and says why.
    m_db->exec("delete from MINE_PROSPECT_COORD_APPLY80");
    insertBowTie(CoordSystem::Sys80);
    total->clear();
    QTest::mouseClick(panel->btnFillArea, Qt::LeftButton);
    EXPECT_TRUE(total->text().isEmpty());
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messageTexts().first().contains(QStringLiteral("相交")));
}

TEST_F(BoundaryFormsTest, SaveListsWarningsUnderTheGridAndStillSaves)
{
    CoordPanel* panel = openCoords();
    fillValidLicence(*m_form); // declares 12.50 km²; its four corners enclose far more
    ASSERT_TRUE(m_form->SaveData()) << DialogScript::messageTexts().join('|').toStdString();
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    EXPECT_FALSE(panel->lblBoundaryWarnings->isHidden());
    EXPECT_TRUE(panel->lblBoundaryWarnings->text().contains(QStringLiteral("总面积 12.50 平方千米")))
        << panel->lblBoundaryWarnings->text().toStdString();

    if (const QString dir = qEnvironmentVariable("KQ_SCREENSHOT_DIR"); !dir.isEmpty()) {
        m_form->resize(1100, 640);
        m_form->show();
        m_form->pages()->setCurrentIndex(1);
        QApplication::processEvents();
        m_form->grab().save(dir + "/coord_page_warnings.png");
    }
    QTest::mouseClick(panel->btnFillArea, Qt::LeftButton);
    ASSERT_TRUE(m_form->SaveData());
    EXPECT_EQ(m_db->scalar("select total_area from mine_prospect_base_apply where APPLY_ID=4").toString(),
        areaText(area80()));
    EXPECT_TRUE(panel->lblBoundaryWarnings->isHidden()) << panel->lblBoundaryWarnings->text().toStdString();
}

// The fault pen's dark red, not the plain edges' bright red blended with white.
bool isFaultRed(QRgb c)
{
    return qRed(c) > 150 && qRed(c) < 225 && qGreen(c) < 60 && qBlue(c) < 60;
}

// Any pixel within `r` of `p` that passes `test`.
template <typename Test> bool near(const QImage& image, QPointF p, int r, Test test)
{
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const QPoint q(int(p.x()) + dx, int(p.y()) + dy);
            if (image.rect().contains(q) && test(image.pixel(q)))
                return true;
        }
    return false;
}

TEST_F(BoundaryFormsTest, PreviewDrawsFaultsGridOtherSystemAndScale)
{
    insertBowTie(CoordSystem::Sys80);
    insertSquare(CoordSystem::Sys54, 20);
    m_window = std::make_unique<TMine_PreviewPlot_F>();
    m_window->setSource(CoordSystem::Sys80, 4);
    m_window->show();
    QCoreApplication::processEvents();

    ASSERT_EQ(m_window->report().faults.size(), 1);
    auto* area = m_window->findChild<QLabel*>("lblArea");
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->text().contains(QStringLiteral("错误 1 处"))) << area->text().toStdString();

    PlotView view = m_window->view();
    view.setSize(m_window->Image->size()); // as the image paints it
    const QImage before = m_window->Image->grab().toImage();
    if (const QByteArray dir = qgetenv("KQ_SCREENSHOT_DIR"); !dir.isEmpty())
        m_window->grab().save(QString::fromLocal8Bit(dir) + "/preview_faults.png");
    // The crossing edges 1–2 and 3–4 are drawn in the fault pen's dark red, over the plain
    // edges' bright red.
    const QPointF a = view.toScreen(106.5, 26.5), b = view.toScreen(106.5 + 2.0 / 60, 26.5 + 2.0 / 60);
    const QPoint quarter = (a + (b - a) * 0.25).toPoint();
    EXPECT_TRUE(isFaultRed(before.pixel(quarter))) << std::hex << before.pixel(quarter);
    // The 54 square, 20″ north, drawn faint and dashed in blue along its bottom edge.
    const QPointF top0 = view.toScreen(106.5, 26.5 + 20.0 / 3600);
    const QPointF top1 = view.toScreen(106.5 + 2.0 / 60, 26.5 + 20.0 / 3600);
    bool blue = false;
    for (double t = 0.3; t < 0.7; t += 0.05)
        blue = blue
            || near(before, top0 + (top1 - top0) * t, 1, [](QRgb c) { return qBlue(c) > qRed(c) + 40; });
    EXPECT_TRUE(blue);
    QTest::mouseClick(m_window->Tbn_Other, Qt::LeftButton);
    const QImage withoutOther = m_window->Image->grab().toImage();
    blue = false;
    for (double t = 0.3; t < 0.7; t += 0.05)
        blue = blue || near(withoutOther, top0 + (top1 - top0) * t, 1, [](QRgb c) {
            return qBlue(c) > qRed(c) + 40;
        });
    EXPECT_FALSE(blue);

    // The grid: the meridian of 106°31′ is drawn between the plots' corners once switched on.
    const QPoint onMeridian = view.toScreen(106.5 + 1.0 / 60, 26.5 + 0.25 / 60).toPoint();
    EXPECT_EQ(withoutOther.pixel(onMeridian), before.pixel(onMeridian));
    QTest::mouseClick(m_window->Tbn_Grid, Qt::LeftButton);
    const QImage grid = m_window->Image->grab().toImage();
    if (const QByteArray dir = qgetenv("KQ_SCREENSHOT_DIR"); !dir.isEmpty()) {
        QTest::mouseClick(m_window->Tbn_Other, Qt::LeftButton);
        m_window->grab().save(QString::fromLocal8Bit(dir) + "/preview_grid_other.png");
    }
    EXPECT_NE(grid.pixel(onMeridian), withoutOther.pixel(onMeridian));

    // The scale bar shows a round length about a hundred pixels or less long.
    double pixels = 0;
    const double metres = scaleBarMetres(view, CoordSystem::Sys80, &pixels);
    const double mantissa = metres / std::pow(10.0, std::floor(std::log10(metres)));
    EXPECT_TRUE(mantissa == 1 || mantissa == 2 || mantissa == 5) << metres;
    EXPECT_GT(pixels, 40);
    EXPECT_LE(pixels, 100.0001);
}

} // namespace
