#pragma once

#include "core/forms/LicenceValues.h"
#include "core/geometry/CoordRow.h"

#include <QStringList>

namespace kq {

// Characters a licence or archive number may be typed with: digits, "." and "T" in either
// case. Such a number is at most 18 characters long.
inline const QString PermitNoChars = QStringLiteral("0123456789.Tt");
inline constexpr int PermitNoMaxLength = 18;

// Whether `text` could be a licence or archive number as typed: only the characters above,
// at most 18 of them (empty passes: neither number is required).
bool IsPermitNoText(const QString& text);

// The checks a cancellation must pass before it is saved: the licence application's checks
// for business "050205", so the funding and investment rules do not apply. Page "完成信息"
// adds none of its own.
QStringList CancelFaults(
    const LicenceValues& values, const QList<SurveyFareRow>& fares, const QList<CoordRow>& coords);

} // namespace kq
