/*
 * Checks a licence application's form values before saving and turns the faults into one warning
 * text. LicenceFaults tests the required fields in form order, then the corner count, then the
 * funding and fare rules unless the business is retention or cancellation, and last the coordinate
 * format. LicenceFaultText joins the entries and tells the coordinate entry apart by its
 * CoordFault prefix.
 */
#include "core/forms/LicenceChecks.h"

#include "core/data/Business.h"
#include "core/geometry/CoordText.h"

#include <cmath>

namespace kq {

namespace {

// LicenceFaultText finds the coordinate fault by this prefix, so this text must stay at the start
// of the entry LicenceFaults builds.
const QString CoordFault = QStringLiteral("坐标值格式输入不正确！");
const QString OrgKindPublic = QStringLiteral("事业");

// An empty coordinate counts as 0; a text that is not a number makes the row ill-formed.
bool coordNumber(const QString& text, double* value)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *value = 0;
        return true;
    }
    return parseDecimalText(t, value);
}

// A point passes when x has 1 to 9 hundreds and y has 1 to 9 tens. For example, x = 118.3 gives
// trunc(1.183) = 1 and passes, x = 1183 gives 11 and fails, and y = 39.5 gives 3 and passes. An
// empty coordinate, read as 0, gives 0 and fails.
bool wellFormed(const CoordRow& row)
{
    double x = 0;
    double y = 0;
    if (!coordNumber(row.x, &x) || !coordNumber(row.y, &y))
        return false;
    const double lon = std::trunc(x / 100);
    const double lat = std::trunc(y / 10);
    return lon >= 1 && lon <= 9 && lat >= 1 && lat <= 9;
}

void fundingFaults(const LicenceValues& v, const QList<SurveyFareRow>& fares, QStringList& faults)
{
    const struct
    {
        const QString& text;
        const char* caption;
    } boxes[] = { { v.nationalInvest, "中央" }, { v.localInvest, "地方" }, { v.enterpriseInvest, "企业" },
        { v.foreignCompanyInvest, "外商" }, { v.personalInvest, "个人" }, { v.otherInvest, "其他" } };

    // Blanks are tested untrimmed, so a box holding only spaces counts as filled.
    bool allEmpty = true;
    for (const auto& b : boxes)
        allEmpty = allEmpty && b.text.isEmpty();
    if (allEmpty)
        faults << QStringLiteral("资金来源不能为空");

    bool allNumbers = true;
    double funding = 0;
    // Only filled boxes are summed. Each box that does not parse adds its own fault and stops the
    // totals from being compared.
    for (const auto& b : boxes) {
        if (b.text.isEmpty())
            continue;
        double value = 0;
        if (parseDecimalText(b.text.trimmed(), &value)) {
            funding += value;
        } else {
            allNumbers = false;
            faults << QStringLiteral("资金来源（%1）“%2”不是有效的数字")
                          .arg(QString::fromUtf8(b.caption), b.text);
        }
    }

    // The first fare that rounds (halves to even) below 1 gives the fault once; fares that are
    // not numbers are faults of their own.
    bool fareFaultGiven = false;
    double fareTotal = 0;
    for (int i = 0; i < fares.size(); ++i) {
        const QString text = fares.at(i).fare.trimmed();
        double value = 0;
        if (!text.isEmpty() && !parseDecimalText(text, &value)) {
            allNumbers = false;
            faults << QStringLiteral("第%1行勘查费用“%2”不是有效的数字").arg(i + 1).arg(fares.at(i).fare);
            continue;
        }
        fareTotal += value;
        // An empty fare adds 0 and, rounding to 0, raises this fault. A fare of 0.5 rounds to 0
        // and fails; a fare of 1.5 rounds to 2 and passes.
        if (!fareFaultGiven && std::nearbyint(value) < 1) {
            faults << QStringLiteral("勘察费用不能小于或等于零");
            fareFaultGiven = true;
        }
    }
    // With no fare rows at all the loop never runs, so the same fault is given here.
    if (fares.isEmpty())
        faults << QStringLiteral("勘察费用不能小于或等于零");

    // The totals are compared through shortestNumberText, not as doubles, so they count as equal
    // when their texts match.
    if (allNumbers && shortestNumberText(funding) != shortestNumberText(fareTotal))
        faults << QStringLiteral("勘察费用与资金来源总数不相等");
}

} // namespace

QStringList LicenceFaults(const LicenceValues& v, const QList<SurveyFareRow>& fares,
    const QList<CoordRow>& coords, const QString& busiNo)
{
    QStringList faults;
    // The test is on the untrimmed text, so a value of only spaces passes.
    const auto required = [&faults](const QString& text, const char* message) {
        if (text.isEmpty())
            faults << QString::fromUtf8(message);
    };

    required(v.proposer, "申请人不能为空");
    required(v.address, "地址不能为空");
    required(v.telephone, "电话不能为空");
    required(v.postalcode, "邮编不能为空");
    required(v.legalRepresentative, "法定代表人不能为空");
    if (v.orgKind.text == OrgKindPublic) {
        if (!v.economyType.text.isEmpty())
            faults << QStringLiteral("单位性质为事业时，经济类型必须为空");
    } else {
        required(v.economyType.text, "经济类型不能为空");
    }
    required(v.projetName, "矿山名称不能为空");
    required(v.canton.text, "所在行政区不能为空");
    required(v.surveyUnits, "勘查单位不能为空");
    required(v.certificateNo, "勘查资格证号不能为空");
    required(v.geographyLocation, "地理位置不能为空");
    required(v.totalArea, "总面积不能为空");
    required(v.surveyMineKind.text, "勘查矿种不能为空");
    required(v.surveyPhase.text, "勘查阶段不能为空");
    required(v.obtainMethod.text, "矿权取得方式不能为空");
    // Money is required only when the obtain-method index is above 0. Index 0 does not require it,
    // and neither does the -1 that ReadBaseInfo gives a stored code.
    if (v.obtainMethod.index > 0)
        required(v.moneyAmount, "金额不能为空");
    required(v.projectProperty.text, "项目性质不能为空");
    required(v.workTaskPurpose, "工作任务目的不能为空");
    required(v.missionaryFitout, "工作人员配备不能为空");
    required(v.workload, "实物工作量不能为空");
    if (coords.size() < 3)
        faults << QStringLiteral("拐点坐标下于3不能构成面");

    if (busiNo != Busi::Retention && busiNo != Busi::Cancellation)
        fundingFaults(v, fares, faults);

    // Only the first ill-formed row gives a fault. It is added after all other checks, so it is
    // always the last line.
    for (const CoordRow& row : coords) {
        if (!wellFormed(row)) {
            faults << CoordFault + QStringLiteral("\r\n") + CoordFormatHelp;
            break;
        }
    }
    return faults;
}

QString LicenceFaultText(const QStringList& faults)
{
    QString text;
    for (const QString& f : faults) {
        text += f;
        if (!f.startsWith(CoordFault))
            text += QStringLiteral("\r\n");
    }
    return text;
}

} // namespace kq
