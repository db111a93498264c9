/*
 * Drives the import/export dialog TMine_InOut_F against a test database seeded with one licence
 * project (Mine_ID 1), its applicant, three coordinate corners and one scanned page. Each test
 * calls prepareExport or prepareImport before clicking, because those set the title, the caption
 * of Label1, ImportMode and which action button is visible. Folder choices, file choices and
 * yes/no answers are queued in ui::DialogScript and taken in order by the clicks that open them,
 * and the messages shown are read back from it. Packages are written into the temporary folder
 * m_out, and later steps read them back.
 */
#include "core/data/Business.h"
#include "core/data/RunState.h"
#include "core/exchange/PackageExport.h"
#include "gui/common/Dialogs.h"
#include "gui/exchange/TMine_InOut_F.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QToolButton>

using namespace kq;
using namespace kq::test;

namespace {

// Each test gets a fresh database and a fresh m_out folder, so packages never carry over between
// tests.
class ExchangeWindowTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ui::DialogScript::enable();
        // gBusiNo is global run state, and the change-sub-kind test overwrites it, so every SetUp
        // sets it back to the licence business.
        run().gBusiNo = Busi::Licence;
        // The fourth value is the change sub-kind, which is null for this licence project; the
        // test at the end of the file fills it for its own rows.
        m_db->exec("insert into Mine_Proj values (1, '金矿', '050201', null, '4', '{AAAA}')");
        m_db->exec(
            "insert into mine_prospect_base_apply (APPLY_ID, Mine_ID, projet_name, certificate_no, "
            "canton_location, geography_location, survey_mine_kind, survey_phase, total_area, "
            "work_task_purpose, missionary_fitout, workload, economy_kind, mine_obtain_method, "
            "project_property, local_invest, fund_manage_mode, write_table_date) values (1, 1, 'n', 'c', "
            "'520000', 'g', 'k', '1', '2', 't', 'f', 'w', '1', '1', '1', '9', 'm', '2024-01-01')");
        // The export checks read these applicant columns; the incomplete-project test blanks
        // Link_man and Telephone to make those checks fail.
        m_db->exec("insert into Mine_prospect_proposer_apply values (1, 1, 'p', 'a', 'l', 't', '550000', "
                   "'r', 'b', 'n')");
        m_db->exec("insert into MINE_PROSPECT_COORD_APPLY80 (ID, APPLY_ID, PLOT_ID, CIRCLE_ID, POINT_ID, "
                   "X_COORD, Y_COORD) "
                   "values (1, 1, 1, 1, 1, '106.3000', '26.3000'), (2, 1, 1, 1, 2, '106.3200', '26.3000'), "
                   "(3, 1, 1, 1, 3, '106.3200', '26.3200')");
        m_db->exec("insert into FILE_LIST values (1, 1, '申请书')");
        // A 5000-byte random image, so the round-trip test can show that the imported copy
        // (FILE_SCAN ID 2) carries the same bytes rather than an empty or truncated blob.
        m_db->exec("insert into FILE_SCAN (ID, pk_values, page_no, Scan_image) values (1, '1', 1, "
                   "randomblob(5000))");
    }

    void TearDown() override
    {
        ui::DialogScript::enable();
        DatabaseTest::TearDown();
    }

    // Callers dereference the result straight away, so the EXPECT only names the missing object
    // before the test fails on that null.
    template <typename T> T* child(QWidget& w, const char* name)
    {
        T* c = w.findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    QTemporaryDir m_out;
};

TEST_F(ExchangeWindowTest, ModesShowTheirButtonAndCaption)
{
    // Before either prepare call, the dialog already shows the export caption, and its progress
    // bar is hidden with a maximum of 100.
    TMine_InOut_F w;
    EXPECT_EQ(w.windowTitle(), "数据导入导出");
    EXPECT_EQ(child<QLabel>(w, "Label1")->text(), "导出目录选择:");
    EXPECT_EQ(child<QToolButton>(w, "bbtnSelectMDB")->text(), "...");
    EXPECT_FALSE(child<QProgressBar>(w, "ProgressBar1")->isVisibleTo(&w));
    EXPECT_EQ(child<QProgressBar>(w, "ProgressBar1")->maximum(), 100);

    w.prepareExport("金矿", "1");
    EXPECT_EQ(w.windowTitle(), "导出数据");
    EXPECT_FALSE(w.ImportMode);
    EXPECT_TRUE(child<QToolButton>(w, "SpeedbtnExport")->isVisibleTo(&w));
    EXPECT_FALSE(child<QToolButton>(w, "SpeedbtnImport")->isVisibleTo(&w));

    TMine_InOut_F i;
    i.prepareImport();
    EXPECT_EQ(i.windowTitle(), "导入数据");
    EXPECT_EQ(child<QLabel>(i, "Label1")->text(), "报盘文件选择:");
    EXPECT_TRUE(i.ImportMode);
    EXPECT_FALSE(child<QToolButton>(i, "SpeedbtnExport")->isVisibleTo(&i));
    EXPECT_TRUE(child<QToolButton>(i, "SpeedbtnImport")->isVisibleTo(&i));
    EXPECT_EQ(child<QToolButton>(i, "SpeedbtnImport")->text(), "导入");
}

// The path must end up empty after the cancelled chooser, because an empty path is what makes the
// export button ask for a folder instead of exporting.
TEST_F(ExchangeWindowTest, EmptyPathAsksForOneAndCancelEmptiesThePath)
{
    TMine_InOut_F w;
    w.prepareExport("金矿", "1");
    child<QLineEdit>(w, "edtMDBPath")->setText("/somewhere");
    ui::DialogScript::pushFile(""); // the folder chooser is cancelled
    child<QToolButton>(w, "bbtnSelectMDB")->click();
    EXPECT_EQ(child<QLineEdit>(w, "edtMDBPath")->text(), "");
    // Only the request for a folder is shown; nothing is exported.
    child<QToolButton>(w, "SpeedbtnExport")->click();
    EXPECT_EQ(ui::DialogScript::messageTexts(), QStringList { "请选择导出目录" });

    TMine_InOut_F i;
    i.prepareImport();
    ui::DialogScript::clearMessages();
    child<QToolButton>(i, "SpeedbtnImport")->click();
    EXPECT_EQ(ui::DialogScript::messageTexts(), QStringList { "请选择需要导入的报盘文件" });
}

// Both faults are joined into one message, one per line ending in "\r\n", with the telephone
// first, and m_out stays empty because nothing is written.
TEST_F(ExchangeWindowTest, IncompleteProjectShowsItsFaultsInOneBox)
{
    m_db->exec("update Mine_prospect_proposer_apply set Link_man=null, Telephone=''");
    TMine_InOut_F w;
    w.prepareExport("金矿", "1");
    ui::DialogScript::pushFile(m_out.path());
    child<QToolButton>(w, "bbtnSelectMDB")->click();
    child<QToolButton>(w, "SpeedbtnExport")->click();
    EXPECT_EQ(ui::DialogScript::messageTexts(), QStringList { "电话不能为空\r\n联系人不能为空\r\n" });
    EXPECT_TRUE(QDir(m_out.path()).isEmpty());
}

TEST_F(ExchangeWindowTest, ExportAskBeforeOverwritingThenImportListsASecondProject)
{
    // The package is named after the project name given to prepareExport plus ".dat", inside the
    // chosen folder.
    const QString package = QDir(m_out.path()).filePath("金矿.dat");
    {
        TMine_InOut_F w;
        w.prepareExport("金矿", "1");
        ui::DialogScript::pushFile(m_out.path());
        child<QToolButton>(w, "bbtnSelectMDB")->click();
        child<QToolButton>(w, "SpeedbtnExport")->click();
        // The message names the package with its full path.
        EXPECT_EQ(ui::DialogScript::messageTexts(),
            QStringList { "导出数据成功！\n报盘文件：" + QDir::toNativeSeparators(package) });
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(w.exportedPath(), package);
    }
    // The bytes of the first package are kept to show that the refused overwrite left the file
    // untouched.
    const QByteArray first = readFile(package);
    ASSERT_FALSE(first.isEmpty());
    {
        TMine_InOut_F w;
        w.prepareExport("金矿", "1");
        // The path is set directly because the package already exists there, which triggers the
        // overwrite question.
        child<QLineEdit>(w, "edtMDBPath")->setText(m_out.path());
        ui::DialogScript::clearMessages();
        // Answers the overwrite question with No, so the export stops, the dialog is not accepted,
        // and the only message recorded is the question itself.
        ui::DialogScript::pushAnswer(QMessageBox::No);
        child<QToolButton>(w, "SpeedbtnExport")->click();
        EXPECT_EQ(ui::DialogScript::messageTexts(), QStringList { "文件已经存在，是否覆盖" });
        EXPECT_EQ(readFile(package), first);
        EXPECT_NE(w.result(), QDialog::Accepted);
    }

    TMine_InOut_F i;
    i.prepareImport();
    ui::DialogScript::clearMessages();
    ui::DialogScript::pushFile(package);
    child<QToolButton>(i, "bbtnSelectMDB")->click();
    // The edit shows native separators, just as the export message did, so the path is normalised
    // before it is compared.
    EXPECT_EQ(QDir::fromNativeSeparators(child<QLineEdit>(i, "edtMDBPath")->text()), package);
    child<QToolButton>(i, "SpeedbtnImport")->click();
    EXPECT_EQ(ui::DialogScript::messageTexts(), QStringList { "数据导入成功！" });
    // The imported project gets the next free Mine_ID, 2, because project 1 already exists.
    EXPECT_EQ(i.NewMineId, "2");
    EXPECT_EQ(i.result(), QDialog::Accepted);
    EXPECT_EQ(m_db->count("Mine_Proj"), 2);
    // SQLite compares the two blobs byte for byte and yields 1 only if the copied scan is
    // identical to the original.
    EXPECT_EQ(
        m_db->scalar(
                "select Scan_image = (select Scan_image from FILE_SCAN where ID=1) from FILE_SCAN where ID=2")
            .toInt(),
        1);
    EXPECT_EQ(QDir(m_out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { "金矿.dat" }); // no Main.mdb beside the package
}

TEST_F(ExchangeWindowTest, RefusedPackagesShowTheSystemsMessage)
{
    // A snapshot of all project ids, used to show that the failed import below added no project.
    const QByteArray before = m_db->scalar("select group_concat(Mine_ID) from Mine_Proj").toByteArray();
    TMine_InOut_F i;
    i.prepareImport();
    child<QLineEdit>(i, "edtMDBPath")->setText(fixturePath("packages/wrong_business.dat"));
    child<QToolButton>(i, "SpeedbtnImport")->click();
    EXPECT_EQ(ui::DialogScript::messageTexts(), QStringList { "业务类型不同,不能导入" });
    EXPECT_NE(i.result(), QDialog::Accepted);
    EXPECT_TRUE(i.NewMineId.isEmpty());

    ui::DialogScript::clearMessages();
    child<QLineEdit>(i, "edtMDBPath")->setText(fixturePath("packages/not_zip.dat"));
    child<QToolButton>(i, "SpeedbtnImport")->click();
    ASSERT_EQ(ui::DialogScript::messages().size(), 1);
    // Only the prefix of this message is fixed.
    EXPECT_TRUE(ui::DialogScript::messageTexts().at(0).startsWith("数据导入失败！"));
    EXPECT_EQ(m_db->scalar("select group_concat(Mine_ID) from Mine_Proj").toByteArray(), before);
}

// Exports two change packages straight through ExportPackage, then imports each one in a run whose
// sub-kind is "1". The package whose sub-kind is "3" gets an extra note naming both sub-kinds; the
// matching package gets the plain success message.
TEST_F(ExchangeWindowTest, AnImportOfAnotherChangeSubKindSaysWhereTheProjectIs)
{
    // Change packages of the sub-kinds 换证 ("3") and 一般变更 ("1"), imported in a run of 一般变更.
    m_db->exec("insert into Mine_Proj values (7, '换证项目', '050214', '3', '4', '{BBBB}')");
    m_db->exec("insert into Mine_Proj values (8, '变更项目', '050214', '1', '4', '{CCCC}')");
    QStringList packages;
    for (const char* id : { "7", "8" }) {
        ExportRequest request;
        request.mineId = QLatin1String(id);
        request.busiNo = Busi::Change;
        request.folder = m_out.path();
        // Distinct names p7 and p8 keep the two packages from overwriting each other in m_out.
        request.packageName = QStringLiteral("p") + QLatin1String(id);
        const ExportResult exported = ExportPackage(request);
        ASSERT_EQ(exported.status, ExchangeStatus::Ok) << exported.error.toStdString();
        packages << exported.packagePath;
    }
    run().gBusiNo = Busi::Change;
    run().gBusiRemark = QStringLiteral("1");
    const QStringList expected = {
        "数据导入成功！\n导入的项目属于“换证”，当前是“一般变更”：请重新启动程序并选择“换证”查看该项目。",
        "数据导入成功！",
    };
    // A fresh dialog and a cleared message list for each package, so that expected.at(n) lines up
    // with packages.at(n).
    for (int n = 0; n < packages.size(); ++n) {
        TMine_InOut_F i;
        i.prepareImport();
        ui::DialogScript::clearMessages();
        child<QLineEdit>(i, "edtMDBPath")->setText(packages.at(n));
        child<QToolButton>(i, "SpeedbtnImport")->click();
        EXPECT_EQ(ui::DialogScript::messageTexts(), QStringList { expected.at(n) });
    }
}

} // namespace
