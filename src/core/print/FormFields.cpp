#include "core/print/FormFields.h"

namespace kq {

namespace {

// One printed field of a form: where it sits, its caption and unit, and how to get its text
// from the form's values.
template <class V> struct FieldSpec
{
    const char* group;
    const char* caption;
    const char* unit;
    bool wide;
    QString (*get)(const V&);
};

template <class V> QList<PrintField> walk(const QList<FieldSpec<V>>& specs, const V& values)
{
    QList<PrintField> out;
    out.reserve(specs.size());
    for (const FieldSpec<V>& s : specs)
        out.append({ QString::fromUtf8(s.group), QString::fromUtf8(s.caption),
            withUnit(s.get(values), QString::fromUtf8(s.unit)), s.wide });
    return out;
}

QString period(const QString& start, const QString& stop)
{
    if (start.isEmpty() && stop.isEmpty())
        return {};
    return start + QStringLiteral(" 至 ") + stop;
}

// The licence page's fields that its field table leaves to LicenceValues' own members (coded
// drop-downs, picked codes, the date), each printed after the table field it follows on screen.
struct LicenceExtra
{
    const char* after; // object name of the table field it follows
    const char* caption;
    QString (*get)(const LicenceValues&);
};

const QList<LicenceExtra>& licenceExtras()
{
    using L = LicenceValues;
    static const QList<LicenceExtra> extras = {
        { "EdtAccounts", "经济类型", [](const L& v) { return v.economyType.text; } },
        { "EdtAccounts", "单位性质", [](const L& v) { return v.orgKind.text; } },
        { "EdtProjet_Name", "所在行政区", [](const L& v) { return v.canton.text; } },
        { "EdtGeography_location", "勘查单位", [](const L& v) { return v.surveyUnits; } },
        { "EdTotal_area", "勘查矿种", [](const L& v) { return v.surveyMineKind.text; } },
        { "EdTotal_area", "勘查阶段", [](const L& v) { return v.surveyPhase.text; } },
        { "EdTotal_area", "项目性质", [](const L& v) { return v.projectProperty.text; } },
        { "EdTotal_area", "矿权取得方式", [](const L& v) { return v.obtainMethod.text; } },
        { "EdtMoney_amount", "填表时间", [](const L& v) { return v.writeTableDate; } },
    };
    return extras;
}

using C = ChangeValues;
const QList<FieldSpec<C>>& changeSpecs()
{
    static const char* g = "申请信息";
    static const QList<FieldSpec<C>> specs = {
        { g, "首次设立时间", "", false, [](const C& v) { return v.firstTimeSetup; } },
        { g, "项目档案号", "", false, [](const C& v) { return v.projectRecordNo; } },
        { g, "变更内容", "", true,
            [](const C& v) {
                QStringList kinds;
                if (v.changeKindEnabled) {
                    if (v.proposerChange)
                        kinds << QStringLiteral("探矿权人变更");
                    if (v.mineKindChange)
                        kinds << QStringLiteral("勘查矿种变更");
                    if (v.diggingsChange)
                        kinds << QStringLiteral("矿区范围变更");
                }
                return kinds.join(QStringLiteral("、"));
            } },
        { g, "变更原因", "", true, [](const C& v) { return v.changeReason; } },
        { g, "申请理由", "", true, [](const C& v) { return v.requestReason; } },
        { g, "工作量完成情况及成果", "", true, [](const C& v) { return v.complateInfo; } },
    };
    return specs;
}

using T = TransferValues;
const QList<FieldSpec<T>>& transferSpecs()
{
    static const char* permit = "原许可证";
    static const char* body = "转让申请人";
    static const char* info = "转让情况";
    static const QList<FieldSpec<T>> specs = {
        { permit, "原许可证号", "", false, [](const T& v) { return v.oldApplyNo; } },
        { permit, "原有效期", "", false,
            [](const T& v) { return period(v.oldEffectDateStart, v.oldEffectDateStop); } },
        { body, "申请人", "", true, [](const T& v) { return v.proposer; } },
        { body, "法定代表人", "", false, [](const T& v) { return v.legalRepresentative; } },
        { body, "地址", "", false, [](const T& v) { return v.address; } },
        { body, "电话", "", false, [](const T& v) { return v.telephone; } },
        { body, "邮政编号", "", false, [](const T& v) { return v.postalcode; } },
        { body, "联系人", "", false, [](const T& v) { return v.linkMan; } },
        { body, "开户银行", "", false, [](const T& v) { return v.bankOfDeposit; } },
        { body, "帐号", "", false, [](const T& v) { return v.bankAccount; } },
        { body, "经济类型", "", false, [](const T& v) { return v.economyType.text; } },
        { info, "首次设立时间", "", false, [](const T& v) { return v.firstTimeSetup; } },
        { info, "受让目的", "", false, [](const T& v) { return v.acceptAim.text; } },
        { info, "原发证机关", "", false, [](const T& v) { return v.awardCertificateUnits; } },
        { info, "准备投资规模", "万元", false, [](const T& v) { return v.prepareLayOutSize; } },
        { info, "转让价格", "万元", false, [](const T& v) { return v.transferPrice; } },
        { info, "探矿权评估值", "万元", false, [](const T& v) { return v.evaluateValue; } },
        { info, "权属有无争议", "", false, [](const T& v) { return v.rightDisputed; } },
        { info, "评估机构名称", "", false, [](const T& v) { return v.evaluateUnitsName; } },
        { info, "资格证号", "", false, [](const T& v) { return v.evaluateUnitsNo; } },
        { info, "勘查资金来源", "", false, [](const T& v) { return v.fundSource; } },
        { info, "矿权获得时间", "", false, [](const T& v) { return v.obtainDate; } },
        { info, "完成的勘查投入", "万元", false, [](const T& v) { return v.complatedLayOut; } },
        { info, "项目档案号", "", false, [](const T& v) { return v.projectRecordNo; } },
        { info, "受让人的资金条件", "", true, [](const T& v) { return v.fundCondition; } },
        { info, "受让人的技术条件", "", true, [](const T& v) { return v.technologyCondition; } },
        { info, "受让人的设备条件", "", true, [](const T& v) { return v.equipmentCondition; } },
        { info, "探矿权取得方式", "", true, [](const T& v) { return v.obtainMode; } },
        { info, "探矿权转让原因及方式", "", true, [](const T& v) { return v.transferReasonMode; } },
        { info, "勘查工作进展情况", "", true, [](const T& v) { return v.surveyEvolveInfo; } },
        { info, "转让人上级部门意见", "", true, [](const T& v) { return v.superiorIdea; } },
        { info, "意见时间", "", false, [](const T& v) { return v.superiorSignDate; } },
    };
    return specs;
}

using X = CancelValues;
const QList<FieldSpec<X>>& cancelSpecs()
{
    static const char* g = "完成信息";
    static const QList<FieldSpec<X>> specs = {
        { g, "许可证号", "", false, [](const X& v) { return v.permitNo; } },
        { g, "有效期", "", false, [](const X& v) { return period(v.oldEffectStart, v.oldEffectStop); } },
        { g, "首次设立时间", "", false, [](const X& v) { return v.firstTimeSetup; } },
        { g, "项目档案号", "", false, [](const X& v) { return v.projectRecordNo; } },
        { g, "累计缴纳使用费", "万元", false, [](const X& v) { return v.totalMineCharge; } },
        { g, "注销类型", "", false, [](const X& v) { return v.logoutKind.text; } },
        { g, "完成面积", "平方公里", false, [](const X& v) { return v.completeArea; } },
        { g, "完成时间", "", false, [](const X& v) { return v.completeDate; } },
        { g, "注销理由", "", true, [](const X& v) { return v.requestLogoutReason; } },
        { g, "项目完成情况", "", true, [](const X& v) { return v.projectComplateInfo; } },
        { g, "完成验收意见", "", true, [](const X& v) { return v.checkAndAcceptIdea; } },
        { g, "备注", "", true, [](const X& v) { return v.remark; } },
    };
    return specs;
}

} // namespace

QString withUnit(const QString& value, const QString& unit)
{
    if (value.trimmed().isEmpty() || unit.isEmpty())
        return value;
    return value + QLatin1Char(' ') + unit;
}

QList<PrintField> licenceFields(const LicenceValues& values)
{
    QList<PrintField> out;
    QList<PrintField> funding;
    for (const FormField& f : LicenceTextFields()) {
        const PrintField field { QString::fromUtf8(f.group), QString::fromUtf8(f.caption),
            withUnit(values.*f.value, QString::fromUtf8(f.unit)),
            f.kind == FieldKind::Memo || qstrcmp(f.objectName, "EdtProjet_Name") == 0 };
        // The six funding boxes share one caption on screen ("资金来源（万元）"); on paper they
        // close the page as a group of their own, so "中央", "地方" … read as funding sources.
        if (QByteArray(f.column).endsWith("_invest")) {
            funding.append({ QStringLiteral("资金来源（万元）"), field.caption, field.value, false });
            continue;
        }
        out.append(field);
        for (const LicenceExtra& e : licenceExtras())
            if (qstrcmp(e.after, f.objectName) == 0)
                out.append({ field.group, QString::fromUtf8(e.caption), e.get(values), false });
    }
    return out + funding;
}

QList<PrintField> changeFields(const ChangeValues& values)
{
    return walk(changeSpecs(), values);
}

QList<PrintField> transferFields(const TransferValues& values)
{
    return walk(transferSpecs(), values);
}

QList<PrintField> cancelFields(const CancelValues& values)
{
    return walk(cancelSpecs(), values);
}

QList<PrintField> inspectFields(const InspectValues& values)
{
    const QString first = QStringLiteral("年检信息一");
    const QString second = QStringLiteral("年检信息二");
    QList<PrintField> out;
    for (const InspectTextField& f : InspectTextFields())
        out.append({ first, QString::fromUtf8(f.caption),
            withUnit(values.text(f.column), QString::fromUtf8(f.unit)), false });
    out.append({ first, QStringLiteral("经济类型"), values.economyType.text, false });
    out.append({ first, QStringLiteral("勘查矿种"), values.surveyMineKind.text, false });
    out.append({ first, QStringLiteral("有效期起"), values.effectDateStart, false });
    out.append({ first, QStringLiteral("有效期止"), values.effectDateStop, false });
    out.append({ first, QStringLiteral("填表时间"), values.fillInFormDate, false });
    // The memos of the second page, in the order of the inspection form's memo table.
    const QStringList memoCaptions { QStringLiteral("主要勘查成果"), QStringLiteral("存在主要问题"),
        QStringLiteral("使用费缴纳情况") };
    const QList<InspectMemoField>& memos = InspectMemoFields();
    for (int i = 0; i < memos.size(); ++i)
        out.append({ second, memoCaptions.value(i), values.text(memos[i].column), true });
    return out;
}

} // namespace kq
