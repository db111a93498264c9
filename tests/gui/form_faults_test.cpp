// A failed save: a date that is not a date is refused with its field named, and every field
// a fault names is marked, the first one focused.
#include "core/data/Business.h"
#include "core/data/RunState.h"
#include "gui/common/Dialogs.h"
#include "gui/forms/DateEditBox.h"
#include "gui/forms/FieldFaults.h"
#include "gui/forms/LicenceBaseInfoPanel.h"
#include "gui/forms/TMine_ProspectApply_F.h"
#include "gui/forms/TMine_ProspectAttornApply_F.h"
#include "gui/forms/TransferInfoPanel.h"
#include "gui/shell/Tmine_busisel_F.h"
#include "gui/shell/Tmine_main_F.h"
#include "support/TestSupport.h"
#include "support_gui/FormFixture.h"
#include "support_gui/FormTestSupport.h"
#include "support_gui/LicenceFormFill.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace kq;
using namespace kq::test;
using ui::DialogScript;

namespace {

// Opens the main window, picks the business in the scripted selection dialog, and keeps the docked
// form that the tests fill and save.
class FormFaultsTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        DialogScript::enable();
        // The project row's business comes from business(), so the subclass's transfer business is
        // both stored here and chosen in the selection dialog.
        m_db->exec("insert into Mine_Proj (Mine_ID, Proj_Name, busino) values (1, '甲', ?)", { business() });
        m_window = std::make_unique<Tmine_main_F>();
        // Queued before LoadBusiness opens the selection dialog. Because SetUp runs after
        // construction, business() dispatches to the override in TransferFaultsTest.
        DialogScript::pushDialog([this](QDialog* d) {
            static_cast<Tmine_busisel_F*>(d)->button(business(), {})->click();
            return d->result();
        });
        ASSERT_TRUE(m_window->LoadBusiness(QString()));
        m_window->resize(1200, 760);
        m_window->show();
        // The focus checks in the tests rely on focusWidget, which is only meaningful once the
        // window is shown and exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        form = dynamic_cast<TMine_ProspectApply_F*>(m_window->dockedForm());
        ASSERT_NE(form, nullptr);
    }
    virtual QString business() const { return Busi::Licence; }
    void TearDown() override
    {
        m_window.reset();
        DatabaseTest::TearDown();
    }
    // Clears the messages first, so each check sees only what this save produced.
    void clickSave()
    {
        DialogScript::clearMessages();
        QTest::mouseClick(m_window->findChild<QToolButton*>(QStringLiteral("ToolButton2")), Qt::LeftButton);
    }
    // Deletes the old text with a real key press before typing, so the change comes from keyboard
    // input; an empty text leaves the field blank.
    static void retype(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        typeText(edit, text);
    }

    std::unique_ptr<Tmine_main_F> m_window;
    TMine_ProspectApply_F* form = nullptr;
};

// The transfer form: its page "转让信息" has fields captioned like the applicant's on page
// "基本信息" ("申请人", "法定代表人", "地址", "电话", "经济类型").
class TransferFaultsTest : public FormFaultsTest
{
protected:
    QString business() const override { return Busi::Transfer; }
};

} // namespace

// After a valid licence fill, the licence fields proposer and address are blanked. The transfer
// page's own checks still fail on fields of that page, and those faults come in a second box.
TEST_F(TransferFaultsTest, EachCheckMarksTheFieldsOfItsOwnPage)
{
    auto* transfer = dynamic_cast<TMine_ProspectAttornApply_F*>(form);
    ASSERT_NE(transfer, nullptr);
    fillValidLicence(*form);
    LicenceBaseInfoPanel* p = form->baseInfoPanel();
    TransferInfoPanel* t = transfer->transferPanel();
    retype(p->EdtProposer, QString());
    retype(p->EdtAddress, QString());
    clickSave();
    // The licence faults, then the transfer faults in a box of their own.
    ASSERT_EQ(DialogScript::messages().size(), 2);
    EXPECT_EQ(DialogScript::messages().at(0).text, QStringLiteral("申请人不能为空\r\n地址不能为空\r\n"));
    for (QWidget* w : { static_cast<QWidget*>(p->EdtProposer), static_cast<QWidget*>(p->EdtAddress),
             static_cast<QWidget*>(t->EdtOld_Apply_No), static_cast<QWidget*>(t->EdtAttornProposer),
             static_cast<QWidget*>(t->EdtAttornLegal_Representative) })
        EXPECT_TRUE(isMarkedFaulty(w)) << w->objectName().toStdString();
    // Same captions on two pages must not cross: the transfer address and the licence legal
    // representative stay unmarked.
    for (QWidget* w :
        { static_cast<QWidget*>(t->EdtAttornAdress), static_cast<QWidget*>(p->EdtLegal_Representative) })
        EXPECT_FALSE(isMarkedFaulty(w)) << w->objectName().toStdString();
    // The first fault's field is brought to the front: the applicant on page "基本信息".
    EXPECT_EQ(form->pages()->currentIndex(), 0);
    EXPECT_EQ(m_window->focusWidget(), p->EdtProposer);
}

// The first save stores 2024-03-05. Each invalid text (the 30th of February, month 13, an
// incomplete date) must leave that stored value, mark the box and focus its line edit.
TEST_F(FormFaultsTest, ATypedDateThatIsNoDateIsRefusedNamingItsField)
{
    fillValidLicence(*form);
    clickSave();
    ASSERT_EQ(DialogScript::messageTexts(), QStringList { QStringLiteral("保存成功！") });
    DateEditBox* date = form->baseInfoPanel()->DtpWrite_Table_Date;
    for (const char* typed : { "2024-02-30", "2024-13-01", "2024-0" }) {
        SCOPED_TRACE(typed);
        retype(date->lineEdit(), QLatin1String(typed));
        clickSave();
        EXPECT_EQ(DialogScript::messageTexts(),
            QStringList { QStringLiteral("填表时间不是有效的日期：%1").arg(QLatin1String(typed)) });
        EXPECT_EQ(m_db->scalar("select write_table_date from mine_prospect_base_apply").toString(),
            QStringLiteral("2024-03-05"));
        EXPECT_TRUE(isMarkedFaulty(date));
        EXPECT_EQ(m_window->focusWidget(), date->lineEdit());
    }
    // A real date saves and takes the mark away; an emptied date is "no date".
    for (const char* typed : { "2024-02-29", "" }) {
        retype(date->lineEdit(), QLatin1String(typed));
        clickSave();
        EXPECT_EQ(DialogScript::messageTexts(), QStringList { QStringLiteral("保存成功！") });
        EXPECT_FALSE(isMarkedFaulty(date));
        EXPECT_EQ(m_db->scalar("select write_table_date from mine_prospect_base_apply").toString(),
            QLatin1String(typed));
    }
}

TEST_F(FormFaultsTest, EveryFaultyFieldIsMarkedAndTheFirstFocused)
{
    fillValidLicence(*form);
    LicenceBaseInfoPanel* p = form->baseInfoPanel();
    // Starts on the second page to show that the failed save switches back to the page of the
    // first fault.
    form->pages()->setCurrentIndex(1);
    retype(p->EdtAddress, QString());
    retype(p->EdtProjet_Name, QString());
    retype(p->EdtMoney_amount, QString());
    clickSave();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages().first().title, QStringLiteral("警告"));
    for (QWidget* w : { static_cast<QWidget*>(p->EdtAddress), static_cast<QWidget*>(p->EdtProjet_Name),
             static_cast<QWidget*>(p->EdtMoney_amount) })
        EXPECT_TRUE(isMarkedFaulty(w)) << w->objectName().toStdString();
    // The tooltip carries the field's fault text, and a successful save clears it again.
    EXPECT_EQ(p->EdtProjet_Name->toolTip(), QStringLiteral("矿山名称不能为空"));
    EXPECT_FALSE(isMarkedFaulty(p->EdtProposer));
    EXPECT_FALSE(isMarkedFaulty(p->CbBEconomy_Tpye));
    EXPECT_EQ(form->pages()->currentIndex(), 0);
    // The address is the first fault, ahead of the project name and the amount, so it takes the
    // focus.
    EXPECT_EQ(m_window->focusWidget(), p->EdtAddress);

    // Mending the fields and saving again clears every mark.
    typeText(p->EdtAddress, QStringLiteral("贵阳市"));
    typeText(p->EdtProjet_Name, QStringLiteral("某金矿普查"));
    QTest::keyClicks(p->EdtMoney_amount, QStringLiteral("1"));
    clickSave();
    EXPECT_EQ(DialogScript::messageTexts(), QStringList { QStringLiteral("保存成功！") });
    EXPECT_FALSE(isMarkedFaulty(p->EdtAddress));
    EXPECT_EQ(p->EdtProjet_Name->toolTip(), QString());
}
