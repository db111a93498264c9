#include "core/print/FormFields.h"

namespace kq {

namespace {

// A screen caption as printed: without its spaces and the "*" that marks a required field.
QString printedCaption(const char* caption)
{
    QString text = QString::fromUtf8(caption);
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char('*'));
    return text;
}

QString period(const QString& start, const QString& stop)
{
    if (start.isEmpty() && stop.isEmpty())
        return {};
    return start + QStringLiteral(" 至 ") + stop;
}

// A printed field that a form's table leaves to the values' own members (coded drop-downs,
// picked codes, tick boxes), printed after the table field it follows on screen.
template <class V> struct ExtraRow
{
    const char* after; // object name of the table field it follows
    const char* caption;
    QString (*get)(const V&);
    bool wide = false;
};

// Walks a form's field table: each field in table order, a period's two dates as one row
// under the first one's caption, and the extra rows after the field they follow.
template <class V>
QList<PrintField> walk(const QList<FieldOf<V>>& table, const V& values, const QList<ExtraRow<V>>& extras = {})
{
    QList<PrintField> out;
    for (qsizetype i = 0; i < table.size(); ++i) {
        const FieldOf<V>& f = table.at(i);
        QString value = f.coded ? (values.*f.coded).text : values.*f.text;
        if (i + 1 < table.size() && table.at(i + 1).endsPeriod)
            value = period(value, values.*table.at(++i).text);
        out.append({ QString::fromUtf8(f.group), printedCaption(f.caption),
            withUnit(value, QString::fromUtf8(f.unit)), f.wide || f.kind == FieldKind::Memo });
        for (const ExtraRow<V>& e : extras)
            if (qstrcmp(e.after, f.objectName) == 0)
                out.append(
                    { QString::fromUtf8(f.group), QString::fromUtf8(e.caption), e.get(values), e.wide });
    }
    return out;
}

using LicenceExtra = ExtraRow<LicenceValues>;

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
    // The change-content boxes print as one row of the ticked kinds after the archive number.
    const auto kinds = [](const ChangeValues& v) {
        QStringList ticked;
        if (v.changeKindEnabled) {
            if (v.proposerChange)
                ticked << QStringLiteral("探矿权人变更");
            if (v.mineKindChange)
                ticked << QStringLiteral("勘查矿种变更");
            if (v.diggingsChange)
                ticked << QStringLiteral("矿区范围变更");
        }
        return ticked.join(QStringLiteral("、"));
    };
    return walk(ChangeFields(), values, { { "EdtProject_record_no", "变更内容", kinds, true } });
}

QList<PrintField> transferFields(const TransferValues& values)
{
    return walk(TransferFields(), values);
}

QList<PrintField> cancelFields(const CancelValues& values)
{
    return walk(CancelFields(), values);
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
