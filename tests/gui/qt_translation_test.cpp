// Qt's own texts (standard buttons, file dialogs) are shown in Chinese like the rest.
#include "gui/common/QtTranslation.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>

TEST(QtTranslationTest, StandardButtonsSpeakChinese)
{
    // The translation is installed on the running application before the button box is built, so
    // the standard buttons are created with the installed translation rather than English.
    ASSERT_TRUE(kq::ui::installQtTranslation(*QCoreApplication::instance()));
    QDialogButtonBox box(
        QDialogButtonBox::Ok | QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    // Mnemonic ampersands are removed before comparing, because a translated caption may carry an
    // accelerator marker.
    EXPECT_EQ(box.button(QDialogButtonBox::Ok)->text().remove(QLatin1Char('&')), QStringLiteral("确定"));
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("取消"));
    // Yes and No are only checked by their first character, since their translated text may carry
    // more after it.
    EXPECT_TRUE(box.button(QDialogButtonBox::Yes)->text().startsWith(QStringLiteral("是")));
    EXPECT_TRUE(box.button(QDialogButtonBox::No)->text().startsWith(QStringLiteral("否")));
}
