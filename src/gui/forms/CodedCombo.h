#pragma once

#include "core/forms/LicenceValues.h"

#include <QStringList>

class QComboBox;

namespace kq {

// A coded drop-down's value: its text, the index of the item equal to that text (-1 when the
// text matches no item or is empty) and the code at that index in `codes`.
CodedValue codedValue(const QComboBox* combo, const QStringList& codes);

// Shows `value`: selects the item equal to its text (none when there is no such item) and, in
// an editable combo, keeps the text as typed.
void setCoded(QComboBox* combo, const CodedValue& value);

} // namespace kq
