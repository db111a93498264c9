/*
 * Reads and writes the cancellation page: the completion row in mine_prospect_complete_apply keyed
 * by its own ID, and the archive columns of the base row keyed by APPLY_ID. FindOrAddCompletion
 * supplies the completion key that ReadCompletion and WriteCompletion take, and ReadLogoutKinds
 * fills the kind box. CancelFields, split by table, drives both the selects and the update.
 */
#include "core/forms/CancelStore.h"

#include "core/data/StoreHelpers.h"
#include "core/data/Transaction.h"
#include "core/forms/CancelFields.h"
#include "core/forms/FieldStore.h"
#include "core/forms/LicenceStore.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace kq {

QString StoredDayText(const QString& stored)
{
    // A four-digit year and a one- or two-digit month and day, separated by "-", "/" or ".",
    // anchored only at the start so a trailing time is ignored: "2019/3/5 10:00" gives
    // "2019-03-05", while "2019-02-30" matches but makes an invalid QDate and so gives empty.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})"));
    const QRegularExpressionMatch m = re.match(stored);
    if (!m.hasMatch())
        return {};
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

bool ReadLogoutKinds(QList<WordEntry>* kinds, QSqlDatabase db, QString* error)
{
    kinds->clear();
    QSqlQuery q(db);
    if (!selectFirst(q,
            QStringLiteral("select code, Name from mine_integrate_words where code<>0 and kind=? and code>?"),
            { LogoutKindWords, LogoutKindMinCode }, error))
        return false;
    // selectFirst leaves the query on its first row, so the loop starts from isValid() and does
    // not skip that row with next().
    for (bool row = q.isValid(); row; row = q.next())
        kinds->append({ q.value(0).toString(), q.value(1).toString() });
    return true;
}

bool FindOrAddCompletion(int applyId, int* completeId, bool* created, QSqlDatabase db, QString* error)
{
    if (created)
        *created = false;
    // The lookup, the new key and the insert happen inside one transaction that is committed only
    // on success.
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    QSqlQuery q(db);
    // Ordering by ID makes the oldest row the one used when an application has several.
    if (!selectFirst(q,
            QStringLiteral("select ID from mine_prospect_complete_apply where Apply_ID=? order by ID"),
            { applyId }, error))
        return false;
    if (q.isValid()) {
        *completeId = q.value(0).toInt();
        return tx.commit(error);
    }
    const int key = GetNewId(QStringLiteral("mine_prospect_complete_apply"), QStringLiteral("ID"), db, error);
    // A key of zero or below means GetNewId failed.
    if (key <= 0)
        return false;
    QSqlQuery ins(db);
    if (!execute(ins, QStringLiteral("insert into mine_prospect_complete_apply (ID, Apply_ID) values (?, ?)"),
            { key, applyId }, error))
        return false;
    if (!tx.commit(error))
        return false;
    *completeId = key;
    if (created)
        *created = true;
    return true;
}

bool ReadCompletion(int completeId, CancelValues* v, bool* found, QSqlDatabase db, QString* error)
{
    *found = false;
    QSqlQuery q(db);
    if (!selectFirst(q, QStringLiteral("select * from mine_prospect_complete_apply where ID=?"),
            { completeId }, error))
        return false;
    if (!q.isValid())
        return true;
    *found = true;
    return readFields(q, fieldsOfRow(CancelFields(), CompletionTable), v, db, error);
}

bool ReadArchiveInfo(int applyId, CancelValues* v, bool* found, QSqlDatabase db, QString* error)
{
    *found = false;
    // Only the entries with an empty table, the base-row columns, are selected, by name.
    const QList<const FieldOf<CancelValues>*> fields = fieldsOfRow(CancelFields(), "");
    QSqlQuery q(db);
    if (!selectFirst(q,
            QStringLiteral("select %1 from mine_prospect_base_apply where APPLY_ID=?")
                .arg(fieldColumns(fields).join(u',')),
            { applyId }, error))
        return false;
    if (!q.isValid())
        return true;
    *found = true;
    return readFields(q, fields, v, db, error);
}

bool WriteCompletion(int completeId, const CancelValues& v, QSqlDatabase db, QString* error)
{
    FieldAssignments<CancelValues> a(fieldsOfRow(CancelFields(), CompletionTable), v);
    // The ID is bound last to fill the placeholder that follows the SET list.
    a.binds << completeId;
    return updateOne(QStringLiteral("update mine_prospect_complete_apply set %1 where ID=?").arg(a.text()),
        a.binds, QStringLiteral("注销信息"), db, error);
}

bool WriteArchiveInfo(int applyId, const CancelValues& v, QSqlDatabase db, QString* error)
{
    return WriteArchiveColumns(applyId, v.projectRecordNo, v.firstTimeSetup, emptyFirstSetup(CancelFields()),
        CancelProjectKind, db, error);
}

} // namespace kq
