/*
 * Converts between a combo's text and a CodedValue, matching items by exact text and mapping an
 * item index to the code at that index in a parallel list.
 */
#include "gui/forms/CodedCombo.h"

#include <QComboBox>

namespace kq {

CodedValue codedValue(const QComboBox* combo, const QStringList& codes)
{
    CodedValue v;
    v.text = combo->currentText();
    int index = combo->currentIndex();
    // The current index counts only when its item still shows the current text; after typing in an
    // editable combo, the text is looked up again.
    if (index < 0 || combo->itemText(index) != v.text)
        index = combo->findText(v.text, Qt::MatchExactly);
    if (v.text.isEmpty())
        index = -1;
    v.index = index;
    v.code = index >= 0 && index < codes.size() ? codes.at(index) : QString();
    return v;
}

void setCoded(QComboBox* combo, const CodedValue& value)
{
    // Empty text selects no item, and so does text that matches no item exactly.
    const int index = value.text.isEmpty() ? -1 : combo->findText(value.text, Qt::MatchExactly);
    combo->setCurrentIndex(index);
    if (combo->isEditable())
        combo->setEditText(value.text);
}

} // namespace kq
