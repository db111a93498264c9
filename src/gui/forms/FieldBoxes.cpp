/*
 * Creates a form's input widgets, each owned by the owner widget and recorded by object name in
 * m_boxes, so later calls can reach a box by its name alone. add picks the creator that matches a
 * FieldKind. text and setText move strings in and out of any recorded box whatever its widget
 * type, converting dates to and from yyyy-MM-dd. m_codes holds pointers to code lists by name,
 * which codesOf reads back.
 */
#include "gui/forms/FieldBoxes.h"

#include "gui/forms/KeyFilter.h"

#include <QLabel>
#include <QTextCursor>

namespace kq {

FieldBoxes::FieldBoxes(QWidget* owner)
    : m_owner(owner)
{
}

QLineEdit* FieldBoxes::line(const char* name, int maxLength, FieldKeys keys)
{
    auto* e = new QLineEdit(m_owner);
    e->setObjectName(QLatin1String(name));
    e->setFrame(false);
    // A maxLength of zero or less keeps QLineEdit's own limit.
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->setMinimumHeight(20);
    // An empty allowed set means no filter at all; otherwise input methods are switched off,
    // because composed text does not arrive as key events and would get past the filter.
    const QString allowed = allowedKeys(keys);
    if (!allowed.isEmpty()) {
        e->installEventFilter(new KeyFilter(allowed, e));
        e->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    // insert replaces any earlier entry with the same name, so with a duplicate name only the
    // newest box can be reached through text and setText.
    m_boxes.insert(QLatin1String(name), e);
    return e;
}

QPlainTextEdit* FieldBoxes::memo(const char* name, int maxLength, int height)
{
    auto* m = new QPlainTextEdit(m_owner);
    m->setObjectName(QLatin1String(name));
    m->setFixedHeight(height);
    m->setFrameShape(QFrame::NoFrame);
    // Tab moves the focus instead of inserting a tab, as it does in the line boxes.
    m->setTabChangesFocus(true);
    // A memo has no length limit of its own: cut what goes beyond it, keeping the cursor.
    QObject::connect(m, &QPlainTextEdit::textChanged, m, [m, maxLength] {
        const QString text = m->toPlainText();
        if (text.size() <= maxLength)
            return;
        QTextCursor cursor = m->textCursor();
        // With maxLength 10, pasting up to 12 characters with the cursor at 12 leaves the cursor
        // at 10, while a cursor at 3 stays at 3. The setPlainText below fires textChanged again,
        // but the text then fits and the handler returns.
        const int pos = qMin(cursor.position(), maxLength);
        m->setPlainText(text.left(maxLength));
        cursor = m->textCursor();
        cursor.setPosition(pos);
        m->setTextCursor(cursor);
    });
    m_boxes.insert(QLatin1String(name), m);
    return m;
}

QComboBox* FieldBoxes::combo(const char* name, bool editable)
{
    auto* c = new QComboBox(m_owner);
    c->setObjectName(QLatin1String(name));
    c->setEditable(editable);
    // NoInsert stops Enter from adding the typed text as a new item, which would push the items
    // out of step with their code list.
    if (editable)
        c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumHeight(20);
    c->setMaxVisibleItems(20);
    m_boxes.insert(QLatin1String(name), c);
    return c;
}

DateEditBox* FieldBoxes::date(const char* name)
{
    auto* d = new DateEditBox(m_owner);
    d->setObjectName(QLatin1String(name));
    m_boxes.insert(QLatin1String(name), d);
    return d;
}

QDateEdit* FieldBoxes::day(const char* name)
{
    auto* d = new QDateEdit(m_owner);
    d->setObjectName(QLatin1String(name));
    // A QDateEdit always holds some date; the popup gives it a calendar.
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_boxes.insert(QLatin1String(name), d);
    return d;
}

QLabel* FieldBoxes::caption(const QString& text, const QColor& colour)
{
    auto* l = new QLabel(text, m_owner);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // An invalid colour leaves the label's palette as it is.
    if (colour.isValid()) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, colour);
        l->setPalette(pal);
    }
    return l;
}

QWidget* FieldBoxes::add(const char* name, FieldKind kind, int maxLength, FieldKeys keys)
{
    // maxLength only affects text and memo boxes, and keys only affect text boxes; a kind outside
    // this switch gives nullptr.
    switch (kind) {
    case FieldKind::Text:
        return line(name, maxLength, keys);
    case FieldKind::Memo:
        return memo(name, maxLength);
    case FieldKind::Combo:
        return combo(name);
    case FieldKind::Date:
        return date(name);
    case FieldKind::Day:
        return day(name);
    }
    return nullptr;
}

QStringList FieldBoxes::codesOf(const char* name) const
{
    // An unknown name gives an empty list; otherwise it returns a copy of the list the stored
    // pointer points to.
    const QStringList* codes = m_codes.value(QLatin1String(name));
    return codes ? *codes : QStringList();
}

QString FieldBoxes::text(const char* name) const
{
    // An unknown name gives a null widget, every qobject_cast below then fails, and the result is
    // an empty string.
    QWidget* w = m_boxes.value(QLatin1String(name));
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        return m->toPlainText();
    if (auto* d = qobject_cast<DateEditBox*>(w))
        return d->dateText();
    if (auto* d = qobject_cast<QDateEdit*>(w))
        return d->date().toString(QStringLiteral("yyyy-MM-dd"));
    return {};
}

void FieldBoxes::setText(const char* name, const QString& text)
{
    QWidget* w = m_boxes.value(QLatin1String(name));
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(text);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        m->setPlainText(text);
    } else if (auto* d = qobject_cast<DateEditBox*>(w)) {
        d->setDateText(text);
    } else if (auto* p = qobject_cast<QDateEdit*>(w)) {
        // Empty or unparseable text leaves the picker's date unchanged, since a QDateEdit cannot
        // be empty.
        const QDate day = DateEditBox::parseDate(text);
        if (day.isValid())
            p->setDate(day);
    }
}

} // namespace kq
