/*
 * Reads what a county or city bureau recorded for one application number: the mining rights around
 * the applied area and the bureau's opinions. Both readers filter on System_type '2' and the
 * bureau's Area code, and return rows in rowid order. Each reader clears its list first, so an
 * empty number yields an empty list without any query. A failed name lookup leaves the rows
 * already read with only some names filled.
 */
#include "core/forms/OpinionStore.h"

#include "core/data/DataHelpers.h"
#include "core/data/StoreHelpers.h"

#include <QSqlQuery>

namespace kq {

namespace {

// The Area column holds the enum's number as text: Bureau::County gives "1" and Bureau::City gives
// "2".
QString areaCode(Bureau bureau)
{
    return QString::number(static_cast<int>(bureau));
}

} // namespace

bool ReadSettingInstances(
    const QString& applyNo, Bureau bureau, QList<SettingInstanceRow>* rows, QSqlDatabase db, QString* error)
{
    rows->clear();
    if (applyNo.isEmpty())
        return true;
    QSqlQuery q(db);
    // Binds follow placeholder order, here Area then Apply_no, which is the reverse of the order
    // in ReadSettingIdeas.
    if (!selectFirst(q,
            QStringLiteral("select mine_name, permit_no, period_of_validity_start, period_of_validity_end, "
                           "Oblegee, Economy_Tpye, Award_Letter_Organ, Remark from mine_setting_instance "
                           "where system_type='2' and Area=? and Apply_no=? order by rowid"),
            { areaCode(bureau), applyNo }, error))
        return false;
    // selectFirst leaves q on its first row, so isValid() is false when nothing matched and the
    // loop adds no rows.
    for (bool more = q.isValid(); more; more = q.next()) {
        SettingInstanceRow r;
        r.mineName = q.value(0).toString();
        r.permitNo = q.value(1).toString();
        r.validFrom = q.value(2).toString();
        r.validTo = q.value(3).toString();
        r.oblegee = q.value(4).toString();
        r.economyCode = q.value(5).toString();
        r.awardOrgan = q.value(6).toString();
        r.remark = q.value(7).toString();
        rows->append(r);
    }
    // Names are looked up in a second pass, after q has been stepped to its end. A blank code
    // keeps economyName empty, and any failed lookup fails the whole read.
    for (SettingInstanceRow& r : *rows) {
        if (r.economyCode.trimmed().isEmpty())
            continue;
        if (!GetWordName(r.economyCode.trimmed(), QStringLiteral("1"), &r.economyName, db, error))
            return false;
    }
    return true;
}

bool ReadSettingIdeas(
    const QString& applyNo, Bureau bureau, QList<SettingIdeaRow>* rows, QSqlDatabase db, QString* error)
{
    rows->clear();
    if (applyNo.isEmpty())
        return true;
    QSqlQuery q(db);
    if (!selectFirst(q,
            QStringLiteral(
                "select Transact_Idea, Transact_person, Transact_date, Approve_organ from "
                "Mine_Setting_Idea where apply_no=? and System_type='2' and Area=? order by rowid"),
            { applyNo, areaCode(bureau) }, error))
        return false;
    for (bool more = q.isValid(); more; more = q.next())
        rows->append(
            { q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString() });
    return true;
}

} // namespace kq
