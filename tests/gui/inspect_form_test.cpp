// The annual inspection form: hosted through the factory, new entries, checks, saving and
// reading back with its size rows, the size grid, and a view-only run.
#include "core/data/RunState.h"
#include "gui/common/Dialogs.h"
#include "gui/forms/DateEditBox.h"
#include "gui/forms/FormFactory.h"
#include "gui/forms/FormHost.h"
#include "gui/forms/InspectInfoPanel.h"
#include "gui/forms/InspectSizeModel.h"
#include "gui/forms/LicenceBaseInfoPanel.h"
#include "gui/forms/TMine_ProspectYearInspectApp_F.h"
#include "gui/pickers/TMine_SelMineKind_F.h"
#include "gui/pickers/TMine_SelSurveyUnit_F.h"
#include "gui/shell/Tmine_main_F.h"
#include "support/TestSupport.h"
#include "support_gui/FormFixture.h"
#include "support_gui/FormTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace kq;
using namespace kq::test;
using ui::DialogScript;

namespace {

// Queues a handler for the next dialog to open, so it must be called before the click that opens
// the mineral picker. The handler casts that dialog to the mineral picker, selects the first tree
// item whose text equals name at any depth, and accepts. If nothing matches, it accepts with
// whatever item is current. It returns the dialog's result to the script.
void pickMineral(const QString& name)
{
    DialogScript::pushDialog([name](QDialog* d) {
        auto* picker = static_cast<TMine_SelMineKind_F*>(d);
        const auto items = picker->tree()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        if (!items.isEmpty())
            picker->tree()->setCurrentItem(items.first());
        picker->AcceptSelection();
        return d->result();
    });
}

// Fixture for the annual inspection form. Each test starts from the rows seeded in SetUp, so keys
// created by a test are one above the seeded ones.
class InspectFormTest : public EntryFormTest<TMine_ProspectYearInspectApp_F>
{
protected:
    void SetUp() override
    {
        EntryFormTest::SetUp();
        // Project 3 under business 050204; a new inspection entry is filed under this project, as
        // its MINE_ID of 3 shows.
        project(3, QStringLiteral("年检项目"), QStringLiteral("050204"));
        // Inspection 5 belongs to another mine (9) and takes key 5, so the first new inspection
        // gets key 6.
        m_db->exec("insert into Mine_Prospect_Year_Inspect_App (ID, MINE_ID) values (5, 9)");
        // Size row 30 belongs to inspection 5. New size rows therefore start at 31, and the
        // table's count of 1 shows whether a form inserted any.
        m_db->exec("insert into Mine_Prospect_Diggings_Size (ID, Inspect_ID) values (30, 5)");
    }
};

} // namespace

// A new entry shows only the first two of the seven pages and inserts its inspection row at once,
// but no size row.
TEST_F(InspectFormTest, NewEntryShowsTwoPagesAndCreatesItsRow)
{
    auto form = newForm();
    ASSERT_TRUE(form);
    QTabWidget* pages = form->pages();
    // Tabs 0 and 1 are visible, tabs 2 to 6 hidden; the index is streamed so a failure names the
    // tab.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(pages->isTabVisible(i), i < 2) << i;
    EXPECT_EQ(pages->tabText(0), QStringLiteral("年检信息一"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("年检信息二"));
    EXPECT_EQ(pages->currentIndex(), 0);

    // Key 6 is one above the seeded inspection 5.
    EXPECT_EQ(form->InspectId(), 6);
    // The host receives the new key as its second id.
    EXPECT_EQ(m_host.ids.at(1), "6");
    EXPECT_EQ(m_db->scalar("select MINE_ID from Mine_Prospect_Year_Inspect_App where ID=6").toInt(), 3);
    // A new entry starts with an empty size grid, and the size table still holds only the seeded
    // row 30.
    EXPECT_EQ(form->sizeModel()->rowCount(), 0);
    EXPECT_EQ(m_db->count("Mine_Prospect_Diggings_Size"), 1);
    // The economy list is filled from the dictionary, more than ten entries, without the "请选择"
    // placeholder.
    EXPECT_GT(form->infoPanel()->CbBEconomy_Tpye->count(), 10);
    EXPECT_EQ(form->infoPanel()->CbBEconomy_Tpye->findText("请选择"), -1);
    // Creating the row and filling the lists is not an edit, so leaving would not prompt.
    EXPECT_FALSE(form->isModified());
    EXPECT_TRUE(DialogScript::messages().isEmpty());

    // Every box of the first page: named, with its limit, digits-only where marked.
    for (const InspectTextField& f : InspectTextFields()) {
        // Each field listed by InspectTextFields must exist under its object name with the listed
        // length limit.
        auto* e = form->findChild<QLineEdit*>(QLatin1String(f.objectName));
        ASSERT_NE(e, nullptr) << f.objectName;
        EXPECT_EQ(e->maxLength(), f.maxLength) << f.objectName;
        e->clear();
        // Typing "1a." shows the filter: a digits-only box drops the letter but keeps the point,
        // leaving "1.", while any other box keeps all three keys.
        QTest::keyClicks(e, "1a.");
        EXPECT_EQ(e->text(), f.digits ? "1." : "1a.") << f.objectName;
    }
    // The remaining controls are only checked for existence by object name.
    for (const char* name : { "CbBEconomy_Tpye", "dtpPeriod_Of_Validity_Start", "dtpPeriod_Of_Validity_End",
             "dtpFill_In_Form_Date", "EdtSurvey_mine_kind", "sbtnSelMineKind", "sbtn_SelUnit", "DBGrid1",
             "sbtn_Add", "sbtn_Delete", "mmoPerambulate_Production", "mmoExist_Mostly_Problem",
             "mmoUse_Cost_Pay_Instance" })
        EXPECT_NE(form->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    // Entry 9 of the field table is the survey fee box, with limit 20; entry 10 has limit 13.
    EXPECT_EQ(InspectTextFields().at(9).caption, std::string("国土资源调查费"));
    EXPECT_EQ(InspectTextFields().at(9).maxLength, 20);
    EXPECT_EQ(InspectTextFields().at(10).maxLength, 13);
}

// Saving an untouched new entry is refused with a single warning that lists every fault.
TEST_F(InspectFormTest, EmptySaveListsAllElevenFaults)
{
    auto form = newForm();
    // SaveData returns false when the checks fail; nothing is written.
    EXPECT_FALSE(form->SaveData());
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages().first().title, QStringLiteral("警告"));
    const QString text = DialogScript::messageTexts().first();
    // Each fault line ends in "\r\n", so eleven separators means eleven faults in one message.
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 11);
    // The list runs in a fixed order: project name and applicant first, inspection year and
    // licence number last.
    EXPECT_TRUE(text.startsWith(QStringLiteral("项目名称不能为空\r\n探矿权人不能为空\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("年检年度不能为空\r\n许可证号不能为空\r\n")));
}

// A full round trip: fill every page, add size rows, save, then open the entry again in a second
// form and compare.
TEST_F(InspectFormTest, SaveAndReadBackWithSizeRows)
{
    auto form = newForm();
    InspectInfoPanel* p = form->infoPanel();
    // The surrounding spaces are trimmed on save; the stored name and the host caption are both
    // "某矿年检".
    p->EdtMine_Name->setText(" 某矿年检 ");
    p->EdtPermit_No->setText("T52120080102001234");
    p->EdtProposer->setText("某公司");
    // Survey unit picker script: takes the first grid row and accepts. That fills the unit name
    // and a certificate number beginning "DEMO52".
    DialogScript::pushDialog([](QDialog* d) {
        auto* picker = static_cast<TMine_SelSurveyUnit_F*>(d);
        picker->grid()->setCurrentCell(0, 0);
        picker->AcceptSelection();
        return d->result();
    });
    p->sbtn_SelUnit->click();
    EXPECT_FALSE(p->edtsurvey_units->text().isEmpty());
    EXPECT_TRUE(p->EdtCertificate_no->text().startsWith("DEMO52"));
    // The economy type is chosen by its text; the code "110" is what gets stored.
    p->CbBEconomy_Tpye->setCurrentIndex(p->CbBEconomy_Tpye->findText("国有全资"));
    p->dtpPeriod_Of_Validity_Start->setDateText("2008-01-02");
    p->dtpPeriod_Of_Validity_End->setDateText("2011-01-01");
    // The handler is queued before the click; the box then shows the name "煤" while the code
    // "0101" is what is saved.
    pickMineral(QStringLiteral("煤"));
    p->sbtnSelMineKind->click();
    EXPECT_EQ(p->EdtSurvey_mine_kind->text(), QStringLiteral("煤"));
    p->EdtTotal_area->setText("12.5");
    p->EdtYear->setText("2024");
    p->dtpFill_In_Form_Date->setDateText("2024-03-05");
    // textBox finds a first-page box by the column name it writes.
    p->textBox("Res_Survey_Cost")->setText("30");
    p->textBox("Other_Technician")->setText("4");
    // The memo is also trimmed on save, to "问题".
    form->mmoExist_Mostly_Problem->setPlainText("  问题  ");

    // Two size rows, added at once; a kind picked through the ellipsis, sizes typed.
    form->sbtn_AddClick();
    // Each add inserts a size row for inspection 6 at once: 31 and then 32, with DiggingsSizeId
    // holding the last key. The values typed into the rows are only written by a save.
    form->sbtn_AddClick();
    EXPECT_EQ(form->DiggingsSizeId(), 32);
    EXPECT_EQ(m_db->scalar("select count(*) from Mine_Prospect_Diggings_Size where Inspect_ID=6").toInt(), 2);
    InspectSizeModel* sizes = form->sizeModel();
    ASSERT_EQ(sizes->rowCount(), 2);
    // The edit button acts on the grid's current row, so row 0's kind cell is made current first.
    form->DBGrid1->setCurrentIndex(sizes->index(0, InspectSizeModel::ColKind));
    pickMineral(QStringLiteral("煤"));
    // Opens the mineral picker for the current row; the kind cell then displays the name while the
    // row keeps the code.
    form->DBGrid1EditButtonClick();
    EXPECT_EQ(sizes->index(0, InspectSizeModel::ColKind).data().toString(), QStringLiteral("煤"));
    // setData returns true when the model accepts an edit; the control size and the forecast go to
    // different rows.
    ASSERT_TRUE(sizes->setData(sizes->index(0, InspectSizeModel::ColControl), "大型", Qt::EditRole));
    ASSERT_TRUE(sizes->setData(sizes->index(1, InspectSizeModel::ColForecast), "12.5", Qt::EditRole));
    // The grid's edits are unsaved input until the save writes them.
    EXPECT_TRUE(form->isModified());
    // Row 31 is still empty in the database, because the model holds the edits until a save.
    EXPECT_EQ(m_db->scalar("select MINE_KIND from Mine_Prospect_Diggings_Size where ID=31").toString(), "");
    // Cancelling the picker changes nothing.
    DialogScript::pushDialog([](QDialog* d) {
        // A rejected dialog returns its rejected result to the script, which the form treats as
        // cancelled.
        d->reject();
        return d->result();
    });
    form->DBGrid1EditButtonClick();
    // The row still holds the code "0101" from the earlier pick; the model keeps codes and shows
    // names.
    EXPECT_EQ(sizes->rows().at(0).mineKind, "0101");

    // On failure the shown messages are joined and printed, to say which check refused.
    ASSERT_TRUE(form->SaveData()) << DialogScript::messageTexts().join("|").toStdString();
    EXPECT_EQ(m_host.captions.at(1), QStringLiteral("某矿年检"));
    // Reads one column of the new inspection 6, as text.
    const auto col = [&](const char* c) {
        return m_db->scalar(QStringLiteral("select %1 from Mine_Prospect_Year_Inspect_App where ID=6").arg(c))
            .toString();
    };
    EXPECT_EQ(col("PROJET_NAME"), QStringLiteral("某矿年检"));
    EXPECT_EQ(col("Exist_Mostly_Problem"), QStringLiteral("问题"));
    EXPECT_EQ(col("economy_kind"), "110");
    EXPECT_EQ(col("SURVEY_MINE_KIND"), "0101");
    EXPECT_EQ(col("Res_Survey_Cost"), "30");
    EXPECT_EQ(col("EFFECT_DATE_START"), "2008-01-02");
    // Row 31 received the kind code and the control size only through the save.
    EXPECT_EQ(
        m_db->scalar("select MINE_KIND from Mine_Prospect_Diggings_Size where ID=31").toString(), "0101");
    EXPECT_EQ(m_db->scalar("select CORTROL_SIZE from Mine_Prospect_Diggings_Size where ID=31").toString(),
        QStringLiteral("大型"));

    // Opening key "6" reads the stored entry rather than creating one.
    auto back = newForm(QStringLiteral("6"));
    InspectInfoPanel* b = back->infoPanel();
    EXPECT_EQ(b->EdtMine_Name->text(), QStringLiteral("某矿年检"));
    EXPECT_EQ(b->CbBEconomy_Tpye->currentText(), QStringLiteral("国有全资"));
    EXPECT_EQ(b->EdtSurvey_mine_kind->text(), QStringLiteral("煤"));
    // pickedCode returns the code held behind a picker box, here the mineral code behind its shown
    // name.
    EXPECT_EQ(LicenceBaseInfoPanel::pickedCode(b->EdtSurvey_mine_kind), "0101");
    EXPECT_EQ(b->textBox("Other_Technician")->text(), "4");
    EXPECT_EQ(b->dtpFill_In_Form_Date->dateText(), "2024-03-05");
    EXPECT_EQ(back->mmoExist_Mostly_Problem->toPlainText(), QStringLiteral("问题"));
    // Both size rows come back in their stored order: the kind on row 0, the forecast on row 1.
    ASSERT_EQ(back->sizeModel()->rowCount(), 2);
    EXPECT_EQ(back->sizeModel()->index(0, InspectSizeModel::ColKind).data().toString(), QStringLiteral("煤"));
    EXPECT_EQ(back->sizeModel()->rows().at(1).forecastSize, "12.5");
    // Loading stored values into the form does not count as an edit.
    EXPECT_FALSE(back->isModified());

    // Clearing the validity start clears its column; clearing the fill-in date keeps it.
    b->dtpPeriod_Of_Validity_Start->clear();
    // Clearing the fill-in date is not written as empty: the column keeps "2024-03-05".
    b->dtpFill_In_Form_Date->clear();
    // The start date is needed by the checks, so the save is refused first...
    EXPECT_FALSE(back->SaveData());
    // Cleared so later message checks in this test start empty.
    DialogScript::clearMessages();
    // ...and its column can only be cleared by writing directly.
    ASSERT_TRUE(back->WriteData());
    EXPECT_EQ(col("EFFECT_DATE_START"), "");
    EXPECT_EQ(col("Fill_In_Form_Date"), "2024-03-05");
}

// The size grid's add and delete buttons, the key filter chosen by the last clicked column, and
// typing straight into the grid.
TEST_F(InspectFormTest, SizeRowButtonsAndGridKeys)
{
    // Seeded inspection 5 opens with its single size row 30.
    auto form = newForm(QStringLiteral("5"));
    InspectSizeModel* sizes = form->sizeModel();
    ASSERT_EQ(sizes->rowCount(), 1);
    // Deleting the only row is refused with a message, and the database row stays.
    form->sbtn_Delete->click();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messageTexts().first(), QStringLiteral("必须保留一个矿区规模！"));
    EXPECT_EQ(m_db->count("Mine_Prospect_Diggings_Size"), 1);
    DialogScript::clearMessages();

    // Adding inserts row 31 next to row 30.
    form->sbtn_Add->click();
    ASSERT_EQ(sizes->rowCount(), 2);
    // Row 0, size row 30, is made current so the delete removes it.
    form->DBGrid1->setCurrentIndex(sizes->index(0, InspectSizeModel::ColKind));
    form->sbtn_Delete->click();
    // With two rows the delete asks nothing. It removes row 30 from the database at once, leaving
    // row 31 alone: the count goes 1, 2, 1.
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    ASSERT_EQ(sizes->rowCount(), 1);
    EXPECT_EQ(sizes->rows().at(0).id, 31);
    EXPECT_EQ(m_db->count("Mine_Prospect_Diggings_Size"), 1);

    // Keys by the column last clicked.
    form->DBGrid1CellClick(sizes->index(0, InspectSizeModel::ColControl));
    EXPECT_EQ(form->clickedColumn(), "CORTROL_SIZE");
    // For the control size column a digit is accepted and a letter refused.
    EXPECT_TRUE(form->DBGrid1KeyPress("5"));
    EXPECT_FALSE(form->DBGrid1KeyPress("x"));
    form->DBGrid1CellClick(sizes->index(0, InspectSizeModel::ColKind));
    // The kind column refuses even a digit; it is filled only by the picker.
    EXPECT_FALSE(form->DBGrid1KeyPress("5"));
    // Typed into the grid itself, a refused key never reaches the cell.
    form->show();
    // Both the current index and the clicked column must point at the forecast cell for the filter
    // and the editor to match.
    form->DBGrid1->setCurrentIndex(sizes->index(0, InspectSizeModel::ColForecast));
    form->DBGrid1CellClick(sizes->index(0, InspectSizeModel::ColForecast));
    const QModelIndex forecast = sizes->index(0, InspectSizeModel::ColForecast);
    // A refused first key opens no editor: indexWidget stays null.
    QTest::keyClicks(form->DBGrid1, "x");
    EXPECT_EQ(form->DBGrid1->indexWidget(forecast), nullptr);
    // An accepted first key opens the cell editor and starts its text.
    QTest::keyClicks(form->DBGrid1, "5");
    auto* editor = qobject_cast<QLineEdit*>(form->DBGrid1->indexWidget(forecast));
    ASSERT_NE(editor, nullptr);
    // The editor filters too: "x" is dropped, leaving "5" followed by ".2".
    QTest::keyClicks(editor, "x.2");
    EXPECT_EQ(editor->text(), "5.2");
    // Leaving the cell commits it to the grid; adding a row keeps it; the save stores it.
    form->DBGrid1->setCurrentIndex(sizes->index(0, InspectSizeModel::ColControl));
    QApplication::processEvents();
    EXPECT_EQ(sizes->rows().at(0).forecastSize, "5.2");
    EXPECT_TRUE(form->isModified());
    // Adding a row keeps the model's unsaved values rather than reloading them from the database.
    form->sbtn_Add->click();
    ASSERT_EQ(sizes->rowCount(), 2);
    EXPECT_EQ(sizes->rows().at(0).forecastSize, "5.2");
    EXPECT_EQ(
        m_db->scalar("select FORECAST_SIZE from Mine_Prospect_Diggings_Size where ID=31").toString(), "");
    // WriteData stores the grid's pending values, so row 31 now holds "5.2".
    ASSERT_TRUE(form->WriteData());
    EXPECT_EQ(
        m_db->scalar("select FORECAST_SIZE from Mine_Prospect_Diggings_Size where ID=31").toString(), "5.2");
    // The kind column is never typed into.
    EXPECT_FALSE(sizes->flags(sizes->index(0, InspectSizeModel::ColKind)) & Qt::ItemIsEditable);
}

// In a view-only run a stored inspection is shown with its size rows, and no button, slot or edit
// writes anything.
TEST_F(InspectFormTest, ViewOnlyRunShowsTheInspectionWithoutWritingIt)
{
    // The stored project name and size row values that the form must display.
    m_db->exec("update Mine_Prospect_Year_Inspect_App set PROJET_NAME='收到的年检', MINE_ID=3 where ID=5");
    m_db->exec("update Mine_Prospect_Diggings_Size set MINE_KIND='0101', CORTROL_SIZE='中型' where ID=30");
    // The run state is global, so the flag is set back to false at the end of the test.
    run().gViewOnly = true;
    auto form = newForm(QStringLiteral("5"));
    EXPECT_EQ(form->infoPanel()->EdtMine_Name->text(), QStringLiteral("收到的年检"));
    InspectSizeModel* sizes = form->sizeModel();
    ASSERT_EQ(sizes->rowCount(), 1);
    // The stored code "0101" is displayed as "煤".
    EXPECT_EQ(sizes->index(0, InspectSizeModel::ColKind).data().toString(), QStringLiteral("煤"));
    EXPECT_FALSE(form->sbtn_Add->isEnabled());
    EXPECT_FALSE(form->sbtn_Delete->isEnabled());
    // Cells are not editable, and setData refuses a programmatic edit as well.
    EXPECT_FALSE(sizes->flags(sizes->index(0, InspectSizeModel::ColControl)) & Qt::ItemIsEditable);
    EXPECT_FALSE(sizes->setData(sizes->index(0, InspectSizeModel::ColControl), "小型", Qt::EditRole));
    // Calling the add slot directly still adds nothing; the table count stays at 1.
    form->sbtn_AddClick();
    form->DBGrid1->setCurrentIndex(sizes->index(0, InspectSizeModel::ColKind));
    bool pickerOpened = false;
    // A picker handler is queued only to detect whether a dialog opens; pickerOpened stays false
    // because the edit button opens none in this mode.
    DialogScript::pushDialog([&pickerOpened](QDialog* d) {
        pickerOpened = true;
        auto* picker = static_cast<TMine_SelMineKind_F*>(d);
        const auto items
            = picker->tree()->findItems(QStringLiteral("石煤"), Qt::MatchExactly | Qt::MatchRecursive);
        if (!items.isEmpty())
            picker->tree()->setCurrentItem(items.first());
        picker->AcceptSelection();
        return d->result();
    });
    form->DBGrid1EditButtonClick();
    EXPECT_FALSE(pickerOpened);
    EXPECT_EQ(
        m_db->scalar("select MINE_KIND from Mine_Prospect_Diggings_Size where ID=30").toString(), "0101");
    // The size table still holds only row 30, with its stored kind and control size unchanged.
    EXPECT_EQ(m_db->count("Mine_Prospect_Diggings_Size"), 1);
    EXPECT_EQ(m_db->scalar("select CORTROL_SIZE from Mine_Prospect_Diggings_Size where ID=30").toString(),
        QStringLiteral("中型"));
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    run().gViewOnly = false;
}

// A view-only new entry creates no row, shows the read-only mark, and ignores typing in every kind
// of input.
TEST_F(InspectFormTest, ViewOnlyRunIsReadOnlyThroughoutAndSaysSo)
{
    run().gViewOnly = true;
    // Row count before opening, to show the new entry inserts nothing.
    const int rows = m_db->count("Mine_Prospect_Year_Inspect_App");
    // A new entry of a received database: nothing is inserted for it.
    auto form = newForm();
    EXPECT_EQ(m_db->count("Mine_Prospect_Year_Inspect_App"), rows);
    // The host gets "-1" as the entry key because no row was created.
    EXPECT_EQ(m_host.ids, (QStringList { "7", "-1" }));
    // Shown so the mark's isVisible can be true.
    form->show();
    auto* mark = form->findChild<QLabel*>(QStringLiteral("lblReadOnly"));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->text(), QStringLiteral("只读"));
    EXPECT_TRUE(mark->isVisible());

    // Typing changes nothing, in edit boxes, memos and date editors alike.
    InspectInfoPanel* p = form->infoPanel();
    // Typing through the helper changes nothing, in a line edit and in a memo.
    typeText(p->EdtMine_Name, QStringLiteral("改名"));
    typeText(form->mmoExist_Mostly_Problem, QStringLiteral("问题"));
    // Keys go to the date editor's inner line edit, and the date stays empty.
    QTest::keyClicks(p->dtpPeriod_Of_Validity_Start->lineEdit(), QStringLiteral("2024-01-01"));
    EXPECT_EQ(p->EdtMine_Name->text(), QString());
    EXPECT_EQ(form->mmoExist_Mostly_Problem->toPlainText(), QString());
    EXPECT_TRUE(p->dtpPeriod_Of_Validity_Start->isEmpty());
    // The combo box and both picker buttons are disabled rather than read-only.
    EXPECT_FALSE(p->CbBEconomy_Tpye->isEnabled());
    for (const char* picker : { "sbtn_SelUnit", "sbtnSelMineKind" })
        EXPECT_FALSE(form->findChild<QWidget*>(QLatin1String(picker))->isEnabled()) << picker;
    EXPECT_FALSE(form->isModified());
    run().gViewOnly = false;
}

// The main window loads business 050204, which makes the run view-only, docks the inspection form,
// and switches entries from its list.
TEST_F(InspectFormTest, MainWindowHostsReceivedInspections)
{
    // Two inspections of project 3: 5 named "甲年检" and 8 named "乙年检".
    m_db->exec("update Mine_Prospect_Year_Inspect_App set PROJET_NAME='甲年检', MINE_ID=3 where ID=5");
    m_db->exec(
        "insert into Mine_Prospect_Year_Inspect_App (ID, MINE_ID, PROJET_NAME) values (8, 3, '乙年检')");
    auto window = std::make_unique<Tmine_main_F>();
    // Loading the inspection business sets the global view-only flag, which this test resets at
    // the end.
    ASSERT_TRUE(window->LoadBusiness(QStringLiteral("050204")));
    EXPECT_TRUE(run().gViewOnly);
    // The window's ToolButton2 is disabled in this mode.
    EXPECT_FALSE(window->findChild<QToolButton*>("ToolButton2")->isEnabled());
    // The docked form shows the first inspection, key 5.
    auto* form = dynamic_cast<TMine_ProspectYearInspectApp_F*>(window->dockedForm());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->InspectId(), 5);
    EXPECT_EQ(form->infoPanel()->EdtMine_Name->text(), QStringLiteral("甲年检"));
    EXPECT_FALSE(form->sbtn_Add->isEnabled());

    // Selecting row 1 of ListBox2 replaces the docked form with one showing inspection 8, so the
    // pointer is fetched again.
    window->findChild<QListWidget*>("ListBox2")->setCurrentRow(1);
    form = dynamic_cast<TMine_ProspectYearInspectApp_F*>(window->dockedForm());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->InspectId(), 8);
    EXPECT_EQ(form->infoPanel()->EdtMine_Name->text(), QStringLiteral("乙年检"));
    // Switching entries inserted nothing: the table still has its two rows.
    EXPECT_EQ(m_db->count("Mine_Prospect_Year_Inspect_App"), 2);
    // The window is destroyed before the global flag is restored.
    window.reset();
    run().gViewOnly = false;
}
