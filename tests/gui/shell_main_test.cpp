// The main window: business loading, lists and captions, commands, and the unsaved-input prompt.
#include "core/data/Business.h"
#include "core/data/Database.h"
#include "core/data/RunState.h"
#include "core/exchange/PackageExport.h"
#include "gui/common/Dialogs.h"
#include "gui/exchange/TMine_InOut_F.h"
#include "gui/forms/FormFactory.h"
#include "gui/forms/TMine_FrameBase_F.h"
#include "gui/shell/TMine_AttornApplyType_F.h"
#include "gui/shell/Tmine_busisel_F.h"
#include "gui/shell/Tmine_main_F.h"
#include "gui/shell/Tmine_proj_F.h"
#include "support/TestSupport.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace kq;
using kq::test::DatabaseTest;
using ui::DialogScript;

namespace {

// A form with one edit box whose save succeeds or fails as the test says.
class TestForm : public TMine_FrameBase_F
{
public:
    // The value every SaveData call returns; it is static because the window builds its forms
    // itself, so a test can only steer them through shared state.
    static inline bool saveResult = true;
    // Counts SaveData calls across all TestForm instances; SetUp resets it for each test.
    static inline int saves = 0;
    // Collects, in call order, each id the window passed to LoadData.
    static inline QStringList loads;
    static inline QString savedName; // a good save names the selected entry this, when set

    // The edit box is created before trackChanges(), so it already exists when change tracking
    // starts; later typing into it is what makes the form report isModified() in the tests below.
    explicit TestForm(QWidget* parent)
        : TMine_FrameBase_F(parent)
    {
        edit = new QLineEdit(page(1));
        edit->setObjectName(QStringLiteral("EdtName"));
        ApplyPageRule();
        trackChanges();
    }
    void LoadData(const QString& id) override
    {
        loads << id;
        edit->setText(QStringLiteral("loaded ") + id); // loading is not a change
    }
    bool SaveData() override
    {
        ++saves;
        // A good save with savedName set renames whichever entry the host reports as selected at
        // that moment, so a test can see which entry the host treats as the one being saved.
        if (saveResult && !savedName.isEmpty() && host())
            host()->setEntryCaption(host()->selectedEntryIndex(), savedName);
        return saveResult;
    }
    QLineEdit* edit;
};

// Database fixture that opens Tmine_main_F with every business form replaced by TestForm and all
// message boxes and dialogs answered by script.
class ShellMainTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        // DialogScript::enable() makes message boxes and dialogs take queued answers and record
        // their texts instead of waiting for a user.
        DatabaseTest::SetUp();
        DialogScript::enable();
        TestForm::saveResult = true;
        TestForm::saves = 0;
        TestForm::loads.clear();
        TestForm::savedName.clear();
        // Each business's form class is mapped to a TestForm factory, so whichever business the
        // window loads docks a TestForm.
        for (const BusinessInfo& b : businesses())
            registerFormClass(b.formClass, [](QWidget* p) -> TMine_FrameBase_F* { return new TestForm(p); });
    }
    void TearDown() override
    {
        // The window goes first, while the form factories and the database it was built with still
        // exist.
        m_window.reset();
        // An empty factory is registered for each form class, so later tests don't get a TestForm.
        for (const BusinessInfo& b : businesses())
            registerFormClass(b.formClass, {});
        DatabaseTest::TearDown();
    }

    // Inserts a Mine_Proj row; the default remark is a null QVariant, which is bound as NULL.
    void project(int id, const QString& name, const QString& busiNo, const QVariant& remark = {})
    {
        m_db->exec(
            QStringLiteral("insert into Mine_Proj (Mine_ID, Proj_Name, busino, Remark) values (?, ?, ?, ?)"),
            { id, name, busiNo, remark });
    }
    // Inserts a base application row that ties applyId to project mineId, with an empty name
    // unless one is given.
    void application(int applyId, int mineId, const QString& name = {})
    {
        m_db->exec(
            QStringLiteral(
                "insert into mine_prospect_base_apply (APPLY_ID, Mine_ID, projet_name) values (?, ?, ?)"),
            { applyId, mineId, name });
    }
    // Starts an editing run of `busiNo` (sub-kind `remark`) through the selection dialog.
    void start(const QString& busiNo, const QString& remark = {})
    {
        // A fresh window is built for each start, so a second call in the same test drops the
        // earlier window.
        m_window = std::make_unique<Tmine_main_F>();
        // The queued callback answers the selection dialog that LoadBusiness shows for an empty
        // code, by clicking the button for busiNo and remark and returning the dialog's result.
        DialogScript::pushDialog([busiNo, remark](QDialog* d) {
            static_cast<Tmine_busisel_F*>(d)->button(busiNo, remark)->click();
            return d->result();
        });
        // An empty business code makes LoadBusiness ask through the selection dialog, which gives
        // an editing run rather than a view-only one.
        ASSERT_TRUE(m_window->LoadBusiness(QString()));
        ASSERT_EQ(run().gBusiNo, busiNo);
    }
    QListWidget* list(const char* name) { return m_window->findChild<QListWidget*>(QLatin1String(name)); }
    QListView* projectList() { return m_window->findChild<QListView*>(QStringLiteral("ListBox1")); }
    // Setting the current index goes through the same unsaved-input check as a click on the
    // project list.
    void chooseProject(int row) { projectList()->setCurrentIndex(projectList()->model()->index(row, 0)); }
    int projectRow() { return projectList()->currentIndex().row(); }
    QToolButton* tool(const char* name) { return m_window->findChild<QToolButton*>(QLatin1String(name)); }
    // The cast yields null when the docked widget is no TestForm, as with the materials frame.
    TestForm* form() { return dynamic_cast<TestForm*>(m_window->dockedForm()); }

    std::unique_ptr<Tmine_main_F> m_window;
};

} // namespace

TEST_F(ShellMainTest, ViewOnlyRunDisablesTheToolbarAndAsksForNoBusiness)
{
    project(1, QStringLiteral("甲"), Busi::Transfer);
    m_window = std::make_unique<Tmine_main_F>();
    ASSERT_TRUE(m_window->LoadBusiness(Busi::Transfer)); // no dialog queued: none may be shown
    // Passing a business code straight to LoadBusiness makes the run view-only.
    EXPECT_TRUE(run().gViewOnly);
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("探矿权主模块----探矿权转让申请"));
    // The project commands (new, save, delete, the two exchange buttons, exit) are disabled, while
    // the entry add and remove buttons stay enabled.
    for (const char* b :
        { "ToolButton1", "ToolButton2", "ToolButton4", "ToolButton8", "ToolButton9", "ToolButton3" })
        EXPECT_FALSE(tool(b)->isEnabled()) << b;
    EXPECT_TRUE(tool("SbtnAddCoord")->isEnabled());
    EXPECT_TRUE(tool("SbtnDeleteCoord")->isEnabled());
    // Project 1 has no transfer_apply row, yet its caption still carries the partial-transfer
    // prefix.
    EXPECT_EQ(m_window->projectCaptions(), QStringList { QStringLiteral("（部分转让）甲") });
    EXPECT_NE(form(), nullptr);
}

TEST_F(ShellMainTest, ClosingTheSelectionDialogEndsTheRun)
{
    m_window = std::make_unique<Tmine_main_F>();
    // Rejecting the selection dialog is the same as closing it.
    DialogScript::pushDialog([](QDialog* d) {
        d->reject();
        return d->result();
    });
    // LoadBusiness then reports failure and leaves no business code in the run state.
    EXPECT_FALSE(m_window->LoadBusiness(QString()));
    EXPECT_TRUE(run().gBusiNo.isEmpty());
}

TEST_F(ShellMainTest, ViewOnlyRunNeverOffersToSave)
{
    // Save is disabled in a view-only run: leaving an edited form must not write the
    // received submission through the prompt either.
    project(1, QStringLiteral("甲"), Busi::Licence);
    project(2, QStringLiteral("乙"), Busi::Licence);
    m_window = std::make_unique<Tmine_main_F>();
    ASSERT_TRUE(m_window->LoadBusiness(Busi::Licence));
    ASSERT_NE(form(), nullptr);
    // The form is edited and the project changed: in a view-only run there is no prompt and no
    // save, and the switch still happens.
    form()->edit->setText(QStringLiteral("typed"));
    chooseProject(1);
    EXPECT_TRUE(DialogScript::messageTexts().isEmpty())
        << DialogScript::messageTexts().join('|').toStdString();
    EXPECT_EQ(TestForm::saves, 0);
    EXPECT_EQ(run().gMineId, QStringLiteral("2"));
}

TEST_F(ShellMainTest, ChangeProjectsCarryTheirTypeAndFollowTheSubKindFilter)
{
    // Four change projects: three of sub-kind "1" and one of sub-kind "2".
    project(1, QStringLiteral("一"), Busi::Change, QStringLiteral("1"));
    project(2, QStringLiteral("二"), Busi::Change, QStringLiteral("1"));
    project(3, QStringLiteral("四"), Busi::Change, QStringLiteral("1"));
    project(4, QStringLiteral("他"), Busi::Change, QStringLiteral("2"));
    // Each change_apply row gives its project a change type: '1', '2' and '4' show as the general,
    // division and merge captions below.
    m_db->exec(QStringLiteral("insert into mine_prospect_change_apply (ID, Mine_ID, Apply_type) values "
                              "(1, 1, '1'), (2, 2, '2'), (3, 3, '4')"));
    // Starting with sub-kind "1" lists only projects whose remark is "1", so project 4 (remark
    // "2") is left out.
    start(Busi::Change, QStringLiteral("1"));
    EXPECT_EQ(run().gBusiRemark, QStringLiteral("1"));
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("探矿权主模块----探矿权变更申请"));
    EXPECT_EQ(m_window->projectCaptions(),
        (QStringList { QStringLiteral("（一般变更）一"), QStringLiteral("（分宗变更）二"),
            QStringLiteral("（合并变更）四") }));
    EXPECT_EQ(m_window->projectIds(), (QStringList { "1", "2", "3" }));
    // Project 3 is listed last, and its Apply_type '4' is what remains in gChangeType.
    EXPECT_EQ(run().gChangeType, QStringLiteral("4")); // the last project listed
    // The first project and its first entry are open.
    EXPECT_EQ(projectRow(), 0);
    EXPECT_EQ(
        m_window->entryCaptions(), (QStringList { QStringLiteral("矿山名称"), QStringLiteral("扫描材料") }));
    // A project with no application row gets placeholder ids: -1 for the unsaved form entry and -2
    // for the materials entry; kind 0 marks a form and kind 1 the materials.
    EXPECT_EQ(m_window->entryIds(), (QStringList { "-1", "-2" }));
    EXPECT_EQ(m_window->entryKinds(), (QStringList { "0", "1" }));
    // Only the first entry was loaded, and it was loaded with its placeholder id.
    EXPECT_EQ(TestForm::loads, QStringList { "-1" });

    // Deleting a project lists every sub-kind afterwards.
    DialogScript::pushAnswer(QMessageBox::Yes);
    QTest::mouseClick(m_window->findChild<QToolButton*>(QStringLiteral("ToolButton4")), Qt::LeftButton);
    // After project 1 is deleted the list shows projects 2, 3 and 4, so the sub-kind "2" project
    // appears again.
    EXPECT_EQ(m_window->projectIds(), (QStringList { "2", "3", "4" }));
}

TEST_F(ShellMainTest, PartialTransferListsBothParts)
{
    project(1, QStringLiteral("转"), Busi::Transfer);
    application(11, 1, QStringLiteral("甲"));
    application(12, 1);
    // Both rows have ATTORNTYPE '2' (partial transfer); apply_type '1' marks application 11 as the
    // transferred part and '2' marks application 12 as the retained part.
    m_db->exec(QStringLiteral(
        "insert into mine_prospect_transfer_apply (ID, Apply_ID, ATTORNTYPE, apply_type) values "
        "(1, 11, '2', '1'), (2, 12, '2', '2')"));
    start(Busi::Transfer);
    EXPECT_EQ(m_window->projectCaptions(), QStringList { QStringLiteral("（部分转让）转") });
    // Application 11 has a name, so its caption uses it; application 12 has none and falls back to
    // the default name behind the retained-part prefix.
    EXPECT_EQ(m_window->entryCaptions(),
        (QStringList { QStringLiteral("（转让部分）甲"), QStringLiteral("（保留部分）矿山名称"),
            QStringLiteral("扫描材料") }));
    // The two parts show their real application ids; the materials entry keeps -2.
    EXPECT_EQ(m_window->entryIds(), (QStringList { "11", "12", "-2" }));
    EXPECT_EQ(TestForm::loads, QStringList { "11" });

    // Choosing the materials entry docks a frame that is no form; saving it does nothing.
    list("ListBox2")->setCurrentRow(2);
    EXPECT_EQ(m_window->dockedForm(), nullptr);
    EXPECT_NE(m_window->dockedWidget(), nullptr);
    // The toolbar save then finds no form, so it neither saves nor shows a message.
    QTest::mouseClick(m_window->findChild<QToolButton*>(QStringLiteral("ToolButton2")), Qt::LeftButton);
    EXPECT_TRUE(DialogScript::messageTexts().isEmpty());
    EXPECT_EQ(TestForm::saves, 0);

    // Choosing the second entry loads it; the host's id list is what the form may write.
    list("ListBox2")->setCurrentRow(1);
    EXPECT_EQ(TestForm::loads.last(), QStringLiteral("12"));
    EXPECT_EQ(m_window->selectedEntryIndex(), 1);
    // setEntryId and setEntryCaption are the calls a form uses to write its id and name back into
    // the host's entry list.
    m_window->setEntryId(1, QStringLiteral("99"));
    m_window->setEntryCaption(1, QStringLiteral("新名"));
    EXPECT_EQ(m_window->entryIds()[1], QStringLiteral("99"));
    EXPECT_EQ(m_window->entryCaptions()[1], QStringLiteral("新名"));
}

TEST_F(ShellMainTest, NewProjectPerBusiness)
{
    struct Case
    {
        QString busiNo, remark;
        const char* radio; // the type to choose, or nullptr
        QString caption, firstEntry, attornType, attornPart, changeType;
        QVariant storedRemark;
    };
    // Each case gives a business, a sub-kind, the radio to pick and the expected results; for
    // example Change with remark "2" and rdbtnUniteChange must give the merge caption, gChangeType
    // "3" and a stored Remark of "2".
    const QList<Case> cases = {
        { Busi::Licence, {}, nullptr, QStringLiteral("新"), QStringLiteral("矿山名称"), {}, {}, {}, {} },
        { Busi::Transfer, {}, "rdbtntype2", QStringLiteral("（部分转让）新"),
            QStringLiteral("（转让部分）矿山名称"), "2", "1", {}, {} },
        { Busi::Transfer, {}, "rdbtntype1", QStringLiteral("（整体转让）新"), QStringLiteral("矿山名称"), "1",
            "1", {}, {} },
        { Busi::Change, "2", "rdbtnUniteChange", QStringLiteral("（合并变更）新"), QStringLiteral("矿山名称"),
            {}, {}, "3", QStringLiteral("2") },
        { Busi::Change, "1", "rdbtnDivisionChange", QStringLiteral("（分宗变更）新"),
            QStringLiteral("矿山名称"), {}, {}, "2", QStringLiteral("1") },
        { Busi::Continuation, {}, nullptr, QStringLiteral("新"), QStringLiteral("矿山名称"), {}, {}, "4",
            {} },
        { Busi::Retention, {}, nullptr, QStringLiteral("新"), QStringLiteral("矿山名称"), {}, {}, "5", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.busiNo.toStdString() + "/" + (c.radio ? c.radio : ""));
        // Each case starts with no window, no projects and a fresh run state, so the single new
        // project is the only row checked.
        m_window.reset();
        m_db->exec(QStringLiteral("delete from Mine_Proj"));
        run().reset();
        start(c.busiNo, c.remark);
        // The case is captured by reference, which holds because the dialog runs during the click
        // below, inside this iteration.
        DialogScript::pushDialog([&c](QDialog* d) {
            d->findChild<QLineEdit*>(QStringLiteral("EdtPrj"))->setText(QStringLiteral("新"));
            if (c.radio)
                d->findChild<QRadioButton*>(QLatin1String(c.radio))->setChecked(true);
            d->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
            return d->result();
        });
        // ToolButton1 opens the new-project dialog that the queued callback fills and confirms.
        QTest::mouseClick(m_window->findChild<QToolButton*>(QStringLiteral("ToolButton1")), Qt::LeftButton);
        EXPECT_EQ(m_window->projectCaptions(), QStringList { c.caption });
        EXPECT_EQ(m_window->entryCaptions(), (QStringList { c.firstEntry, QStringLiteral("扫描材料") }));
        EXPECT_EQ(run().gAttornType, c.attornType);
        EXPECT_EQ(run().gAttornPart, c.attornPart);
        EXPECT_EQ(run().gChangeType, c.changeType);
        // The run's current mine id becomes the new project's id, the only one listed.
        EXPECT_EQ(run().gMineId, m_window->projectIds().value(0));
        const QVariant remark = m_db->scalar(QStringLiteral("select Remark from Mine_Proj"));
        // Nullness is compared on its own because a null and an empty remark both turn into an
        // empty string.
        EXPECT_EQ(remark.isNull(), c.storedRemark.isNull());
        EXPECT_EQ(remark.toString(), c.storedRemark.toString());
        // Every business stores System_Type "4" on the new project.
        EXPECT_EQ(m_db->scalar(QStringLiteral("select System_Type from Mine_Proj")).toString(),
            QStringLiteral("4"));
        // The new project's first entry is loaded with the unsaved placeholder -1.
        EXPECT_EQ(TestForm::loads.last(), QStringLiteral("-1"));
    }
}

TEST_F(ShellMainTest, NewProjectDialogChecksInOrder)
{
    // gBusiNo is set directly, so the dialog shows the transfer type group without a main window.
    run().gBusiNo = Busi::Transfer;
    Tmine_proj_F dialog;
    dialog.ShowTypeGroups();
    EXPECT_TRUE(dialog.findChild<QWidget*>(QStringLiteral("gbxAttorn"))->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.findChild<QWidget*>(QStringLiteral("gbxChange"))->isVisibleTo(&dialog));
    // The first attempt has no name and the second has a name but no transfer type; the messages
    // come in that order, so the name is checked before the type, and neither attempt inserts a
    // project or accepts the dialog.
    dialog.CreateProject();
    dialog.findChild<QLineEdit*>(QStringLiteral("EdtPrj"))->setText(QStringLiteral("甲"));
    dialog.CreateProject();
    EXPECT_EQ(DialogScript::messageTexts(),
        (QStringList { QStringLiteral("项目名称不能为空"), QStringLiteral("请选择转让类型") }));
    EXPECT_EQ(m_db->count(QStringLiteral("Mine_Proj")), 0);
    EXPECT_NE(dialog.result(), QDialog::Accepted);

    // A change run shows the change group instead, and a named project without a change type is
    // refused the same way.
    run().gBusiNo = Busi::Change;
    Tmine_proj_F change;
    change.ShowTypeGroups();
    change.findChild<QLineEdit*>(QStringLiteral("EdtPrj"))->setText(QStringLiteral("甲"));
    change.CreateProject();
    EXPECT_EQ(DialogScript::messageTexts().last(), QStringLiteral("请选择变更类型"));
    EXPECT_EQ(m_db->count(QStringLiteral("Mine_Proj")), 0);
}

TEST_F(ShellMainTest, UnsavedInputPrompt)
{
    project(1, QStringLiteral("甲"), Busi::Licence);
    project(2, QStringLiteral("乙"), Busi::Licence);
    start(Busi::Licence);
    ASSERT_NE(form(), nullptr);
    // A freshly loaded form is unmodified, because LoadData's setText is not counted.
    EXPECT_FALSE(form()->isModified());

    // Unchanged input never asks.
    list("ListBox2")->setCurrentRow(1);
    list("ListBox2")->setCurrentRow(0);
    EXPECT_TRUE(DialogScript::messageTexts().isEmpty());

    // The same prompt text is expected for every unsaved-input question below.
    const QString prompt = QStringLiteral("是否保存对当前表单的修改？");
    // Cancel: stay on the form, the selection goes back.
    TestForm* f = form();
    f->edit->setText(QStringLiteral("typed"));
    // Cancel keeps the edited form docked, and the project list returns to row 0 with the mine id
    // unchanged.
    DialogScript::pushAnswer(QMessageBox::Cancel);
    chooseProject(1);
    EXPECT_EQ(DialogScript::messageTexts(), QStringList { prompt });
    EXPECT_EQ(form(), f);
    EXPECT_EQ(projectRow(), 0);
    EXPECT_EQ(run().gMineId, QStringLiteral("1"));

    // Yes with a failing save: stay as well.
    TestForm::saveResult = false;
    DialogScript::pushAnswer(QMessageBox::Yes);
    list("ListBox2")->setCurrentRow(1);
    EXPECT_EQ(TestForm::saves, 1);
    EXPECT_EQ(form(), f);
    EXPECT_EQ(list("ListBox2")->currentRow(), 0);
    EXPECT_TRUE(f->isModified());

    // Yes with a good save: saved, then the other project opens.
    TestForm::saveResult = true;
    DialogScript::pushAnswer(QMessageBox::Yes);
    chooseProject(1);
    EXPECT_EQ(TestForm::saves, 2);
    EXPECT_EQ(run().gMineId, QStringLiteral("2"));
    ASSERT_NE(form(), nullptr);
    EXPECT_FALSE(form()->isModified());

    // No: discarded without saving.
    form()->edit->setText(QStringLiteral("typed"));
    // No switches without saving, so the save count stays at 2.
    DialogScript::pushAnswer(QMessageBox::No);
    chooseProject(0);
    EXPECT_EQ(TestForm::saves, 2);
    EXPECT_EQ(run().gMineId, QStringLiteral("1"));
    // Four prompts so far: Cancel, Yes with a failing save, Yes with a good save and No.
    EXPECT_EQ(DialogScript::messageTexts().count(prompt), 4);

    // Exit asks too; Cancel keeps the window open.
    form()->edit->setText(QStringLiteral("typed"));
    // The window is shown so that the exit button has a visible window it could close; Cancel
    // keeps it visible and leaves the main database open.
    m_window->show();
    DialogScript::pushAnswer(QMessageBox::Cancel);
    QTest::mouseClick(m_window->findChild<QToolButton*>(QStringLiteral("ToolButton3")), Qt::LeftButton);
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(mainDb().isOpen());

    // Toolbar save reports success and clears the state.
    QTest::mouseClick(m_window->findChild<QToolButton*>(QStringLiteral("ToolButton2")), Qt::LeftButton);
    EXPECT_EQ(DialogScript::messageTexts().last(), QStringLiteral("保存成功！"));
    EXPECT_FALSE(form()->isModified());
    TestForm::saveResult = false;
    // Messages are cleared first, so the empty check only covers this failing save, which reports
    // no success.
    DialogScript::clearMessages();
    QTest::mouseClick(m_window->findChild<QToolButton*>(QStringLiteral("ToolButton2")), Qt::LeftButton);
    EXPECT_TRUE(DialogScript::messageTexts().isEmpty());
}

TEST_F(ShellMainTest, SavingOnLeaveNamesTheEntryThatWasEdited)
{
    project(1, QStringLiteral("甲"), Busi::Licence);
    application(7, 1, QStringLiteral("旧名"));
    start(Busi::Licence);
    ASSERT_NE(form(), nullptr);
    ASSERT_EQ(list("ListBox2")->count(), 2);

    // Leaving the edited entry for the materials entry and answering Yes: the save renames
    // the edited entry, not the one just clicked.
    TestForm::savedName = QStringLiteral("新名");
    form()->edit->setText(QStringLiteral("typed"));
    DialogScript::pushAnswer(QMessageBox::Yes);
    list("ListBox2")->setCurrentRow(1);
    EXPECT_EQ(TestForm::saves, 1);
    EXPECT_EQ(list("ListBox2")->item(0)->text(), QStringLiteral("新名"));
    EXPECT_EQ(list("ListBox2")->item(1)->text(), QStringLiteral("扫描材料"));
    // After the save, the selection moves on to the clicked materials row.
    EXPECT_EQ(list("ListBox2")->currentRow(), 1);
}

TEST_F(ShellMainTest, AStayByMouseKeepsTheDockedEntryHighlighted)
{
    project(1, QStringLiteral("甲"), Busi::Licence);
    project(2, QStringLiteral("乙"), Busi::Licence);
    application(7, 1, QStringLiteral("甲矿"));
    start(Busi::Licence);
    m_window->show();
    QListWidget* entries = list("ListBox2");
    ASSERT_EQ(entries->count(), 2);
    // The centre of the materials row is used as the target of a real mouse click.
    const QPoint materials = entries->visualItemRect(entries->item(1)).center();

    // Cancel, then Yes with a failing save: the edited entry stays docked and highlighted.
    for (const QMessageBox::StandardButton answer : { QMessageBox::Cancel, QMessageBox::Yes }) {
        TestForm::saveResult = false;
        TestForm* f = form();
        ASSERT_NE(f, nullptr);
        f->edit->setText(QStringLiteral("typed"));
        DialogScript::pushAnswer(answer);
        // A click on the viewport goes through the view's own mouse handling, unlike
        // setCurrentRow, so it also tests that the highlight is put back.
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, materials);
        // Pending events are processed so that any queued handling of the click has run before the
        // checks.
        QCoreApplication::processEvents();
        EXPECT_EQ(form(), f) << answer;
        EXPECT_EQ(entries->currentRow(), 0) << answer;
        // Both the current row and the highlighted selection must stay on the edited entry.
        const QList<QListWidgetItem*> selected = entries->selectedItems();
        ASSERT_EQ(selected.size(), 1) << answer;
        EXPECT_EQ(entries->row(selected.first()), 0) << answer;
    }

    // The same for the project list.
    QListView* projects = projectList();
    DialogScript::pushAnswer(QMessageBox::Cancel);
    QTest::mouseClick(projects->viewport(), Qt::LeftButton, {},
        projects->visualRect(projects->model()->index(1, 0)).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(run().gMineId, QStringLiteral("1"));
    const QModelIndexList selected = projects->selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().row(), 0);
}

TEST_F(ShellMainTest, AddAndRemoveEntries)
{
    project(1, QStringLiteral("甲"), Busi::Licence);
    start(Busi::Licence);
    EXPECT_EQ(tool("SbtnAddCoord")->toolTip(), QStringLiteral("添加申请表单"));
    EXPECT_EQ(tool("SbtnDeleteCoord")->toolTip(), QStringLiteral("删除申请表单"));
    // A licence project can't add a second form entry, and its only form entry can't be removed;
    // the ids stay as they were.
    QTest::mouseClick(tool("SbtnAddCoord"), Qt::LeftButton);
    EXPECT_EQ(
        DialogScript::messageTexts().last(), QStringLiteral("只有分宗变更和部分转让才能添加多条申请信息"));
    QTest::mouseClick(tool("SbtnDeleteCoord"), Qt::LeftButton);
    EXPECT_EQ(DialogScript::messageTexts().last(), QStringLiteral("已只有一条记录，不能删除！"));
    EXPECT_EQ(m_window->entryIds(), (QStringList { "-1", "-2" }));
}

TEST_F(ShellMainTest, PartialTransferGetsAnotherPartAndLosesItAgain)
{
    project(1, QStringLiteral("甲"), Busi::Transfer);
    application(11, 1, QStringLiteral("甲矿"));
    m_db->exec(QStringLiteral(
        "insert into mine_prospect_transfer_apply (ID, Apply_ID, ATTORNTYPE, apply_type) values "
        "(1, 11, '2', '1')"));
    start(Busi::Transfer);

    // The part dialog insists on a choice.
    DialogScript::pushDialog([](QDialog* d) {
        static_cast<TMine_AttornApplyType_F*>(d)->Button1Click();
        EXPECT_EQ(DialogScript::messageTexts().last(), QStringLiteral("请选择类型"));
        d->findChild<QRadioButton*>(QStringLiteral("RadioButton2"))->setChecked(true);
        static_cast<TMine_AttornApplyType_F*>(d)->Button1Click();
        return d->result();
    });
    QTest::mouseClick(tool("SbtnAddCoord"), Qt::LeftButton);
    EXPECT_EQ(m_window->entryCaptions(),
        (QStringList { QStringLiteral("（转让部分）甲矿"), QStringLiteral("（保留部分）矿山名称"),
            QStringLiteral("扫描材料") }));
    // The new retained-part entry is unsaved (-1), placed before the materials entry, selected and
    // loaded, and gAttornPart becomes "2".
    EXPECT_EQ(m_window->entryIds(), (QStringList { "11", "-1", "-2" }));
    EXPECT_EQ(m_window->entryKinds(), (QStringList { "0", "0", "1" }));
    EXPECT_EQ(list("ListBox2")->currentRow(), 1);
    EXPECT_EQ(TestForm::loads.last(), QStringLiteral("-1"));
    EXPECT_EQ(run().gAttornPart, QStringLiteral("2"));

    // A cancelled part dialog adds nothing.
    DialogScript::pushDialog([](QDialog* d) {
        d->reject();
        return d->result();
    });
    QTest::mouseClick(tool("SbtnAddCoord"), Qt::LeftButton);
    EXPECT_EQ(m_window->entryIds().size(), 3);

    // The materials entry is not removed.
    list("ListBox2")->setCurrentRow(2);
    QTest::mouseClick(tool("SbtnDeleteCoord"), Qt::LeftButton);
    EXPECT_EQ(DialogScript::messageTexts().last(), QStringLiteral("扫描材料不能删除！"));
    EXPECT_EQ(m_window->entryIds().size(), 3);

    // Removing the unsaved entry asks first; No keeps it.
    list("ListBox2")->setCurrentRow(1);
    DialogScript::pushAnswer(QMessageBox::No);
    QTest::mouseClick(tool("SbtnDeleteCoord"), Qt::LeftButton);
    EXPECT_EQ(
        DialogScript::messageTexts().last(), QStringLiteral("是否删除申请表单“（保留部分）矿山名称”？"));
    EXPECT_EQ(m_window->entryIds().size(), 3);
    DialogScript::pushAnswer(QMessageBox::Yes);
    QTest::mouseClick(tool("SbtnDeleteCoord"), Qt::LeftButton);
    EXPECT_EQ(DialogScript::messageTexts().last(), QStringLiteral("删除成功！"));
    EXPECT_EQ(m_window->entryIds(), (QStringList { "11", "-2" }));
    EXPECT_EQ(list("ListBox2")->currentRow(), 0);
    EXPECT_EQ(m_db->count(QStringLiteral("mine_prospect_base_apply")), 1);

    // A whole transfer takes no second entry.
    m_db->exec(QStringLiteral("update mine_prospect_transfer_apply set ATTORNTYPE='1'"));
    QTest::mouseClick(tool("SbtnAddCoord"), Qt::LeftButton);
    EXPECT_EQ(DialogScript::messageTexts().last(), QStringLiteral("只有部分转让才能添加多条申请信息"));
}

TEST_F(ShellMainTest, DeletingTheOnlyProjectEmptiesTheWindow)
{
    project(1, QStringLiteral("甲"), Busi::Licence);
    application(11, 1);
    start(Busi::Licence);
    ASSERT_NE(m_window->dockedWidget(), nullptr);

    // No answers the warning titled by the window, and the project is kept.
    DialogScript::pushAnswer(QMessageBox::No);
    QTest::mouseClick(m_window->findChild<QToolButton*>(QStringLiteral("ToolButton4")), Qt::LeftButton);
    EXPECT_EQ(m_window->projectIds().size(), 1);
    EXPECT_EQ(DialogScript::messages().last().title, QStringLiteral("警告"));
    EXPECT_EQ(DialogScript::messages().last().text, QStringLiteral("确认删除吗？"));

    // Yes deletes the project together with its application rows and empties both lists and the
    // docked area.
    DialogScript::pushAnswer(QMessageBox::Yes);
    QTest::mouseClick(m_window->findChild<QToolButton*>(QStringLiteral("ToolButton4")), Qt::LeftButton);
    EXPECT_EQ(DialogScript::messageTexts().last(), QStringLiteral("删除成功！"));
    EXPECT_TRUE(m_window->projectCaptions().isEmpty());
    EXPECT_TRUE(m_window->entryCaptions().isEmpty());
    EXPECT_TRUE(m_window->entryIds().isEmpty());
    EXPECT_EQ(m_window->dockedWidget(), nullptr);
    EXPECT_EQ(m_db->count(QStringLiteral("Mine_Proj")), 0);
    EXPECT_EQ(m_db->count(QStringLiteral("mine_prospect_base_apply")), 0);
}

TEST_F(ShellMainTest, AnImportedProjectIsSelected)
{
    project(1, QStringLiteral("甲"), Busi::Licence);
    project(2, QStringLiteral("乙"), Busi::Licence);
    // Project 2 is exported into a temporary folder before the window opens, so the package can be
    // imported back as a new project.
    QTemporaryDir out;
    ExportRequest request;
    request.mineId = QStringLiteral("2");
    request.busiNo = Busi::Licence;
    request.folder = out.path();
    request.packageName = QStringLiteral("乙");
    const ExportResult exported = ExportPackage(request);
    ASSERT_EQ(exported.status, ExchangeStatus::Ok) << exported.error.toStdString();
    start(Busi::Licence);
    EXPECT_EQ(projectRow(), 0);

    const QString package = exported.packagePath;
    // The import dialog callback enters the package path and presses the import button.
    DialogScript::pushDialog([package](QDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("edtMDBPath"))->setText(package);
        QTest::mouseClick(d->findChild<QToolButton*>(QStringLiteral("SpeedbtnImport")), Qt::LeftButton);
        return d->result();
    });
    // ToolButton9 opens the import dialog that the callback above drives.
    QTest::mouseClick(tool("ToolButton9"), Qt::LeftButton);
    // The imported project gets the next id, 3, and is listed last and selected.
    EXPECT_EQ(m_window->projectIds(), (QStringList { "1", "2", "3" }));
    EXPECT_EQ(projectRow(), 2);
    EXPECT_EQ(run().gMineId, QStringLiteral("3"));
}

// The project list is a model over the listed rows: it keeps a consistent model through filling,
// adding and deleting, and sizes all rows by the widest caption (not the first one), so a long
// caption further down still scrolls into view.
TEST_F(ShellMainTest, ProjectListModelFollowsTheCommandsAndScrollsToTheWidestCaption)
{
    // A caption long enough to be wider than the list's viewport at the window size below.
    const QString longName = QStringLiteral("贵州省某某县某某矿区铜铅锌多金属矿普查及详查项目第二期");
    project(1, QStringLiteral("甲"), Busi::Licence);
    project(2, longName, Busi::Licence);
    project(3, QStringLiteral("丙"), Busi::Licence);
    application(11, 1);
    m_window = std::make_unique<Tmine_main_F>();
    QListView* projects = projectList();
    ASSERT_NE(projects, nullptr);
    // The tester checks the model's invariants on every change made through the rest of the test
    // and fails at once on a break.
    QAbstractItemModelTester tester(projects->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    DialogScript::pushDialog([](QDialog* d) {
        static_cast<Tmine_busisel_F*>(d)->button(Busi::Licence)->click();
        return d->result();
    });
    ASSERT_TRUE(m_window->LoadBusiness(QString()));
    // The window is shown at a fixed size so the viewport has a definite width; processing events
    // lets the layout settle before widths are measured.
    m_window->showNormal();
    m_window->resize(900, 600);
    QCoreApplication::processEvents();

    QAbstractItemModel* model = projects->model();
    EXPECT_EQ(model->data(model->index(1, 0)).toString(), longName);
    EXPECT_EQ(model->data(model->index(1, 0), Qt::ToolTipRole).toString(), longName);
    // UserRole holds the project id, here "3" for the third row.
    EXPECT_EQ(model->data(model->index(2, 0), Qt::UserRole).toString(), QStringLiteral("3"));
    // This precondition makes sure the long caption can't fit, so the checks below mean scrolling
    // is needed.
    ASSERT_LT(projects->viewport()->width(), projects->fontMetrics().horizontalAdvance(longName));
    // Row 0 has a short caption, yet its rectangle is at least as wide as the longest one, because
    // all rows are sized by the widest caption.
    EXPECT_GE(projects->visualRect(model->index(0, 0)).width(),
        projects->fontMetrics().horizontalAdvance(longName));
    EXPECT_GT(projects->horizontalScrollBar()->maximum(), 0);

    DialogScript::pushDialog([](QDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("EdtPrj"))->setText(QStringLiteral("新"));
        d->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
        return d->result();
    });
    // The new project is appended as row 3, selected, and made the run's current mine.
    QTest::mouseClick(tool("ToolButton1"), Qt::LeftButton);
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(projectRow(), 3);
    EXPECT_EQ(run().gMineId, model->data(model->index(3, 0), Qt::UserRole).toString());

    // Deleting the long one lists the rest again, the first chosen.
    QTest::mouseClick(
        projects->viewport(), Qt::LeftButton, {}, projects->visualRect(model->index(1, 0)).center());
    EXPECT_EQ(run().gMineId, QStringLiteral("2"));
    DialogScript::pushAnswer(QMessageBox::Yes);
    QTest::mouseClick(tool("ToolButton4"), Qt::LeftButton);
    EXPECT_EQ(m_window->projectCaptions(),
        (QStringList { QStringLiteral("甲"), QStringLiteral("丙"), QStringLiteral("新") }));
    EXPECT_EQ(projectRow(), 0);
    EXPECT_EQ(run().gMineId, QStringLiteral("1"));
    QCoreApplication::processEvents();
    // Once the long caption is gone, no horizontal scrolling is left.
    EXPECT_EQ(projects->horizontalScrollBar()->maximum(), 0);
}
