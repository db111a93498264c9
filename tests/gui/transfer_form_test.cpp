// The transfer application form: its pages, checks, saving with the shared history, and the
// form hosted by the main window for both parts of a partial transfer.
#include "core/data/Business.h"
#include "core/data/RunState.h"
#include "core/exchange/CompletenessCheck.h"
#include "gui/common/Dialogs.h"
#include "gui/forms/DateEditBox.h"
#include "gui/forms/FormFactory.h"
#include "gui/forms/FormHost.h"
#include "gui/forms/LicenceBaseInfoPanel.h"
#include "gui/forms/SurveyFareModel.h"
#include "gui/forms/TMine_ProspectAttornApply_F.h"
#include "gui/forms/TransferInfoPanel.h"
#include "gui/geometry/CoordPanel.h"
#include "gui/geometry/CoordTableModel.h"
#include "gui/shell/Tmine_busisel_F.h"
#include "gui/shell/Tmine_main_F.h"
#include "support/TestSupport.h"
#include "support_gui/FormFixture.h"
#include "support_gui/FormTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace kq;
using namespace kq::test;
using ui::DialogScript;

namespace {

// Sends one key press per character, with key code 0 and the character as text, so the widget's
// input filtering sees each key, which setText would bypass.
void type(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// Every required field of page "基本信息", one investment year and four corner points.
void fillLicence(TMine_ProspectApply_F& f, const QString& name)
{
    // ASSERTs in this helper end only the helper on failure, not the calling test.
    LicenceBaseInfoPanel* p = f.baseInfoPanel();
    p->EdtProposer->setText("受让公司");
    p->EdtAddress->setText("贵阳市南明区");
    p->EdtTelephone->setText("0851-5551234");
    p->EdtPostalcode->setText("550001");
    p->EdtLegal_Representative->setText("王五");
    p->EdtLink_man->setText("李四");
    p->EdtOpen_An_Account_bank->setText("工商银行");
    p->EdtAccounts->setText("6222.0001");
    selectByText(p->CbBEconomy_Tpye, "国有全资");
    selectByText(p->CbBIN_ORGKIND, "企业");
    p->EdtProjet_Name->setText(name);
    // setPicked sets both the shown name and its code, as a picker would.
    LicenceBaseInfoPanel::setPicked(p->EdtCanton, "南明区", "520102");
    p->EdtSurvey_Units->setText("贵州省地质矿产勘查开发局一〇一地质大队");
    p->EdtCertificate_No->setText("DEMO5200000001");
    p->EdtGeography_location->setText("南明区");
    p->EdTotal_area->setText("12.50");
    LicenceBaseInfoPanel::setPicked(p->EdSurvey_mine_kind, "煤", "0101");
    selectByText(p->CbBSurvey_phase, "普查");
    selectByText(p->CbBMine_obtain_method, "招标");
    p->EdtMoney_amount->setText("0.50");
    selectByText(p->CbBProject_property, "市场项目");
    p->EdtNational_invest->setText("15.5");
    p->DtpWrite_Table_Date->setDateText("2024-03-05");
    p->MmoFund_manage_mode->setPlainText("一次缴清");
    p->MmoWork_task_purpose->setPlainText("查明资源");
    p->MmoMissionary_fitout->setPlainText("技术人员10人");
    p->MmoWorkload->setPlainText("钻探1000米");
    SurveyFareModel* fares = p->fareModel();
    // A new form starts with exactly one fare row, which is filled as the investment year.
    ASSERT_EQ(fares->rowCount(), 1);
    ASSERT_TRUE(fares->setData(fares->index(0, SurveyFareModel::ColYear), "2024", Qt::EditRole));
    ASSERT_TRUE(fares->setData(fares->index(0, SurveyFareModel::ColFare), "15.5", Qt::EditRole));
    CoordPanel* c = f.coordPanel();
    const char* corners[3][2]
        = { { "106.3045", "26.5030" }, { "106.4000", "26.5030" }, { "106.4000", "26.4005" } };
    // Each click on the add button adds a row and makes it current; the row to fill is read back
    // from the grid's current index.
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(c->SbtnAddCoord, Qt::LeftButton);
        const int row = c->DBGridEh1->currentIndex().row();
        CoordTableModel* m = c->model();
        ASSERT_TRUE(m->setData(m->index(row, CoordTableModel::ColX), corners[i][0], Qt::EditRole));
        ASSERT_TRUE(m->setData(m->index(row, CoordTableModel::ColY), corners[i][1], Qt::EditRole));
    }
}

// Fills the transfer page fields that the save checks require, plus a few optional ones that the
// round trip compares.
void fillTransfer(TransferInfoPanel* t)
{
    t->EdtOld_Apply_No->setText("5200000410001");
    t->EdtOldEffect_Date_Start->setDateText("2020-01-01");
    t->EdtOldEffect_Date_Stop->setDateText("2023-12-31");
    t->EdtAttornProposer->setText("原探矿权人公司");
    t->EdtAttornLegal_Representative->setText("赵六");
    t->EdtAttornAdress->setText("遵义市");
    selectByText(t->CbBAttornEconomy_Tpye, "国有全资");
    selectByText(t->CbBAccept_Aim, "继续勘查");
    t->EdtFirst_time_setup->setDateText("2010-05-06");
    t->EdtProject_record_no->setText("5200001001234");
    t->EdtPrepare_layOut_size->setText("120");
    t->Mmofund_condition->setPlainText("资金充足");
    t->Mmotransfer_reason_mode->setPlainText("协议转让");
}

class TransferFormTest : public EntryFormTest<TMine_ProspectAttornApply_F>
{
protected:
    // Every test starts with project 3 as a partial transfer ("2"), editing the transferred part
    // ("1"), in a fake host whose single entry is unsaved (-1).
    void SetUp() override
    {
        EntryFormTest::SetUp();
        project(3, QStringLiteral("转让项目"), Busi::Transfer);
        run().gAttornType = QStringLiteral("2");
        run().gAttornPart = QStringLiteral("1");
        m_host = FakeHost({ "-1" }, { "（转让部分）矿山名称" }, 0);
    }
    void TearDown() override
    {
        // The window, when a test made one, goes before the base fixture closes the database.
        m_window.reset();
        EntryFormTest::TearDown();
    }

    TMine_ProspectAttornApply_F* docked() const
    {
        // Null when nothing is docked or the docked widget is no transfer form.
        return dynamic_cast<TMine_ProspectAttornApply_F*>(m_window->dockedForm());
    }

    std::unique_ptr<Tmine_main_F> m_window;
};

} // namespace

TEST_F(TransferFormTest, PagesControlsAndKeys)
{
    auto form = newForm();
    QTabWidget* pages = form->pages();
    // Only the first three pages belong to this form; pages 3 to 6 are hidden.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pages->isTabVisible(i)) << i;
    for (int i = 3; i < 7; ++i)
        EXPECT_FALSE(pages->isTabVisible(i)) << i;
    EXPECT_EQ(pages->tabText(2), QStringLiteral("转让信息"));
    for (const char* name :
        { "labAttornApply", "EdtOld_Apply_No", "EdtOldEffect_Date_Start", "EdtOldEffect_Date_Stop",
            "EdtAttornProposer", "EdtAttornLegal_Representative", "EdtAttornAdress", "EdtAttornTelephone",
            "EdtAttornPostalcode", "EdtAttornLink_man", "EdtAttornOpen_An_Account_bank", "EdtAttornAccounts",
            "CbBAttornEconomy_Tpye", "EdtFirst_time_setup", "CbBAccept_Aim", "EdtAward_certificate_units",
            "EdtPrepare_layOut_size", "EdtTransfer_price", "Edtevaluate_value", "Edtright_disputed",
            "Edtevaluate_units_name", "Edtevaluate_units_No", "Edtfund_source", "DTPobtain_date",
            "Edtcomplated_lay_out", "EdtProject_record_no", "Mmofund_condition", "Mmotechnology_condition",
            "Mmoequipment_condition", "Mmoobtain_mode", "Mmotransfer_reason_mode", "Mmosurvey_evolve_info",
            "Mmosuperior_idea", "Dtpsuperior_sign_date", "EdtProposer", "DBGridEh1" })
        EXPECT_NE(form->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(form->findChild<QGroupBox*>("grpProposer")->title(), QStringLiteral("转让人信息"));
    EXPECT_EQ(form->transferPanel()->labAttornApply->text(), QStringLiteral("转让部分"));
    EXPECT_EQ(form->transferPanel()->EdtOld_Apply_No->maxLength(), 18);
    EXPECT_EQ(form->transferPanel()->EdtAttornTelephone->maxLength(), 40);
    EXPECT_EQ(form->transferPanel()->CbBAccept_Aim->count(), 6);
    EXPECT_FALSE(form->isModified());

    // Permit and archive numbers take digits, "." and "T"; the amounts digits and ".".
    TransferInfoPanel* t = form->transferPanel();
    // "52a0t.T-9" keeps "520t.T9": "a" and "-" are dropped, while a lowercase "t" is kept as well
    // as "T".
    type(t->EdtOld_Apply_No, "52a0t.T-9");
    EXPECT_EQ(t->EdtOld_Apply_No->text(), "520t.T9");
    type(t->EdtProject_record_no, "5 2T");
    EXPECT_EQ(t->EdtProject_record_no->text(), "52T");
    // "1a2.5元" keeps "12.5"; the amounts drop "T" too, as the next case shows.
    type(t->EdtTransfer_price, "1a2.5元");
    EXPECT_EQ(t->EdtTransfer_price->text(), "12.5");
    type(t->Edtcomplated_lay_out, "T8");
    EXPECT_EQ(t->Edtcomplated_lay_out->text(), "8");
    // Memos hold 600 characters.
    t->Mmosurvey_evolve_info->setPlainText(QString(700, QChar(u'勘')));
    EXPECT_EQ(t->Mmosurvey_evolve_info->toPlainText().size(), 600);
    // The licence page's money and contact boxes take any text on this form.
    type(form->baseInfoPanel()->EdtPostalcode, "55a");
    EXPECT_EQ(form->baseInfoPanel()->EdtPostalcode->text(), "55a");
    type(form->baseInfoPanel()->EdtNational_invest, "1,5");
    EXPECT_EQ(form->baseInfoPanel()->EdtNational_invest->text(), "1,5");

    // The rows of the new entry: base rows, a transfer row with type and part, a transferor and
    // a link without history.
    EXPECT_EQ(m_host.ids.at(0), QString::number(form->ApplyId()));
    // The transfer row joins type and part from the run state: "2" then "1" gives "21".
    EXPECT_EQ(
        m_db->scalar("select ATTORNTYPE || apply_type from mine_prospect_transfer_apply where Apply_ID=?",
                { form->ApplyId() })
            .toString(),
        "21");
    // Exactly one transferor row exists, and its history link stays NULL until a save.
    EXPECT_EQ(m_db->count("Mine_prospect_trans_body_apply"), 1);
    EXPECT_TRUE(m_db->scalar("select His_ID from mine_prospect_transfer_appRel where TRANSFER_ID=?",
                        { form->TransferId() })
                    .isNull());

    // The factory builds this form class from its name.
    std::unique_ptr<TMine_FrameBase_F> made(createForm("TMine_ProspectAttornApply_F", nullptr));
    EXPECT_NE(dynamic_cast<TMine_ProspectAttornApply_F*>(made.get()), nullptr);
}

TEST_F(TransferFormTest, ChecksShowTheirOwnBoxAfterTheLicenceBox)
{
    // With only the licence page filled, the save fails with one box titled "提示" that lists the
    // three missing transfer fields, each ending with a CRLF.
    auto form = newForm();
    fillLicence(*form, "某金矿");
    EXPECT_FALSE(form->SaveData());
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages().at(0).title, QStringLiteral("提示"));
    EXPECT_EQ(DialogScript::messages().at(0).text,
        QStringLiteral("原许可证号不能为空\r\n转让申请人不能为空\r\n转让法定代表人不能为空\r\n"));

    DialogScript::clearMessages();
    // A licence fault is shown first in its own warning box, then the transfer box; a 17-digit
    // permit number fails the 18-or-13 length rule.
    form->baseInfoPanel()->EdtAddress->clear();
    form->transferPanel()->EdtOld_Apply_No->setText("52000004100010000");
    form->transferPanel()->EdtAttornProposer->setText("甲");
    form->transferPanel()->EdtAttornLegal_Representative->setText("乙");
    EXPECT_FALSE(form->SaveData());
    ASSERT_EQ(DialogScript::messages().size(), 2);
    EXPECT_EQ(DialogScript::messages().at(0).title, QStringLiteral("警告"));
    EXPECT_EQ(DialogScript::messages().at(0).text, QStringLiteral("地址不能为空\r\n"));
    EXPECT_EQ(DialogScript::messages().at(1).title, QStringLiteral("提示"));
    EXPECT_EQ(DialogScript::messages().at(1).text, QStringLiteral("原许可证号长度不为18位或者13位\r\n"));
    // Nothing was written.
    EXPECT_TRUE(m_db->scalar("select Proposer from Mine_prospect_trans_body_apply").isNull());
    EXPECT_EQ(m_db->count("mine_prospect_transfer_apphis"), 0);
    EXPECT_TRUE(m_db->scalar("select projet_name from mine_prospect_base_apply").isNull());
}

TEST_F(TransferFormTest, WholeTransferSavesAndReadsBack)
{
    // gAttornType "1" makes a whole transfer, whose part label stays empty.
    run().gAttornType = QStringLiteral("1");
    auto form = newForm();
    EXPECT_TRUE(form->transferPanel()->labAttornApply->text().isEmpty());
    fillLicence(*form, "某金矿");
    fillTransfer(form->transferPanel());
    ASSERT_TRUE(form->SaveData()) << DialogScript::messageTexts().join('|').toStdString();
    EXPECT_TRUE(DialogScript::messages().isEmpty()) << DialogScript::messageTexts().join('|').toStdString();
    // A whole transfer's entry carries no part prefix, as the rebuilt entry list shows it.
    EXPECT_EQ(m_host.captions.at(0), QStringLiteral("某金矿"));
    // The first save creates history row 1.
    EXPECT_EQ(form->HisId(), 1);
    EXPECT_EQ(m_db->scalar("select project_kind from mine_prospect_base_apply where APPLY_ID=?",
                      { form->ApplyId() })
                  .toString(),
        "24");
    EXPECT_EQ(m_db->scalar("select first_time_setup from mine_prospect_base_apply").toString(), "2010-05-06");
    EXPECT_EQ(m_db->scalar("select Accept_Aim from mine_prospect_transfer_apphis").toString(), "1");
    // Combo choices are stored as codes, not as their captions.
    EXPECT_EQ(m_db->scalar("select economy_kind from Mine_prospect_trans_body_apply").toString(), "110");
    // Pictures of the filled pages for people checking the layout, when asked for.
    if (const QString dir = qEnvironmentVariable("KQ_SCREENSHOT_DIR"); !dir.isEmpty()) {
        form->show();
        form->pages()->setCurrentIndex(0);
        QApplication::processEvents();
        form->grab().save(dir + "/transfer_page1.png");
        form->pages()->setCurrentIndex(2);
        QApplication::processEvents();
        form->grab().save(dir + "/transfer_page3.png");
    }
    const TransferValues saved = form->transferPanel()->values();
    const LicenceValues savedLicence = form->baseInfoPanel()->values();

    // A form reopened on the saved id shows the same values on both panels and starts unmodified.
    auto reopened = newForm(QString::number(form->ApplyId()));
    EXPECT_EQ(reopened->transferPanel()->values(), saved);
    EXPECT_EQ(reopened->baseInfoPanel()->values(), savedLicence);
    EXPECT_FALSE(reopened->isModified());
    QStringList faults;
    QString error;
    // The completeness check for project 3 reports no faults after one save.
    ASSERT_TRUE(CheckBeforeExport("3", Busi::Transfer, &faults, mainDb(), &error));
    EXPECT_TRUE(faults.isEmpty()) << faults.join('|').toStdString();

    // Clearing the first set-up date clears the column.
    reopened->transferPanel()->EdtFirst_time_setup->clear();
    ASSERT_TRUE(reopened->SaveData()) << DialogScript::messageTexts().join('|').toStdString();
    EXPECT_TRUE(m_db->scalar("select first_time_setup from mine_prospect_base_apply").isNull());
    EXPECT_EQ(m_db->count("mine_prospect_transfer_apphis"), 1);
}

TEST_F(TransferFormTest, AFailingWriterLeavesTheDatabaseAsBefore)
{
    auto form = newForm();
    fillLicence(*form, "某金矿");
    fillTransfer(form->transferPanel());
    // The trigger makes the history insert fail partway through the save.
    m_db->exec("create trigger no_history before insert on mine_prospect_transfer_apphis "
               "begin select raise(abort, 'history locked'); end");
    // One warning names the history failure; the licence, transferor and transfer rows keep none
    // of the save, and the host caption is unchanged.
    EXPECT_FALSE(form->SaveData());
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages().first().title, QStringLiteral("警告"));
    EXPECT_TRUE(DialogScript::messageTexts().first().startsWith(QStringLiteral("保存转让历史数据失败")))
        << DialogScript::messageTexts().first().toStdString();
    // Neither the licence rows nor the transfer rows kept anything of the save.
    EXPECT_TRUE(m_db->scalar("select projet_name from mine_prospect_base_apply").isNull());
    EXPECT_TRUE(m_db->scalar("select Proposer from Mine_prospect_trans_body_apply").isNull());
    EXPECT_TRUE(m_db->scalar("select prepare_layOut_size from mine_prospect_transfer_apply").isNull());
    EXPECT_EQ(m_host.captions.at(0), QStringLiteral("（转让部分）矿山名称"));

    // Once the database takes it, the same form saves and creates the history row.
    m_db->exec("drop trigger no_history");
    DialogScript::clearMessages();
    ASSERT_TRUE(form->SaveData()) << DialogScript::messageTexts().join('|').toStdString();
    EXPECT_EQ(m_db->scalar("select His_ID from mine_prospect_transfer_appRel").toInt(), 1);
    EXPECT_EQ(m_host.captions.at(0), QStringLiteral("（转让部分）某金矿"));
}

TEST_F(TransferFormTest, HostedByTheMainWindowForBothParts)
{
    // The run state and project table are cleared so the window starts empty and the new project
    // is the only one.
    run().reset();
    m_db->exec("delete from Mine_Proj");
    m_window = std::make_unique<Tmine_main_F>();
    DialogScript::pushDialog([](QDialog* d) {
        static_cast<Tmine_busisel_F*>(d)->button(Busi::Transfer)->click();
        return d->result();
    });
    ASSERT_TRUE(m_window->LoadBusiness(QString()));
    // The new project is created as a partial transfer, which docks the transferred part first.
    DialogScript::pushDialog([](QDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("EdtPrj"))->setText(QStringLiteral("金矿转让"));
        d->findChild<QRadioButton*>(QStringLiteral("rdbtntype2"))->setChecked(true);
        d->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        return d->result();
    });
    QTest::mouseClick(m_window->findChild<QToolButton*>(QStringLiteral("ToolButton1")), Qt::LeftButton);
    EXPECT_EQ(m_window->projectCaptions(), QStringList { QStringLiteral("（部分转让）金矿转让") });
    TMine_ProspectAttornApply_F* first = docked();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transferPanel()->labAttornApply->text(), QStringLiteral("转让部分"));
    EXPECT_EQ(m_window->entryIds().at(0), QString::number(first->ApplyId()));

    fillLicence(*first, "甲矿");
    fillTransfer(first->transferPanel());
    // The toolbar save writes the form and renames entry 0 after the project name.
    QTest::mouseClick(m_window->findChild<QToolButton*>(QStringLiteral("ToolButton2")), Qt::LeftButton);
    EXPECT_EQ(DialogScript::messageTexts(), QStringList { QStringLiteral("保存成功！") });
    EXPECT_EQ(m_window->entryCaptions().at(0), QStringLiteral("（转让部分）甲矿"));
    const int firstApply = first->ApplyId();

    // The retained part shares the history, the archive data and the transferor.
    DialogScript::pushDialog([](QDialog* d) {
        d->findChild<QRadioButton*>(QStringLiteral("RadioButton2"))->setChecked(true);
        d->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        return d->result();
    });
    QTest::mouseClick(m_window->findChild<QToolButton*>(QStringLiteral("SbtnAddCoord")), Qt::LeftButton);
    TMine_ProspectAttornApply_F* second = docked();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->ApplyId(), firstApply);
    TransferInfoPanel* t = second->transferPanel();
    EXPECT_EQ(t->labAttornApply->text(), QStringLiteral("保留部分"));
    // The retained part reuses history row 1 and shows the transferor and archive data already
    // saved, but not the planned size or the project name.
    EXPECT_EQ(second->HisId(), 1);
    EXPECT_EQ(t->EdtAttornProposer->text(), QStringLiteral("原探矿权人公司"));
    EXPECT_EQ(t->CbBAttornEconomy_Tpye->currentText(), QStringLiteral("国有全资"));
    EXPECT_EQ(t->EdtOld_Apply_No->text(), QStringLiteral("5200000410001"));
    EXPECT_EQ(t->CbBAccept_Aim->currentText(), QStringLiteral("继续勘查"));
    EXPECT_EQ(t->EdtProject_record_no->text(), QStringLiteral("5200001001234"));
    EXPECT_EQ(t->EdtFirst_time_setup->dateText(), QStringLiteral("2010-05-06"));
    EXPECT_TRUE(t->EdtPrepare_layOut_size->text().isEmpty());
    EXPECT_TRUE(second->baseInfoPanel()->EdtProjet_Name->text().isEmpty());
    // Its transfer row is partial ("2") and retained ("2").
    EXPECT_EQ(
        m_db->scalar("select ATTORNTYPE || apply_type from mine_prospect_transfer_apply where Apply_ID=?",
                { second->ApplyId() })
            .toString(),
        "22");

    fillLicence(*second, "乙矿");
    // Renaming the transferor on the retained part and saving updates both transferor rows, keeps
    // a single history row and links both transfer rows to it.
    t->EdtAttornProposer->setText("改名后的转让人");
    DialogScript::clearMessages();
    QTest::mouseClick(m_window->findChild<QToolButton*>(QStringLiteral("ToolButton2")), Qt::LeftButton);
    EXPECT_EQ(DialogScript::messageTexts(), QStringList { QStringLiteral("保存成功！") });
    EXPECT_EQ(m_window->entryCaptions(),
        (QStringList { QStringLiteral("（转让部分）甲矿"), QStringLiteral("（保留部分）乙矿"),
            QStringLiteral("扫描材料") }));
    EXPECT_EQ(m_db->scalar("select group_concat(Proposer) from Mine_prospect_trans_body_apply").toString(),
        QStringLiteral("改名后的转让人,改名后的转让人"));
    EXPECT_EQ(m_db->count("mine_prospect_transfer_apphis"), 1);
    EXPECT_EQ(m_db->scalar("select count(*) from mine_prospect_transfer_appRel where His_ID=1").toInt(), 2);

    QStringList faults;
    QString error;
    // The completeness check covers both parts of the current project.
    ASSERT_TRUE(CheckBeforeExport(run().gMineId, Busi::Transfer, &faults, mainDb(), &error));
    EXPECT_TRUE(faults.isEmpty()) << faults.join('|').toStdString();

    // Going back to the first entry shows its own part and the shared transferor.
    m_window->findChild<QListWidget*>(QStringLiteral("ListBox2"))->setCurrentRow(0);
    ASSERT_NE(docked(), nullptr);
    EXPECT_EQ(docked()->ApplyId(), firstApply);
    EXPECT_EQ(docked()->transferPanel()->labAttornApply->text(), QStringLiteral("转让部分"));
    EXPECT_EQ(docked()->transferPanel()->EdtAttornProposer->text(), QStringLiteral("改名后的转让人"));
    EXPECT_EQ(run().gAttornPart, QStringLiteral("1"));
}

TEST_F(TransferFormTest, TheTransferPageRepaintsWhatScrollsIn)
{
    // What the screen shows after scrolling (the window's backing store) must equal a fresh
    // rendering of the page: no stale captions left from before the scroll.
    auto form = newForm();
    // The height of 420 leaves the transfer page taller than its scroll area, which the scroll bar
    // check confirms.
    form->resize(1000, 420);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->pages()->setCurrentIndex(2);
    auto* scroll = form->findChild<QScrollArea*>(QStringLiteral("scrAttornInfo"));
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    QApplication::processEvents();
    // Six single steps scroll the page, processing events after each one so every repaint is done.
    for (int step = 0; step < 6; ++step) {
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QApplication::processEvents();
    }
    QWidget* view = scroll->viewport();
    // The viewport's rectangle in the form's coordinates, used to cut the same area from both
    // images.
    const QRect area(view->mapTo(form.get(), QPoint(0, 0)), view->size());
    // The screen grab reads what is actually shown, while form->grab() renders the area anew; both
    // are turned into RGB32 so only the pixels are compared.
    const QImage shown = form->screen()
                             ->grabWindow(form->winId())
                             .toImage()
                             .copy(area)
                             .convertToFormat(QImage::Format_RGB32);
    const QImage fresh = form->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), fresh.size());
    EXPECT_TRUE(shown == fresh);
}
