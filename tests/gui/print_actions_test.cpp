// Printing from the main window: the toolbar's 打印 (and Ctrl+P) opens the print preview of
// the selected entry, 导出PDF writes the PDF chosen in the save dialog.
#include "core/data/Business.h"
#include "core/data/RunState.h"
#include "gui/common/Dialogs.h"
#include "gui/shell/Tmine_busisel_F.h"
#include "gui/shell/Tmine_main_F.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

using namespace kq;
using kq::test::DatabaseTest;
using ui::DialogScript;

namespace {

// Each test starts from a main window listing one project's licence entries, with the first entry
// selected. Applications 7 and 8 belong to project 1; only 7 has a proposer and corners.
class PrintActionsTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        DialogScript::enable();
        // Two saved licence applications of one project, the first with a triangle of corners.
        m_db->exec("insert into Mine_Proj (Mine_ID, Proj_Name, busino) values (1, '黔西煤矿普查', '050201')");
        m_db->exec(
            "insert into mine_prospect_base_apply (APPLY_ID, Mine_ID, projet_name) values (7, 1, '甲区块')");
        m_db->exec(
            "insert into mine_prospect_base_apply (APPLY_ID, Mine_ID, projet_name) values (8, 1, '乙区块')");
        m_db->exec("insert into Mine_prospect_proposer_apply (id, apply_id, Proposer) values (1, 7, "
                   "'黔西能源公司')");
        // Application 7's corners have ids and point numbers 1 to 3: (105.1000, 26.4500),
        // (105.1030, 26.4500) and (105.1000, 26.4530).
        for (int i = 1; i <= 3; ++i)
            m_db->exec("insert into MINE_PROSPECT_COORD_APPLY80 values (?, 7, 1, 1, ?, '', ?, ?)",
                { i, i, i == 2 ? "105.1030" : "105.1000", i == 3 ? "26.4530" : "26.4500" });

        m_window = std::make_unique<Tmine_main_F>();
        // Queued for the chooser that LoadBusiness opens; it clicks the licence button and returns
        // the dialog's result.
        DialogScript::pushDialog([](QDialog* d) {
            static_cast<Tmine_busisel_F*>(d)->button(Busi::Licence, {})->click();
            return d->result();
        });
        ASSERT_TRUE(m_window->LoadBusiness(QString()));
        m_window->show();
        // Clicking the first item selects it, and printing and export work on the selected entry.
        QTest::mouseClick(entries()->viewport(), Qt::LeftButton, {},
            entries()->visualItemRect(entries()->item(0)).center());
        ASSERT_EQ(entries()->currentRow(), 0);
    }
    void TearDown() override
    {
        // The window is released before the database is torn down.
        m_window.reset();
        DatabaseTest::TearDown();
    }
    QListWidget* entries() { return m_window->findChild<QListWidget*>(QStringLiteral("ListBox2")); }
    QToolButton* tool(const char* name) { return m_window->findChild<QToolButton*>(QLatin1String(name)); }

    // Queues a handler for the preview that records its page count and the text of its
    // document, then closes it.
    void expectPreview(int* pages)
    {
        DialogScript::pushDialog([pages](QDialog* d) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(d);
            EXPECT_NE(preview, nullptr);
            EXPECT_EQ(d->objectName(), QStringLiteral("PrintPreview"));
            auto* widget = d->findChild<QPrintPreviewWidget*>();
            EXPECT_NE(widget, nullptr);
            if (widget) {
                // updatePreview() renders the document first, so pageCount() reflects its pages;
                // returning Rejected closes the preview.
                widget->updatePreview();
                *pages = widget->pageCount();
            }
            return int(QDialog::Rejected);
        });
    }

    std::unique_ptr<Tmine_main_F> m_window;
};

int pdfPages(const QString& pdf)
{
    QProcess p;
    // Reads the number after "Pages:" in pdfinfo's output, up to the end of that line. It gives -1
    // when no such line appears, for instance if the tool fails.
    p.start("pdfinfo", { pdf });
    p.waitForFinished(60000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const qsizetype at = out.indexOf("Pages:");
    return at < 0 ? -1 : out.mid(at + 6).section('\n', 0, 0).trimmed().toInt();
}

QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", { pdf, "-" });
    p.waitForFinished(60000);
    // Strips all whitespace so text checks don't depend on pdftotext's line breaks or spacing.
    return QString::fromUtf8(p.readAllStandardOutput()).remove(QRegularExpression("\\s"));
}

} // namespace

TEST_F(PrintActionsTest, PrintButtonAndCtrlPOpenThePreviewOfTheSelectedEntry)
{
    QToolButton* print = tool("ToolButtonPrint");
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->text(), QStringLiteral("打印"));
    EXPECT_FALSE(print->icon().isNull());

    int clicked = 0;
    expectPreview(&clicked);
    QTest::mouseClick(print, Qt::LeftButton);
    // Records the page count of the preview that the toolbar button opens.
    EXPECT_GE(clicked, 2); // the form, then the corners, drawing and materials

    int byKey = 0;
    expectPreview(&byKey);
    m_window->activateWindow();
    // Key events go to the active window, so the test waits for activation before pressing Ctrl+P.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(m_window->windowHandle(), Qt::Key_P, Qt::ControlModifier);
    // Ctrl+P opens the same preview with the same page count.
    EXPECT_EQ(byKey, clicked);
}

TEST_F(PrintActionsTest, ExportPdfWritesTheChosenFileAndTheMaterialsEntryPrintsTheProject)
{
    QToolButton* pdf = tool("ToolButtonPdf");
    ASSERT_NE(pdf, nullptr);
    EXPECT_FALSE(pdf->icon().isNull());
    const QString one = QDir(m_db->dir()).filePath("one"); // ".pdf" is added
    DialogScript::pushFile(one);
    QTest::mouseClick(pdf, Qt::LeftButton);
    ASSERT_TRUE(QFileInfo::exists(one + ".pdf"));
    // The export ends with a success message.
    EXPECT_EQ(DialogScript::messageTexts().last(), QStringLiteral("导出PDF成功！"));
    const QString text = pdfText(one + ".pdf");
    EXPECT_TRUE(text.contains("黔西能源公司"));
    // The corner longitude 105.1030 appears as 105°10′30.000″.
    EXPECT_TRUE(text.contains("105°10′30.000″"));
    // Only the selected application is exported, so 乙区块 is absent.
    EXPECT_FALSE(text.contains("乙区块"));

    // The materials entry (last) stands for the whole project: both applications.
    QTest::mouseClick(entries()->viewport(), Qt::LeftButton, {},
        entries()->visualItemRect(entries()->item(entries()->count() - 1)).center());
    const QString all = QDir(m_db->dir()).filePath("all.pdf");
    DialogScript::pushFile(all);
    QTest::mouseClick(pdf, Qt::LeftButton);
    const QString both = pdfText(all);
    EXPECT_TRUE(both.contains("甲区块") && both.contains("乙区块"));
    // The project export holds both applications and so has more pages than the single one.
    EXPECT_GT(pdfPages(all), pdfPages(one + ".pdf"));

    // Cancelling the save dialog writes nothing.
    DialogScript::pushFile(QString());
    const int shown = DialogScript::messages().size();
    QTest::mouseClick(pdf, Qt::LeftButton);
    EXPECT_EQ(DialogScript::messages().size(), shown);
}
