#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

namespace kq::test {

// Types `text` into `widget` key by key, as QTest::keyClicks does; characters outside ASCII
// (which keyClicks cannot map to a key) arrive as key events carrying their text, the way an
// input method delivers Chinese.
inline void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace kq::test
