#pragma once

#include <QObject>
#include <QString>

namespace kq {

// Lets through only the typed characters in `allowed` (plus Backspace, Enter and every key
// that types no character: arrows, Delete, Tab, shortcuts such as Ctrl+V). Pasted text is
// not filtered. Installed on an edit box, it swallows every other character.
class KeyFilter : public QObject
{
    Q_OBJECT
public:
    KeyFilter(const QString& allowed, QObject* parent);

    // The filters of the licence form's boxes.
    static QString digitsAndPoint() { return QStringLiteral("0123456789."); }
    static QString telephone() { return QStringLiteral("0123456789.()-"); }

    // Whether a key press typing `text` passes the filter.
    bool accepts(const QString& text) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_allowed;
};

} // namespace kq
