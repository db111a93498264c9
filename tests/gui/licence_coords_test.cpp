// Page "坐标范围" of the licence form: the two systems, appending and deleting points with
// renumbering, spreadsheet import and export.
#include "core/data/RunState.h"
#include "core/geometry/CoordStore.h"
#include "gui/common/Dialogs.h"
#include "gui/forms/TMine_ProspectApply_F.h"
#include "gui/geometry/CoordPanel.h"
#include "gui/geometry/CoordPreview.h"
#include "gui/geometry/CoordTableModel.h"
#include "support/TestSupport.h"
#include "support_gui/FormFixture.h"

#include <QAbstractItemModelTester>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace kq;
using namespace kq::test;
using ui::DialogScript;

namespace {

// Fixture for the coordinate page of the licence form. Stored points are read when the form opens,
// and a model tester watches the page's table model.
class LicenceCoordsTest : public EntryFormTest<>
{
protected:
    void SetUp() override
    {
        EntryFormTest::SetUp();
        // storeEntry creates the stored entry that owns the points below; the tests see its key as
        // 4.
        storeEntry();
        // 80 system: points 1-5 of ring 1 and 1-3 of ring 2; 54 system: one point.
        for (int n = 1; n <= 5; ++n)
            storePoint(CoordSystem::Sys80, 1, n, "106.30", "26.50");
        // The 80 system gets eight points in all, ids 1 to 8, so the next point added takes id 9.
        for (int n = 1; n <= 3; ++n)
            storePoint(CoordSystem::Sys80, 2, n, "106.30", "26.50");
        // A single 54-system point, to test switching systems and the refusal to delete below
        // three points.
        storePoint(CoordSystem::Sys54, 1, 1, "106.30", "26.50");
        // The form is opened after the points are stored so that it reads them.
        openForm();
        m_panel = m_form->coordPanel();
        // Fatal mode aborts the test on the first inconsistency the tester finds in the model
        // while its rows change.
        m_tester = std::make_unique<QAbstractItemModelTester>(
            m_panel->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    void TearDown() override
    {
        // The tester is released before the base TearDown, so it no longer watches the model while
        // the form is torn down.
        m_tester.reset();
        EntryFormTest::TearDown();
    }

    // plot*100 + ring*10 + point of the shown rows.
    QList<int> numbers() const
    {
        // Example: plot 1, ring 2, point 3 gives 123, so a list of these numbers shows both the
        // order and the renumbering.
        QList<int> n;
        for (const CoordRow& r : m_panel->rows())
            n << r.plotId * 100 + r.circleId * 10 + r.pointId;
        return n;
    }

    // Makes the given row current through a visible column, because point operations act on the
    // current row.
    void select(int row) { m_panel->DBGridEh1->setCurrentIndex(m_panel->model()->index(row, 2)); }

    CoordPanel* m_panel = nullptr;
    // Kept for the whole test so every model change is checked.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

} // namespace

// The page opens on the 80 system with its eight points, and the radio buttons switch the rows
// shown.
TEST_F(LicenceCoordsTest, OpensOnThe80SystemAndSwitches)
{
    EXPECT_TRUE(m_panel->RBtn80Coord->isChecked());
    EXPECT_EQ(m_panel->rows().size(), 8);
    // The ID and entry key columns are in the model but hidden in the grid.
    EXPECT_TRUE(m_panel->DBGridEh1->isColumnHidden(CoordTableModel::ColId));
    EXPECT_TRUE(m_panel->DBGridEh1->isColumnHidden(CoordTableModel::ColApplyId));
    EXPECT_EQ(m_panel->model()->headerData(CoordTableModel::ColX, Qt::Horizontal, Qt::DisplayRole).toString(),
        QStringLiteral("经度"));
    // The 54 system shows its one point; switching back shows the eight again.
    m_panel->RBtn54Coord->click();
    EXPECT_EQ(m_panel->system(), CoordSystem::Sys54);
    EXPECT_EQ(m_panel->rows().size(), 1);
    m_panel->RBtn80Coord->click();
    EXPECT_EQ(m_panel->rows().size(), 8);
}

TEST_F(LicenceCoordsTest, AppendRenumbersTheRing)
{
    select(2); // point 3 of ring 1
    // The new point goes after the current point 3, as point 4. The old points 4 and 5 become 5
    // and 6, and ring 2 keeps its numbers.
    m_panel->SbtnAddCoord->click();
    EXPECT_EQ(numbers(), (QList<int> { 111, 112, 113, 114, 115, 116, 121, 122, 123 }));
    // The new point, on row 3, becomes current. It takes key 9, one above the eight stored, and
    // belongs to entry 4.
    EXPECT_EQ(m_panel->DBGridEh1->currentIndex().row(), 3);
    EXPECT_EQ(m_panel->rows().at(3).id, 9);
    EXPECT_EQ(m_panel->rows().at(3).applyId, 4);
}

TEST_F(LicenceCoordsTest, DeleteAsksAndKeepsThreePoints)
{
    // Row 1 is point 2 of ring 1.
    select(1);
    // pushAnswer queues the reply to the next question; No keeps all eight points.
    DialogScript::pushAnswer(QMessageBox::No);
    m_panel->SbtnDeleteCoord->click();
    EXPECT_EQ(m_panel->rows().size(), 8);
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages().first().title, QStringLiteral("确认删除"));
    EXPECT_EQ(DialogScript::messages().first().text, QStringLiteral("你真的要删除坐标吗？"));

    // Yes deletes point 2. Ring 1 is renumbered from 1 to 4, and row 1, now the old point 3, stays
    // current.
    DialogScript::pushAnswer(QMessageBox::Yes);
    m_panel->SbtnDeleteCoord->click();
    EXPECT_EQ(numbers(), (QList<int> { 111, 112, 113, 114, 121, 122, 123 }));
    EXPECT_EQ(m_panel->DBGridEh1->currentIndex().row(), 1);

    // The 54 system has one point: refused.
    m_panel->RBtn54Coord->click();
    // Cleared so the refusal is the last message recorded.
    DialogScript::clearMessages();
    // The delete is refused before the question is used, so the queued Yes plays no part in the
    // outcome.
    DialogScript::pushAnswer(QMessageBox::Yes);
    m_panel->SbtnDeleteCoord->click();
    EXPECT_EQ(DialogScript::messageTexts().last(), QStringLiteral("勘查范围坐标拐点数不能少于三个！"));
    EXPECT_EQ(m_panel->rows().size(), 1);
}

// An import either replaces every point of the shown system or, on error or cancel, changes
// nothing.
TEST_F(LicenceCoordsTest, ImportReplacesTheChosenSystemOrNothing)
{
    // pushFile queues the name the next file dialog returns; this sheet has a bad cell.
    DialogScript::pushFile(fixturePath("sheets/bad_cell.xls"));
    m_panel->btnInport->click();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    // The error message names the cell, row 4 and column 5, and the eight points stay.
    EXPECT_TRUE(DialogScript::messageTexts().first().startsWith(
        QStringLiteral("excel文件导入出现异常，可能该文件正被使用或文件格式不正确！\n第4行第5列")))
        << DialogScript::messageTexts().first().toStdString();
    EXPECT_EQ(m_panel->rows().size(), 8);

    // The empty name makes the file dialog count as cancelled, and the points stay as they are.
    DialogScript::pushFile(QString()); // cancelled
    m_panel->btnInport->click();
    EXPECT_EQ(m_panel->rows().size(), 8);

    // Switching to the 54 system first makes the import replace that system's point.
    m_panel->RBtn54Coord->click();
    DialogScript::pushFile(fixturePath("sheets/ring.xlsx"));
    m_panel->btnInport->click();
    // The sheet's seven points replace the single 54 point, and a message reports the count.
    EXPECT_EQ(m_panel->rows().size(), 7);
    EXPECT_EQ(DialogScript::messageTexts().last(), QStringLiteral("已导入7个拐点。"));
    EXPECT_EQ(m_panel->rows().at(1).x, "106.3045");
    EXPECT_EQ(m_form->CoordId54(), 7); // the form's own AppendCoord54 gave the keys
    // The 80 points of entry 4 are read back from the store, and all eight are untouched.
    QList<CoordRow> rows80;
    ASSERT_TRUE(ReadCoords(CoordSystem::Sys80, 4, &rows80));
    EXPECT_EQ(rows80.size(), 8);

    // A sheet without points would delete every point: it asks first, and No keeps them.
    const QString empty = fixturePath("sheets/empty_first.xlsx");
    // Cleared so the question is the only message recorded.
    DialogScript::clearMessages();
    DialogScript::pushFile(empty);
    // No at the question keeps the seven points.
    DialogScript::pushAnswer(QMessageBox::No);
    m_panel->btnInport->click();
    EXPECT_EQ(DialogScript::messageTexts(),
        QStringList { QStringLiteral("表格中没有坐标点，导入将删除当前的全部7个拐点。是否继续？") });
    EXPECT_EQ(m_panel->rows().size(), 7);
    // With Yes the empty sheet removes every point, and a message reports zero.
    DialogScript::pushFile(empty);
    DialogScript::pushAnswer(QMessageBox::Yes);
    m_panel->btnInport->click();
    EXPECT_TRUE(m_panel->rows().isEmpty());
    EXPECT_EQ(DialogScript::messageTexts().last(), QStringLiteral("已导入0个拐点。"));
}

// Export keeps a given ".xls" suffix and adds it only when missing. The file imports back
// unchanged, and an unwritable path reports failure.
TEST_F(LicenceCoordsTest, ExportUsesTheNameAsGiven)
{
    // The temporary folder and its files are removed when it goes out of scope.
    QTemporaryDir dir;
    DialogScript::pushFile(dir.filePath("a.xls"));
    m_panel->btnExport->click();
    EXPECT_EQ(DialogScript::messageTexts(), QStringList { QStringLiteral("导出坐标数据成功！") });
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("a.xls")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("a.xls.xls")));

    // "b" has no suffix, so the file is written as "b.xls".
    DialogScript::pushFile(dir.filePath("b"));
    m_panel->btnExport->click();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("b.xls")));

    // What was exported imports into the other system unchanged.
    m_panel->RBtn54Coord->click();
    // The exported 80 points, imported into the 54 system, give the same eight numbers.
    DialogScript::pushFile(dir.filePath("a.xls"));
    m_panel->btnInport->click();
    EXPECT_EQ(numbers(), (QList<int> { 111, 112, 113, 114, 115, 121, 122, 123 }));

    DialogScript::clearMessages();
    // A folder that does not exist makes the write fail; the message starts with the failure text.
    DialogScript::pushFile("/nonexistent-dir/c.xls");
    m_panel->btnExport->click();
    EXPECT_TRUE(DialogScript::messageTexts().last().startsWith(QStringLiteral("导出坐标数据失败！")));
}

// Cell edits are checked as typed and kept as unsaved input; the page's point operations store
// them first, so an added point never loses what was typed.
TEST_F(LicenceCoordsTest, GridEditsAreCheckedAndKeptUntilStored)
{
    // The edits are made straight on the page's table model, as a grid editor would commit them.
    CoordTableModel* m = m_panel->model();
    // A degree-minute-second entry is accepted and converted: 106-5-3 becomes 106.0503, with
    // minutes and seconds as two digits each.
    EXPECT_TRUE(m->setData(m->index(0, CoordTableModel::ColX), "106-5-3", Qt::EditRole));
    EXPECT_TRUE(m->setData(m->index(0, CoordTableModel::ColY), "26.5000", Qt::EditRole));
    // This X and plot number 0 are refused. Each refusal shows a message and leaves the row as it
    // was.
    EXPECT_FALSE(m->setData(m->index(0, CoordTableModel::ColX), "106-75-00", Qt::EditRole));
    EXPECT_FALSE(m->setData(m->index(0, CoordTableModel::ColPlot), "0", Qt::EditRole));
    EXPECT_EQ(DialogScript::messages().size(), 2);
    EXPECT_EQ(m_panel->rows().at(0).x, "106.0503");
    EXPECT_EQ(m_panel->rows().at(0).y, "26.5000");
    // Accepted edits are in the model only; the database still holds the stored "106.30".
    EXPECT_EQ(
        m_db->scalar("select X_COORD from MINE_PROSPECT_COORD_APPLY80 where ID=1").toString(), "106.30");

    select(0);
    // Adding a point first stores the pending cell edits, so row 1 in the database now holds both
    // typed values.
    QTest::mouseClick(m_panel->SbtnAddCoord, Qt::LeftButton);
    EXPECT_EQ(
        m_db->scalar("select X_COORD from MINE_PROSPECT_COORD_APPLY80 where ID=1").toString(), "106.0503");
    EXPECT_EQ(
        m_db->scalar("select Y_COORD from MINE_PROSPECT_COORD_APPLY80 where ID=1").toString(), "26.5000");
    // After the add, the shown row keeps its typed value.
    EXPECT_EQ(m_panel->rows().at(0).x, "106.0503");
}

// The preview button works with the default launcher and calls a replaced launcher once, with the
// shown system and the entry's key.
TEST_F(LicenceCoordsTest, PreviewNeverFails)
{
    m_panel->btnPreview->click(); // the preview window opens and, scripted, closes at once
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    int calls = 0;
    // The replaced launcher records the system and entry key it is given.
    setCoordPreviewLauncher([&](CoordSystem system, int applyId, QWidget*) {
        EXPECT_EQ(system, CoordSystem::Sys80);
        EXPECT_EQ(applyId, 4);
        ++calls;
    });
    m_panel->btnPreview->click();
    // The recording lambda is cleared before the counter it captures goes out of scope.
    setCoordPreviewLauncher({});
    EXPECT_EQ(calls, 1);
}
