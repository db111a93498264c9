#pragma once

#include <QString>

namespace kq {

// Exact conversions between packed degrees-minutes-seconds texts (ddd.mmss with further
// decimals as fractions of a second: "106.3045123" is 106°30′45.123″) and decimal degrees,
// for the conversions that must keep a corner to the national precision (seconds to three
// decimals). The text is split by its digits, so no binary rounding moves a minute.

// False when the text is not a plain decimal number or its minutes or seconds reach 60.
bool packedToDegreesExact(const QString& text, double* degrees);

// Decimal degrees as a packed text with seconds rounded to four decimals (0.0001″ is 3 mm, so
// a rectangular coordinate given to 0.01 m survives the way back); trailing zeros of the
// fraction of a second are dropped ("106.3045", "26.05031255").
QString degreesToPackedText(double degrees);

} // namespace kq
