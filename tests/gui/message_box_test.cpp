// Message boxes: a fault list too long for the screen scrolls, so its buttons stay reachable.
#include "gui/common/Dialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace kq;

TEST(MessageBoxTest, ALongFaultListScrollsAndKeepsItsButtonsOnTheScreen)
{
    const int screenHeight = QApplication::primaryScreen()->availableGeometry().height();
    for (const int lines : { 3, 47, 400 }) {
        SCOPED_TRACE(lines);
        QStringList faults;
        for (int i = 1; i <= lines; ++i)
            faults << QStringLiteral("第%1行勘查费用“x”不是有效的数字").arg(i);
        QMessageBox box(QMessageBox::Warning, QStringLiteral("警告"), faults.join(QStringLiteral("\r\n")),
            QMessageBox::Ok);
        ui::fitLongText(&box);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        EXPECT_LE(box.frameGeometry().height(), screenHeight);
        auto* buttons = box.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        EXPECT_LE(buttons->mapTo(&box, QPoint(0, buttons->height())).y(), box.height());
        // Only a list too tall for the screen gets the scroll box; its whole text stays in it.
        auto* scroll = box.findChild<QScrollArea*>(QStringLiteral("messageScroll"));
        EXPECT_EQ(scroll != nullptr, lines > 3);
        if (scroll)
            EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
        const QString dir = qEnvironmentVariable("KQ_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            box.grab().save(QStringLiteral("%1/message_%2.png").arg(dir).arg(lines));
    }
}
