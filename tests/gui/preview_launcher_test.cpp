// "图形预览" on the licence form's page "坐标范围" opens the plot preview for the chosen
// system's rows, modally, and releases it afterwards.
#include "core/data/RunState.h"
#include "gui/common/Dialogs.h"
#include "gui/forms/TMine_ProspectApply_F.h"
#include "gui/geometry/CoordPanel.h"
#include "gui/geometry/CoordPreview.h"
#include "gui/geometry/TMine_PreviewPlot_F.h"
#include "support/TestSupport.h"
#include "support_gui/FormFixture.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace kq;
using namespace kq::test;
using ui::DialogScript;

namespace {

class PreviewLauncherTest : public EntryFormTest<>
{
protected:
    void SetUp() override
    {
        EntryFormTest::SetUp();
        storeEntry();
        // 80 system: a square of four corners; 54 system: a triangle further west.
        storeRing(CoordSystem::Sys80,
            { { "106.3000", "26.3000" }, { "106.3100", "26.3000" }, { "106.3100", "26.3100" },
                { "106.3000", "26.3100" } });
        storeRing(CoordSystem::Sys54,
            { { "105.3000", "26.3000" }, { "105.3100", "26.3000" }, { "105.3000", "26.3100" } });
        openForm();
        m_panel = m_form->coordPanel();
    }

    void TearDown() override
    {
        setCoordPreviewLauncher({});
        EntryFormTest::TearDown();
    }

    struct Seen
    {
        int calls = 0;
        QString title;
        CoordSystem system = CoordSystem::Sys80;
        int applyId = 0;
        int vertices = 0;
        double west = 0;
        QWidget* parent = nullptr;
    };

    // Queues a handler that shows the preview as exec() would, reads what it draws and closes it.
    void expectPreview(Seen* seen)
    {
        DialogScript::pushDialog([seen](QDialog* dialog) {
            ++seen->calls;
            auto* preview = qobject_cast<TMine_PreviewPlot_F*>(dialog);
            if (!preview)
                return int(QDialog::Rejected);
            preview->show();
            QCoreApplication::processEvents();
            seen->title = preview->windowTitle();
            seen->system = preview->system();
            seen->applyId = preview->applyId();
            seen->vertices = preview->plots().vertexCount();
            seen->west = preview->plots().bounds.left();
            seen->parent = preview->parentWidget();
            preview->BTN_EXIT->click();
            return preview->result();
        });
    }

    int openPreviews() const
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<TMine_PreviewPlot_F*>(w) != nullptr;
        return n;
    }

    CoordPanel* m_panel = nullptr;
};

} // namespace

TEST_F(PreviewLauncherTest, OpensThePreviewOfTheChosenSystem)
{
    Seen seen80;
    expectPreview(&seen80);
    m_panel->btnPreview->click();
    EXPECT_EQ(seen80.calls, 1);
    EXPECT_EQ(seen80.title, QStringLiteral("地块预览"));
    EXPECT_EQ(seen80.system, CoordSystem::Sys80);
    EXPECT_EQ(seen80.applyId, 4);
    EXPECT_EQ(seen80.vertices, 4);
    EXPECT_NEAR(seen80.west, 106.5, 1e-9);
    EXPECT_EQ(seen80.parent, m_panel);
    EXPECT_EQ(openPreviews(), 0); // released after use

    m_panel->RBtn54Coord->click();
    Seen seen54;
    expectPreview(&seen54);
    m_panel->btnPreview->click();
    EXPECT_EQ(seen54.calls, 1);
    EXPECT_EQ(seen54.system, CoordSystem::Sys54);
    EXPECT_EQ(seen54.vertices, 3);
    EXPECT_NEAR(seen54.west, 105.5, 1e-9);
    EXPECT_EQ(openPreviews(), 0);
    EXPECT_TRUE(DialogScript::messages().isEmpty());
}

TEST_F(PreviewLauncherTest, NeverBlocksAndNeverFails)
{
    // Nothing answers the dialog: it is released at once, without a message.
    m_panel->btnPreview->click();
    EXPECT_EQ(openPreviews(), 0);
    EXPECT_TRUE(DialogScript::messages().isEmpty());

    // The rows are gone by the time the preview reads them: it closes without a message.
    m_db->exec("drop table MINE_PROSPECT_COORD_APPLY80");
    Seen seen;
    expectPreview(&seen);
    m_panel->btnPreview->click();
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.vertices, 0);
    EXPECT_EQ(openPreviews(), 0);
    EXPECT_TRUE(DialogScript::messages().isEmpty());
}

TEST_F(PreviewLauncherTest, AnInstalledLauncherTakesOver)
{
    int calls = 0;
    setCoordPreviewLauncher([&](CoordSystem system, int applyId, QWidget* parent) {
        EXPECT_EQ(system, CoordSystem::Sys80);
        EXPECT_EQ(applyId, 4);
        EXPECT_EQ(parent, m_panel);
        ++calls;
    });
    Seen seen;
    expectPreview(&seen);
    m_panel->btnPreview->click();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen.calls, 0);

    // Removing it brings the preview window back.
    setCoordPreviewLauncher({});
    m_panel->btnPreview->click();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.vertices, 4);
}
