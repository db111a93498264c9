/*
 * Stores the change page in three places. The project's one change record in
 * mine_prospect_change_apply is looked up by Mine_ID. The permit numbers listed for an application
 * sit in MINE_prospect_changeapp_Rel, each tied to an application and a change record. The base
 * row holds the archive columns. FindOrAddChangeRecord supplies the change ID that AddPermit and
 * WriteChangeRecord need; each writer with several statements opens its own WriteTransaction, and
 * numbers are trimmed before they are stored or compared.
 */
#include "core/forms/ChangeStore.h"

#include "core/data/DataHelpers.h"
#include "core/data/StoreHelpers.h"
#include "core/data/Transaction.h"
#include "core/forms/ChangeFields.h"
#include "core/forms/FieldStore.h"
#include "core/forms/LicenceStore.h"

#include <QSqlQuery>

namespace kq {

namespace {

const QString ChangeTable = QStringLiteral("mine_prospect_change_apply");
const QString RelTable = QStringLiteral("MINE_prospect_changeapp_Rel");

// Inserts one list row under a fresh key; the callers run it inside their own transaction.
bool insertPermit(int applyId, int changeId, const QString& number, QSqlDatabase db, QString* error)
{
    const int key = GetNewId(RelTable, QStringLiteral("ID"), db, error);
    if (key <= 0)
        return false;
    QSqlQuery q(db);
    return execute(q,
        QStringLiteral("insert into MINE_prospect_changeapp_Rel (ID, Apply_ID, CHANG_ID, Old_Permit_No) "
                       "values (?, ?, ?, ?)"),
        { key, applyId, changeId, number }, error);
}

} // namespace

// The record is reset first, so found stays false and every field stays empty when the project has
// no record; when it has several, the lowest ID is taken.
bool ReadChangeRecord(int mineId, ChangeRecord* record, QSqlDatabase db, QString* error)
{
    *record = ChangeRecord();
    QSqlQuery q(db);
    if (!selectFirst(q,
            QStringLiteral("select ID, Apply_type, change_kind, change_reason, request_reason, complate_info "
                           "from mine_prospect_change_apply where Mine_ID=? order by ID limit 1"),
            { mineId }, error))
        return false;
    if (!q.isValid())
        return true;
    record->found = true;
    record->id = q.value(0).toInt();
    record->applyType = q.value(1).toString();
    record->changeKind = q.value(2).toString();
    record->changeReason = q.value(3).toString();
    record->requestReason = q.value(4).toString();
    record->complateInfo = q.value(5).toString();
    return true;
}

bool FindOrAddChangeRecord(
    int mineId, const QString& changeType, int* changeId, bool* created, QSqlDatabase db, QString* error)
{
    if (created)
        *created = false;
    // The read and the insert share one transaction, which is committed on both paths.
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    ChangeRecord record;
    if (!ReadChangeRecord(mineId, &record, db, error))
        return false;
    if (record.found) {
        *changeId = record.id;
        return tx.commit(error);
    }
    const int key = GetNewId(ChangeTable, QStringLiteral("ID"), db, error);
    if (key <= 0)
        return false;
    QSqlQuery q(db);
    // Only the key, project and type are set here; the memos and change kind come later from
    // WriteChangeRecord.
    if (!execute(q,
            QStringLiteral(
                "insert into mine_prospect_change_apply (ID, Mine_ID, Apply_type) values (?, ?, ?)"),
            { key, mineId, changeType }, error))
        return false;
    if (!tx.commit(error))
        return false;
    *changeId = key;
    if (created)
        *created = true;
    return true;
}

bool ReadChangeInfo(int applyId, QString* firstTimeSetup, QString* projectRecordNo, bool* found,
    QSqlDatabase db, QString* error)
{
    *found = false;
    QSqlQuery q(db);
    if (!selectFirst(q,
            QStringLiteral(
                "select first_time_setup, project_record_no from mine_prospect_base_apply where APPLY_ID=?"),
            { applyId }, error))
        return false;
    if (!q.isValid())
        return true;
    *found = true;
    *firstTimeSetup = q.value(0).toString();
    *projectRecordNo = q.value(1).toString();
    return true;
}

bool ReadPermitList(int applyId, QStringList* numbers, QSqlDatabase db, QString* error)
{
    numbers->clear();
    QSqlQuery q(db);
    if (!selectFirst(q,
            QStringLiteral(
                "select Old_Permit_No from MINE_prospect_changeapp_Rel where Apply_ID=? order by ID"),
            { applyId }, error))
        return false;
    // Numbers come back trimmed, matching what AddPermit stores and what RemovePermit compares.
    for (bool more = q.isValid(); more; more = q.next())
        *numbers << q.value(0).toString().trimmed();
    return true;
}

// Copies the project's earliest listed permit number into a new list row for applyId, under the
// change record it belonged to; when the project has no listed number, nothing is copied and the
// commit still runs.
bool CopyFirstPermit(int mineId, int applyId, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    QSqlQuery q(db);
    if (!selectFirst(q,
            QStringLiteral("select B.ID, A.Old_Permit_No from MINE_prospect_changeapp_Rel A "
                           "join mine_prospect_change_apply B on A.CHANG_ID=B.ID where B.Mine_ID=? "
                           "order by A.ID limit 1"),
            { mineId }, error))
        return false;
    if (!q.isValid())
        return tx.commit(error);
    const int changeId = q.value(0).toInt();
    const QString number = q.value(1).toString().trimmed();
    // The select is finished before insertPermit issues its own statements on the same connection.
    q.finish();
    return insertPermit(applyId, changeId, number, db, error) && tx.commit(error);
}

bool AddPermit(
    int applyId, int changeId, const QString& number, bool replace, QSqlDatabase db, QString* error)
{
    const QString trimmed = number.trimmed();
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    // With replace, the application's earliest list row is overwritten in place and keeps its ID;
    // with no such row, or without replace, a new row is added.
    if (replace) {
        QSqlQuery q(db);
        if (!selectFirst(q,
                QStringLiteral(
                    "select ID from MINE_prospect_changeapp_Rel where Apply_ID=? order by ID limit 1"),
                { applyId }, error))
            return false;
        if (q.isValid()) {
            const int id = q.value(0).toInt();
            q.finish();
            QSqlQuery u(db);
            if (!execute(u,
                    QStringLiteral("update MINE_prospect_changeapp_Rel set Apply_ID=?, CHANG_ID=?, "
                                   "Old_Permit_No=? where ID=?"),
                    { applyId, changeId, trimmed, id }, error))
                return false;
            return tx.commit(error);
        }
    }
    return insertPermit(applyId, changeId, trimmed, db, error) && tx.commit(error);
}

bool RemovePermit(int applyId, const QString& number, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    // Every matching row of the application is removed, duplicates included.
    QSqlQuery q(db);
    // Stored numbers are compared trimmed, as the list shows them.
    return execute(q,
               QStringLiteral(
                   "delete from MINE_prospect_changeapp_Rel where Apply_ID=? and trim(Old_Permit_No)=?"),
               { applyId, number.trimmed() }, error)
        && tx.commit(error);
}

bool WriteChangeRecord(int changeId, const ChangeValues& values, QSqlDatabase db, QString* error)
{
    FieldAssignments<ChangeValues> a(fieldsOfRow(ChangeFields(), ChangeRecordTable), values);
    // change_kind is not in the field table; it is derived from the values by changeKindText and
    // set next to the memo assignments.
    a.set("change_kind", changeKindText(values));
    // The ID is bound after all SET binds to fill the final placeholder.
    a.binds << changeId;
    return updateOne(QStringLiteral("update mine_prospect_change_apply set %1 where ID=?").arg(a.text()),
        a.binds, QStringLiteral("变更记录"), db, error);
}

// Unlike the cancellation's WriteArchiveInfo, this passes no project kind; the setup date's empty
// rule comes from ChangeFields.
bool WriteChangeInfo(int applyId, const ChangeValues& values, QSqlDatabase db, QString* error)
{
    // The project kind goes with the licence part of the save (it follows the change type).
    return WriteArchiveColumns(applyId, values.projectRecordNo, values.firstTimeSetup,
        emptyFirstSetup(ChangeFields()), QString(), db, error);
}

} // namespace kq
