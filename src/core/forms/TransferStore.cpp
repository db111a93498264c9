/*
 * Keeps the transfer entry of an application across four places: one transfer row per application,
 * its transferor (body) rows, a history row reached through link rows (appRel), and the archive
 * columns of the base row. Transfers of the same project share the transferor values and, once
 * linked, one history row, so several writers act on every transfer found through the project's
 * Mine_ID. OpenTransferEntry finds or creates the keys, and the Read functions fill TransferValues
 * from them. WriteTransferData runs the writes in a fixed order inside one transaction and reports
 * which step failed.
 */
#include "core/forms/TransferStore.h"

#include "core/data/DataHelpers.h"
#include "core/data/StoreHelpers.h"
#include "core/data/Transaction.h"
#include "core/forms/FieldStore.h"
#include "core/forms/LicenceStore.h"
#include "core/forms/TransferFields.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace kq {

namespace {

// A NULL key reads as 0, which callers take as no row. For example, a link row whose His_ID is
// NULL reports hisId 0.
int keyOf(const QVariant& value)
{
    return value.isNull() ? 0 : value.toInt();
}

// The transfer rows of every application of a project.
const QString ProjectTransfers
    = QStringLiteral("select ID from mine_prospect_transfer_apply where Apply_ID in "
                     "(select APPLY_ID from mine_prospect_base_apply where Mine_ID=?)");

// ProjectTransfers needs one bind, the project key. Queries that embed it in an IN list add mineId
// at the position where the subquery sits. Here the ids come back in ascending order.
bool projectTransfers(int mineId, QList<int>* ids, QSqlDatabase db, QString* error)
{
    ids->clear();
    QSqlQuery q(db);
    if (!selectFirst(q, ProjectTransfers + QStringLiteral(" order by ID"), { mineId }, error))
        return false;
    for (bool row = q.isValid(); row; row = q.next())
        *ids << q.value(0).toInt();
    return true;
}

// The project (Mine_ID) of an application's base row.
bool projectOf(int applyId, int* mineId, QSqlDatabase db, QString* error)
{
    QSqlQuery q(db);
    if (!selectFirst(q, QStringLiteral("select Mine_ID from mine_prospect_base_apply where APPLY_ID=?"),
            { applyId }, error))
        return false;
    // A missing base row is an error here, unlike the Find functions, which report a zero key and
    // succeed.
    if (!q.isValid()) {
        setError(error, QStringLiteral("申请基本信息记录 %1 不存在").arg(applyId));
        return false;
    }
    *mineId = q.value(0).toInt();
    return true;
}

// The fields of one of the transfer's rows.
QList<const FieldOf<TransferValues>*> rowFields(const char* table)
{
    // An empty table name selects the base row's archive columns.
    return fieldsOfRow(TransferFields(), table);
}

} // namespace

// When an application has several transfer rows, the lowest ID wins. When it has none, transferId
// stays 0 and the call still succeeds.
bool FindTransfer(int applyId, int* transferId, QSqlDatabase db, QString* error)
{
    *transferId = 0;
    QSqlQuery q(db);
    if (!selectFirst(q,
            QStringLiteral("select ID from mine_prospect_transfer_apply where Apply_ID=? order by ID"),
            { applyId }, error))
        return false;
    if (q.isValid())
        *transferId = q.value(0).toInt();
    return true;
}

bool AddTransferBody(int transferId, int* bodyId, QSqlDatabase db, QString* error)
{
    return insertKeyed(QStringLiteral("Mine_prospect_trans_body_apply"), QStringLiteral("ID"),
        QStringLiteral("TRANSFER_ID"), transferId, bodyId, db, error);
}

bool AddTransferRel(int transferId, int hisId, int* relId, QSqlDatabase db, QString* error)
{
    // Key allocation and the insert share one transaction. relId is set only after the commit, so
    // a failure leaves it untouched.
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    const int key
        = GetNewId(QStringLiteral("mine_prospect_transfer_appRel"), QStringLiteral("ID"), db, error);
    // GetNewId gives 0 or less when it fails.
    if (key <= 0)
        return false;
    // A history key of 0 or less is stored as NULL, the state a link has before any history is
    // written.
    if (!execute(db,
            QStringLiteral(
                "insert into mine_prospect_transfer_appRel (ID, TRANSFER_ID, His_ID) values (?, ?, ?)"),
            { key, transferId, hisId > 0 ? QVariant(hisId) : QVariant() }, error))
        return false;
    if (!tx.commit(error))
        return false;
    *relId = key;
    return true;
}

bool AddHistory(int* hisId, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    const int key
        = GetNewId(QStringLiteral("mine_prospect_transfer_apphis"), QStringLiteral("His_ID"), db, error);
    if (key <= 0)
        return false;
    // The history row starts with its key alone; WriteHistory fills its other columns.
    if (!execute(db, QStringLiteral("insert into mine_prospect_transfer_apphis (His_ID) values (?)"), { key },
            error))
        return false;
    if (!tx.commit(error))
        return false;
    *hisId = key;
    return true;
}

bool FindTransferRel(int transferId, int* relId, int* hisId, QSqlDatabase db, QString* error)
{
    *relId = 0;
    *hisId = 0;
    QSqlQuery q(db);
    if (!selectFirst(q,
            QStringLiteral(
                "select ID, His_ID from mine_prospect_transfer_appRel where TRANSFER_ID=? order by ID"),
            { transferId }, error))
        return false;
    // Only the lowest-ID link row counts. relId 0 means there is no link, and hisId 0 also covers
    // a NULL His_ID.
    if (q.isValid()) {
        *relId = q.value(0).toInt();
        *hisId = keyOf(q.value(1));
    }
    return true;
}

bool AddTransferRecords(int applyId, int mineId, const QString& attornType, const QString& attornPart,
    TransferKeys* keys, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;

    // The project's first transfer decides whether this entry shares a history row.
    int firstId = 0;
    int firstApply = 0;
    QString type = attornType;
    {
        QSqlQuery q(db);
        // This query runs before the new transfer is inserted, so the new row can never be its own
        // project's first.
        if (!selectFirst(q,
                QStringLiteral(
                    "select ID, Apply_ID, ATTORNTYPE from mine_prospect_transfer_apply where Apply_ID in "
                    "(select APPLY_ID from mine_prospect_base_apply where Mine_ID=?) order by ID"),
                { mineId }, error))
            return false;
        if (q.isValid()) {
            firstId = q.value(0).toInt();
            firstApply = q.value(1).toInt();
            // A project has one transfer type: without one from the caller, the project's.
            if (type.isEmpty())
                type = q.value(2).toString();
        }
    }
    int sharedHis = 0;
    // Only the first transfer's history decides sharing. If transfer 5 links history 9, the new
    // entry is linked to 9. A project's first transfer, or one whose first transfer has no linked
    // history, gets a NULL link.
    if (firstId > 0) {
        int firstRel = 0;
        if (!FindTransferRel(firstId, &firstRel, &sharedHis, db, error))
            return false;
    }

    TransferKeys k;
    // Keys come from GetNewId inside the same transaction as the inserts.
    k.transferId = GetNewId(QStringLiteral("mine_prospect_transfer_apply"), QStringLiteral("ID"), db, error);
    if (k.transferId <= 0)
        return false;
    if (!execute(db,
            QStringLiteral("insert into mine_prospect_transfer_apply (ID, Apply_ID, ATTORNTYPE, apply_type) "
                           "values (?, ?, ?, ?)"),
            { k.transferId, applyId, textOrNull(type), textOrNull(attornPart) }, error))
        return false;
    if (!AddTransferBody(k.transferId, &k.bodyId, db, error))
        return false;

    // Sharing a history also copies the first application's archive number and set-up date into
    // this base row, and copies its transferor values into the new body row.
    if (sharedHis > 0) {
        // Archive number and first set-up date of the first application.
        QSqlQuery b(db);
        if (!selectFirst(b,
                QStringLiteral("select project_record_no, first_time_setup from mine_prospect_base_apply "
                               "where APPLY_ID=?"),
                { firstApply }, error))
            return false;
        // When the first application has no base row, the copy is skipped instead of failing.
        if (b.isValid()
            && !updateOne(QStringLiteral("update mine_prospect_base_apply set project_record_no=?, "
                                         "first_time_setup=? where APPLY_ID=?"),
                { b.value(0), b.value(1), applyId }, QStringLiteral("申请基本信息记录 %1 ").arg(applyId), db,
                error))
            return false;

        // The first application's transferor.
        const QStringList columns = fieldColumns(rowFields(TransferBodyTable));
        // The columns come from the transferor entries of the field table, so the copy covers
        // exactly the boxes the page edits.
        QSqlQuery t(db);
        if (!selectFirst(t,
                QStringLiteral(
                    "select %1 from Mine_prospect_trans_body_apply where TRANSFER_ID=? order by ID")
                    .arg(columns.join(u',')),
                { firstId }, error))
            return false;
        // When the first transfer has no body row, the new body row stays empty.
        if (t.isValid()) {
            QVariantList binds;
            for (int i = 0; i < columns.size(); ++i)
                binds << t.value(i);
            binds << k.bodyId;
            // Joining with "=?, " and then appending "=?" gives "Proposer=?, Address=?" for two
            // columns. The binds hold the copied values in that order, followed by bodyId for the
            // where clause.
            if (!execute(db,
                    QStringLiteral("update Mine_prospect_trans_body_apply set %1=? where ID=?")
                        .arg(columns.join(QStringLiteral("=?, "))),
                    binds, error))
                return false;
        }
    }
    // A sharedHis of 0 stores a NULL His_ID, and keys.hisId is then 0.
    if (!AddTransferRel(k.transferId, sharedHis, &k.relId, db, error))
        return false;
    k.hisId = sharedHis;
    if (!tx.commit(error))
        return false;
    *keys = k;
    return true;
}

bool OpenTransferEntry(int applyId, const QString& attornType, const QString& attornPart, TransferKeys* keys,
    QSqlDatabase db, QString* error)
{
    TransferKeys k;
    // The type and part are used only when the application has no transfer row yet; an existing
    // row keeps its own.
    if (!FindTransfer(applyId, &k.transferId, db, error))
        return false;
    if (k.transferId == 0) {
        int mineId = 0;
        if (!projectOf(applyId, &mineId, db, error))
            return false;
        if (!AddTransferRecords(applyId, mineId, attornType, attornPart, &k, db, error))
            return false;
        *keys = k;
        return true;
    }
    if (!FindTransferRel(k.transferId, &k.relId, &k.hisId, db, error))
        return false;
    // A transfer without a link row gets one with no history, so later writes always find a link.
    if (k.relId == 0 && !AddTransferRel(k.transferId, 0, &k.relId, db, error))
        return false;
    *keys = k;
    return true;
}

bool ReadTransfer(int transferId, TransferValues* v, QString* attornType, QString* attornPart, bool* found,
    QSqlDatabase db, QString* error)
{
    *found = false;
    QSqlQuery q(db);
    if (!selectFirst(q, QStringLiteral("select * from mine_prospect_transfer_apply where ID=?"),
            { transferId }, error))
        return false;
    // With no row, found stays false and the call succeeds with the values untouched.
    if (!q.isValid())
        return true;
    *found = true;
    *attornType = columnText(q, QStringLiteral("ATTORNTYPE"));
    *attornPart = columnText(q, QStringLiteral("apply_type"));
    return readFields(q, rowFields(TransferTable), v, db, error);
}

bool ReadTransferBody(
    int transferId, TransferValues* v, int* bodyId, bool* found, QSqlDatabase db, QString* error)
{
    *found = false;
    *bodyId = 0;
    QSqlQuery q(db);
    if (!selectFirst(q,
            QStringLiteral("select * from Mine_prospect_trans_body_apply where TRANSFER_ID=? order by ID"),
            { transferId }, error))
        return false;
    if (!q.isValid())
        return true;
    *found = true;
    *bodyId = columnText(q, QStringLiteral("ID")).toInt();
    return readFields(q, rowFields(TransferBodyTable), v, db, error);
}

bool ReadHistory(int transferId, int applyId, TransferValues* v, bool* found, QSqlDatabase db, QString* error)
{
    *found = false;
    QSqlQuery q(db);
    // The left join also returns a row for a link whose His_ID is NULL or names no history row. So
    // found only means that a link row exists, and the history columns then come back NULL.
    if (!selectFirst(q,
            QStringLiteral("select B.* from mine_prospect_transfer_appRel A left join "
                           "mine_prospect_transfer_apphis B on A.His_ID = B.His_ID where A.TRANSFER_ID=? "
                           "order by A.ID"),
            { transferId }, error))
        return false;
    if (q.isValid()) {
        *found = true;
        if (!readFields(q, rowFields(TransferHistoryTable), v, db, error))
            return false;
    }
    // The archive columns are read from the base row whether or not a history was found. A missing
    // base row leaves them unchanged and is not an error.
    const QList<const FieldOf<TransferValues>*> archive = rowFields("");
    QSqlQuery b(db);
    if (!selectFirst(b,
            QStringLiteral("select %1 from mine_prospect_base_apply where APPLY_ID=?")
                .arg(fieldColumns(archive).join(u',')),
            { applyId }, error))
        return false;
    return !b.isValid() || readFields(b, archive, v, db, error);
}

bool WriteTransfer(int transferId, const TransferValues& v, QSqlDatabase db, QString* error)
{
    // FieldAssignments gives the set list and its binds; the key is appended last for the where
    // clause.
    FieldAssignments<TransferValues> a(rowFields(TransferTable), v);
    a.binds << transferId;
    return updateOne(QStringLiteral("update mine_prospect_transfer_apply set %1 where ID=?").arg(a.text()),
        a.binds, QStringLiteral("转让记录 %1 ").arg(transferId), db, error);
}

bool WriteTransferBodies(int mineId, const TransferValues& v, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    QList<int> transfers;
    if (!projectTransfers(mineId, &transfers, db, error))
        return false;
    // Every transfer of the project gets a body row first, so the single update below reaches all
    // of them.
    for (int transferId : transfers) {
        QSqlQuery q(db);
        if (!selectFirst(q,
                QStringLiteral("select ID from Mine_prospect_trans_body_apply where TRANSFER_ID=?"),
                { transferId }, error))
            return false;
        int bodyId = 0;
        if (!q.isValid() && !AddTransferBody(transferId, &bodyId, db, error))
            return false;
    }
    // One update gives every body row of every transfer in the project the same transferor values.
    // Editing the transferor in one application therefore changes it for all applications of the
    // project.
    FieldAssignments<TransferValues> a(rowFields(TransferBodyTable), v);
    QString sql = QStringLiteral("update Mine_prospect_trans_body_apply set %1").arg(a.text());
    QVariantList binds = a.binds;
    sql += QStringLiteral(" where TRANSFER_ID in (%1)").arg(ProjectTransfers);
    binds << mineId;
    if (!execute(db, sql, binds, error))
        return false;
    return tx.commit(error);
}

bool WriteHistory(int transferId, const TransferValues& v, int* hisId, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    int relId = 0;
    int his = 0;
    if (!FindTransferRel(transferId, &relId, &his, db, error))
        return false;
    // An existing linked history row is updated in place. A missing link, a NULL key, or a key
    // that names no row gets a fresh history row instead. LinkHistory then attaches that row to
    // the project.
    bool exists = false;
    if (his > 0) {
        QSqlQuery q(db);
        if (!selectFirst(q, QStringLiteral("select His_ID from mine_prospect_transfer_apphis where His_ID=?"),
                { his }, error))
            return false;
        exists = q.isValid();
    }
    if (!exists && !AddHistory(&his, db, error))
        return false;

    // The old permit number is stored trimmed: it names the permit, spaces pasted around it do not.
    TransferValues trimmed = v;
    trimmed.oldApplyNo = v.oldApplyNo.trimmed();
    FieldAssignments<TransferValues> a(rowFields(TransferHistoryTable), trimmed);
    QVariantList& binds = a.binds;
    // The history key goes last, for the where clause.
    binds << his;
    if (!updateOne(QStringLiteral("update mine_prospect_transfer_apphis set %1 where His_ID=?").arg(a.text()),
            binds, QStringLiteral("转让历史记录 %1 ").arg(his), db, error))
        return false;
    if (!tx.commit(error))
        return false;
    *hisId = his;
    return true;
}

bool LinkHistory(int mineId, int hisId, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    QList<int> transfers;
    if (!projectTransfers(mineId, &transfers, db, error))
        return false;
    // History keys linked before the update are collected first, because after the update they can
    // no longer be found through the project.
    QList<int> previous;
    {
        QSqlQuery q(db);
        if (!selectFirst(q,
                QStringLiteral(
                    "select distinct His_ID from mine_prospect_transfer_appRel where TRANSFER_ID in "
                    "(%1) and His_ID is not null")
                    .arg(ProjectTransfers),
                { mineId }, error))
            return false;
        for (bool row = q.isValid(); row; row = q.next())
            previous << q.value(0).toInt();
    }
    // Transfers without a link row get one that points straight at hisId.
    for (int transferId : transfers) {
        int relId = 0;
        int his = 0;
        if (!FindTransferRel(transferId, &relId, &his, db, error))
            return false;
        if (relId == 0 && !AddTransferRel(transferId, hisId, &relId, db, error))
            return false;
    }
    // Every link row of the project now points at hisId.
    if (!execute(db,
            QStringLiteral("update mine_prospect_transfer_appRel set His_ID=? where TRANSFER_ID in (%1)")
                .arg(ProjectTransfers),
            { hisId, mineId }, error))
        return false;
    // A history row the project no longer links to would never be read or exported again.
    for (int old : previous) {
        // The not-exists guard keeps any row still linked from elsewhere. For example, with
        // previous keys 9 and 12 and hisId 12, row 9 is deleted unless some link row still names
        // it.
        if (old != hisId
            && !execute(db,
                QStringLiteral("delete from mine_prospect_transfer_apphis where His_ID=? and not exists "
                               "(select 1 from mine_prospect_transfer_appRel where His_ID=?)"),
                { old, old }, error))
            return false;
    }
    return tx.commit(error);
}

bool WriteTransferBase(int applyId, const TransferValues& v, QSqlDatabase db, QString* error)
{
    // emptyFirstSetup reads from the field table whether an empty first set-up date keeps or
    // clears the stored one. The transfer's own project kind is written too.
    return WriteArchiveColumns(applyId, v.projectRecordNo, v.firstTimeSetup,
        emptyFirstSetup(TransferFields()), TransferProjectKind, db, error);
}

bool WriteTransferData(int applyId, const TransferKeys& keys, const TransferValues& values, int* hisId,
    TransferWriteStep* failed, QSqlDatabase db, QString* error)
{
    *failed = TransferWriteStep::None;
    // All five writes run inside this one transaction, and their order matters: WriteHistory
    // yields the history key that LinkHistory then spreads over the whole project.
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    int mineId = 0;
    if (!projectOf(applyId, &mineId, db, error))
        return false;
    // fail records the step that failed. A failed project lookup or a failed commit leaves failed
    // at None.
    const auto fail = [&](TransferWriteStep step) {
        *failed = step;
        return false;
    };
    if (!WriteTransfer(keys.transferId, values, db, error))
        return fail(TransferWriteStep::Transfer);
    if (!WriteTransferBodies(mineId, values, db, error))
        return fail(TransferWriteStep::Bodies);
    int his = 0;
    if (!WriteHistory(keys.transferId, values, &his, db, error))
        return fail(TransferWriteStep::History);
    if (!LinkHistory(mineId, his, db, error))
        return fail(TransferWriteStep::Link);
    if (!WriteTransferBase(applyId, values, db, error))
        return fail(TransferWriteStep::Base);
    // hisId is set only after a successful commit.
    if (!tx.commit(error))
        return false;
    *hisId = his;
    return true;
}

} // namespace kq
