#pragma once

#include "core/forms/InspectValues.h"

#include <QStringList>

namespace kq {

// The checks of an annual inspection before it is saved, one line per fault in the form's
// order; empty when it may be saved. Only page "年检信息一" is checked. A text of spaces is
// not empty.
QStringList InspectFaults(const InspectValues& values);

// The fields of the size grid, by the name of their column.
inline const QString SizeKindField = QStringLiteral("MINE_KIND");
inline const QString ControlSizeField = QStringLiteral("CORTROL_SIZE");
inline const QString ForecastSizeField = QStringLiteral("FORECAST_SIZE");

// Whether a key typing `text` is let into the size grid when the column last clicked is
// `field` (compared without regard to case): none in the kind column, which is chosen with
// the picker; digits and "." in the two size columns; anything elsewhere. Control characters
// (Backspace, Enter) always pass where typing is allowed at all.
bool SizeGridAcceptsKey(const QString& field, const QString& text);

} // namespace kq
