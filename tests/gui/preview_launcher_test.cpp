// "图形预览" on the licence form's page "坐标范围" opens the plot preview for the chosen
// system's rows, modally, and releases it afterwards.
#include "core/data/RunState.h"
#include "gui/common/Dialogs.h"
#include "gui/forms/TMine_ProspectApply_F.h"
#include "gui/geometry/CoordPanel.h"
#include "gui/geometry/CoordPreview.h"
#include "gui/geometry/TMine_PreviewPlot_F.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace kq;
using namespace kq::test;
using ui::DialogScript;

namespace {

class PreviewLauncherTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        DialogScript::enable();
        run().gBusiNo = QStringLiteral("050201");
        run().gMineId = QStringLiteral("1");
        m_db->exec("insert into mine_prospect_base_apply (APPLY_ID, Mine_ID) values (4, 1)");
        m_db->exec("insert into Mine_prospect_proposer_apply (ID, Apply_ID) values (1, 4)");
        m_db->exec("insert into mine_prospect_survey_fare_app (ID, APPLY_ID) values (1, 4)");
        // 80 system: a square of four corners; 54 system: a triangle further west.
        const char* square[][2] = {
            { "106.3000", "26.3000" },
            { "106.3100", "26.3000" },
            { "106.3100", "26.3100" },
            { "106.3000", "26.3100" },
        };
        for (int n = 0; n < 4; ++n)
            m_db->exec("insert into MINE_PROSPECT_COORD_APPLY80 values (?, 4, 1, 1, ?, '', ?, ?)",
                { n + 1, n + 1, square[n][0], square[n][1] });
        const char* triangle[][2] = {
            { "105.3000", "26.3000" },
            { "105.3100", "26.3000" },
            { "105.3000", "26.3100" },
        };
        for (int n = 0; n < 3; ++n)
            m_db->exec("insert into MINE_PROSPECT_COORD_APPLY values (?, 4, 1, 1, ?, '', ?, ?)",
                { n + 1, n + 1, triangle[n][0], triangle[n][1] });
        m_form = std::make_unique<TMine_ProspectApply_F>();
        m_form->LoadData("4");
        m_panel = m_form->coordPanel();
    }

    void TearDown() override
    {
        setCoordPreviewLauncher({});
        m_form.reset();
        DialogScript::enable();
        DatabaseTest::TearDown();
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

    std::unique_ptr<TMine_ProspectApply_F> m_form;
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
