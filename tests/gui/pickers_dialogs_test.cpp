// The picker dialogs and their launchers, driven through scripted dialogs.
#include "gui/common/Dialogs.h"
#include "gui/pickers/Launchers.h"
#include "gui/pickers/TMine_SelCanton_F.h"
#include "gui/pickers/TMine_SelMineKind_F.h"
#include "gui/pickers/TMine_SelSurveyUnit_F.h"
#include "gui/pickers/TreePickerDialog.h"
#include "support/TestSupport.h"
#include "support_gui/FormFixture.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

using namespace kq;
using kq::test::DatabaseTest;

namespace {

// Each test starts from a mineral catalogue of two classes, '01' with the single mineral '0101'
// under it and '09' with none, so the mineral tree has exactly two top nodes and one leaf;
// DialogScript stands in for modal dialogs and message boxes so nothing blocks.
class PickerDialogsTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first because it provides m_db, which every statement below uses.
        DatabaseTest::SetUp();
        ui::DialogScript::enable();
        // Both tables are emptied before inserting so that no other rows add nodes to the mineral
        // tree.
        m_db->exec(QStringLiteral("delete from mine_kind_table"));
        m_db->exec(QStringLiteral("delete from mine_code_table"));
        m_db->exec(
            QStringLiteral("insert into mine_kind_table (code, mine_kind_name) values ('01', '能源矿产'), "
                           "('09', '空类')"));
        m_db->exec(QStringLiteral(
            "insert into mine_code_table (mine_code, mine_name, design_size, mine_kind) values "
            "('0101', '煤', '原煤(亿吨)', '01')"));
    }
};

// Searches nested nodes too and returns the first exact match, or nullptr when the text is absent;
// callers that dereference the result rely on the name being present.
QTreeWidgetItem* findItem(QTreeWidget* tree, const QString& text)
{
    const auto items = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return items.isEmpty() ? nullptr : items.first();
}

} // namespace

TEST_F(PickerDialogsTest, CantonPickerOpensWithTheProvinceExpandedAndReturnsAnyNode)
{
    TMine_SelCanton_F picker;
    ASSERT_TRUE(picker.BuildTree());
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("行政区选择"));
    QTreeWidget* tree = picker.tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("贵州省"));
    EXPECT_TRUE(root->isExpanded());
    ASSERT_GT(root->childCount(), 0);
    // Only the province is opened on build; its children start collapsed.
    EXPECT_FALSE(root->child(0)->isExpanded());
    EXPECT_EQ(tree->indentation(), 23);

    // Nothing selected: "请选择节点".
    picker.AcceptSelection();
    // Accepting with no current node shows the prompt and leaves the dialog unaccepted.
    EXPECT_EQ(ui::DialogScript::messageTexts(), QStringList { QStringLiteral("请选择节点") });
    EXPECT_EQ(picker.result(), QDialog::Rejected);

    // Seeded with "old" so the checks below show that an accepted pick overwrites both values.
    QString code = QStringLiteral("old");
    QString name = QStringLiteral("old");
    // The queued handler runs in place of exec() for the next dialog the launcher opens; its
    // return value is taken as the dialog's result, which SelectCanton reports as true or false.
    ui::DialogScript::pushDialog([](QDialog* d) {
        auto* p = static_cast<TMine_SelCanton_F*>(d);
        p->tree()->setCurrentItem(findItem(p->tree(), QStringLiteral("南明区")));
        p->AcceptSelection();
        return d->result();
    });
    ASSERT_TRUE(SelectCanton(code, name));
    EXPECT_EQ(code, QStringLiteral("520102"));
    EXPECT_EQ(name, QStringLiteral("南明区"));

    ui::DialogScript::pushDialog([](QDialog* d) {
        auto* p = static_cast<TMine_SelCanton_F*>(d);
        // The province root is itself a valid choice and yields its own code, 520000.
        p->tree()->setCurrentItem(p->tree()->topLevelItem(0));
        p->AcceptSelection();
        return d->result();
    });
    ASSERT_TRUE(SelectCanton(code, name));
    EXPECT_EQ(code, QStringLiteral("520000"));

    // Cancel leaves the caller's values alone.
    ui::DialogScript::pushDialog([](QDialog* d) {
        // Cancelling through the button leaves the result Rejected.
        d->findChild<QWidget*>(QStringLiteral("btnCancel"))
            ->metaObject()
            ->invokeMethod(d->findChild<QWidget*>(QStringLiteral("btnCancel")), "click");
        return d->result();
    });
    EXPECT_FALSE(SelectCanton(code, name));
    // Still the value written by the previous accepted pick.
    EXPECT_EQ(code, QStringLiteral("520000"));
}

TEST_F(PickerDialogsTest, MineralPickerRefusesClassNodes)
{
    TMine_SelMineKind_F picker;
    ASSERT_TRUE(picker.BuildTree());
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("选择矿种"));
    ASSERT_EQ(picker.tree()->topLevelItemCount(), 2);
    EXPECT_TRUE(picker.tree()->topLevelItem(0)->isExpanded());
    QTreeWidgetItem* empty = picker.tree()->topLevelItem(1);
    EXPECT_EQ(empty->childCount(), 0);
    // Both class nodes are refused, whether they hold minerals or not; messages are cleared on
    // each pass so the expected list holds only that pass's message.
    for (QTreeWidgetItem* classNode : { picker.tree()->topLevelItem(0), empty }) {
        ui::DialogScript::clearMessages();
        picker.tree()->setCurrentItem(classNode);
        picker.AcceptSelection();
        EXPECT_EQ(ui::DialogScript::messageTexts(), QStringList { QStringLiteral("不正确的选择") });
        // The refusal message carries an empty title.
        EXPECT_EQ(ui::DialogScript::messages().first().title, QString());
        EXPECT_NE(picker.result(), QDialog::Accepted);
    }

    QString code, name, size;
    ui::DialogScript::pushDialog([](QDialog* d) {
        auto* p = static_cast<TMine_SelMineKind_F*>(d);
        // A double-click on a leaf accepts it without pressing OK; the launcher returns the code,
        // name and design_size of the row inserted in SetUp.
        emit p->tree()->itemDoubleClicked(findItem(p->tree(), QStringLiteral("煤")), 0);
        return d->result();
    });
    ASSERT_TRUE(SelectMineKind(code, name, size));
    EXPECT_EQ(code, QStringLiteral("0101"));
    EXPECT_EQ(name, QStringLiteral("煤"));
    EXPECT_EQ(size, QStringLiteral("原煤(亿吨)"));
}

TEST_F(PickerDialogsTest, SurveyUnitColumnsShowWholeNamesAndNumbers)
{
    const QString name = QStringLiteral("贵州省地质矿产勘查开发局一〇一地质大队");
    const QString cert = QStringLiteral("DEMO5200000001WX");
    m_db->exec(QStringLiteral("delete from mine_survey_qualification"));
    m_db->exec(QStringLiteral("insert into mine_survey_qualification (certificate_no, survey_units) values "
                              "('%1', '%2'), ('C2', '乙队')")
                   .arg(cert, name));
    TMine_SelSurveyUnit_F picker;
    ASSERT_TRUE(picker.OpenUnitList());
    QTableWidget* grid = picker.grid();
    const QFontMetrics fm(grid->font());
    // Each column is at least as wide as its longest text in the grid's own font, so the long unit
    // name and certificate are not cut off.
    EXPECT_GE(grid->columnWidth(0), fm.horizontalAdvance(name));
    EXPECT_GE(grid->columnWidth(1), fm.horizontalAdvance(cert));
    // Short texts keep the least widths.
    EXPECT_GE(grid->columnWidth(2), 160);
    // Sorted by name in pinyin order: 贵 (gui) before 乙 (yi). The whole text is also the
    // cell's tool tip.
    ASSERT_EQ(grid->item(0, 0)->text(), name);
    EXPECT_EQ(grid->item(0, 0)->toolTip(), name);
}

TEST_F(PickerDialogsTest, SurveyUnitPickerSearchesAndAccepts)
{
    m_db->exec(QStringLiteral("delete from mine_survey_qualification"));
    // The doubled quote stores O'Neil; the C3 row has a null name.
    m_db->exec(QStringLiteral("insert into mine_survey_qualification (certificate_no, survey_units) values "
                              "('C1', 'O''Neil 地勘队'), ('C2', '乙队'), ('C3', null)"));
    TMine_SelSurveyUnit_F picker;
    ASSERT_TRUE(picker.OpenUnitList());
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("选择勘察单位"));
    // Three rows are inserted but only two are listed, because the row with a null name is left
    // out of the opening list.
    EXPECT_EQ(picker.grid()->rowCount(), 2);
    EXPECT_EQ(picker.grid()->horizontalHeaderItem(1)->text(), QStringLiteral("勘查资格证号"));

    // Querying with both search fields empty asks for a condition instead of listing.
    picker.Query();
    EXPECT_EQ(ui::DialogScript::messageTexts(), QStringList { QStringLiteral("请输入查询条件！") });

    ui::DialogScript::clearMessages();
    // A search text with an apostrophe still runs and matches C1.
    picker.unitEdit()->setText(QStringLiteral("O'N"));
    picker.Query();
    EXPECT_TRUE(ui::DialogScript::messageTexts().isEmpty());
    ASSERT_EQ(picker.grid()->rowCount(), 1);
    EXPECT_EQ(picker.grid()->item(0, 1)->text(), QStringLiteral("C1"));

    // A unit without a name cannot be chosen.
    picker.unitEdit()->clear();
    // Searching by certificate does find C3, but accepting it is refused because it has no name.
    picker.certificateEdit()->setText(QStringLiteral("C3"));
    picker.Query();
    ASSERT_EQ(picker.grid()->rowCount(), 1);
    picker.AcceptSelection();
    EXPECT_EQ(ui::DialogScript::messageTexts().last(), QStringLiteral("请选择勘查单位！"));
    EXPECT_NE(picker.result(), QDialog::Accepted);

    // An empty result: nothing happens.
    ui::DialogScript::clearMessages();
    // No row matches "none", so the accept after it shows nothing.
    picker.certificateEdit()->setText(QStringLiteral("none"));
    picker.Query();
    picker.AcceptSelection();
    EXPECT_TRUE(ui::DialogScript::messageTexts().isEmpty());

    QString cert, unit;
    ui::DialogScript::pushDialog([](QDialog* d) {
        auto* p = static_cast<TMine_SelSurveyUnit_F*>(d);
        // The launcher opens a fresh picker that lists both named units.
        p->grid()->setCurrentCell(0, 0); // sorted in the Chinese collation: 乙队, then O'Neil
        p->AcceptSelection();
        return d->result();
    });
    ASSERT_TRUE(SelectSurveyUnit(cert, unit));
    EXPECT_EQ(cert, QStringLiteral("C2"));
    EXPECT_EQ(unit, QStringLiteral("乙队"));
}

TEST_F(PickerDialogsTest, SurveyUnitRegisterIsKeptFromThePicker)
{
    using ui::DialogScript;
    TMine_SelSurveyUnit_F picker;
    ASSERT_TRUE(picker.OpenUnitList());
    // This test does not clear the register, so counts are measured against the rows already
    // present.
    const int shipped = picker.grid()->rowCount();
    const auto click = [&picker](const char* name) {
        QTest::mouseClick(picker.findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
    };
    // Fills the editor: every non-null text replaces its field; then 确定, then 取消 when the
    // entry was refused (the editor stays open with the reason shown).
    const auto editor = [](const char* certificate, const char* name) {
        // Each handler stands in for the unit editor that the add and edit buttons open.
        return [certificate, name](QDialog* d) {
            const auto retype = [d](const char* field, const char* text) {
                // A null text leaves that field as it was; the edit step uses this to keep the
                // certificate.
                if (!text)
                    return;
                auto* e = d->findChild<QLineEdit*>(QLatin1String(field));
                e->clear();
                // Typed key by key rather than set, so the field's length limit applies.
                kq::test::typeText(e, QString::fromUtf8(text));
            };
            retype("EdtCertificate", certificate);
            retype("EdtUnitName", name);
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
            // When OK is refused the editor stays open, so Cancel is pressed to end it and let the
            // button's handler return.
            if (d->result() != QDialog::Accepted)
                QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
            return d->result();
        };
    };
    // Reads the current row as "certificate|name".
    const auto current = [&picker] {
        const int row = picker.grid()->currentRow();
        return QString(picker.grid()->item(row, 1)->text() + u'|' + picker.grid()->item(row, 0)->text());
    };

    // Refused entries leave the register as it was.
    DialogScript::pushDialog(editor("5200001234567899", "黔南某院")); // typing stops at 14 characters
    click("btnAddUnit");
    // The same certificate with a blank name is refused for the empty name, not as a duplicate.
    DialogScript::pushDialog(editor("52000012345678", "   "));
    click("btnAddUnit");
    EXPECT_EQ(DialogScript::messageTexts(), QStringList { QStringLiteral("勘查单位名称不能为空") });
    // Refused because the number is already in the register.
    DialogScript::pushDialog(editor("DEMO5200000001", "重号"));
    click("btnAddUnit");
    EXPECT_EQ(DialogScript::messageTexts().last(), QStringLiteral("资格证号“DEMO5200000001”已登记"));
    EXPECT_EQ(picker.grid()->rowCount(), shipped + 1);
    EXPECT_EQ(current(), QStringLiteral("52000012345678|黔南某院"));

    // The edit keeps the certificate and renames the unit both in the grid and in the table.
    DialogScript::pushDialog(editor(nullptr, "黔南某勘查院"));
    click("btnEditUnit");
    EXPECT_EQ(current(), QStringLiteral("52000012345678|黔南某勘查院"));
    EXPECT_EQ(m_db->scalar("select survey_units from mine_survey_qualification where certificate_no=?",
                  { QStringLiteral("52000012345678") }),
        QStringLiteral("黔南某勘查院"));

    DialogScript::clearMessages();
    // The queued answer replies to the delete confirmation; No keeps the row.
    DialogScript::pushAnswer(QMessageBox::No);
    click("btnRemoveUnit");
    EXPECT_EQ(picker.grid()->rowCount(), shipped + 1);
    DialogScript::pushAnswer(QMessageBox::Yes);
    click("btnRemoveUnit");
    // The confirmation names both the unit and its certificate.
    EXPECT_EQ(DialogScript::messageTexts().last(),
        QStringLiteral("确定删除勘查单位“黔南某勘查院”（52000012345678）吗？"));
    EXPECT_EQ(picker.grid()->rowCount(), shipped);

    const QString sheet = m_db->dir() + QStringLiteral("/register.csv");
    // A header line and two rows: N1 is new and DEMO5200000002 already exists, giving one added
    // and one updated, so the count ends one above where it started.
    kq::test::writeFile(sheet, "证号,单位\nN1,新院\nDEMO5200000002,改名队\n");
    DialogScript::pushFile(sheet);
    click("btnImportUnits");
    EXPECT_EQ(
        DialogScript::messageTexts().last(), QStringLiteral("导入完成：新增 1 个勘查单位，更新 1 个。"));
    EXPECT_EQ(picker.grid()->rowCount(), shipped + 1);
}

TEST_F(PickerDialogsTest, TreePickersNarrowToTheSearchText)
{
    TMine_SelCanton_F canton;
    ASSERT_TRUE(canton.BuildTree());
    // Typing selects the first matching node and hides unrelated branches, while the ancestors of
    // a match stay visible.
    kq::test::typeText(canton.searchEdit(), QStringLiteral("南明"));
    QTreeWidgetItem* found = canton.tree()->currentItem();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->text(0), QStringLiteral("南明区"));
    EXPECT_FALSE(found->isHidden());
    EXPECT_TRUE(findItem(canton.tree(), QStringLiteral("遵义市"))->isHidden());
    EXPECT_FALSE(findItem(canton.tree(), QStringLiteral("贵阳市"))->isHidden()); // above the match
    // OK accepts the node that the search made current.
    QTest::mouseClick(canton.findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    EXPECT_EQ(canton.result(), QDialog::Accepted);
    EXPECT_EQ(canton.SelectedCode, QStringLiteral("520102"));

    // A code finds its node too; no match leaves nothing to choose; clearing shows all again.
    TMine_SelMineKind_F mineral;
    ASSERT_TRUE(mineral.BuildTree());
    // A code matches its node as well as a name does.
    QTest::keyClicks(mineral.searchEdit(), QStringLiteral("0101"));
    ASSERT_NE(mineral.tree()->currentItem(), nullptr);
    EXPECT_EQ(mineral.tree()->currentItem()->text(0), QStringLiteral("煤"));
    // Appending 9 makes "01019", which matches nothing, so no node is current.
    QTest::keyClicks(mineral.searchEdit(), QStringLiteral("9"));
    EXPECT_EQ(mineral.tree()->currentItem(), nullptr);
    ui::DialogScript::clearMessages();
    // With nothing current, OK gives the same prompt as an empty selection.
    QTest::mouseClick(mineral.findChild<QPushButton*>(QStringLiteral("btnOk")), Qt::LeftButton);
    EXPECT_EQ(ui::DialogScript::messageTexts(), QStringList { QStringLiteral("请选择节点") });
    mineral.searchEdit()->clear();
    // Clearing the search shows every node again, including the childless class.
    EXPECT_FALSE(findItem(mineral.tree(), QStringLiteral("空类"))->isHidden());
}
