// The county and city bureaus' pages of the licence form and the forms derived from it: shown
// only in a view-only run, filled by the application number.
#include "core/data/Business.h"
#include "core/data/RunState.h"
#include "gui/common/Dialogs.h"
#include "gui/forms/OpinionPanel.h"
#include "gui/forms/TMine_ProspectApply_F.h"
#include "gui/forms/TMine_ProspectChangeApply_F.h"
#include "support/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>

using namespace kq;
using namespace kq::test;
using ui::DialogScript;

namespace {

// Starts a licence run on mine 3 and seeds application 5, numbered B2024, with three county
// setting rows (Area 1), one city row (Area 2), two county ideas and one city idea.
class OpinionPagesTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Scripted dialogs let tests assert that loading raised no message.
        DialogScript::enable();
        run().gBusiNo = Busi::Licence;
        run().gMineId = QStringLiteral("3");
        m_db->exec("insert into Mine_Proj (Mine_ID, Proj_Name, busino) values (3, '项目', '050201')");
        m_db->exec(
            "insert into mine_prospect_base_apply (APPLY_ID, Mine_ID, Apply_No) values (5, 3, 'B2024')");
        // Takes the first nonzero code of kind 1, so tests can tell whether a form shows this raw
        // code or some other text in its place.
        m_economyCode = m_db->scalar("select Code from mine_integrate_words where kind=1 and Code<>'0' "
                                     "order by rowid limit 1")
                            .toString();
        const QString insert = QStringLiteral(
            "insert into mine_setting_instance (system_type, Area, Apply_no, mine_name, Economy_Tpye) "
            "values ('2', ?, 'B2024', ?, ?)");
        // All four rows share application number B2024, which is how the forms find them.
        for (const char* name : { "县一", "县二", "县三" })
            m_db->exec(insert, { "1", name, m_economyCode });
        m_db->exec(insert, { "2", "市一", m_economyCode });
        const QString idea = QStringLiteral("insert into Mine_Setting_Idea (System_type, Area, apply_no, "
                                            "Transact_Idea, Transact_person) values ('2', ?, 'B2024', ?, ?)");
        m_db->exec(idea, { "1", "县局同意", "张三" });
        m_db->exec(idea, { "1", "县局补充", "王五" });
        m_db->exec(idea, { "2", "市局同意", "李四" });
    }
    void TearDown() override
    {
        DialogScript::enable();
        DatabaseTest::TearDown();
    }
    // Builds a form at a fixed size and loads id 5, the seeded application. The caller owns the
    // returned form.
    template <class Form> std::unique_ptr<Form> open(const QString& id = QStringLiteral("5"))
    {
        auto form = std::make_unique<Form>();
        form->resize(1100, 640);
        form->LoadData(id);
        return form;
    }
    // Finds a panel through its grid's object name. Returns null when the grid is absent or its
    // parent is not an OpinionPanel.
    OpinionPanel* panel(TMine_FrameBase_F& form, const char* gridName)
    {
        auto* grid = form.findChild<QTableView*>(QLatin1String(gridName));
        return grid ? qobject_cast<OpinionPanel*>(grid->parentWidget()) : nullptr;
    }
    QString m_economyCode;
};

} // namespace

TEST_F(OpinionPagesTest, HiddenWhileEditing)
{
    auto form = open<TMine_ProspectApply_F>();
    // Without the view-only flag, tabs 3 and 4 stay hidden and no panel is created.
    EXPECT_FALSE(form->pages()->isTabVisible(3));
    EXPECT_FALSE(form->pages()->isTabVisible(4));
    EXPECT_EQ(form->findChild<OpinionPanel*>(), nullptr);
}

TEST_F(OpinionPagesTest, ViewOnlyRunShowsBothBureaus)
{
    run().gViewOnly = true;
    auto form = open<TMine_ProspectApply_F>();
    QTabWidget* pages = form->pages();
    EXPECT_TRUE(pages->isTabVisible(3));
    EXPECT_TRUE(pages->isTabVisible(4));
    EXPECT_EQ(pages->tabText(3), QStringLiteral("县局矿权设置情况说明表"));
    EXPECT_EQ(pages->tabText(4), QStringLiteral("市局矿权设置情况说明表"));
    // The tab at index 3 keeps the one-based name TabSheet4.
    EXPECT_EQ(pages->widget(3)->objectName(), QStringLiteral("TabSheet4"));
    EXPECT_EQ(pages->currentIndex(), 0);

    OpinionPanel* county = panel(*form, "DBGrid2");
    OpinionPanel* city = panel(*form, "DBGrid31");
    ASSERT_NE(county, nullptr);
    ASSERT_NE(city, nullptr);
    // The tester checks the model's consistency and reports problems as warnings instead of
    // failing the test.
    QAbstractItemModelTester tester(county->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    OpinionSettingModel* m = county->model();
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("序号"));
    EXPECT_EQ(m->headerData(6, Qt::Horizontal).toString(), QStringLiteral("采矿企业性质"));
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(m->index(row, OpinionSettingModel::ColRecNo).data().toInt(), row + 1);
        // Rows alternate between two background colours, with the first colour on row 0.
        const QColor expected = row % 2 == 0 ? QColor(206, 217, 255) : QColor(255, 247, 239);
        EXPECT_EQ(
            m->index(row, OpinionSettingModel::ColMineName).data(Qt::BackgroundRole).value<QBrush>().color(),
            expected)
            << row;
    }
    EXPECT_EQ(m->index(1, OpinionSettingModel::ColMineName).data().toString(), QStringLiteral("县二"));
    // The economy column shows non-empty text that differs from the stored code.
    EXPECT_FALSE(m->index(0, OpinionSettingModel::ColEconomy).data().toString().isEmpty());
    EXPECT_NE(m->index(0, OpinionSettingModel::ColEconomy).data().toString(), m_economyCode);
    EXPECT_EQ(county->grid()->columnWidth(0), 36);
    EXPECT_EQ(county->grid()->columnWidth(2), 75);
    EXPECT_EQ(county->grid()->editTriggers(), QAbstractItemView::NoEditTriggers);

    ASSERT_EQ(county->ideas().size(), 2);
    // One read-only memo is created per idea, in insertion order, so the first one holds 县局同意.
    EXPECT_NE(county->findChild<QScrollArea*>("DBCtrlGrid1"), nullptr);
    const auto memos = county->findChildren<QPlainTextEdit*>("DBMemoIdea");
    ASSERT_EQ(memos.size(), 2);
    EXPECT_TRUE(memos.first()->isReadOnly());
    EXPECT_EQ(memos.first()->toPlainText(), QStringLiteral("县局同意"));
    EXPECT_EQ(city->model()->rowCount(), 1);
    // Whole permit numbers and dates: the least widths grow to fit them.
    m_db->exec("update mine_setting_instance set permit_no='520000041000100001', "
               "period_of_validity_start='2024-12-31' where mine_name='市一'");
    // A new form is opened because the widened values are read only when a form loads.
    auto again = open<TMine_ProspectApply_F>();
    OpinionPanel* wide = panel(*again, "DBGrid31");
    ASSERT_NE(wide, nullptr);
    for (const int column :
        { int(OpinionSettingModel::ColPermitNo), int(OpinionSettingModel::ColValidFrom) }) {
        const QString text = wide->model()->index(0, column).data().toString();
        // Each column is at least as wide as its text drawn in the grid's font.
        EXPECT_GE(wide->grid()->columnWidth(column), wide->grid()->fontMetrics().horizontalAdvance(text))
            << text.toStdString();
    }
    ASSERT_EQ(city->ideas().size(), 1);
    EXPECT_EQ(city->ideas().first().person, QStringLiteral("李四"));
    // Loading leaves the form unmodified and raises no dialog.
    EXPECT_FALSE(form->isModified());
    EXPECT_TRUE(DialogScript::messages().isEmpty());
}

TEST_F(OpinionPagesTest, EmptyApplicationNumberShowsEmptyPages)
{
    run().gViewOnly = true;
    // With the number blanked on both sides, the pages exist but hold no rows and no ideas, so
    // blank numbers do not match each other.
    m_db->exec("update mine_prospect_base_apply set Apply_No=''");
    m_db->exec("update mine_setting_instance set Apply_no=''");
    auto form = open<TMine_ProspectApply_F>();
    ASSERT_NE(panel(*form, "DBGrid2"), nullptr);
    EXPECT_EQ(panel(*form, "DBGrid2")->model()->rowCount(), 0);
    EXPECT_TRUE(panel(*form, "DBGrid2")->ideas().isEmpty());
}

TEST_F(OpinionPagesTest, ChangeFormShowsPlainCells)
{
    run().gViewOnly = true;
    run().gBusiNo = Busi::Change;
    run().gChangeType = QStringLiteral("1");
    auto form = open<TMine_ProspectChangeApply_F>();
    // The change form puts the bureau pages at tabs 2 and 3.
    EXPECT_TRUE(form->pages()->isTabVisible(2));
    EXPECT_TRUE(form->pages()->isTabVisible(3));
    OpinionPanel* county = panel(*form, "DBGrid2");
    ASSERT_NE(county, nullptr);
    OpinionSettingModel* m = county->model();
    ASSERT_EQ(m->rowCount(), 3);
    // In the change form the sequence column is empty, the economy column shows the raw code, and
    // no row colour is set.
    EXPECT_FALSE(m->index(0, OpinionSettingModel::ColRecNo).data().isValid());
    EXPECT_EQ(m->index(0, OpinionSettingModel::ColEconomy).data().toString(), m_economyCode);
    EXPECT_FALSE(m->index(0, OpinionSettingModel::ColMineName).data(Qt::BackgroundRole).isValid());
}
