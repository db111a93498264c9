// The cancellation form: hosted through the factory, its page "完成信息", new entries, saving
// and reading back, and a save that fails part way.
#include "core/data/RunState.h"
#include "gui/common/Dialogs.h"
#include "gui/forms/CancelCompletionPanel.h"
#include "gui/forms/DateEditBox.h"
#include "gui/forms/FormFactory.h"
#include "gui/forms/FormHost.h"
#include "gui/forms/LicenceBaseInfoPanel.h"
#include "gui/forms/SurveyFareModel.h"
#include "gui/forms/TMine_ProspectLogoutApply_F.h"
#include "gui/geometry/CoordPanel.h"
#include "gui/geometry/CoordTableModel.h"
#include "gui/shell/Tmine_busisel_F.h"
#include "gui/shell/Tmine_main_F.h"
#include "support/TestSupport.h"
#include "support_gui/FormFixture.h"
#include "support_gui/FormTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace kq;
using namespace kq::test;
using ui::DialogScript;

namespace {

// Fixture for the cancellation form: SetUp seeds project 3 and an existing entry 41 with
// cancellation row 20, so a new entry in these tests comes out as licence key 42 and cancellation
// key 21, one past the seeded rows.
class CancelFormTest : public EntryFormTest<TMine_ProspectLogoutApply_F>
{
protected:
    void SetUp() override
    {
        EntryFormTest::SetUp();
        // Business number 050205 is the same one the main-window test clicks in the business
        // selector.
        project(3, QStringLiteral("注销项目"), QStringLiteral("050205"));
        m_db->exec("insert into mine_prospect_base_apply (APPLY_ID, Mine_ID) values (41, 9)");
        // Entry 41 with cancellation row 20 is what the time-of-day test reopens; a new entry's
        // keys follow these rows.
        m_db->exec("insert into mine_prospect_complete_apply (ID, Apply_ID) values (20, 41)");
        // A kind-11 word with code 60; the new-entry test checks it stays out of the logout-kind
        // list, which takes only codes above 70.
        m_db->exec("insert into mine_integrate_words (kind, code, Name) values (11, 60, '不应出现')");
    }

    // The licence fields the checks ask for, three points, no funding at all.
    void fill(TMine_ProspectLogoutApply_F& f)
    {
        // Sets every licence field the save checks ask for; the empty-form test shows which faults
        // these clear.
        LicenceBaseInfoPanel* p = f.baseInfoPanel();
        p->EdtProposer->setText("贵州某矿业有限公司");
        p->EdtAddress->setText("贵阳市");
        p->EdtTelephone->setText("0851-5551234");
        p->EdtPostalcode->setText("550001");
        p->EdtLegal_Representative->setText("王五");
        selectByText(p->CbBEconomy_Tpye, "国有全资");
        // The padding is deliberate: the save test expects the host caption to receive the trimmed
        // name "某金矿注销".
        p->EdtProjet_Name->setText(" 某金矿注销 ");
        // setPicked gives the box both its shown text and its code.
        LicenceBaseInfoPanel::setPicked(p->EdtCanton, "南明区", "520102");
        p->EdtSurvey_Units->setText("一〇一地质大队");
        p->EdtCertificate_No->setText("DEMO5200000001");
        p->EdtGeography_location->setText("南明区");
        p->EdTotal_area->setText("12.50");
        LicenceBaseInfoPanel::setPicked(p->EdSurvey_mine_kind, "煤", "0101");
        selectByText(p->CbBSurvey_phase, "普查");
        // Picked by index rather than text, so any first entry in the combo will do.
        p->CbBMine_obtain_method->setCurrentIndex(0);
        selectByText(p->CbBProject_property, "市场项目");
        p->MmoWork_task_purpose->setPlainText("查明资源");
        p->MmoMissionary_fitout->setPlainText("10人");
        p->MmoWorkload->setPlainText("钻探");
        CoordPanel* c = f.coordPanel();
        const char* corners[3][2]
            = { { "106.3045", "26.5030" }, { "106.4000", "26.5030" }, { "106.4000", "26.4005" } };
        // Exactly three corners: the point check rejects fewer than 3 as unable to form an area,
        // so three is the smallest passing count.
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(c->SbtnAddCoord, Qt::LeftButton);
            CoordTableModel* m = c->model();
            // The add button makes the new row current, so the row is read from the grid's current
            // index before writing X and Y into it.
            const int row = c->DBGridEh1->currentIndex().row();
            // An ASSERT in this helper only returns from fill; the calling test then carries on
            // with a partly filled form.
            ASSERT_TRUE(m->setData(m->index(row, CoordTableModel::ColX), corners[i][0], Qt::EditRole));
            ASSERT_TRUE(m->setData(m->index(row, CoordTableModel::ColY), corners[i][1], Qt::EditRole));
        }
    }
};

} // namespace

TEST_F(CancelFormTest, NewEntryShowsThreePagesAndCreatesItsRows)
{
    auto form = newForm();
    ASSERT_TRUE(form);
    QTabWidget* pages = form->pages();
    // Seven tabs exist; only indices 0 to 2 are shown for this form.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(pages->isTabVisible(i), i < 3) << i;
    EXPECT_EQ(pages->tabText(2), QStringLiteral("完成信息"));
    EXPECT_EQ(pages->currentIndex(), 0);
    // Controls are found by object name, so renaming any of these widgets fails this check.
    for (const char* name : { "Edtpermit_No", "EdtOldEffect_Date_Start", "EdtOldEffect_Date_Stop",
             "EdtFirst_time_setup", "EdtProject_record_no", "Edttotal_mine_charge", "CbBlogout_kind",
             "Edtcomplete_area", "DTPcomplete_date", "Mmorequest_logout_reason", "Mmoproject_complate_info",
             "Mmocheck_and_accept_idea", "Mmoremark" })
        EXPECT_NE(form->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;

    // Licence rows, then the cancellation row under the next key.
    EXPECT_EQ(form->ApplyId(), 42);
    // The host's id slot 1 takes the new licence key as text.
    EXPECT_EQ(m_host.ids.at(1), "42");
    EXPECT_EQ(form->CompleteId(), 21);
    // The new cancellation row points back at the licence key 42.
    EXPECT_EQ(m_db->scalar("select Apply_ID from mine_prospect_complete_apply where ID=21").toInt(), 42);
    // A new entry also gets one proposer row and one survey fare row.
    EXPECT_EQ(m_db->scalar("select count(*) from Mine_prospect_proposer_apply where Apply_ID=42").toInt(), 1);
    EXPECT_EQ(
        m_db->scalar("select count(*) from mine_prospect_survey_fare_app where APPLY_ID=42").toInt(), 1);

    CancelCompletionPanel* c = form->completionPanel();
    // An untouched picker keeps this date; the save test then stores "2006-06-22".
    EXPECT_EQ(c->DTPcomplete_date->date(), QDate(2006, 6, 22));
    EXPECT_TRUE(c->Edtpermit_No->text().isEmpty());
    EXPECT_TRUE(c->EdtOldEffect_Date_Start->isEmpty());
    // Index -1 means no logout kind is chosen yet.
    EXPECT_EQ(c->CbBlogout_kind->currentIndex(), -1);
    // Kind 11 with codes above 70 only.
    EXPECT_EQ(c->sLogout_kindList, QStringList({ "71", "72", "73", "74", "79" }));
    // Five codes give five combo entries, one per code in sLogout_kindList.
    EXPECT_EQ(c->CbBlogout_kind->count(), 5);
    EXPECT_EQ(c->CbBlogout_kind->findText("不应出现"), -1);
    // Creating the rows neither marks the form modified nor shows any message.
    EXPECT_FALSE(form->isModified());
    EXPECT_TRUE(DialogScript::messages().isEmpty());

    // Opening it again reads the same rows.
    auto again = newForm(QStringLiteral("42"));
    // Reopening 42 finds row 21 and adds no row, leaving two in all: 20 and 21.
    EXPECT_EQ(again->CompleteId(), 21);
    EXPECT_EQ(m_db->count("mine_prospect_complete_apply"), 2);
}

TEST_F(CancelFormTest, SaveWritesEverythingAndReadsBack)
{
    auto form = newForm();
    fill(*form);
    CancelCompletionPanel* c = form->completionPanel();
    c->Edtpermit_No->setText("T52120080102001234");
    c->EdtOldEffect_Date_Start->setDateText("2008-01-02");
    c->EdtOldEffect_Date_Stop->setDateText("2011-01-01");
    c->EdtFirst_time_setup->setDateText("2001-05-06");
    c->EdtProject_record_no->setText("5200000000001");
    c->Edttotal_mine_charge->setText("1.5");
    selectByText(c->CbBlogout_kind, "申请采矿权");
    c->Edtcomplete_area->setText("3.2");
    c->Mmorequest_logout_reason->setPlainText("申请采矿");
    c->Mmoremark->setPlainText("备注");

    // On failure the collected message texts are printed, which names the check that stopped the
    // save.
    ASSERT_TRUE(form->SaveData()) << DialogScript::messageTexts().join("|").toStdString();
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    // The caption in host slot 1 is the trimmed project name.
    EXPECT_EQ(m_host.captions.at(1), QStringLiteral("某金矿注销"));
    // The column name is pasted into the query text, so only plain column names fit here.
    const auto base = [&](const char* col) {
        return m_db
            ->scalar(QStringLiteral("select %1 from mine_prospect_base_apply where APPLY_ID=42").arg(col))
            .toString();
    };
    // The save itself writes project_kind "70" and Apply_No "000000"; the failing-check test shows
    // project_kind stays empty when nothing is saved.
    EXPECT_EQ(base("project_kind"), "70");
    EXPECT_EQ(base("Apply_No"), "000000");
    // Record number and first setup date typed on the completion page are stored in the licence
    // base row, not in the cancellation row.
    EXPECT_EQ(base("project_record_no"), "5200000000001");
    EXPECT_EQ(base("first_time_setup"), "2001-05-06");
    const auto row = [&](const char* col) {
        return m_db->scalar(
                       QStringLiteral("select %1 from mine_prospect_complete_apply where ID=21").arg(col))
            .toString();
    };
    EXPECT_EQ(row("permit_No"), "T52120080102001234");
    EXPECT_EQ(row("complete_date"), "2006-06-22"); // the untouched picker's date
    // The chosen text "申请采矿权" is stored as its code "72".
    EXPECT_EQ(row("logout_kind"), "72");
    EXPECT_EQ(row("OldEffect_Date_Stop"), "2011-01-01");
    EXPECT_EQ(row("total_mine_charge"), "1.5");

    auto back = newForm(QStringLiteral("42"));
    CancelCompletionPanel* b = back->completionPanel();
    EXPECT_EQ(b->Edtpermit_No->text(), "T52120080102001234");
    EXPECT_EQ(b->CbBlogout_kind->currentText(), QStringLiteral("申请采矿权"));
    EXPECT_EQ(b->EdtOldEffect_Date_Start->dateText(), "2008-01-02");
    EXPECT_EQ(b->EdtFirst_time_setup->dateText(), "2001-05-06");
    EXPECT_EQ(b->EdtProject_record_no->text(), "5200000000001");
    // ProjectRecordNo returns the same value as the editor after reading back.
    EXPECT_EQ(back->ProjectRecordNo(), "5200000000001");
    EXPECT_EQ(b->Mmorequest_logout_reason->toPlainText(), QStringLiteral("申请采矿"));
    EXPECT_EQ(back->baseInfoPanel()->EdtProposer->text(), QStringLiteral("贵州某矿业有限公司"));
    EXPECT_FALSE(back->isModified());

    // Emptying a validity editor keeps the stored date; an empty licence number or kind does
    // not stop the save.
    b->EdtOldEffect_Date_Start->clear();
    b->Edtpermit_No->clear();
    // Unlike the cleared permit number, which is written as empty, an unselected kind leaves the
    // stored code "72" in place.
    b->CbBlogout_kind->setCurrentIndex(-1);
    b->DTPcomplete_date->setDate(QDate(2010, 2, 3));
    ASSERT_TRUE(back->SaveData()) << DialogScript::messageTexts().join("|").toStdString();
    EXPECT_EQ(row("OldEffect_Date_Start"), "2008-01-02");
    EXPECT_EQ(row("permit_No"), "");
    EXPECT_EQ(row("logout_kind"), "72");
    EXPECT_EQ(row("complete_date"), "2010-02-03");
    // A third open confirms the kept start date also reads back into the editor.
    auto third = newForm(QStringLiteral("42"));
    EXPECT_EQ(third->completionPanel()->EdtOldEffect_Date_Start->dateText(), "2008-01-02");
}

TEST_F(CancelFormTest, CompletionDateWithTimeOfDayComesBackAsTheDay)
{
    // The stored date carries a time of day; the picker shows just the day, 2007-03-05.
    m_db->exec("update mine_prospect_complete_apply set complete_date='2007-03-05 14:30:00' where ID=20");
    auto form = newForm(QStringLiteral("41"));
    EXPECT_EQ(form->CompleteId(), 20);
    EXPECT_EQ(form->completionPanel()->DTPcomplete_date->date(), QDate(2007, 3, 5));
}

TEST_F(CancelFormTest, ChecksAreTheLicenceChecksWithoutFunding)
{
    auto form = newForm();
    // An untouched new form fails, and every fault goes into one message box.
    EXPECT_FALSE(form->SaveData());
    ASSERT_EQ(DialogScript::messages().size(), 1);
    const QString text = DialogScript::messageTexts().first();
    // Faults are joined with "\r\n"; the proposer check comes first.
    EXPECT_TRUE(text.startsWith(QStringLiteral("申请人不能为空\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("拐点坐标下于3不能构成面"))) << text.toStdString();
    // Funding and survey fare checks are not part of this form's checks.
    EXPECT_FALSE(text.contains(QStringLiteral("资金来源不能为空")));
    EXPECT_FALSE(text.contains(QStringLiteral("勘察费用")));
    // A failed check writes nothing: project_kind is still empty.
    EXPECT_EQ(
        m_db->scalar("select project_kind from mine_prospect_base_apply where APPLY_ID=42").toString(), "");
}

TEST_F(CancelFormTest, InvestmentButtonsDoNothingAndKeyFilters)
{
    auto form = newForm();
    LicenceBaseInfoPanel* p = form->baseInfoPanel();
    // Both investment buttons start disabled, so the clicks below change nothing.
    EXPECT_FALSE(p->sbtn_Add->isEnabled());
    EXPECT_FALSE(p->sbtn_Delete->isEnabled());
    p->sbtn_Add->click();
    p->sbtn_Add->click();
    // The fare model keeps the one row made for the new entry.
    EXPECT_EQ(p->fareModel()->rowCount(), 1);
    p->sbtn_Delete->click();
    EXPECT_EQ(p->fareModel()->rowCount(), 1);
    EXPECT_EQ(
        m_db->scalar("select count(*) from mine_prospect_survey_fare_app where APPLY_ID=42").toInt(), 1);
    EXPECT_TRUE(DialogScript::messages().isEmpty());

    // The funding and applicant number boxes take any text here.
    for (QLineEdit* e :
        { p->EdtNational_invest, p->EdtMoney_amount, p->EdtTelephone, p->EdtPostalcode, p->EdtAccounts }) {
        // No key filter on these boxes: letters and digits both get through.
        e->clear();
        QTest::keyClicks(e, "a1");
        EXPECT_EQ(e->text(), "a1") << e->objectName().toStdString();
    }
    // The two numbers take digits, "." and T only.
    CancelCompletionPanel* c = form->completionPanel();
    for (QLineEdit* e : { c->Edtpermit_No, c->EdtProject_record_no }) {
        // Typing "T5a2.-t9 " leaves "T52.t9": "a", "-" and the space are dropped, while both "T"
        // and "t" pass.
        QTest::keyClicks(e, "T5a2.-t9 ");
        EXPECT_EQ(e->text(), "T52.t9") << e->objectName().toStdString();
        // Both boxes cap input at 18 characters.
        EXPECT_EQ(e->maxLength(), 18);
    }
}

TEST_F(CancelFormTest, SaveFailingPartWayLeavesTheDatabaseAsBefore)
{
    auto form = newForm();
    fill(*form);
    // A short permit number is enough here; the save is expected to fail at the cancellation
    // writer, not at a check.
    form->completionPanel()->Edtpermit_No->setText("T5200");
    // The cancellation row disappears behind the form's back: its writer fails.
    m_db->exec("delete from mine_prospect_complete_apply where ID=21");
    EXPECT_FALSE(form->SaveData());
    ASSERT_EQ(DialogScript::messages().size(), 1);
    // One warning box, titled "警告", whose text starts with the cancellation save failure.
    EXPECT_EQ(DialogScript::messages().first().title, QStringLiteral("警告"));
    EXPECT_TRUE(DialogScript::messageTexts().first().startsWith(QStringLiteral("保存注销信息失败")));
    // The licence rows written before it were taken back.
    EXPECT_EQ(
        m_db->scalar("select projet_name from mine_prospect_base_apply where APPLY_ID=42").toString(), "");
    EXPECT_EQ(
        m_db->scalar("select Proposer from Mine_prospect_proposer_apply where Apply_ID=42").toString(), "");
    EXPECT_EQ(
        m_db->scalar("select project_kind from mine_prospect_base_apply where APPLY_ID=42").toString(), "");
    // Caption slot 1 keeps "b", the value it held before the failed save.
    EXPECT_EQ(m_host.captions.at(1), "b");
}

TEST_F(CancelFormTest, MainWindowHostsTheFormForNewEntries)
{
    auto window = std::make_unique<Tmine_main_F>();
    // The scripted handler clicks the 050205 button in the business selector and returns the
    // dialog's result.
    DialogScript::pushDialog([](QDialog* d) {
        static_cast<Tmine_busisel_F*>(d)->button(QStringLiteral("050205"), {})->click();
        return d->result();
    });
    // An empty argument to LoadBusiness goes through the scripted selector.
    ASSERT_TRUE(window->LoadBusiness(QString()));
    ASSERT_EQ(run().gBusiNo, "050205");
    auto* form = dynamic_cast<TMine_ProspectLogoutApply_F*>(window->dockedForm());
    ASSERT_NE(form, nullptr);
    // The project's placeholder entry got its rows and keeps the new id.
    EXPECT_EQ(form->ApplyId(), 42);
    // The window's entry list holds the new key at index 0.
    EXPECT_EQ(window->entryIds().value(0), "42");
    // The new base row belongs to mine 3, the project seeded in SetUp.
    EXPECT_EQ(m_db->scalar("select Mine_ID from mine_prospect_base_apply where APPLY_ID=42").toInt(), 3);
    EXPECT_EQ(m_db->scalar("select count(*) from mine_prospect_complete_apply where Apply_ID=42").toInt(), 1);
    window.reset();
}
