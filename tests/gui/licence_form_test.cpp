// The licence application form: new entries, loading and saving, checks, the
// survey-investment rows and the pickers.
#include "core/data/RunState.h"
#include "gui/common/Dialogs.h"
#include "gui/forms/DateEditBox.h"
#include "gui/forms/FormFactory.h"
#include "gui/forms/FormHost.h"
#include "gui/forms/KeyFilter.h"
#include "gui/forms/LicenceBaseInfoPanel.h"
#include "gui/forms/SurveyFareModel.h"
#include "gui/forms/TMine_ProspectApply_F.h"
#include "gui/geometry/CoordPanel.h"
#include "gui/geometry/CoordTableModel.h"
#include "gui/pickers/TMine_SelCanton_F.h"
#include "gui/pickers/TMine_SelMineKind_F.h"
#include "gui/pickers/TMine_SelSurveyUnit_F.h"
#include "gui/shell/Tmine_busisel_F.h"
#include "gui/shell/Tmine_main_F.h"
#include "support/TestSupport.h"
#include "support_gui/FormTestSupport.h"
#include "support_gui/LicenceFormFill.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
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

// Returns the first item whose text equals text at any depth, or nullptr when none does.
QTreeWidgetItem* findItem(QTreeWidget* tree, const QString& text)
{
    const auto items = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return items.isEmpty() ? nullptr : items.first();
}

// Makes the form's window the active one, so typed keys go where the focus is.
void activate(QWidget* w)
{
    w->show();
    // Activates the top-level window of w, since w may be a child.
    QApplication::setActiveWindow(w->window());
}

// Types where the focus is, key by key, as a user does (a key may move the focus, as the first
// key typed on a grid cell opens its editor).
void typeHere(const QString& text)
{
    // Each character goes to whichever widget has focus at that moment, so a focus change after a
    // key redirects the rest.
    for (const QChar c : text)
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
}

// Presses Enter; a grid editor commits on the next turn of the event loop.
void pressReturn(QWidget* w)
{
    QTest::keyClick(w, Qt::Key_Return);
    // Lets the editor's commit and close run before the caller inspects the model.
    QCoreApplication::processEvents();
}

// Picks a grid cell, types into it and presses Enter.
void typeIntoCell(QTableView* grid, const QModelIndex& cell, const QString& text)
{
    // Focus and a current cell come first, so the grid's editing starts on this cell.
    grid->setFocus();
    grid->setCurrentIndex(cell);
    // Opens an editor only when none is open on the cell yet.
    if (!grid->indexWidget(cell))
        grid->edit(cell);
    QWidget* editor = grid->indexWidget(cell);
    // The ASSERT returns from this helper only; the calling test carries on.
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QTest::keyClicks(editor, text);
    // Enter ends the edit and commits the text to the model.
    pressReturn(editor);
}

// Fixture for the licence form on a database with keys already in use, so the keys a new entry
// takes are known.
class LicenceFormTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Routes dialogs and messages through the script, so tests can queue answers and read what
        // was shown.
        DialogScript::enable();
        // The run works on business 050201 and project 3, which a new entry is filed under.
        run().gBusiNo = QStringLiteral("050201");
        run().gMineId = QStringLiteral("3");
        m_db->exec("insert into Mine_Proj (Mine_ID, Proj_Name, busino) values (3, '测试项目', '050201')");
        // Keys already in use: the new rows take the next ones.
        m_db->exec("insert into mine_prospect_base_apply (APPLY_ID, Mine_ID) values (41, 9)");
        m_db->exec("insert into Mine_prospect_proposer_apply (ID, Apply_ID) values (12, 41)");
        m_db->exec("insert into mine_prospect_survey_fare_app (ID, APPLY_ID) values (5, 41)");
    }

    void TearDown() override
    {
        DialogScript::enable();
        DatabaseTest::TearDown();
    }

    // The main window of a licence run showing entry 42 of project 3 (one fare year of 7, three
    // 80-system corners), with a second project 4 to leave to.
    std::unique_ptr<Tmine_main_F> mainWindowWithStoredEntry()
    {
        // Entry 42 stored ahead of time for project 3, so a newly created entry is never given
        // this key.
        m_db->exec(
            "insert into mine_prospect_base_apply (APPLY_ID, Mine_ID, projet_name) values (42, 3, '甲')");
        m_db->exec("insert into Mine_prospect_proposer_apply (ID, Apply_ID) values (13, 42)");
        m_db->exec("insert into mine_prospect_survey_fare_app (ID, APPLY_ID, SURVEY_YEAR, SURVEY_FARE) "
                   "values (6, 42, '2024', '7')");
        // Points 1 to 3 of ring 1 in the 80 system, with IDs 1 to 3; each `?` is bound in order to
        // i.
        for (int i = 1; i <= 3; ++i)
            m_db->exec("insert into MINE_PROSPECT_COORD_APPLY80 (ID, APPLY_ID, PLOT_ID, CIRCLE_ID, POINT_ID, "
                       "X_COORD, Y_COORD) values (?, 42, 1, 1, ?, '106.3045', '26.3045')",
                { i, i });
        // A second project, so selecting it leaves entry 42 and may trigger the unsaved-changes
        // prompt.
        m_db->exec("insert into Mine_Proj (Mine_ID, Proj_Name, busino) values (4, '乙', '050201')");
        auto window = std::make_unique<Tmine_main_F>();
        // LoadBusiness is given no business number, so a selection dialog opens; the handler
        // clicks the 050201 button there.
        DialogScript::pushDialog([](QDialog* d) {
            static_cast<Tmine_busisel_F*>(d)->button(QStringLiteral("050201"), {})->click();
            return d->result();
        });
        // nullptr when loading fails; every caller asserts on it.
        if (!window->LoadBusiness(QString()))
            return nullptr;
        // Activated so that typed keys reach the focused grid.
        activate(window.get());
        return window;
    }

    // A new form loaded for the entry without rows.
    std::unique_ptr<TMine_ProspectApply_F> newForm(const QString& id = QStringLiteral("-1"))
    {
        // "-1" creates a new entry; a stored key loads that entry. The host receives ids and
        // captions.
        auto form = std::make_unique<TMine_ProspectApply_F>();
        form->setHost(&m_host);
        // A fixed size, so the grids and boxes are laid out before the tests type into them.
        form->resize(1100, 640);
        form->LoadData(id);
        return form;
    }

    // Records the ids and captions the form reports, for the tests to compare.
    FakeHost m_host;
};

} // namespace

// Two of seven pages are visible, every control exists under its object name, and the form can be
// created by class name.
TEST_F(LicenceFormTest, ShowsTwoPagesWithNamedControls)
{
    auto form = newForm();
    QTabWidget* pages = form->pages();
    EXPECT_TRUE(pages->isTabVisible(0));
    EXPECT_TRUE(pages->isTabVisible(1));
    for (int i = 2; i < 7; ++i)
        EXPECT_FALSE(pages->isTabVisible(i)) << i;
    EXPECT_EQ(pages->currentIndex(), 0);
    for (const char* name : { "EdtProposer", "EdtAddress", "EdtLink_man", "EdtOpen_An_Account_bank",
             "CbBEconomy_Tpye", "EdtTelephone", "EdtPostalcode", "EdtLegal_Representative", "EdtAccounts",
             "DtpWrite_Table_Date", "EdtProjet_Name", "EdtCanton", "EdtSurvey_Units", "EdtCertificate_No",
             "EdtGeography_location", "EdTotal_area", "EdSurvey_mine_kind", "CbBSurvey_phase",
             "CbBMine_obtain_method", "EdtMoney_amount", "CbBProject_property", "EdtNational_invest",
             "EdtLocal_invest", "EdtEnterprise_invest", "EdtForeign_company_invest", "EdtPersonal_invest",
             "EdtOther_invest", "DBGrid1", "sbtn_Add", "sbtn_Delete", "MmoFund_manage_mode",
             "MmoWork_task_purpose", "MmoMissionary_fitout", "MmoWorkload", "CbBIN_ORGKIND", "sbtn_SelCanton",
             "sbtn_SelCanton1", "sbtn_SelUnit", "sbtnSelMineKind", "RBtn80Coord", "RBtn54Coord", "DBGridEh1",
             "SbtnAddCoord", "SbtnDeleteCoord", "btnInport", "btnExport", "btnPreview" })
        EXPECT_NE(form->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    // The applicant box allows 100 characters and the postcode box 6.
    EXPECT_EQ(form->findChild<QLineEdit*>("EdtProposer")->maxLength(), 100);
    EXPECT_EQ(form->findChild<QLineEdit*>("EdtPostalcode")->maxLength(), 6);
    EXPECT_TRUE(form->findChild<QLineEdit*>("EdtCanton")->isReadOnly());
    EXPECT_FALSE(form->findChild<QComboBox*>("CbBIN_ORGKIND")->isEditable());
    EXPECT_EQ(form->findChild<QPushButton*>("btnInport")->text(), QStringLiteral("导入excle数据"));

    // createForm makes the form from its class name; unique_ptr owns it, as it has no parent.
    std::unique_ptr<TMine_FrameBase_F> made(createForm("TMine_ProspectApply_F", nullptr));
    EXPECT_NE(dynamic_cast<TMine_ProspectApply_F*>(made.get()), nullptr);
}

// A new entry inserts its base, applicant and one fare row under the next free keys, with no
// coordinates.
TEST_F(LicenceFormTest, NewEntryCreatesItsRowsUnderNewKeys)
{
    auto form = newForm();
    EXPECT_EQ(form->ApplyId(), 42);
    EXPECT_EQ(form->ProposerId(), 13);
    EXPECT_EQ(form->SurveyFareId(), 6);
    EXPECT_EQ(m_host.ids.at(1), "42");
    // The host's first id is "7" and its second is the new entry key.
    EXPECT_EQ(m_host.ids.at(0), "7");
    EXPECT_EQ(m_db->scalar("select Mine_ID from mine_prospect_base_apply where APPLY_ID=42").toInt(), 3);
    EXPECT_EQ(m_db->scalar("select Apply_ID from Mine_prospect_proposer_apply where ID=13").toInt(), 42);
    EXPECT_EQ(m_db->scalar("select APPLY_ID from mine_prospect_survey_fare_app where ID=6").toInt(), 42);
    // Neither coordinate table holds a point for the new entry.
    EXPECT_EQ(m_db->count("MINE_PROSPECT_COORD_APPLY") + m_db->count("MINE_PROSPECT_COORD_APPLY80"), 0);
    // The fare grid starts with the one year inserted for the entry.
    EXPECT_EQ(form->baseInfoPanel()->fareModel()->rowCount(), 1);
    EXPECT_FALSE(form->isModified());
    // The five coded lists hold the dictionary without its placeholder.
    LicenceBaseInfoPanel* p = form->baseInfoPanel();
    // The org kind list holds six entries; orgKindCodes keeps their codes in list order, the first
    // being "1".
    EXPECT_EQ(p->CbBIN_ORGKIND->count(), 6);
    EXPECT_EQ(p->orgKindCodes.first(), "1");
    EXPECT_EQ(p->CbBSurvey_phase->count(), 4);
    EXPECT_EQ(p->CbBEconomy_Tpye->findText("请选择"), -1);
    EXPECT_TRUE(DialogScript::messages().isEmpty());

    // Opening the same entry again reads the rows instead of creating more.
    auto again = newForm("42");
    EXPECT_EQ(again->ApplyId(), 42);
    EXPECT_EQ(again->ProposerId(), 13);
    EXPECT_EQ(m_db->count("mine_prospect_base_apply"), 2);
}

// Switching coordinate systems back and forth is not an edit; typing in a box is.
TEST_F(LicenceFormTest, ViewingTheOtherCoordinateSystemIsNotAnEdit)
{
    auto form = newForm();
    ASSERT_FALSE(form->isModified());
    form->coordPanel()->RBtn54Coord->click();
    ASSERT_TRUE(form->coordPanel()->RBtn54Coord->isChecked());
    form->coordPanel()->RBtn80Coord->click();
    EXPECT_FALSE(form->isModified());
    form->baseInfoPanel()->EdtProposer->setText("贵州某矿业有限公司");
    EXPECT_TRUE(form->isModified());
}

// fillValidLicence fills every field with valid values; after saving, a second form loads the
// entry and shows the same values.
TEST_F(LicenceFormTest, SaveAndReopenShowsTheSameValues)
{
    auto form = newForm();
    fillValidLicence(*form);
    ASSERT_TRUE(form->SaveData()) << DialogScript::messageTexts().join('|').toStdString();
    EXPECT_TRUE(DialogScript::messages().isEmpty()) << DialogScript::messageTexts().join('|').toStdString();
    EXPECT_EQ(m_host.captions.at(1), QStringLiteral("贵州省某某金矿普查"));
    // The fill values are stored as codes: Apply_No "000000", project kind "10", economy kind
    // "110".
    EXPECT_EQ(
        m_db->scalar("select Apply_No from mine_prospect_base_apply where APPLY_ID=42").toString(), "000000");
    EXPECT_EQ(
        m_db->scalar("select project_kind from mine_prospect_base_apply where APPLY_ID=42").toString(), "10");
    EXPECT_EQ(m_db->scalar("select economy_kind from mine_prospect_base_apply where APPLY_ID=42").toString(),
        "110");
    // Point 2 of the filled coordinates, X "106.40".
    EXPECT_EQ(m_db->scalar("select X_COORD from MINE_PROSPECT_COORD_APPLY80 where POINT_ID=2").toString(),
        "106.40");
    // values() reads the whole panel into one value, to compare with the reopened form.
    const LicenceValues saved = form->baseInfoPanel()->values();

    auto reopened = newForm("42");
    const LicenceValues back = reopened->baseInfoPanel()->values();
    // Numbers come back with two decimals, "0.50" and "12.50".
    EXPECT_EQ(back.moneyAmount, "0.50");
    EXPECT_EQ(back.totalArea, "12.50");
    EXPECT_EQ(back.writeTableDate, "2024-03-05");
    EXPECT_EQ(back.canton.text, "南明区");
    EXPECT_EQ(back.surveyMineKind.text, "煤");
    EXPECT_EQ(back.surveyUnits, saved.surveyUnits);
    // Every field saved reads back equal.
    EXPECT_EQ(back, saved);
    EXPECT_EQ(reopened->baseInfoPanel()->fareModel()->rows().first().fare, "15.50");
    // Four 80-system points come back, and the 80 system is the one selected.
    EXPECT_EQ(reopened->coordPanel()->rows().size(), 4);
    EXPECT_TRUE(reopened->coordPanel()->RBtn80Coord->isChecked());
    EXPECT_FALSE(reopened->isModified());

    // A transfer's retained part names the entry after its part.
    run().gBusiNo = QStringLiteral("050209");
    run().gAttornPart = QStringLiteral("2");
    ASSERT_TRUE(reopened->SaveData()) << DialogScript::messageTexts().join('|').toStdString();
    EXPECT_EQ(m_host.captions.at(1), QStringLiteral("（保留部分）贵州省某某金矿普查"));
}

TEST_F(LicenceFormTest, ChecksShowOneWarningAndWriteNothing)
{
    auto form = newForm();
    // Only the applicant is filled, so every other required field is a fault.
    form->baseInfoPanel()->EdtProposer->setText("某公司");
    EXPECT_FALSE(form->SaveData());
    ASSERT_EQ(DialogScript::messages().size(), 1);
    const ui::ShownMessage m = DialogScript::messages().first();
    EXPECT_EQ(m.title, QStringLiteral("警告"));
    // The faults run in a fixed order: address and phone first, funding source and fee not above
    // zero last.
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("地址不能为空\r\n电话不能为空\r\n")))
        << m.text.toStdString();
    EXPECT_TRUE(m.text.endsWith(QStringLiteral("资金来源不能为空\r\n勘察费用不能小于或等于零\r\n")));
    // The applicant column stays NULL because the checks stop the save before any writer runs.
    EXPECT_TRUE(m_db->scalar("select Proposer from Mine_prospect_proposer_apply where ID=13").isNull());

    // A funding box with two points is a fault line, not a crash.
    DialogScript::clearMessages();
    fillValidLicence(*form);
    // With every other field valid, "5..5" is the only fault and is named in the message, without
    // a crash.
    form->baseInfoPanel()->EdtLocal_invest->setText("5..5");
    EXPECT_FALSE(form->SaveData());
    EXPECT_EQ(DialogScript::messageTexts(),
        QStringList { QStringLiteral("资金来源（地方）“5..5”不是有效的数字\r\n") });
}

// When one writer fails, no writer's change remains: the save is undone as a whole.
TEST_F(LicenceFormTest, AFailingWriterLeavesTheDatabaseAsBefore)
{
    auto form = newForm();
    fillValidLicence(*form);
    // A first save stores the entry, so the second save updates existing rows.
    ASSERT_TRUE(form->SaveData());
    QStringList before;
    // Row counts of the four tables, plus the project name joined to the applicant for entry 42.
    for (const char* table : { "mine_prospect_base_apply", "Mine_prospect_proposer_apply",
             "mine_prospect_survey_fare_app", "MINE_PROSPECT_COORD_APPLY80" })
        before << QString::number(m_db->count(table));
    before << m_db->scalar("select projet_name || Proposer from mine_prospect_base_apply b join "
                           "Mine_prospect_proposer_apply p on p.Apply_ID=b.APPLY_ID where b.APPLY_ID=42")
                  .toString();

    // The third writer (survey investment) fails.
    m_db->exec("create trigger no_fares before update on mine_prospect_survey_fare_app "
               "begin select raise(abort, 'fares locked'); end");
    form->baseInfoPanel()->EdtProjet_Name->setText("改过的名称");
    form->baseInfoPanel()->EdtProposer->setText("改过的申请人");
    DialogScript::clearMessages();
    // The second save fails with one message naming the survey investment.
    EXPECT_FALSE(form->SaveData());
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messageTexts().first().startsWith(QStringLiteral("保存勘查投入失败！")));
    QStringList after;
    for (const char* table : { "mine_prospect_base_apply", "Mine_prospect_proposer_apply",
             "mine_prospect_survey_fare_app", "MINE_PROSPECT_COORD_APPLY80" })
        after << QString::number(m_db->count(table));
    after << m_db->scalar("select projet_name || Proposer from mine_prospect_base_apply b join "
                          "Mine_prospect_proposer_apply p on p.Apply_ID=b.APPLY_ID where b.APPLY_ID=42")
                 .toString();
    // The name and applicant changes written before the fare writer failed are gone too, and no
    // count changed.
    EXPECT_EQ(after, before);
    // The caption keeps the saved name.
    EXPECT_EQ(m_host.captions.at(1), QStringLiteral("贵州省某某金矿普查"));
}

TEST_F(LicenceFormTest, ComboTextsAndEmptyDates)
{
    auto form = newForm();
    fillValidLicence(*form);
    ASSERT_TRUE(form->SaveData());
    LicenceBaseInfoPanel* p = form->baseInfoPanel();
    // An edit text outside the list still saves, and survey_phase holds "2".
    p->CbBSurvey_phase->setEditText("不在列表里");
    // A cleared date is stored as NULL.
    p->DtpWrite_Table_Date->clear();
    ASSERT_TRUE(form->SaveData()) << DialogScript::messageTexts().join('|').toStdString();
    EXPECT_EQ(
        m_db->scalar("select survey_phase from mine_prospect_base_apply where APPLY_ID=42").toString(), "2");
    EXPECT_TRUE(
        m_db->scalar("select write_table_date from mine_prospect_base_apply where APPLY_ID=42").isNull());

    // "事业" units leave the economy type empty.
    selectByText(p->CbBIN_ORGKIND, "事业");
    EXPECT_FALSE(form->SaveData());
    EXPECT_EQ(DialogScript::messageTexts().last(), QStringLiteral("单位性质为事业时，经济类型必须为空\r\n"));
    // The economy type is cleared by both index and edit text; then the save passes.
    p->CbBEconomy_Tpye->setCurrentIndex(-1);
    p->CbBEconomy_Tpye->setEditText(QString());
    EXPECT_TRUE(form->SaveData()) << DialogScript::messageTexts().join('|').toStdString();
}

TEST_F(LicenceFormTest, SurveyInvestmentRows)
{
    auto form = newForm();
    LicenceBaseInfoPanel* p = form->baseInfoPanel();
    // Fatal mode aborts on the first inconsistency the tester finds in the fare model as years are
    // added and removed.
    QAbstractItemModelTester tester(p->fareModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // With one year, deleting is refused with a warning, and the database row stays.
    QTest::mouseClick(p->sbtn_Delete, Qt::LeftButton);
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages().first().title, QStringLiteral("警告"));
    EXPECT_EQ(DialogScript::messages().first().text, QStringLiteral("必须保留一个年度的勘查费用！"));
    EXPECT_EQ(
        m_db->scalar("select count(*) from mine_prospect_survey_fare_app where APPLY_ID=42").toInt(), 1);

    // The added year lives in the model only; the database still has one row for entry 42.
    QTest::mouseClick(p->sbtn_Add, Qt::LeftButton);
    EXPECT_EQ(p->fareModel()->rowCount(), 2);
    // Added years and grid edits are unsaved input until 保存 writes them.
    ASSERT_TRUE(
        p->fareModel()->setData(p->fareModel()->index(1, SurveyFareModel::ColFare), "0.50", Qt::EditRole));
    EXPECT_TRUE(form->isModified());
    EXPECT_EQ(
        m_db->scalar("select count(*) from mine_prospect_survey_fare_app where APPLY_ID=42").toInt(), 1);

    // Deleting a year asks first; No keeps it.
    p->DBGrid1->setCurrentIndex(p->fareModel()->index(0, SurveyFareModel::ColYear));
    DialogScript::clearMessages();
    DialogScript::pushAnswer(QMessageBox::No);
    QTest::mouseClick(p->sbtn_Delete, Qt::LeftButton);
    // The question names the row from 1, not 0.
    EXPECT_EQ(DialogScript::messageTexts(), QStringList { QStringLiteral("是否删除第1行的勘查费用？") });
    EXPECT_EQ(p->fareModel()->rowCount(), 2);
    // Yes removes row 0 from the model; the remaining row is the added year holding "0.50".
    DialogScript::pushAnswer(QMessageBox::Yes);
    QTest::mouseClick(p->sbtn_Delete, Qt::LeftButton);
    EXPECT_EQ(p->fareModel()->rowCount(), 1);
    EXPECT_EQ(p->fareModel()->rows().first().fare, "0.50");
    // Row 6 is removed from the database only by the save.
    EXPECT_EQ(m_db->scalar("select count(*) from mine_prospect_survey_fare_app where ID=6").toInt(), 1);

    fillValidLicence(*form);
    DialogScript::clearMessages();
    // The save deletes row 6 and inserts the added year as row 7. The fill helper set its fare to
    // "15.50".
    ASSERT_TRUE(form->SaveData()) << DialogScript::messageTexts().join('|').toStdString();
    // The save removed the deleted year and gave the added one its key.
    EXPECT_EQ(form->SurveyFareId(), 7);
    EXPECT_EQ(p->fareModel()->rows().first().id, 7);
    EXPECT_EQ(m_db->scalar("select count(*) from mine_prospect_survey_fare_app where ID=6").toInt(), 0);
    EXPECT_EQ(
        m_db->scalar("select SURVEY_FARE from mine_prospect_survey_fare_app where ID=7").toString(), "15.50");
}

// Typing into the investment grid after a refused delete and an added year fills the new year;
// the first year keeps what it held.
TEST_F(LicenceFormTest, TypedYearsGoToTheRowTheyAreTypedIn)
{
    // Activated so typed keys reach the grid editors through focus.
    auto form = newForm();
    activate(form.get());
    LicenceBaseInfoPanel* p = form->baseInfoPanel();
    SurveyFareModel* fares = p->fareModel();
    // Year and fare of row 0 are typed, each cell committed with Enter.
    typeIntoCell(p->DBGrid1, fares->index(0, SurveyFareModel::ColYear), "2024");
    typeIntoCell(p->DBGrid1, fares->index(0, SurveyFareModel::ColFare), "7");

    // The refused delete shows only its warning and changes no row.
    QTest::mouseClick(p->sbtn_Delete, Qt::LeftButton);
    EXPECT_EQ(DialogScript::messageTexts(), QStringList { QStringLiteral("必须保留一个年度的勘查费用！") });
    QTest::mouseClick(p->sbtn_Add, Qt::LeftButton);
    // After the add, the keys go wherever focus now is. Tab moves to the fare cell of the same
    // row, and Enter commits it.
    typeHere("2025");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    typeHere("8");
    pressReturn(QApplication::focusWidget());

    // Row 0 keeps 2024 and 7, and row 1 holds what was typed after the add.
    ASSERT_EQ(fares->rowCount(), 2);
    EXPECT_EQ(fares->rows().at(0).year, "2024");
    EXPECT_EQ(fares->rows().at(0).fare, "7");
    EXPECT_EQ(fares->rows().at(1).year, "2025");
    EXPECT_EQ(fares->rows().at(1).fare, "8");
    // Nothing of it is stored before 保存.
    EXPECT_TRUE(m_db->scalar("select SURVEY_YEAR from mine_prospect_survey_fare_app where ID=6").isNull());
}

// Grid edits are unsaved input: 否 at the prompt when leaving the entry discards them.
TEST_F(LicenceFormTest, NoAtThePromptDiscardsGridEdits)
{
    // The window shows entry 42 with a stored fare of "7" and three points.
    auto window = mainWindowWithStoredEntry();
    ASSERT_NE(window, nullptr);
    auto* form = dynamic_cast<TMine_ProspectApply_F*>(window->dockedForm());
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->ApplyId(), 42);

    SurveyFareModel* fares = form->baseInfoPanel()->fareModel();
    // The fare of row 0 is typed through the grid.
    typeIntoCell(form->baseInfoPanel()->DBGrid1, fares->index(0, SurveyFareModel::ColFare), "9");
    CoordPanel* coords = form->coordPanel();
    // Page 1 is shown so the coordinate grid is visible for typing.
    form->pages()->setCurrentIndex(1);
    typeIntoCell(coords->DBGridEh1, coords->model()->index(0, CoordTableModel::ColX), "107.3045");
    EXPECT_EQ(fares->rows().at(0).fare, "9");
    EXPECT_EQ(coords->rows().at(0).x, "107.3045");
    EXPECT_TRUE(form->isModified());
    // The database keeps its stored values until a save.
    EXPECT_EQ(
        m_db->scalar("select SURVEY_FARE from mine_prospect_survey_fare_app where ID=6").toString(), "7");
    EXPECT_EQ(
        m_db->scalar("select X_COORD from MINE_PROSPECT_COORD_APPLY80 where ID=1").toString(), "106.3045");

    auto* projects = window->findChild<QListView*>(QStringLiteral("ListBox1"));
    // The queued No answers the prompt that leaving the entry raises.
    DialogScript::pushAnswer(QMessageBox::No);
    // Selecting project 4 asks whether to save; No drops the typed values.
    projects->setCurrentIndex(projects->model()->index(1, 0));
    EXPECT_EQ(DialogScript::messageTexts(), QStringList { QStringLiteral("是否保存对当前表单的修改？") });
    // Returning to project 3 docks a new form, so the pointer is fetched again; it reads the
    // stored values back.
    projects->setCurrentIndex(projects->model()->index(0, 0));
    form = dynamic_cast<TMine_ProspectApply_F*>(window->dockedForm());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->baseInfoPanel()->fareModel()->rows().at(0).fare, "7");
    EXPECT_EQ(form->coordPanel()->rows().at(0).x, "106.3045");
    EXPECT_EQ(
        m_db->scalar("select SURVEY_FARE from mine_prospect_survey_fare_app where ID=6").toString(), "7");
    EXPECT_EQ(
        m_db->scalar("select X_COORD from MINE_PROSPECT_COORD_APPLY80 where ID=1").toString(), "106.3045");
}

// Switching the coordinate system stores the shown cell edits first; from then on they are no
// longer unsaved input, so leaving asks only when something else is still unsaved.
TEST_F(LicenceFormTest, CoordinateEditsStoredBySwitchingSystemsNoLongerRaiseThePrompt)
{
    // Two passes: first only a coordinate edited, then a fare edited as well.
    auto window = mainWindowWithStoredEntry();
    ASSERT_NE(window, nullptr);
    auto* projects = window->findChild<QListView*>(QStringLiteral("ListBox1"));

    for (const bool fareEdited : { false, true }) {
        SCOPED_TRACE(fareEdited ? "fare edited too" : "only a coordinate edited");
        auto* form = dynamic_cast<TMine_ProspectApply_F*>(window->dockedForm());
        ASSERT_NE(form, nullptr);
        DialogScript::clearMessages();
        if (fareEdited) {
            SurveyFareModel* fares = form->baseInfoPanel()->fareModel();
            typeIntoCell(form->baseInfoPanel()->DBGrid1, fares->index(0, SurveyFareModel::ColFare), "9");
        }
        CoordPanel* coords = form->coordPanel();
        form->pages()->setCurrentIndex(1);
        // A different X in each pass, so the second pass's write is visible in the database.
        const QString x = fareEdited ? QStringLiteral("108.3045") : QStringLiteral("107.3045");
        typeIntoCell(coords->DBGridEh1, coords->model()->index(0, CoordTableModel::ColX), x);
        EXPECT_TRUE(form->isModified());
        // Switching to the 54 system writes the typed X of row 1 in the 80 table.
        QTest::mouseClick(coords->RBtn54Coord, Qt::LeftButton);
        EXPECT_EQ(m_db->scalar("select X_COORD from MINE_PROSPECT_COORD_APPLY80 where ID=1").toString(), x);
        // After the switch, only an edited fare still counts as unsaved.
        EXPECT_EQ(form->isModified(), fareEdited);

        // A No is queued only when the prompt must appear. pendingAnswers of 0 then shows that it
        // was used and nothing was left over.
        if (fareEdited)
            DialogScript::pushAnswer(QMessageBox::No);
        projects->setCurrentIndex(projects->model()->index(1, 0));
        EXPECT_EQ(DialogScript::messageTexts(),
            fareEdited ? QStringList { QStringLiteral("是否保存对当前表单的修改？") } : QStringList {});
        EXPECT_EQ(DialogScript::pendingAnswers(), 0);
        // Back to project 3, so the next pass starts on entry 42.
        projects->setCurrentIndex(projects->model()->index(0, 0));
    }
    // The fare typed in the second pass was discarded by No, so the stored fare stays "7".
    EXPECT_EQ(
        m_db->scalar("select SURVEY_FARE from mine_prospect_survey_fare_app where ID=6").toString(), "7");
}

// Each picker writes its choice into its box, with the code kept behind the shown name, and a
// cancelled picker changes nothing.
TEST_F(LicenceFormTest, PickersFillTheirBoxes)
{
    auto form = newForm();
    LicenceBaseInfoPanel* p = form->baseInfoPanel();
    DialogScript::pushDialog([](QDialog* d) {
        auto* picker = static_cast<TMine_SelCanton_F*>(d);
        picker->tree()->setCurrentItem(findItem(picker->tree(), QStringLiteral("南明区")));
        picker->AcceptSelection();
        return d->result();
    });
    p->sbtn_SelCanton->click();
    EXPECT_EQ(p->EdtCanton->text(), QStringLiteral("南明区"));
    // The box shows "南明区" while the code behind it is "520102".
    EXPECT_EQ(LicenceBaseInfoPanel::pickedCode(p->EdtCanton), "520102");

    DialogScript::pushDialog([](QDialog* d) {
        auto* picker = static_cast<TMine_SelCanton_F*>(d);
        picker->tree()->setCurrentItem(findItem(picker->tree(), QStringLiteral("南明区")));
        picker->AcceptSelection();
        return d->result();
    });
    // The second canton button fills the geography location box from the same picker.
    p->sbtn_SelCanton1->click();
    EXPECT_EQ(p->EdtGeography_location->text(), QStringLiteral("南明区"));

    DialogScript::pushDialog([](QDialog* d) {
        auto* picker = static_cast<TMine_SelMineKind_F*>(d);
        picker->tree()->setCurrentItem(findItem(picker->tree(), QStringLiteral("煤")));
        picker->AcceptSelection();
        return d->result();
    });
    p->sbtnSelMineKind->click();
    EXPECT_EQ(p->EdSurvey_mine_kind->text(), QStringLiteral("煤"));
    EXPECT_EQ(LicenceBaseInfoPanel::pickedCode(p->EdSurvey_mine_kind), "0101");

    DialogScript::pushDialog([](QDialog* d) {
        auto* picker = static_cast<TMine_SelSurveyUnit_F*>(d);
        picker->grid()->setCurrentCell(0, 0);
        picker->AcceptSelection();
        return d->result();
    });
    p->sbtn_SelUnit->click();
    EXPECT_FALSE(p->EdtSurvey_Units->text().isEmpty());
    EXPECT_TRUE(p->EdtCertificate_No->text().startsWith("DEMO52"));
    // A long name shows its beginning in a narrow box, the whole name as tool tip.
    EXPECT_EQ(p->EdtSurvey_Units->cursorPosition(), 0);
    EXPECT_EQ(p->EdtSurvey_Units->toolTip(), p->EdtSurvey_Units->text());

    // Cancelling a picker leaves the box as it was.
    DialogScript::pushDialog([](QDialog* d) {
        // Rejecting the dialog counts as cancelling.
        d->reject();
        return d->result();
    });
    p->sbtn_SelCanton->click();
    EXPECT_EQ(p->EdtCanton->text(), QStringLiteral("南明区"));
    // The form stays modified from the earlier picks.
    EXPECT_TRUE(form->isModified());
}

TEST_F(LicenceFormTest, KeyFiltersAndDateEditor)
{
    auto form = newForm();
    LicenceBaseInfoPanel* p = form->baseInfoPanel();
    // Sends key presses with text only and no key code, so the box's filter decides on the
    // character alone.
    const auto type = [](QWidget* w, const QString& text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
        }
    };
    // The phone box drops only the letter and keeps digits, brackets, dash and point.
    type(p->EdtTelephone, "(0851)-12a3.4");
    EXPECT_EQ(p->EdtTelephone->text(), "(0851)-123.4");
    // The postcode box keeps digits only: "55-00x01" becomes "550001".
    type(p->EdtPostalcode, "55-00x01");
    EXPECT_EQ(p->EdtPostalcode->text(), "550001");
    // The money box keeps digits and the point, dropping the comma and "元".
    type(p->EdtNational_invest, "1,2.5元");
    EXPECT_EQ(p->EdtNational_invest->text(), "12.5");
    // The applicant box has no filter.
    type(p->EdtProposer, "A-(1)");
    EXPECT_EQ(p->EdtProposer->text(), "A-(1)");
    // Pasting is not filtered.
    p->EdtPostalcode->clear();
    // insert sets text without key events, so the filter never sees it.
    p->EdtPostalcode->insert("5a");
    EXPECT_EQ(p->EdtPostalcode->text(), "5a");

    DateEditBox* date = p->DtpWrite_Table_Date;
    EXPECT_TRUE(date->isEmpty());
    // "2024/3/5" is normalised to "2024-03-05".
    date->setDateText("2024/3/5");
    EXPECT_EQ(date->dateText(), "2024-03-05");
    // An invalid date, once editing finishes, brings back the previous date.
    date->lineEdit()->setText("2024-13-40");
    emit date->lineEdit()->editingFinished();
    EXPECT_EQ(date->dateText(), "2024-03-05");
    // An empty text, once editing finishes, leaves the editor empty.
    date->lineEdit()->clear();
    emit date->lineEdit()->editingFinished();
    EXPECT_TRUE(date->isEmpty());
}

TEST_F(LicenceFormTest, ViewOnlyDisablesTheEditingButtons)
{
    // The global flag stays set for the rest of this test.
    run().gViewOnly = true;
    const int baseRows = m_db->count("mine_prospect_base_apply");
    auto form = newForm();
    // A new entry of a received database writes nothing; its fields look and are read-only.
    EXPECT_EQ(m_db->count("mine_prospect_base_apply"), baseRows);
    // The host gets "-1" as the entry key because no row was created.
    EXPECT_EQ(m_host.ids, (QStringList { "7", "-1" }));
    EXPECT_TRUE(form->baseInfoPanel()->EdtProposer->isReadOnly());
    EXPECT_FALSE(form->baseInfoPanel()->CbBEconomy_Tpye->isEnabled());
    ASSERT_NE(form->findChild<QLabel*>(QStringLiteral("lblReadOnly")), nullptr);
    // The buttons that change rows, import or export are disabled.
    for (const char* name :
        { "sbtn_Add", "sbtn_Delete", "SbtnAddCoord", "SbtnDeleteCoord", "btnInport", "btnExport" })
        EXPECT_FALSE(form->findChild<QWidget*>(QLatin1String(name))->isEnabled()) << name;
    // Switching systems and previewing only view data, so they stay enabled.
    for (const char* name : { "RBtn80Coord", "RBtn54Coord", "btnPreview" })
        EXPECT_TRUE(form->findChild<QWidget*>(QLatin1String(name))->isEnabled()) << name;
    const int fares = form->baseInfoPanel()->fareModel()->rowCount();
    // Calling the add slot directly adds no year, and the fare table keeps only the seeded row.
    form->sbtn_AddClick();
    EXPECT_EQ(form->baseInfoPanel()->fareModel()->rowCount(), fares);
    EXPECT_EQ(m_db->count("mine_prospect_survey_fare_app"), 1);
}

TEST_F(LicenceFormTest, LooksLikeAForm)
{
    // Not an assertion on pixels: the pictures are for people checking the layout.
    auto form = newForm();
    fillValidLicence(*form);
    form->resize(1100, 640);
    form->show();
    QApplication::processEvents();
    // Pictures are saved only when KQ_SCREENSHOT_DIR is set; otherwise only the height is checked.
    const QString dir = qEnvironmentVariable("KQ_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        form->grab().save(dir + "/licence_page1.png");
        form->pages()->setCurrentIndex(1);
        QApplication::processEvents();
        form->grab().save(dir + "/licence_page2.png");
    }
    // The filled first page needs more than 400 pixels of height.
    EXPECT_GT(form->baseInfoPanel()->sizeHint().height(), 400);
}

// The money boxes and the applicant's numbers take only digits on the licence form; the forms
// derived from it switch that off, while the area box keeps its filter on every form.
TEST_F(LicenceFormTest, DigitsOnlyIsAnOptionOfThePanel)
{
    // One box and the text typing "a1.5" leaves with and without digits-only.
    struct Case
    {
        const char* box;
        const char* digitsOnly; // what typing "a1.5" leaves with digits only
        const char* anyText; // and without
    };
    // The area box keeps its filter when digits-only is off, so both columns read "1.5".
    const Case cases[] = {
        { "EdtMoney_amount", "1.5", "a1.5" },
        { "EdtOther_invest", "1.5", "a1.5" },
        { "EdtPostalcode", "1.5", "a1.5" },
        { "EdTotal_area", "1.5", "1.5" },
    };
    // A licence panel keeps digits-only on; the second panel turns it off, as the derived forms
    // do.
    LicenceBaseInfoPanel licence;
    LicenceBaseInfoPanel derived;
    derived.setDigitsOnly(false);
    for (const Case& c : cases) {
        auto* a = licence.findChild<QLineEdit*>(QLatin1String(c.box));
        auto* b = derived.findChild<QLineEdit*>(QLatin1String(c.box));
        ASSERT_TRUE(a && b) << c.box;
        QTest::keyClicks(a, QStringLiteral("a1.5"));
        QTest::keyClicks(b, QStringLiteral("a1.5"));
        EXPECT_EQ(a->text(), QLatin1String(c.digitsOnly)) << c.box;
        EXPECT_EQ(b->text(), QLatin1String(c.anyText)) << c.box;
    }
}
