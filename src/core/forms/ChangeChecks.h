#pragma once

#include "core/forms/ChangeValues.h"

#include <QStringList>

namespace kq {

// Whether `text` (already trimmed) is a permit number: 13 or 18 characters, each a digit,
// "." or the letter "T" (either case, as the edit box lets it through).
bool isPermitNumber(const QString& text);

// Why `text` cannot be added to the permit list, empty when it can: empty input, a text that
// is not a permit number (pasted text is not filtered by the key filter), or a number the
// list already holds (exact comparison of the trimmed text).
QString PermitInputFault(const QString& text, const QStringList& listed);

// The checks of page "申请信息" before a save, one line per fault in the order the form lists
// them; empty when the page may be saved.
QStringList ChangeFaults(const ChangeValues& values);

// The text of the one box: each fault followed by a line break.
QString ChangeFaultText(const QStringList& faults);

} // namespace kq
