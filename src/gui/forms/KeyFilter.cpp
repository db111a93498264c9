/*
 * Checks each character a key press or an input-method commit would type against the allowed set,
 * and swallows the event when any character fails. Control characters, and keys pressed with Ctrl,
 * Alt or Meta, always pass.
 */
#include "gui/forms/KeyFilter.h"

#include <QKeyEvent>

namespace kq {

KeyFilter::KeyFilter(const QString& allowed, QObject* parent)
    : QObject(parent)
    , m_allowed(allowed)
{
}

bool KeyFilter::accepts(const QString& text) const
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control) // Backspace, Enter, Ctrl+letter
            continue;
        if (!m_allowed.contains(c))
            return false;
    }
    return true;
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        // Returning true drops the key press, so the box never sees it. Keys with empty text, such
        // as the arrows, reach the box unchecked.
        if (!shortcut && !key->text().isEmpty() && !accepts(key->text()))
            return true;
    }
    if (event->type() == QEvent::InputMethod) {
        // Characters from an input method (Chinese input) are typed text as well.
        auto* im = static_cast<QInputMethodEvent*>(event);
        if (!im->commitString().isEmpty() && !accepts(im->commitString()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kq
