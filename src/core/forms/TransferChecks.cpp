#include "core/forms/TransferChecks.h"

namespace kq {

QStringList TransferFaults(const TransferValues& v)
{
    QStringList faults;
    if (v.oldApplyNo.isEmpty())
        faults << QStringLiteral("原许可证号不能为空");
    if (v.proposer.isEmpty())
        faults << QStringLiteral("转让申请人不能为空");
    if (v.legalRepresentative.isEmpty())
        faults << QStringLiteral("转让法定代表人不能为空");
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
