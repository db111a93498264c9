// The materials frame TMine_MiningPic_F: layout, first opening, importing with its questions
// and limits, page order, viewing and opening pages, view-only runs.
#include "core/data/RunState.h"
#include "gui/common/Dialogs.h"
#include "gui/materials/DocumentOpener.h"
#include "gui/materials/GridCellDelegate.h"
#include "gui/materials/GridNavigator.h"
#include "gui/materials/ImageViewer.h"
#include "gui/materials/MaterialListModel.h"
#include "gui/materials/MaterialsFrame.h"
#include "gui/materials/PageListModel.h"
#include "gui/materials/TMine_MiningPic_F.h"
#include "support/TestSupport.h"
#include "support_gui/HostileScans.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

// Readable failure output for texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace kq;
using namespace kq::test;
using ui::DialogScript;

namespace {

// Fixture for the materials frame tests. Each test gets its own temporary program folder holding a
// ScanSet.INI, a Mine_Proj row for mine 5 under business number 050201, and a document opener that
// records paths instead of launching anything. The frame under test is owned by m_frame. Dialogs
// are scripted through DialogScript, so a test queues its answers and chosen files before it
// clicks.
class MaterialsFrameTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because the lines below use m_db and run().
        DatabaseTest::SetUp();
        DialogScript::enable();
        // This matches the busino of the Mine_Proj row inserted below, so the project is found
        // when the frame opens.
        run().gBusiNo = QStringLiteral("050201");
        m_program = m_dir.path() + QStringLiteral("/program/");
        // This path is the program folder plus the Path value "temp\" written to ScanSet.INI
        // below. Tests compare opened and written paths against it, so the two must stay in step.
        m_temp = m_dir.path() + QStringLiteral("/program/temp/");
        // The frame resolves its temporary folder and its browse file name from this INI. The
        // viewing tests expect browse.tif and browse.pdf under m_temp, so the base name is kept
        // and the extension follows the page.
        writeFile(m_program + QStringLiteral("ScanSet.INI"),
            "[ScanPath]\r\nPath=temp\\\r\n[BrowseTempFile]\r\nBrowseTempFileName=browse.tif\r\n");
        // Mine_ID 5 is the default mineId that open() passes to createMaterialsFrame.
        m_db->exec(
            QStringLiteral("insert into Mine_Proj(Mine_ID, Proj_Name, busino) values(5, '项目', '050201')"));
        // The opener succeeds and keeps every path in call order. Tests that need the "no program
        // for this type" case install an opener that returns false.
        setDocumentOpener([this](const QString& path) {
            m_opened << path;
            return true;
        });
    }

    // The frame is destroyed before the database it reads. The opener is cleared because its
    // lambda captures this fixture, which is about to go away.
    void TearDown() override
    {
        m_frame.reset();
        setDocumentOpener({});
        DialogScript::enable();
        DatabaseTest::TearDown();
    }

    // Opens a fresh frame for mineId and returns it. Calling it again replaces the previous frame,
    // which is how tests reopen after changing the database or run flags.
    TMine_MiningPic_F* open(const QString& mineId = QStringLiteral("5"))
    {
        // The old frame is released before the new one is built, so only one frame works on the
        // database at a time.
        m_frame.reset();
        QWidget* w = createMaterialsFrame(mineId, nullptr);
        // qobject_cast gives null if the factory returned some other widget type; the expectation
        // below then reports it.
        m_frame.reset(qobject_cast<TMine_MiningPic_F*>(w));
        EXPECT_NE(m_frame, nullptr);
        // The program folder is handed over after construction. Only later actions such as viewing
        // depend on ScanSet.INI in the test's folder.
        m_frame->setProgramDir(m_program);
        return m_frame.get();
    }

    // A copy of a fixture (or a file of `size` bytes) under `name` in the test's import folder.
    QString file(const QString& name, const QString& fixture = {}, qint64 size = 16)
    {
        // Every import source lives under <tmp>/in/, apart from the temporary folder the frame
        // writes to.
        const QString path = m_dir.path() + QStringLiteral("/in/") + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        // QFile::copy does not overwrite an existing file, and tests reuse names such as a.jpg
        // with different content, so any earlier copy is removed first.
        QFile::remove(path);
        if (!fixture.isEmpty())
            EXPECT_TRUE(QFile::copy(fixturePath(QStringLiteral("materials/") + fixture), path));
        else
            writeFile(path, QByteArray(size, 'x'));
        return path;
    }

    // Lists the pages in model order as "title:page number", for example "a.jpg:1". Moves and
    // deletes are therefore checked for both order and renumbering.
    QStringList pageTitles() const
    {
        QStringList out;
        for (const PageItem& p : pageModel()->pages())
            out << QStringLiteral("%1:%2").arg(p.name).arg(p.pageNo);
        return out;
    }

    // static_cast relies on DBGridEh2 always holding a PageListModel and DBGridEh1 a
    // MaterialListModel.
    PageListModel* pageModel() const { return static_cast<PageListModel*>(m_frame->DBGridEh2->model()); }
    MaterialListModel* materialModel() const
    {
        return static_cast<MaterialListModel*>(m_frame->DBGridEh1->model());
    }
    // This is the database id of the first material. file_scan.pk_values stores it as text, which
    // is why the queries pass QString::number of it.
    int firstMaterial() const { return materialModel()->item(0).id; }

    // Queues the paths as the file dialog's answer, then clicks the button. An empty list plays
    // the part of a cancelled dialog.
    void importScans(const QStringList& paths)
    {
        DialogScript::pushFiles(paths);
        m_frame->btnImportScan->click();
    }

    QString m_program;
    QString m_temp;
    // Paths the recording opener received, in the order it was called.
    QStringList m_opened;
    // Holds the program folder, the import folder and any "outside" targets. All of them are
    // removed when the fixture is destroyed.
    QTemporaryDir m_dir;
    // Declared last, so it is destroyed before the fields above if TearDown has not already reset
    // it.
    std::unique_ptr<TMine_MiningPic_F> m_frame;
};

} // namespace

TEST_F(MaterialsFrameTest, LayoutNamesAndCaptions)
{
    TMine_MiningPic_F* f = open();
    EXPECT_EQ(f->objectName(), QStringLiteral("TMine_MiningPic_F"));
    EXPECT_EQ(
        f->findChild<QGroupBox*>(QStringLiteral("GroupBox1"))->title(), QStringLiteral("应交材料列表："));
    EXPECT_EQ(f->findChild<QGroupBox*>(QStringLiteral("GroupBox2"))->title(), QStringLiteral("应交材料内容"));
    // Each button is found by object name and must carry exactly this caption.
    const QList<QPair<const char*, QString>> buttons = {
        { "btnUp", QStringLiteral("上移") },
        { "btnDown", QStringLiteral("下移") },
        { "btnDelete", QStringLiteral("删除") },
        { "btnImportScan", QStringLiteral("导入扫描件") },
        { "btnImportDoc", QStringLiteral("导入电子文档") },
        { "btnView", QStringLiteral("材料查看") },
    };
    for (const auto& b : buttons) {
        auto* button = f->findChild<QPushButton*>(QLatin1String(b.first));
        ASSERT_NE(button, nullptr) << b.first;
        EXPECT_EQ(button->text(), b.second);
    }
    auto* viewer = f->findChild<ImageViewer*>(QStringLiteral("ImgEdit1"));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->toolTip(), QStringLiteral("图片显示区域"));
    // The right-hand panel's minimum width is fixed at 288.
    EXPECT_EQ(f->findChild<QWidget*>(QStringLiteral("pnlRight"))->minimumWidth(), 288);
    EXPECT_NE(f->findChild<GridNavigator*>(QStringLiteral("DBNavigator1")), nullptr);
    EXPECT_NE(f->findChild<GridNavigator*>(QStringLiteral("DBNavigator2")), nullptr);

    QTableView* materials = f->DBGridEh1;
    // Header texts are read from the model rather than the view, so a hidden column such as Id
    // still reports its header.
    const auto header
        = [](QTableView* v, int c) { return v->model()->headerData(c, Qt::Horizontal).toString(); };
    // The Id column exists and has a header but stays hidden from the user.
    EXPECT_TRUE(materials->isColumnHidden(MaterialListModel::ColId));
    EXPECT_EQ(header(materials, MaterialListModel::ColId), QStringLiteral("Id"));
    EXPECT_EQ(header(materials, MaterialListModel::ColNo), QStringLiteral("序号"));
    EXPECT_EQ(header(materials, MaterialListModel::ColName), QStringLiteral("应交材料名称"));
    EXPECT_EQ(materials->columnWidth(MaterialListModel::ColName), 400);
    QTableView* pages = f->DBGridEh2;
    EXPECT_EQ(header(pages, PageListModel::ColTitle), QStringLiteral("标题"));
    EXPECT_EQ(header(pages, PageListModel::ColPageNo), QStringLiteral("页码"));
    EXPECT_TRUE(pages->isColumnHidden(PageListModel::ColId));
    EXPECT_EQ(pages->columnWidth(PageListModel::ColTitle), 156);
    EXPECT_EQ(pages->columnWidth(PageListModel::ColPageNo), 60);
    // Neither grid can be edited in place. Every change goes through the buttons.
    for (QTableView* v : { materials, pages })
        EXPECT_EQ(v->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Nothing asked and nothing shown while opening.
    EXPECT_TRUE(DialogScript::messages().isEmpty());
}

TEST_F(MaterialsFrameTest, FirstOpeningCreatesTheProjectsMaterialsOnce)
{
    // Business number 050214 is used here because its REQUIRE_FILE rows decide which materials the
    // project gets.
    run().gBusiNo = QStringLiteral("050214");
    run().gBusiRemark = QStringLiteral("1");
    // expected is the number of REQUIRE_FILE rows for 050214 with ck_flag '1'. Opening must create
    // one FILE_LIST row for mine 5 per such row.
    const int expected
        = m_db->scalar(QStringLiteral("select count(*) from REQUIRE_FILE where busino='050214' and "
                                      "ck_flag='1'"))
              .toInt();
    // This guards against an empty fixture database, which would make the checks below pass
    // trivially.
    ASSERT_GT(expected, 0);
    TMine_MiningPic_F* f = open();
    EXPECT_EQ(
        m_db->scalar(QStringLiteral("select count(*) from FILE_LIST where Mine_ID=5")).toInt(), expected);
    ASSERT_EQ(materialModel()->rowCount(), expected);
    // In Warning mode the tester reports model inconsistencies as warnings for as long as it
    // lives, that is, until the end of this test.
    QAbstractItemModelTester tester(materialModel(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(f->DBGridEh1->currentIndex().row(), 0);
    // Numbers start at 1, so the second row shows 2.
    EXPECT_EQ(materialModel()->index(1, MaterialListModel::ColNo).data().toInt(), 2);
    // The first listed material is the first REQUIRE_FILE row in rowid order, so the list keeps
    // the requirement table's insertion order.
    EXPECT_EQ(materialModel()->index(0, MaterialListModel::ColName).data().toString(),
        m_db->scalar(
                QStringLiteral("select File_name from REQUIRE_FILE where busino='050214' and ck_flag='1' "
                               "order by rowid"))
            .toString());
    // Two more openings must not add rows. The count below is over all of FILE_LIST, so rows for
    // any mine would show up.
    open();
    open();
    EXPECT_EQ(m_db->scalar(QStringLiteral("select count(*) from FILE_LIST")).toInt(), expected);
    EXPECT_TRUE(DialogScript::messages().isEmpty());
}

TEST_F(MaterialsFrameTest, ImportedScansBecomePagesInDialogOrder)
{
    TMine_MiningPic_F* f = open();
    // All three files have the same content. Only the names differ, and the dialog order c, a, b
    // is not alphabetical.
    importScans({ file(QStringLiteral("c.jpg"), QStringLiteral("page.jpg")),
        file(QStringLiteral("a.jpg"), QStringLiteral("page.jpg")),
        file(QStringLiteral("b.jpg"), QStringLiteral("page.jpg")) });
    // Pages are numbered in the order the dialog returned them, not sorted by name.
    EXPECT_EQ(pageTitles(),
        (QStringList { QStringLiteral("c.jpg:1"), QStringLiteral("a.jpg:2"), QStringLiteral("b.jpg:3") }));
    QAbstractItemModelTester tester(pageModel(), QAbstractItemModelTester::FailureReportingMode::Warning);
    // After an import the first page is selected.
    EXPECT_EQ(f->selectedPage(), 0);
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    // The rows belong to the first material.
    EXPECT_EQ(m_db->scalar(QStringLiteral("select count(*) from file_scan where pk_values=?"),
                      { QString::number(firstMaterial()) })
                  .toInt(),
        3);

    // Cancelling the dialog changes nothing.
    DialogScript::pushFiles({});
    // An empty file list ends the import without adding or asking anything.
    f->btnImportScan->click();
    EXPECT_EQ(pageTitles().size(), 3);
}

TEST_F(MaterialsFrameTest, ReimportAsksBeforeReplacingAndNoEndsTheImport)
{
    TMine_MiningPic_F* f = open();
    // b.pdf is three 'x' bytes, which the No case below checks is left untouched.
    importScans(
        { file(QStringLiteral("a.jpg"), QStringLiteral("page.jpg")), file(QStringLiteral("b.pdf"), {}, 3) });
    const int aId = pageModel()->page(0).id;

    // The Yes answer is queued before the import that needs it, because DialogScript answers
    // questions in order.
    DialogScript::pushAnswer(QMessageBox::Yes);
    importScans({ file(QStringLiteral("a.jpg"), {}, 9) });
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages().first().text, QStringLiteral("该文件已经导入，是否覆盖？"));
    EXPECT_TRUE(DialogScript::messages().first().title.isEmpty());
    // Replacing keeps the page's place and number: a.jpg is still page 1.
    EXPECT_EQ(pageTitles(), (QStringList { QStringLiteral("a.jpg:1"), QStringLiteral("b.pdf:2") }));
    // The row is updated rather than re-inserted, so its id is unchanged.
    EXPECT_EQ(pageModel()->page(0).id, aId);
    EXPECT_EQ(
        m_db->scalar(QStringLiteral("select Scan_image from file_scan where ID=?"), { aId }).toByteArray(),
        QByteArray(9, 'x'));

    // No: the import ends there; the file stored before it stays and is listed.
    DialogScript::clearMessages();
    // Files are handled in order. c.jpg is new and stored as page 3, b.pdf is the duplicate that
    // gets No, and d.jpg after it is never read.
    DialogScript::pushAnswer(QMessageBox::No);
    importScans({ file(QStringLiteral("c.jpg"), {}, 4), file(QStringLiteral("b.pdf"), {}, 5),
        file(QStringLiteral("d.jpg"), {}, 6) });
    // Only one question is asked, which shows the import stopped at b.pdf instead of moving on to
    // d.jpg.
    EXPECT_EQ(DialogScript::messageTexts(), QStringList { QStringLiteral("该文件已经导入，是否覆盖？") });
    EXPECT_EQ(pageTitles(),
        (QStringList { QStringLiteral("a.jpg:1"), QStringLiteral("b.pdf:2"), QStringLiteral("c.jpg:3") }));
    // The refused b.pdf still holds its original 3 bytes, not the 5-byte file offered.
    EXPECT_EQ(
        m_db->scalar(QStringLiteral("select length(Scan_image) from file_scan where title='b.pdf'")).toInt(),
        3);

    // A TIFF keeps its name in notes, so importing it again stores it again without asking.
    DialogScript::clearMessages();
    // The same TIFF is imported twice and gives two pages, 4 and 5, with no question asked.
    importScans({ file(QStringLiteral("t.tif"), QStringLiteral("three_pages.tif")) });
    importScans({ file(QStringLiteral("t.tif"), QStringLiteral("three_pages.tif")) });
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    EXPECT_EQ(pageTitles().mid(3), (QStringList { QStringLiteral("t.tif:4"), QStringLiteral("t.tif:5") }));
    // Selection goes back to the first page after each import, not to the newly added ones.
    EXPECT_EQ(f->selectedPage(), 0);
}

TEST_F(MaterialsFrameTest, AFileOverALimitStopsTheWholeImport)
{
    TMine_MiningPic_F* f = open();
    // 22 copies of U+7533 at 2 GBK bytes each give 44 bytes, plus the 7 bytes of "abc.tif", for
    // 51.
    const QString longName = QString(22, QChar(0x7533)) + QStringLiteral("abc.tif"); // 51 GBK bytes
    struct Case
    {
        QStringList files;
        QString message;
    };
    // Case 1: big.jpg is 2097152 + 1 bytes, one over the 2M limit. The message gives its 1-based
    // position (3), its name and the reason, each on a line ending in CRLF. Case 2: the long name
    // is the second file.
    const QList<Case> cases = {
        { { file(QStringLiteral("1.jpg")), file(QStringLiteral("2.jpg")),
              file(QStringLiteral("big.jpg"), {}, 2097153), file(QStringLiteral("4.jpg")) },
            QStringLiteral("第3个文件\r\nbig.jpg\r\n文件不能超过2M,请重新导入") },
        { { file(QStringLiteral("1.jpg")), file(longName) },
            QStringLiteral("第2个文件\r\n") + longName + QStringLiteral("\r\n文件名太长,请重新导入") },
    };
    for (const Case& c : cases) {
        DialogScript::clearMessages();
        importScans(c.files);
        ASSERT_EQ(DialogScript::messages().size(), 1);
        EXPECT_EQ(DialogScript::messages().first().text, c.message);
        EXPECT_EQ(DialogScript::messages().first().title, QStringLiteral("提示"));
        // Nothing is stored even for the valid files before the offending one, so every file is
        // checked before any is written.
        EXPECT_EQ(m_db->count(QStringLiteral("file_scan")), 0);
    }
    // Exactly at the limits the files are taken; documents have no size limit.
    DialogScript::clearMessages();
    // This name is 44 + 6 = 50 GBK bytes, exactly the largest that is accepted.
    const QString at50 = QString(22, QChar(0x7533)) + QStringLiteral("ab.tif");
    // 2097152 bytes is exactly 2M and is accepted.
    importScans({ file(QStringLiteral("max.jpg"), {}, 2097152), file(at50) });
    // The document button takes a file one byte over the scan limit with no message.
    DialogScript::pushFiles({ file(QStringLiteral("big.doc"), {}, 2097153) });
    f->btnImportDoc->click();
    EXPECT_TRUE(DialogScript::messages().isEmpty());
    // Files from both buttons join the same page list, numbered on from the existing pages.
    EXPECT_EQ(pageTitles(),
        (QStringList {
            QStringLiteral("max.jpg:1"), at50 + QStringLiteral(":2"), QStringLiteral("big.doc:3") }));
}

TEST_F(MaterialsFrameTest, DocumentsKeepTheirNameInTitleAndUnreadableFilesAreReported)
{
    TMine_MiningPic_F* f = open();
    // A .tif chosen through the document button is treated as a document as well.
    DialogScript::pushFiles({ file(QStringLiteral("plan.txt"), QStringLiteral("plan.txt")),
        file(QStringLiteral("drawing.tif"), {}, 4) });
    f->btnImportDoc->click();
    // Both documents are stored with their file name as title and no notes. The notes column is
    // how scans such as TIFFs are told apart.
    EXPECT_EQ(m_db->scalar(QStringLiteral("select count(*) from file_scan where title in ('plan.txt', "
                                          "'drawing.tif') and notes is null"))
                  .toInt(),
        2);
    // A document imported under the same name asks first.
    DialogScript::pushFiles({ file(QStringLiteral("plan.txt"), {}, 2) });
    // The No answer ends that import, so plan.txt keeps its first content.
    DialogScript::pushAnswer(QMessageBox::No);
    f->btnImportDoc->click();
    EXPECT_EQ(DialogScript::messageTexts(), QStringList { QStringLiteral("该文件已经导入，是否覆盖？") });

    DialogScript::clearMessages();
    // The path does not exist. The message names only the file, not its folder, and nothing is
    // stored.
    importScans({ m_dir.path() + QStringLiteral("/in/missing.jpg") });
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages().first().text, QStringLiteral("不能打开文件：missing.jpg"));
    EXPECT_EQ(pageTitles().size(), 2);
}

TEST_F(MaterialsFrameTest, MoveAndDeleteKeepPagesNumberedAndSelected)
{
    TMine_MiningPic_F* f = open();
    // After import p1 is selected, so Up has nothing to move past.
    importScans(
        { file(QStringLiteral("p1.jpg")), file(QStringLiteral("p2.jpg")), file(QStringLiteral("p3.jpg")) });
    EXPECT_FALSE(f->btnUp->isEnabled()); // the first page is selected
    // At the last page, Down is disabled.
    f->selectPage(2);
    EXPECT_FALSE(f->btnDown->isEnabled());
    // The trace is p1,p2,p3 becoming p1,p3,p2. Page numbers are rewritten 1 to 3 and the selection
    // follows the moved page to row 1.
    f->btnUp->click();
    EXPECT_EQ(pageTitles(),
        (QStringList { QStringLiteral("p1.jpg:1"), QStringLiteral("p3.jpg:2"), QStringLiteral("p2.jpg:3") }));
    EXPECT_EQ(f->selectedPage(), 1);
    EXPECT_EQ(f->DBGridEh2->currentIndex().row(), 1);
    // Moving again gives p3,p1,p2 with p3 selected at row 0. The two Downs that follow move it
    // back to the end.
    f->btnUp->click();
    EXPECT_EQ(pageTitles().first(), QStringLiteral("p3.jpg:1"));
    EXPECT_EQ(f->selectedPage(), 0);
    f->btnDown->click();
    f->btnDown->click();
    EXPECT_EQ(pageTitles(),
        (QStringList { QStringLiteral("p1.jpg:1"), QStringLiteral("p2.jpg:2"), QStringLiteral("p3.jpg:3") }));
    EXPECT_EQ(f->selectedPage(), 2);

    // Delete asks first; No keeps the page.
    f->selectPage(1);
    DialogScript::clearMessages();
    DialogScript::pushAnswer(QMessageBox::No);
    f->btnDelete->click();
    EXPECT_EQ(DialogScript::messageTexts(), QStringList { QStringLiteral("是否删除第2页“p2.jpg”？") });
    EXPECT_EQ(pageTitles().size(), 3);
    // Yes deletes it, and the page that took its place is selected; after the last page the
    // new last page is.
    const struct
    {
        QStringList left;
        int selected;
    } steps[] = {
        { { QStringLiteral("p1.jpg:1"), QStringLiteral("p3.jpg:2") }, 1 },
        { { QStringLiteral("p1.jpg:1") }, 0 },
        { {}, -1 },
    };
    for (const auto& step : steps) {
        DialogScript::pushAnswer(QMessageBox::Yes);
        f->btnDelete->click();
        EXPECT_EQ(pageTitles(), step.left);
        EXPECT_EQ(f->selectedPage(), step.selected);
        // Each delete used exactly the one answer queued for it, so exactly one question was asked
        // per click.
        EXPECT_EQ(DialogScript::pendingAnswers(), 0);
    }
    EXPECT_TRUE(pageTitles().isEmpty());
    EXPECT_EQ(f->selectedPage(), -1);
    // With nothing selected, Delete and View are disabled.
    EXPECT_FALSE(f->btnDelete->isEnabled());
    EXPECT_FALSE(f->btnView->isEnabled());
    // Deleting removes the file_scan rows as well as the list entries.
    EXPECT_EQ(m_db->count(QStringLiteral("file_scan")), 0);
}

TEST_F(MaterialsFrameTest, TiffPagesShowInTheViewerOnlyWhenAsked)
{
    TMine_MiningPic_F* f = open();
    importScans({ file(QStringLiteral("t.tif"), QStringLiteral("three_pages.tif")),
        file(QStringLiteral("b.tif"), QStringLiteral("bilevel.tif")) });
    // Importing does not display anything.
    EXPECT_FALSE(f->ImgEdit1->isImageDisplayed());
    // A click only selects.
    f->DBGridEh2->setCurrentIndex(pageModel()->index(1, PageListModel::ColTitle));
    EXPECT_EQ(f->selectedPage(), 1);
    EXPECT_FALSE(f->ImgEdit1->isImageDisplayed());

    f->selectPage(0);
    f->btnView->click();
    ASSERT_TRUE(f->ImgEdit1->isImageDisplayed());
    EXPECT_EQ(f->ImgEdit1->pageCount(), 3);
    // The page's stored bytes are written unchanged to the browse file named in ScanSet.INI, which
    // the viewer then reads.
    EXPECT_EQ(readFile(m_temp + QStringLiteral("browse.tif")),
        readFile(fixturePath(QStringLiteral("materials/three_pages.tif"))));
    // Scans go to the built-in viewer, never to the external opener.
    EXPECT_TRUE(m_opened.isEmpty());

    // The page navigator moves and shows.
    f->DBNavigator2->button(GridNavigator::Next)->click();
    EXPECT_EQ(f->selectedPage(), 1);
    EXPECT_EQ(f->ImgEdit1->pageCount(), 1);
    EXPECT_EQ(f->ImgEdit1->image().size(), QSize(200, 100));

    // Another material lists its own (no) pages; the viewer keeps its image.
    f->DBNavigator1->button(GridNavigator::Next)->click();
    EXPECT_EQ(f->DBGridEh1->currentIndex().row(), 1);
    EXPECT_TRUE(pageTitles().isEmpty());
    EXPECT_TRUE(f->ImgEdit1->isImageDisplayed());
    // Back on the first material, its two pages are listed again.
    f->DBNavigator1->button(GridNavigator::First)->click();
    EXPECT_EQ(pageTitles().size(), 2);

    // Deleting the page on display clears the viewer.
    f->selectPage(1);
    f->btnView->click();
    DialogScript::pushAnswer(QMessageBox::Yes);
    // The displayed page (b.tif) is deleted, so the viewer must drop it.
    f->btnDelete->click();
    EXPECT_FALSE(f->ImgEdit1->isImageDisplayed());
    EXPECT_EQ(DialogScript::messageTexts(), QStringList { QStringLiteral("是否删除第2页“b.tif”？") });
}

TEST_F(MaterialsFrameTest, JpegAndPdfPagesShowInTheViewer)
{
    TMine_MiningPic_F* f = open();
    importScans({ file(QStringLiteral("one.pdf"), QStringLiteral("one.pdf")),
        file(QStringLiteral("p.jpg"), QStringLiteral("page.jpg")) });
    // Page 0, the PDF, is selected after import. Its bytes go to browse.pdf, so the browse file
    // takes the page's extension.
    f->btnView->click();
    ASSERT_TRUE(f->ImgEdit1->isImageDisplayed()) << DialogScript::messageTexts().join('|').toStdString();
    EXPECT_EQ(f->ImgEdit1->pageCount(), 1);
    EXPECT_FALSE(f->ImgEdit1->image().isNull());
    EXPECT_EQ(readFile(m_temp + QStringLiteral("browse.pdf")),
        readFile(fixturePath(QStringLiteral("materials/one.pdf"))));

    // Double-click on a row shows it too.
    emit f->DBGridEh2->doubleClicked(pageModel()->index(1, PageListModel::ColTitle));
    ASSERT_TRUE(f->ImgEdit1->isImageDisplayed());
    EXPECT_EQ(f->ImgEdit1->image().size(), QSize(32, 24));
    EXPECT_TRUE(m_opened.isEmpty());
    EXPECT_TRUE(DialogScript::messages().isEmpty());

    // A page named .pdf that is no PDF is reported, not shown.
    m_db->exec(
        QStringLiteral("update file_scan set Scan_image=? where title='one.pdf'"), { QByteArray("%PDF-x") });
    f->selectPage(0);
    f->btnView->click();
    // The failed view clears the JPEG that was showing instead of leaving it in place.
    EXPECT_FALSE(f->ImgEdit1->isImageDisplayed());
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(DialogScript::messageTexts().first().startsWith(QStringLiteral("不能打开文件：one.pdf")))
        << DialogScript::messageTexts().first().toStdString();
}

TEST_F(MaterialsFrameTest, ScansThatCannotBeShownAreReportedByPageName)
{
    TMine_MiningPic_F* f = open();
    // The file is first created by file() and then overwritten with the given bytes, so its size
    // is that of the content.
    const auto scan = [this](const QString& name, const QByteArray& content) {
        const QString path = file(name);
        writeFile(path, content);
        return path;
    };
    // tiffFile from HostileScans builds the TIFF bytes from the listed page sizes. The first scan
    // has a single 90000×90000 page.
    importScans({ scan(QStringLiteral("巨幅.tif"), tiffFile({ { QSize(90000, 90000) } })),
        scan(QStringLiteral("申请书.tif"),
            tiffFile({ { QSize(40, 30) }, { QSize(300, 200), 0x80, true } })) });
    // Import accepts both scans without decoding them. Problems only surface when viewing.
    ASSERT_EQ(pageTitles().size(), 2);
    ASSERT_TRUE(DialogScript::messages().isEmpty()) << DialogScript::messageTexts().join('|').toStdString();

    f->selectPage(0);
    // A real mouse click, rather than click(), goes through the normal event path.
    QTest::mouseClick(f->btnView, Qt::LeftButton);
    EXPECT_FALSE(f->ImgEdit1->isImageDisplayed());
    // The error names the page (巨幅.tif) and its 1-based page number, not the browse file the
    // viewer actually opened.
    EXPECT_EQ(DialogScript::messageTexts(),
        QStringList { QStringLiteral(
            "不能打开文件：巨幅.tif\n第 1 页不能显示：图像为 90000 × 90000 像素，超过可显示的大小") });

    // The second page of the other scan is cut off: stepping to it names the scan, not the
    // temporary copy the viewer reads.
    DialogScript::clearMessages();
    f->selectPage(1);
    QTest::mouseClick(f->btnView, Qt::LeftButton);
    ASSERT_TRUE(f->ImgEdit1->isImageDisplayed());
    // The viewer is shown before its page button is clicked with the mouse.
    f->ImgEdit1->show();
    QTest::mouseClick(
        f->ImgEdit1->findChild<QToolButton*>(QStringLiteral("btnNextImagePage")), Qt::LeftButton);
    EXPECT_EQ(DialogScript::messageTexts(),
        QStringList { QStringLiteral("文件“申请书.tif”的第 2 页不能显示：图像数据不完整或已损坏") });
    // After the failed step the viewer stays on the first page.
    EXPECT_EQ(f->ImgEdit1->currentPage(), 0);

    // A page stored larger than the viewer shows (from an imported package) is refused before
    // it is read from the database or copied.
    DialogScript::clearMessages();
    // The browse file is removed first, so the check below can show that no new copy was written.
    QFile::remove(m_temp + QStringLiteral("browse.tif"));
    // zeroblob stores a blob one byte over ImageViewer::MaxFileBytes without building it in
    // memory. notes selects the row because this TIFF scan keeps its name there.
    m_db->exec(QStringLiteral("update file_scan set Scan_image=zeroblob(?) where notes='巨幅.tif'"),
        { ImageViewer::MaxFileBytes + 1 });
    f->selectPage(0);
    QTest::mouseClick(f->btnView, Qt::LeftButton);
    EXPECT_EQ(DialogScript::messageTexts(),
        QStringList {
            QStringLiteral("不能打开文件：巨幅.tif\n文件太大（64 MB），只能显示 64 MB 以内的文件") });
    // No browse.tif was written, so the size was checked before the blob was copied out.
    EXPECT_FALSE(QFile::exists(m_temp + QStringLiteral("browse.tif")));
}

TEST_F(MaterialsFrameTest, DocumentsAreWrittenToTheTemporaryFolderAndOpened)
{
    TMine_MiningPic_F* f = open();
    DialogScript::pushFiles({ file(QStringLiteral("plan.txt"), QStringLiteral("plan.txt")) });
    f->btnImportDoc->click();
    // older.txt shares plan.txt's extension. keep.TXT differs only in case and keep.doc has
    // another type.
    writeFile(m_temp + QStringLiteral("older.txt"), "old");
    writeFile(m_temp + QStringLiteral("keep.TXT"), "other case");
    writeFile(m_temp + QStringLiteral("keep.doc"), "other type");

    f->btnView->click();
    // The document is written to the temporary folder under its own title and handed to the
    // opener.
    ASSERT_EQ(m_opened, QStringList { m_temp + QStringLiteral("plan.txt") });
    EXPECT_EQ(readFile(m_opened.first()), readFile(fixturePath(QStringLiteral("materials/plan.txt"))));
    // Other files of the same extension are removed before the copy is written. The match is
    // case-sensitive, so keep.TXT stays, and keep.doc, of another type, also stays.
    EXPECT_FALSE(QFile::exists(m_temp + QStringLiteral("older.txt")));
    EXPECT_TRUE(QFile::exists(m_temp + QStringLiteral("keep.TXT")));
    EXPECT_TRUE(QFile::exists(m_temp + QStringLiteral("keep.doc")));
    // Documents go to the opener, not the viewer.
    EXPECT_FALSE(f->ImgEdit1->isImageDisplayed());
    EXPECT_TRUE(DialogScript::messages().isEmpty());

    // Without a program for the type the user is told instead of nothing happening.
    setDocumentOpener([](const QString&) { return false; });
    f->btnView->click();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    // The failure message gives the copy's full path with native separators.
    EXPECT_TRUE(DialogScript::messages().first().text.startsWith(
        QStringLiteral("不能打开文件：") + QDir::toNativeSeparators(m_temp + QStringLiteral("plan.txt"))));
}

TEST_F(MaterialsFrameTest, PageNamesFromTheDatabaseNeverLeaveTheTemporaryFolder)
{
    open();
    const int material = firstMaterial();
    // An absolute path outside the temporary folder, stored as a page title.
    const QString outside = m_dir.path() + QStringLiteral("/evil.xls");
    // The titles cover relative parent steps, an absolute path, backslash parent steps, a bare
    // "..", and an ordinary name.
    const QStringList names = { QStringLiteral("../../x.xls"), outside, QStringLiteral("..\\..\\y.doc"),
        QStringLiteral(".."), QStringLiteral("body.doc") };
    // Rows are inserted directly with ids 100 and up, page numbers 1 to 5, and the same four bytes
    // each, all under the first material.
    for (int i = 0; i < names.size(); ++i)
        m_db->exec(QStringLiteral("insert into file_scan(ID, pk_values, page_no, title, Scan_image) "
                                  "values(?, ?, ?, ?, ?)"),
            { 100 + i, QString::number(material), i + 1, names[i], QByteArray("data") });
    // The frame is reopened so its page list reads the inserted rows.
    TMine_MiningPic_F* f = open();
    ASSERT_EQ(pageModel()->rowCount(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        f->selectPage(i);
        f->btnView->click();
    }
    // Only the last path component is kept: "../../x.xls" becomes temp/x.xls, the absolute path
    // becomes temp/evil.xls, and "..\..\y.doc" becomes temp/y.doc.
    EXPECT_EQ(m_opened,
        (QStringList { m_temp + QStringLiteral("x.xls"), m_temp + QStringLiteral("evil.xls"),
            m_temp + QStringLiteral("y.doc") }));
    // Every opened copy lies directly in m_temp and in no subfolder or parent.
    for (const QString& path : std::as_const(m_opened))
        EXPECT_EQ(QFileInfo(path).absolutePath() + QLatin1Char('/'), m_temp);
    // Nothing was written at the outside targets.
    EXPECT_FALSE(QFile::exists(outside));
    EXPECT_FALSE(QFile::exists(m_dir.path() + QStringLiteral("/x.xls")));
    // ".." cannot be placed: reported, nothing opened. "body.doc" is never opened, but the
    // older copies of its type are removed.
    EXPECT_EQ(DialogScript::messageTexts(), QStringList { QStringLiteral("不能打开文件：..") });
    // y.doc is gone: viewing body.doc removed earlier .doc copies from the temporary folder.
    EXPECT_FALSE(QFile::exists(m_temp + QStringLiteral("y.doc")));
    EXPECT_FALSE(QFile::exists(m_temp + QStringLiteral("body.doc")));
}

TEST_F(MaterialsFrameTest, ACopyThatCannotBeWrittenSaysTheDocumentIsOpen)
{
    TMine_MiningPic_F* f = open();
    DialogScript::pushFiles({ file(QStringLiteral("plan.txt"), QStringLiteral("plan.txt")) });
    f->btnImportDoc->click();
    // A directory with the copy's name makes writing the copy fail.
    QDir().mkpath(m_temp + QStringLiteral("plan.txt")); // stands in for a file held open
    f->btnView->click();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    // The write failure is reported as the document being open, with an empty title, and the
    // opener is not called.
    EXPECT_EQ(DialogScript::messages().first().text, QStringLiteral("该电子文档已打开。"));
    EXPECT_TRUE(DialogScript::messages().first().title.isEmpty());
    EXPECT_TRUE(m_opened.isEmpty());
}

TEST_F(MaterialsFrameTest, ViewOnlyRunsCanOnlyLook)
{
    open();
    // The pages are imported while the run is still editable.
    importScans(
        { file(QStringLiteral("t.tif"), QStringLiteral("three_pages.tif")), file(QStringLiteral("b.jpg")) });
    // The flag is set before reopening, so the new frame is built as view-only.
    run().gViewOnly = true;
    TMine_MiningPic_F* f = open();
    // Every button that would change pages is disabled.
    for (QPushButton* b : { f->btnImportScan, f->btnImportDoc, f->btnUp, f->btnDown, f->btnDelete })
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    ASSERT_TRUE(f->btnView->isEnabled());
    f->btnView->click();
    EXPECT_TRUE(f->ImgEdit1->isImageDisplayed());
    // Even a direct call stores nothing.
    DialogScript::pushFiles({ file(QStringLiteral("x.jpg")) });
    // The handler is called directly, bypassing the disabled button. The two rows imported earlier
    // must be the only ones.
    f->btnImportScanClick();
    EXPECT_EQ(m_db->count(QStringLiteral("file_scan")), 2);
}

TEST_F(MaterialsFrameTest, MissingTemporaryFolderSettingIsReported)
{
    TMine_MiningPic_F* f = open();
    importScans({ file(QStringLiteral("one.pdf"), QStringLiteral("one.pdf")) });
    // Without the INI the temporary folder cannot be resolved.
    QFile::remove(m_program + QStringLiteral("ScanSet.INI"));
    f->btnView->click();
    // Exactly one message is shown and nothing is opened.
    EXPECT_EQ(DialogScript::messages().size(), 1);
    EXPECT_TRUE(m_opened.isEmpty());
}

TEST_F(MaterialsFrameTest, GridRowsAlternateTheirBackgrounds)
{
    TMine_MiningPic_F* f = open();
    importScans(
        { file(QStringLiteral("p1.jpg")), file(QStringLiteral("p2.jpg")), file(QStringLiteral("p3.jpg")) });
    // The frame is shown at a fixed size so the grid paints real rows to grab.
    f->resize(900, 600);
    f->show();
    QTableView* v = f->DBGridEh2;
    const QImage shot = v->viewport()->grab().toImage();
    // Colours are sampled 3 pixels into the page-number column, at each row's vertical middle.
    const int x = v->columnViewportPosition(PageListModel::ColPageNo) + 3;
    const QList<QColor> expected = { QColor(206, 217, 255), QColor(255, 247, 239), QColor(206, 217, 255) };
    for (int row = 0; row < 3; ++row) {
        const int y = v->rowViewportPosition(row) + v->rowHeight(row) / 2;
        // The grabbed image is in device pixels, so the logical point is scaled by its device
        // pixel ratio. Rows alternate between the two colours.
        EXPECT_EQ(shot.pixelColor(QPoint(x, y) * shot.devicePixelRatio()), expected[row]) << row;
    }
    // The delegate's text colour for the true case is plain blue.
    EXPECT_EQ(GridCellDelegate::textColour(true), QColor(Qt::blue));
}

TEST_F(MaterialsFrameTest, ClickingAMaterialKeepsTheNumbersAndNamesInSight)
{
    TMine_MiningPic_F* f = open();
    f->resize(900, 600);
    f->show();
    // The window must be exposed before the geometry and scroll range below are valid.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
    QTableView* grid = f->DBGridEh1;
    // This guard makes sure a sideways scroll would be possible, so the zero checks below mean
    // something.
    ASSERT_GT(grid->horizontalScrollBar()->maximum(), 0); // the name column is wider than the grid
    // A click on the name cell of the third material, near the grid's right edge.
    const QRect cell = grid->visualRect(materialModel()->index(2, MaterialListModel::ColName));
    // The click lands 5 pixels inside the viewport's right edge on row 2's name cell, where the
    // cell runs on past the edge.
    const QPoint at(grid->viewport()->width() - 5, cell.center().y());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    // Selecting the row leaves the horizontal scroll at 0, so the numbers and the start of the
    // names stay in view.
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);
    // Moving with the keyboard does not scroll sideways either.
    QTest::keyClick(grid, Qt::Key_Down);
    // The Down key moves to row 3 without scrolling sideways either.
    EXPECT_EQ(grid->currentIndex().row(), 3);
    EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);
}
