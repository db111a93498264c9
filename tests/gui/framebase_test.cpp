// The frame base: its pages, the page rule, the base operations and change tracking.
#include "gui/forms/TMine_FrameBase_F.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

using namespace kq;

namespace {

// A form that puts a label on each of the given pages before running the rule again.
class PagesForm : public TMine_FrameBase_F
{
public:
    // Pages are numbered from 1. The labels are added after the base constructor has run, so
    // ApplyPageRule must be called again for them to count.
    explicit PagesForm(const QList<int>& pages)
    {
        for (int n : pages)
            new QLabel(QStringLiteral("x"), page(n));
        ApplyPageRule();
    }
};

// Returns 1-based page numbers, matching page(n) and the cases below.
QList<int> visibleTabs(const TMine_FrameBase_F& f)
{
    QList<int> v;
    for (int i = 0; i < f.pages()->count(); ++i) {
        if (f.pages()->isTabVisible(i))
            v << i + 1;
    }
    return v;
}

} // namespace

TEST(FrameBase, HasSevenCaptionedPagesWithBackgroundShapes)
{
    TMine_FrameBase_F f;
    QTabWidget* pages = f.findChild<QTabWidget*>(QStringLiteral("PagesWork"));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages, f.pages());
    EXPECT_EQ(pages->focusPolicy(), Qt::NoFocus);
    ASSERT_EQ(pages->count(), 7);
    const QStringList captions { QStringLiteral("基本信息"), QStringLiteral("坐标范围"), "3", "4", "5", "6",
        "7" };
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(pages->tabText(i), captions[i]);
        EXPECT_EQ(pages->widget(i)->objectName(), QStringLiteral("TabSheet%1").arg(i + 1));
        EXPECT_EQ(f.page(i + 1), pages->widget(i));
        EXPECT_NE(f.page(i + 1)->findChild<QWidget*>(QStringLiteral("shpWPage_%1").arg(i + 1)), nullptr);
    }
    // Numbers outside 1 to 7 give null rather than a page.
    EXPECT_EQ(f.page(0), nullptr);
    EXPECT_EQ(f.page(8), nullptr);
    EXPECT_NE(f.findChild<QWidget*>(QStringLiteral("pnlWork")), nullptr);
    EXPECT_NE(f.findChild<QWidget*>(QStringLiteral("pnlWorkBG")), nullptr);
}

// A page counts only if something besides its background shape is on it. The current page is the
// first page that keeps its tab, and a single remaining page hides the tab row.
TEST(FrameBase, PageRule)
{
    struct Case
    {
        QList<int> populated;
        QList<int> tabs; // pages whose tab stays
        bool tabRow;
        int active; // 0-based
    };
    const QList<Case> cases = {
        { { 1, 2 }, { 1, 2 }, true, 0 },
        { { 3 }, { 3 }, false, 2 }, // one page: content without a tab row
        { {}, { 1 }, false, 0 }, // nothing: the first page, no tab row
        { { 2, 5, 7 }, { 2, 5, 7 }, true, 1 },
    };
    for (const Case& c : cases) {
        PagesForm f(c.populated);
        EXPECT_EQ(visibleTabs(f), c.tabs);
        EXPECT_EQ(!f.pages()->tabBar()->isHidden(), c.tabRow);
        EXPECT_EQ(f.pages()->currentIndex(), c.active);
    }
}

// A table view on page 4 counts as content just as the label on page 1 does, and page 1 stays
// current as the first page with a tab.
TEST(FrameBase, LoneNonShapeControlShowsItsPage)
{
    struct GridForm : TMine_FrameBase_F
    {
        GridForm()
        {
            new QLabel(QStringLiteral("a"), page(1));
            new QTableView(page(4));
            ApplyPageRule();
        }
    } f;
    EXPECT_EQ(visibleTabs(f), (QList<int> { 1, 4 }));
    EXPECT_EQ(f.pages()->currentIndex(), 0);
}

// The base returns false from each operation except CheckData and never marks itself modified.
TEST(FrameBase, BaseOperationsDoNothing)
{
    TMine_FrameBase_F f;
    f.LoadData(QStringLiteral("-1"));
    f.ReadData();
    EXPECT_FALSE(f.NewData());
    EXPECT_FALSE(f.WriteData());
    EXPECT_TRUE(f.CheckData());
    EXPECT_FALSE(f.SaveData());
    EXPECT_FALSE(f.isModified());
}

TEST(FrameBase, TrackedInputMarksTheFormModified)
{
    TMine_FrameBase_F f;
    auto* edit = new QLineEdit(f.page(1));
    auto* check = new QCheckBox(f.page(1));
    auto* view = new QTableView(f.page(2));
    auto* model = new QStandardItemModel(0, 2, view);
    view->setModel(model);
    f.trackChanges();
    // Calling trackChanges a second time must not connect the inputs twice, or each change would
    // be counted twice.
    f.trackChanges(); // twice is harmless
    int changes = 0;
    QObject::connect(&f, &TMine_FrameBase_F::modifiedChanged, [&changes] { ++changes; });

    edit->setText(QStringLiteral("a"));
    EXPECT_TRUE(f.isModified());
    f.setModified(false);
    check->setChecked(true);
    EXPECT_TRUE(f.isModified());
    f.setModified(false);
    model->appendRow({ new QStandardItem("1"), new QStandardItem("2") });
    EXPECT_TRUE(f.isModified());
    f.setModified(false);
    model->setData(model->index(0, 1), QStringLiteral("3"));
    EXPECT_TRUE(f.isModified());
    // The count is seven: four changes to true (text, check, appended row, edited cell) and three
    // resets to false, one after each of the first three changes.
    EXPECT_EQ(changes, 7); // one signal per change of state, none for repeats
}
