/*
 * Validation for the change page: a strict permit-number test, the fault shown for a number the
 * user tries to add to the permit list, and the save checks joined into one message.
 */
#include "core/forms/ChangeChecks.h"

#include "core/forms/CancelChecks.h"

namespace kq {

bool isPermitNumber(const QString& text)
{
    // Unlike IsPermitNoText, the length must be exactly 13 or 18, so an empty text fails.
    if (text.size() != 13 && text.size() != 18)
        return false;
    for (const QChar c : text) {
        if (!PermitNoChars.contains(c))
            return false;
    }
    return true;
}

QString PermitInputFault(const QString& text, const QStringList& listed)
{
    const QString number = text.trimmed();
    if (number.isEmpty())
        return QStringLiteral("请输入许可证号");
    if (!isPermitNumber(number))
        return QStringLiteral("许可证号只能为13位或者18位，由数字、\".\"和\"T\"组成");
    if (listed.contains(number))
        return QStringLiteral("该证号已经加入列表,请重新输入其他许可证号再行添加!");
    return {};
}

QStringList ChangeFaults(const ChangeValues& values)
{
    QStringList faults;
    if (values.changeReason.isEmpty())
        faults << QStringLiteral("变更原因不能为空");
    if (values.permitNumbers.isEmpty())
        faults << QStringLiteral("变更证号列表不能为空");
    if (values.firstTimeSetup.isEmpty())
        faults << QStringLiteral("首次设立时间不能为空");
    if (values.projectRecordNo.isEmpty())
        faults << QStringLiteral("项目档案号不能为空");
    // This runs even when the number is empty, so an empty archive number yields both the
    // emptiness fault and the length fault.
    const qsizetype length = values.projectRecordNo.size();
    if (length != 13 && length != 18)
        faults << QStringLiteral("项目档案号长度只能为13位或者18位");
    return faults;
}

QString ChangeFaultText(const QStringList& faults)
{
    QString text;
    for (const QString& f : faults)
        text += f + QStringLiteral("\r\n");
    return text;
}

} // namespace kq
