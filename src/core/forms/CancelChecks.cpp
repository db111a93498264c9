/*
 * Input checks for the cancellation form: a character and length test for a typed licence or
 * archive number, and the licence checks run under the cancellation business.
 */
#include "core/forms/CancelChecks.h"

#include "core/data/Business.h"
#include "core/forms/LicenceChecks.h"

namespace kq {

bool IsPermitNoText(const QString& text)
{
    if (text.size() > PermitNoMaxLength)
        return false;
    // An empty text skips the loop and passes.
    for (const QChar c : text) {
        if (!PermitNoChars.contains(c))
            return false;
    }
    return true;
}

QStringList CancelFaults(
    const LicenceValues& values, const QList<SurveyFareRow>& fares, const QList<CoordRow>& coords)
{
    return LicenceFaults(values, fares, coords, Busi::Cancellation);
}

} // namespace kq
