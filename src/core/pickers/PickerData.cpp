/*
 * Reads the division and mineral tables into picker trees and reads or searches the survey unit
 * register. Each function first clears its output, then runs queries through selectFirst. The
 * loops treat q.isValid() as "a first row is present" and step with next(). The tree builders hand
 * their result over only after every query has succeeded, so on an error the caller's list stays
 * empty. One QSqlQuery is reused for every level of a tree.
 */
#include "core/pickers/PickerData.h"

#include "core/data/StoreHelpers.h"

#include <QCollator>
#include <QSqlQuery>
#include <algorithm>

namespace kq {

namespace {

// The root's code; the lower-level queries also exclude it with Code<>?.
const QString ProvinceCode = QStringLiteral("520000");

// Division nodes leave Extra empty; parentCode links each node to the node above it.
PickerNode makeNode(const QString& code, const QString& name, const QString& extra, const QString& parentCode)
{
    PickerNode n;
    n.data.Code = code;
    n.data.Name = name;
    n.data.Extra = extra;
    n.data.ParentCode = parentCode;
    return n;
}

bool readSurveyRows(QSqlQuery& q, QList<SurveyUnitRow>* rows)
{
    // Starts at the row selectFirst left current and reads columns in the order of SurveyColumns;
    // it returns true whatever was read.
    for (bool row = q.isValid(); row; row = q.next()) {
        SurveyUnitRow r;
        r.certificateNo = q.value(0);
        r.unitName = q.value(1);
        r.address = q.value(2);
        r.approveOperation = q.value(3);
        r.legalRepresentative = q.value(4);
        rows->append(r);
    }
    return true;
}

// Shared select list; its column order is the one readSurveyRows reads by index 0..4.
const QString SurveyColumns = QStringLiteral(
    "select certificate_no, survey_units, units_address, approve_operation, Legal_representative "
    "from mine_survey_qualification");

} // namespace

bool BuildCantonTree(QList<PickerNode>* roots, QSqlDatabase db, QString* error)
{
    roots->clear();
    QSqlQuery q(db);
    if (!selectFirst(q, QStringLiteral("select Code, NAME from mine_canton_code where Code=? order by rowid"),
            { ProvinceCode }, error))
        return false;
    // Without the province row, the root has an empty code and its prefectures get an empty
    // ParentCode.
    PickerNode root = q.isValid() ? makeNode(q.value(0).toString(), q.value(1).toString(), {}, NoParentCode)
                                  : makeNode({}, {}, {}, NoParentCode);

    // Second level: codes starting "52" and ending "00", other than the province itself.
    if (!selectFirst(q,
            QStringLiteral("select Code, NAME from mine_canton_code where Code<>? and Code like '52%00' "
                           "order by Code"),
            { ProvinceCode }, error))
        return false;
    for (bool row = q.isValid(); row; row = q.next())
        root.children.append(makeNode(q.value(0).toString(), q.value(1).toString(), {}, root.data.Code));

    // One query per prefecture: "52ab00" takes every other code starting "52ab", in code order.
    for (PickerNode& prefecture : root.children) {
        const QString code = prefecture.data.Code;
        if (!selectFirst(q,
                QStringLiteral("select Code, NAME from mine_canton_code where Code<>? and "
                               "substr(Code, 1, 4)=? order by Code"),
                { code, code.left(4) }, error))
            return false;
        for (bool row = q.isValid(); row; row = q.next())
            prefecture.children.append(makeNode(q.value(0).toString(), q.value(1).toString(), {}, code));
    }
    // The root is appended only after every query has succeeded.
    roots->append(root);
    return true;
}

bool BuildMineKindTree(QList<PickerNode>* roots, QSqlDatabase db, QString* error)
{
    roots->clear();
    QSqlQuery q(db);
    if (!selectFirst(
            q, QStringLiteral("select code, mine_kind_name from mine_kind_table order by code"), {}, error))
        return false;
    // Built locally and assigned at the end, so a failed query leaves roots cleared.
    QList<PickerNode> classes;
    for (bool row = q.isValid(); row; row = q.next())
        classes.append(makeNode(q.value(0).toString(), q.value(1).toString(), {}, NoParentCode));
    // One query per class, matching mine_kind to the class code; design_size becomes the node's
    // Extra text.
    for (PickerNode& kind : classes) {
        if (!selectFirst(q,
                QStringLiteral("select mine_code, mine_name, design_size from mine_code_table "
                               "where mine_kind=? order by mine_code"),
                { kind.data.Code }, error))
            return false;
        for (bool row = q.isValid(); row; row = q.next())
            kind.children.append(makeNode(
                q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), kind.data.Code));
    }
    *roots = classes;
    return true;
}

bool ListSurveyUnits(QList<SurveyUnitRow>* rows, QSqlDatabase db, QString* error)
{
    rows->clear();
    QSqlQuery q(db);
    // Rows whose survey_units is null are left out.
    if (!selectFirst(q, SurveyColumns + QStringLiteral(" where survey_units is not null"), {}, error))
        return false;
    readSurveyRows(q, rows);
    // Chinese names sort by the Chinese collation (pinyin), not by code point.
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    std::stable_sort(rows->begin(), rows->end(), [&collator](const SurveyUnitRow& a, const SurveyUnitRow& b) {
        return collator.compare(a.unitName.toString(), b.unitName.toString()) < 0;
    });
    return true;
}

bool SearchSurveyUnits(const QString& unitText, const QString& certText, QList<SurveyUnitRow>* rows,
    QSqlDatabase db, QString* error)
{
    rows->clear();
    QStringList conditions;
    QVariantList binds;
    // Each given text adds one condition; the conditions are joined with "and", so giving both
    // texts narrows the search.
    if (!unitText.isEmpty()) {
        conditions << QStringLiteral("survey_units like '%' || ? || '%'");
        binds << unitText;
    }
    if (!certText.isEmpty()) {
        conditions << QStringLiteral("certificate_no like '%' || ? || '%'");
        binds << certText;
    }
    // Both texts empty is refused before any query is run.
    if (conditions.isEmpty()) {
        if (error)
            *error = QStringLiteral("no search text");
        return false;
    }
    QSqlQuery q(db);
    // "order by rowid" returns the rows in table order, unsorted.
    if (!selectFirst(q,
            SurveyColumns + QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "))
                + QStringLiteral(" order by rowid"),
            binds, error))
        return false;
    return readSurveyRows(q, rows);
}

} // namespace kq
