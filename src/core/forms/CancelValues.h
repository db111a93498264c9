#pragma once

#include "core/forms/LicenceValues.h"

#include <QString>

namespace kq {

inline const QString CancelProjectKind = QStringLiteral("70");
// Dictionary kind of the cancellation kinds; only codes above this one are offered.
inline constexpr int LogoutKindWords = 11;
inline constexpr int LogoutKindMinCode = 70;

// Page "完成信息" of a cancellation application, as the user left it. Dates are "yyyy-MM-dd"
// or empty. The cancellation row holds all but the last two, which live in the base row.
struct CancelValues
{
    QString permitNo;
    QString oldEffectStart;
    QString oldEffectStop;
    QString totalMineCharge; // ten thousand yuan, as typed
    CodedValue logoutKind; // dictionary kind 11
    QString completeArea;
    QString completeDate;
    QString requestLogoutReason;
    QString projectComplateInfo;
    QString checkAndAcceptIdea;
    QString remark;

    // Base row.
    QString firstTimeSetup;
    QString projectRecordNo;

    bool operator==(const CancelValues&) const = default;
};

} // namespace kq
