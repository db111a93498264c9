/*
 * Turns transfer values into the form's fault lines, joins those lines into one message, and picks
 * the transfer page's title from the transfer type and part.
 */
#include "core/forms/TransferChecks.h"

#include "core/forms/TransferFields.h"

namespace kq {

QStringList TransferFaults(const TransferValues& v)
{
    QStringList faults = requiredFaults(TransferFields(), v);
    // Only a non-empty number is measured, and it is measured untrimmed. A 15-character number, or
    // an 18-character one padded to 19, adds the length fault after the required-field faults.
    if (!v.oldApplyNo.isEmpty() && v.oldApplyNo.size() != 18 && v.oldApplyNo.size() != 13)
        faults << QStringLiteral("原许可证号长度不为18位或者13位");
    return faults;
}

QString TransferFaultText(const QStringList& faults)
{
    QString text;
    for (const QString& f : faults)
        text += f + QStringLiteral("\r\n");
    return text;
}

QString TransferPageTitle(const QString& attornType, const QString& attornPart)
{
    if (attornType == QLatin1String("1"))
        return QString();
    if (attornPart == QLatin1String("1"))
        return QStringLiteral("转让部分");
    if (attornPart == QLatin1String("2"))
        return QStringLiteral("保留部分");
    return QString();
}

} // namespace kq
