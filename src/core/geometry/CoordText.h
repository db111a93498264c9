#pragma once

#include <QString>

namespace kq {

// Turns a cell text into a packed coordinate text (ddd.mmss / dd.mmss).
//
// - A text without "-" is a packed value already: it must be a plain decimal number and is
//   kept as written ("106.3045", "26.50" stay as they are).
// - "D-M-S" and "D-M" give D "." MM SS: minutes and seconds are whole numbers below 60 and are
//   padded to two digits, so "106-30-45" gives "106.3045", "26-5-3" gives "26.0503", and
//   "106-30-0" and "106-30" give "106.30". Fractions of a second ("106-30-45.5") are refused.
//
// Leading and trailing spaces are ignored. False with a reason in `error` when the text is
// not a coordinate.
bool ParseCoordText(const QString& text, QString* packed, QString* error = nullptr);

// Whether `text` is a plain decimal number ("12", "0.50", ".5", "-3.25"); the value in `value`.
bool parseDecimalText(const QString& text, double* value = nullptr);

// The shortest general decimal text of a number, at most 15 significant digits ("15.5", "1").
QString shortestNumberText(double value);

} // namespace kq
