/*
 * Checks an annual inspection's first page for required values and filters the keys typed into its
 * size grid, column by column.
 */
#include "core/forms/InspectChecks.h"

namespace kq {

QStringList InspectFaults(const InspectValues& v)
{
    QStringList faults;
    // The checks are listed in the form's order, so the fault lines come out in that order too.
    const auto need = [&](bool empty, const char* message) {
        if (empty)
            faults << QString::fromUtf8(message);
    };
    need(v.text("PROJET_NAME").isEmpty(), "项目名称不能为空");
    need(v.text("PROPOSER").isEmpty(), "探矿权人不能为空");
    need(v.text("SURVEY_UNITS").isEmpty(), "勘查单位不能为空");
    need(v.text("Certificate_no").isEmpty(), "勘查资格证号不能为空");
    need(v.surveyMineKind.text.isEmpty(), "勘查矿种不能为空");
    need(v.economyType.text.isEmpty(), "经济类型不能为空");
    need(v.effectDateStart.isEmpty(), "有效期期不能为空");
    need(v.effectDateStop.isEmpty(), "有效期止不能为空");
    need(v.text("TOTAL_AREA").isEmpty(), "面积不能为空");
    need(v.text("Year").isEmpty(), "年检年度不能为空");
    need(v.text("Permit_No").isEmpty(), "许可证号不能为空");
    return faults;
}

bool SizeGridAcceptsKey(const QString& field, const QString& text)
{
    // The kind column refuses every key, including control characters.
    if (field.compare(SizeKindField, Qt::CaseInsensitive) == 0)
        return false;
    const bool size = field.compare(ControlSizeField, Qt::CaseInsensitive) == 0
        || field.compare(ForecastSizeField, Qt::CaseInsensitive) == 0;
    if (!size)
        return true;
    // An empty text passes. As an example, "1.5" passes, while "1,5" stops at ',' and is refused.
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            continue;
        if (c != u'.' && !(c >= u'0' && c <= u'9'))
            return false;
    }
    return true;
}

} // namespace kq
