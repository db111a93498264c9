// The business selection dialog: its buttons and what each one chooses.
#include "core/data/Business.h"
#include "core/data/RunState.h"
#include "gui/shell/Tmine_busisel_F.h"

#include <QPushButton>
#include <gtest/gtest.h>

using namespace kq;

TEST(BusinessSelection, ButtonsChooseBusinessAndSubKind)
{
    // Each case names one button by business code and sub-kind remark, together with the caption,
    // enabled state and visibility that button must have.
    struct Case
    {
        QString caption, busiNo, remark;
        bool enabled, visible;
    };
    // The plain change button is disabled and its three sub-kinds ("1", "2", "3") carry the choice
    // instead; the inspection button exists but is hidden.
    const QList<Case> cases = {
        { QStringLiteral("矿产资源勘查许可申请"), Busi::Licence, {}, true, true },
        { QStringLiteral("探矿权延续申请"), Busi::Continuation, {}, true, true },
        { QStringLiteral("探矿权变更申请"), Busi::Change, {}, false, true },
        { QStringLiteral("探矿权保留申请"), Busi::Retention, {}, true, true },
        { QStringLiteral("探矿权转让申请"), Busi::Transfer, {}, true, true },
        { QStringLiteral("探矿权注销申请"), Busi::Cancellation, {}, true, true },
        { QStringLiteral("一般变更"), Busi::Change, QStringLiteral("1"), true, true },
        { QStringLiteral("转让变更"), Busi::Change, QStringLiteral("2"), true, true },
        { QStringLiteral("换证"), Busi::Change, QStringLiteral("3"), true, true },
        { QStringLiteral("勘查许可证年检"), Busi::Inspection, {}, true, false },
    };
    for (const Case& c : cases) {
        // The run state is reset for every case, so the business code and remark checked after the
        // click can only come from that click.
        run().reset();
        Tmine_busisel_F dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("探矿权业务选择"));
        QPushButton* b = dialog.button(c.busiNo, c.remark);
        ASSERT_NE(b, nullptr) << c.caption.toStdString();
        EXPECT_EQ(b->text(), c.caption);
        EXPECT_EQ(b->isEnabled(), c.enabled) << c.caption.toStdString();
        EXPECT_EQ(b->isVisibleTo(&dialog), c.visible) << c.caption.toStdString();
        // A disabled button is not clicked, because it could not make a choice.
        if (!c.enabled)
            continue;
        // Clicking a button accepts the dialog and writes the business code and sub-kind remark
        // into the run state.
        b->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(run().gBusiNo, c.busiNo);
        EXPECT_EQ(run().gBusiRemark, c.remark);
    }
    // The run state is left clean so later tests don't see the last case's business.
    run().reset();
}

TEST(BusinessSelection, LeftColumnKeepsTheBusinessOrder)
{
    Tmine_busisel_F dialog;
    const QStringList order { Busi::Licence, Busi::Continuation, Busi::Change, Busi::Retention,
        Busi::Transfer, Busi::Cancellation };
    // Starting at -1 lets the first button, at any y of zero or more, pass the ordering check.
    int lastY = -1;
    for (const QString& code : order) {
        QPushButton* b = dialog.button(code);
        EXPECT_GT(b->y(), lastY);
        lastY = b->y();
        // Every main business button lies left of the sub-kind column; the "1" sub-kind button
        // serves as that column's reference.
        EXPECT_LT(b->x(), dialog.button(Busi::Change, QStringLiteral("1"))->x());
    }
    // 换证 sits above the two sub-kinds the bracket points to.
    EXPECT_LT(dialog.button(Busi::Change, QStringLiteral("3"))->y(),
        dialog.button(Busi::Change, QStringLiteral("1"))->y());
    EXPECT_LT(dialog.button(Busi::Change, QStringLiteral("1"))->y(),
        dialog.button(Busi::Change, QStringLiteral("2"))->y());
}
