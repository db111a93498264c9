// The change, continuation and retention form: its page "申请信息", the change record and
// old permit numbers, the save per business and change type, and the form in the main window.
#include "core/data/Business.h"
#include "core/data/RunState.h"
#include "gui/common/Dialogs.h"
#include "gui/forms/ChangeApplyPanel.h"
#include "gui/forms/DateEditBox.h"
#include "gui/forms/FormFactory.h"
#include "gui/forms/FormHost.h"
#include "gui/forms/KeyFilter.h"
#include "gui/forms/LicenceBaseInfoPanel.h"
#include "gui/forms/SurveyFareModel.h"
#include "gui/forms/TMine_ProspectChangeApply_F.h"
#include "gui/geometry/CoordPanel.h"
#include "gui/geometry/CoordTableModel.h"
#include "gui/shell/Tmine_busisel_F.h"
#include "gui/shell/Tmine_main_F.h"
#include "support/TestSupport.h"
#include "support_gui/FormFixture.h"
#include "support_gui/FormTestSupport.h"
#include "support_gui/LicenceFormFill.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace kq;
using namespace kq::test;
using ui::DialogScript;

namespace {

// Fixture for the change form: one host id slot starting at "-1", and the Change business with
// change type "1" unless a test overrides it.
class ChangeFormTest : public EntryFormTest<TMine_ProspectChangeApply_F>
{
protected:
    void SetUp() override
    {
        EntryFormTest::SetUp();
        // Replaces the base fixture's host so the form uses slot 0; openForm and the caption
        // checks rely on this single slot.
        m_host = FakeHost({ "-1" }, { "" }, 0);
        project(3, Busi::Change, QStringLiteral("1"));
    }

    // Adds a Mine_Proj row and sets the run state the form reads; Remark holds the change type
    // only for the Change business and is null otherwise.
    void project(int mineId, const QString& busiNo, const QString& changeType)
    {
        m_db->exec(
            QStringLiteral("insert into Mine_Proj (Mine_ID, Proj_Name, busino, Remark) values (?, ?, ?, ?)"),
            { mineId, QStringLiteral("变更项目"), busiNo,
                busiNo == Busi::Change ? QVariant(changeType) : QVariant() });
        run().gBusiNo = busiNo;
        run().gMineId = QString::number(mineId);
        run().gChangeType = changeType;
    }

    // The id goes into host slot 0 before the form is built; the default "-1" opens a new entry,
    // which the tests expect to get a positive key.
    std::unique_ptr<TMine_ProspectChangeApply_F> openForm(const QString& id = QStringLiteral("-1"))
    {
        m_host.ids[0] = id;
        return newForm(id);
    }

    // SpeedButton1 writes the number to the database at once, so each call here adds or replaces a
    // row without a save.
    void addPermit(TMine_ProspectChangeApply_F& f, const QString& number)
    {
        f.changePanel()->Edtpermit_no->setText(number);
        f.changePanel()->SpeedButton1->click();
    }

    // Fills the change page so its own checks pass; "T520000200301" is 13 characters, one of the
    // two lengths the record number check allows.
    void fillChange(TMine_ProspectChangeApply_F& f)
    {
        ChangeApplyPanel* c = f.changePanel();
        c->EdtFirst_time_setup->setDateText("2003-05-01");
        c->EdtProject_record_no->setText("T520000200301");
        c->MmoChange_reason->setPlainText("扩大勘查范围");
        c->MmoRequest_reason->setPlainText("继续勘查");
        c->MmoComplate_info->setPlainText("完成钻探");
        addPermit(f, "T52120080102001234");
    }

    // Rows are read in ID order, which is the order numbers were added; the EXPECT inside marks
    // the test failed without stopping it.
    QStringList permitsInTable(int applyId)
    {
        QStringList numbers;
        QSqlQuery q(m_db->db());
        q.prepare("select Old_Permit_No from MINE_prospect_changeapp_Rel where Apply_ID=? order by ID");
        q.addBindValue(applyId);
        EXPECT_TRUE(q.exec());
        while (q.next())
            numbers << q.value(0).toString();
        return numbers;
    }
};

} // namespace

TEST_F(ChangeFormTest, ThreePagesWithNamedControlsAndLooserKeyFilters)
{
    auto form = openForm();
    QTabWidget* pages = form->pages();
    // The first three of seven tabs are shown and the rest are hidden.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pages->isTabVisible(i)) << i;
    for (int i = 3; i < 7; ++i)
        EXPECT_FALSE(pages->isTabVisible(i)) << i;
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(pages->tabText(2), QStringLiteral("申请信息"));
    // Controls are found by object name, so renaming any of these widgets fails the check.
    for (const char* name : { "labChangeApply", "EdtFirst_time_setup", "EdtProject_record_no",
             "CBxProposerChange", "CBxSurvey_mine_kind", "CBxDiggingsChange", "MmoChange_reason",
             "MmoRequest_reason", "MmoComplate_info", "Edtpermit_no", "Lbxpermit_no", "SpeedButton1",
             "SpeedButton2", "EdtProposer", "DBGridEh1" })
        EXPECT_NE(form->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(form->changePanel()->SpeedButton1->toolTip(), QStringLiteral("增加或修改"));
    EXPECT_EQ(form->changePanel()->EdtProject_record_no->maxLength(), 18);

    // Funding and contact boxes take any key here; the area keeps its filter.
    LicenceBaseInfoPanel* p = form->baseInfoPanel();
    // Money and telephone boxes carry no KeyFilter child, while the total area box keeps one.
    EXPECT_TRUE(p->EdtMoney_amount->findChildren<KeyFilter*>().isEmpty());
    EXPECT_TRUE(p->EdtTelephone->findChildren<KeyFilter*>().isEmpty());
    EXPECT_FALSE(p->EdTotal_area->findChildren<KeyFilter*>().isEmpty());
    const auto permitFilters = form->changePanel()->Edtpermit_no->findChildren<KeyFilter*>();
    // The permit box has exactly one filter; it takes "T" in either case and refuses other letters
    // such as "A".
    ASSERT_EQ(permitFilters.size(), 1);
    EXPECT_TRUE(permitFilters.first()->accepts("T"));
    EXPECT_TRUE(permitFilters.first()->accepts("t"));
    EXPECT_FALSE(permitFilters.first()->accepts("A"));

    // The factory builds this form from its class name; the unique_ptr owns it because no parent
    // is given.
    std::unique_ptr<TMine_FrameBase_F> made(createForm("TMine_ProspectChangeApply_F", nullptr));
    EXPECT_NE(dynamic_cast<TMine_ProspectChangeApply_F*>(made.get()), nullptr);
}

TEST_F(ChangeFormTest, RoundTripPerBusinessAndChangeType)
{
    // One case per business and change type: busiNo and type drive the project, and the rest are
    // what the form should show and store.
    const struct
    {
        QString busiNo;
        QString type;
        QString title;
        QString projectKind;
        bool boxes;
        QString changeKind;
    } cases[] = {
        { Busi::Change, "1", "一般变更", "20", true, "101" },
        { Busi::Change, "2", "分宗变更", "20", true, "101" },
        { Busi::Change, "3", "合并变更", "20", true, "101" },
        { Busi::Continuation, "4", "矿权延续", "30", false, "000" },
        { Busi::Retention, "5", "矿权保留", "40", false, "000" },
        { Busi::Change, "7", "分宗变更", "10", true, "101" },
    };
    // Each case gets its own mine, 11 upward, so its rows don't mix with the other cases.
    int mineId = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.toStdString());
        project(++mineId, c.busiNo, c.type);
        auto form = openForm();
        const int applyId = form->ApplyId();
        ASSERT_GT(applyId, 0);
        // The new licence key reaches host slot 0 as text.
        EXPECT_EQ(m_host.ids.at(0), QString::number(applyId));
        EXPECT_EQ(
            m_db->scalar("select Apply_type from mine_prospect_change_apply where Mine_ID=?", { mineId })
                .toString(),
            c.type);
        // ChangeId is the change record's ID, given as text.
        EXPECT_EQ(form->ChangeId(),
            m_db->scalar("select ID from mine_prospect_change_apply where Mine_ID=?", { mineId }).toString());
        ChangeApplyPanel* panel = form->changePanel();
        EXPECT_EQ(panel->labChangeApply->text(), c.title);
        EXPECT_EQ(panel->CBxProposerChange->isEnabled(), c.boxes);
        // A new entry starts with no permit numbers.
        EXPECT_EQ(panel->Lbxpermit_no->count(), 0);
        EXPECT_FALSE(form->isModified());

        fillValidLicence(*form);
        fillChange(*form);
        // Checked in every case, even where the boxes are disabled; after reload they are checked
        // only where c.boxes is true.
        panel->CBxProposerChange->setChecked(true);
        panel->CBxDiggingsChange->setChecked(true);
        ASSERT_TRUE(form->SaveData()) << DialogScript::messageTexts().join('|').toStdString();
        EXPECT_TRUE(DialogScript::messages().isEmpty())
            << DialogScript::messageTexts().join('|').toStdString();

        const QVariantList id { applyId };
        EXPECT_EQ(
            m_db->scalar("select project_kind from mine_prospect_base_apply where APPLY_ID=?", id).toString(),
            c.projectKind);
        EXPECT_EQ(m_db->scalar("select project_record_no from mine_prospect_base_apply where APPLY_ID=?", id)
                      .toString(),
            "T520000200301");
        EXPECT_EQ(m_db->scalar("select first_time_setup from mine_prospect_base_apply where APPLY_ID=?", id)
                      .toString(),
            "2003-05-01");
        EXPECT_EQ(
            m_db->scalar("select projet_name from mine_prospect_base_apply where APPLY_ID=?", id).toString(),
            "贵州省某某金矿普查");
        // change_kind is "101" for the Change cases and "000" for continuation and retention.
        EXPECT_EQ(
            m_db->scalar("select change_kind from mine_prospect_change_apply where Mine_ID=?", { mineId })
                .toString(),
            c.changeKind);
        EXPECT_EQ(permitsInTable(applyId), QStringList { "T52120080102001234" });
        // Saving updates the change record rather than adding a second one for this mine.
        EXPECT_EQ(m_db->scalar("select count(*) from mine_prospect_change_apply where Mine_ID=?", { mineId })
                      .toInt(),
            1);

        // Reopening reads everything back, the change type from the record.
        form.reset();
        // Setting gChangeType to "1" first shows that reopening replaces it with the type stored
        // in the record, for example "5" for retention.
        run().gChangeType = QStringLiteral("1");
        auto again = openForm(QString::number(applyId));
        EXPECT_EQ(run().gChangeType, c.type);
        ChangeApplyPanel* r = again->changePanel();
        EXPECT_EQ(r->labChangeApply->text(), c.title);
        EXPECT_EQ(r->EdtFirst_time_setup->dateText(), "2003-05-01");
        EXPECT_EQ(r->EdtProject_record_no->text(), "T520000200301");
        EXPECT_EQ(r->MmoChange_reason->toPlainText(), "扩大勘查范围");
        EXPECT_EQ(r->MmoRequest_reason->toPlainText(), "继续勘查");
        EXPECT_EQ(r->MmoComplate_info->toPlainText(), "完成钻探");
        EXPECT_EQ(r->CBxProposerChange->isChecked(), c.boxes);
        EXPECT_FALSE(r->CBxSurvey_mine_kind->isChecked());
        EXPECT_EQ(r->CBxDiggingsChange->isChecked(), c.boxes);
        EXPECT_EQ(r->CBxDiggingsChange->isEnabled(), c.boxes);
        EXPECT_EQ(r->permitNumbers(), QStringList { "T52120080102001234" });
        // After reload the permit box shows the listed number.
        EXPECT_EQ(r->Edtpermit_no->text(), "T52120080102001234");
        EXPECT_EQ(again->baseInfoPanel()->EdtProjet_Name->text(), "贵州省某某金矿普查");
        EXPECT_FALSE(again->isModified());
        // Reopening adds no second base row for the mine.
        EXPECT_EQ(
            m_db->scalar("select count(*) from mine_prospect_base_apply where Mine_ID=?", { mineId }).toInt(),
            1);
    }
}

TEST_F(ChangeFormTest, ChecksShowTheLicenceBoxThenTheirOwn)
{
    auto form = openForm();
    fillValidLicence(*form);
    // The licence page is valid, so one "提示" box lists only this page's faults, each ending with
    // "\r\n"; an empty record number also fails the length check.
    EXPECT_FALSE(form->SaveData());
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages().at(0).title, QStringLiteral("提示"));
    EXPECT_EQ(DialogScript::messages().at(0).text,
        QStringLiteral(
            "变更原因不能为空\r\n变更证号列表不能为空\r\n首次设立时间不能为空\r\n项目档案号不能为空\r\n"
            "项目档案号长度只能为13位或者18位\r\n"));

    // With licence faults too: the licence box first, then this page's; nothing is written.
    DialogScript::clearMessages();
    // An empty project name adds a licence fault, while the page's own fields are filled except
    // for the record number's length.
    form->baseInfoPanel()->EdtProjet_Name->clear();
    form->changePanel()->MmoChange_reason->setPlainText("原因");
    addPermit(*form, "1234567890123");
    form->changePanel()->EdtFirst_time_setup->setDateText("2003-05-01");
    // Fourteen digits is neither 13 nor 18, so only the length line remains in the second box.
    form->changePanel()->EdtProject_record_no->setText("12345678901234");
    EXPECT_FALSE(form->SaveData());
    // Two boxes: the "警告" licence box first, then this page's.
    ASSERT_EQ(DialogScript::messages().size(), 2);
    EXPECT_EQ(DialogScript::messages().at(0).title, QStringLiteral("警告"));
    EXPECT_EQ(DialogScript::messages().at(1).text, QStringLiteral("项目档案号长度只能为13位或者18位\r\n"));
    // Failed checks write nothing: the record number is still empty.
    EXPECT_TRUE(m_db->scalar("select project_record_no from mine_prospect_base_apply where APPLY_ID=?",
                        { form->ApplyId() })
                    .toString()
                    .isEmpty());
}

TEST_F(ChangeFormTest, GeneralChangeReplacesItsOnePermitNumber)
{
    auto form = openForm();
    const int applyId = form->ApplyId();
    // Another project's entry holding a row: keys continue after it.
    m_db->exec("insert into MINE_prospect_changeapp_Rel (ID, Apply_ID, CHANG_ID, Old_Permit_No) "
               "values (40, 999, 77, '1234567890123')");
    ChangeApplyPanel* c = form->changePanel();
    // An empty number is refused with "请输入许可证号" and nothing is written.
    addPermit(*form, "");
    EXPECT_EQ(DialogScript::messageTexts(), QStringList { "请输入许可证号" });
    // Surrounding spaces are trimmed before the number is stored.
    addPermit(*form, " 1234567890123 ");
    EXPECT_EQ(c->permitNumbers(), QStringList { "1234567890123" });
    EXPECT_EQ(
        m_db->scalar("select ID from MINE_prospect_changeapp_Rel where Apply_ID=?", { applyId }).toInt(), 41);
    // The permit row is linked to this form's change record.
    EXPECT_EQ(m_db->scalar("select CHANG_ID from MINE_prospect_changeapp_Rel where Apply_ID=?", { applyId })
                  .toString(),
        form->ChangeId());

    // Under change type "1" a second number replaces the first, so there is only one row.
    addPermit(*form, "9876543210987");
    EXPECT_EQ(c->permitNumbers(), QStringList { "9876543210987" });
    EXPECT_EQ(permitsInTable(applyId), QStringList { "9876543210987" });
    // The other entry's row is left alone.
    EXPECT_EQ(permitsInTable(999), QStringList { "1234567890123" });

    // A pasted text that is not a permit number, and the number already listed, are refused.
    DialogScript::clearMessages();
    // A number with letters and the one already listed are both refused, each with its own
    // message; the second gives the duplicate text.
    addPermit(*form, "AB34567890123");
    addPermit(*form, "9876543210987");
    EXPECT_EQ(DialogScript::messageTexts().size(), 2);
    EXPECT_EQ(DialogScript::messageTexts().at(1),
        QStringLiteral("该证号已经加入列表,请重新输入其他许可证号再行添加!"));
    EXPECT_EQ(permitsInTable(applyId), QStringList { "9876543210987" });

    // Removing is refused while one number is left.
    DialogScript::clearMessages();
    // With one number left, removing it is refused and the row stays.
    c->Lbxpermit_no->setCurrentRow(0);
    c->SpeedButton2->click();
    EXPECT_EQ(DialogScript::messageTexts(), QStringList { "至少保留一个原许可证!" });
    EXPECT_EQ(permitsInTable(applyId).size(), 1);
    // The list buttons write at once; they are not unsaved input, a memo is.
    EXPECT_FALSE(form->isModified());
    c->MmoRequest_reason->setPlainText(QStringLiteral("理由"));
    EXPECT_TRUE(form->isModified());
}

TEST_F(ChangeFormTest, MergeChangeCollectsAndRemovesNumbers)
{
    // Change type "3" keeps a list that grows with each number added.
    run().gChangeType = QStringLiteral("3");
    auto form = openForm();
    const int applyId = form->ApplyId();
    // Another entry holds "2222222222222"; the duplicate check only looks at this entry's list, so
    // it can be added here too.
    m_db->exec("insert into MINE_prospect_changeapp_Rel (ID, Apply_ID, CHANG_ID, Old_Permit_No) "
               "values (50, 999, 77, '2222222222222')");
    ChangeApplyPanel* c = form->changePanel();
    for (const char* n : { "1111111111111", "2222222222222", "3333333333333" })
        addPermit(*form, n);
    EXPECT_EQ(c->permitNumbers(), (QStringList { "1111111111111", "2222222222222", "3333333333333" }));

    // Clicking a number in the list puts it in the box above.
    form->show();
    QTabWidget* pages = form->pages();
    for (int i = 0; i < pages->count(); ++i)
        if (pages->widget(i)->isAncestorOf(c))
            pages->setCurrentIndex(i);
    QListWidget* list = c->Lbxpermit_no;
    list->scrollToItem(list->item(1));
    // Clicking item 1 makes it current and copies its number into the box above.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(c->Edtpermit_no->text(), "2222222222222");
    // SpeedButton2 removes the current number from the list and from the table; the other entry's
    // copy stays.
    c->SpeedButton2->click();
    EXPECT_EQ(c->permitNumbers(), (QStringList { "1111111111111", "3333333333333" }));
    EXPECT_EQ(permitsInTable(applyId), (QStringList { "1111111111111", "3333333333333" }));
    EXPECT_EQ(permitsInTable(999), QStringList { "2222222222222" });

    // The first removal leaves only "3333333333333"; the second is refused with one message.
    c->Lbxpermit_no->setCurrentRow(0);
    c->SpeedButton2->click();
    c->Lbxpermit_no->setCurrentRow(0);
    c->SpeedButton2->click();
    EXPECT_EQ(permitsInTable(applyId), QStringList { "3333333333333" });
    EXPECT_EQ(DialogScript::messageTexts(), QStringList { "至少保留一个原许可证!" });
}

TEST_F(ChangeFormTest, SecondDivisionEntryStartsWithTheFirstEntrysNumber)
{
    // Change type "2": a second entry under the same project reuses the first entry's change
    // record and number.
    run().gChangeType = QStringLiteral("2");
    auto first = openForm();
    addPermit(*first, "1234567890123");
    const QString changeId = first->ChangeId();
    // The first form is destroyed before the second opens.
    first.reset();

    auto second = openForm();
    // The second entry gets its own licence key but the same ChangeId, so there is still one
    // change record.
    EXPECT_NE(second->ApplyId(), -1);
    EXPECT_EQ(second->changePanel()->permitNumbers(), QStringList { "1234567890123" });
    EXPECT_EQ(second->ChangeId(), changeId);
    EXPECT_EQ(m_db->count("mine_prospect_change_apply"), 1);
    // The copied permit row points at the shared change record.
    EXPECT_EQ(m_db->scalar("select CHANG_ID from MINE_prospect_changeapp_Rel where Apply_ID=?",
                      { second->ApplyId() })
                  .toString(),
        changeId);
}

TEST_F(ChangeFormTest, ASaveFailingMidwayLeavesTheDatabaseAsBefore)
{
    auto form = openForm();
    const int applyId = form->ApplyId();
    fillValidLicence(*form);
    fillChange(*form);
    // The change record goes away behind the form's back: its update finds no row.
    m_db->exec("delete from mine_prospect_change_apply");
    EXPECT_FALSE(form->SaveData());
    ASSERT_FALSE(DialogScript::messages().isEmpty());
    // Only the last box is checked: a "警告" whose text starts with the change save failure.
    EXPECT_EQ(DialogScript::messages().last().title, QStringLiteral("警告"));
    EXPECT_TRUE(DialogScript::messages().last().text.startsWith(QStringLiteral("保存变更信息失败！")));
    const QVariantList id { applyId };
    // Project name, project_kind and proposer are empty again, so the earlier writes in this save
    // were undone.
    EXPECT_TRUE(m_db->scalar("select projet_name from mine_prospect_base_apply where APPLY_ID=?", id)
                    .toString()
                    .isEmpty());
    EXPECT_EQ(
        m_db->scalar("select project_kind from mine_prospect_base_apply where APPLY_ID=?", id).toString(),
        "");
    EXPECT_TRUE(m_db->scalar("select Proposer from Mine_prospect_proposer_apply where Apply_ID=?", id)
                    .toString()
                    .isEmpty());
    // The four points stay because they are written as they are typed, apart from the save.
    EXPECT_EQ(
        m_db->scalar("select count(*) from MINE_PROSPECT_COORD_APPLY80 where APPLY_ID=?", id).toInt(), 4)
        << "points are written as they are typed";
    // Caption slot 0 keeps its empty starting value.
    EXPECT_EQ(m_host.captions.at(0), QString());
}

TEST_F(ChangeFormTest, ViewOnlyRunDisablesTheListButtons)
{
    // In a view-only run both permit buttons are disabled.
    run().gViewOnly = true;
    auto form = openForm();
    EXPECT_FALSE(form->changePanel()->SpeedButton1->isEnabled());
    EXPECT_FALSE(form->changePanel()->SpeedButton2->isEnabled());
}

TEST_F(ChangeFormTest, HostedByTheMainWindowForAChangeProject)
{
    // An existing type "1" change record for mine 3, which the hosted form should reuse.
    m_db->exec("insert into mine_prospect_change_apply (ID, Mine_ID, Apply_type) values (1, 3, '1')");
    // Clears the run state SetUp set, so mine and type come only from the selector click.
    run().reset();
    Tmine_main_F window;
    DialogScript::pushDialog([](QDialog* d) {
        // Clicks the Change business button for change type "1" in the selector.
        static_cast<Tmine_busisel_F*>(d)->button(Busi::Change, QStringLiteral("1"))->click();
        return d->result();
    });
    ASSERT_TRUE(window.LoadBusiness(QString()));
    auto* form = dynamic_cast<TMine_ProspectChangeApply_F*>(window.dockedForm());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(run().gMineId, "3");
    EXPECT_EQ(form->changePanel()->labChangeApply->text(), QStringLiteral("一般变更"));
    // The form reuses change record 1 instead of creating one, so the count stays at 1.
    EXPECT_EQ(form->ChangeId(), "1");
    ASSERT_GT(form->ApplyId(), 0);
    // The window's entry list holds the new licence key at index 0.
    EXPECT_EQ(window.entryIds().value(0), QString::number(form->ApplyId()));
    EXPECT_EQ(m_db->count("mine_prospect_change_apply"), 1);
    EXPECT_FALSE(form->isModified());
}
