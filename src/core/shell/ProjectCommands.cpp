#include "core/shell/ProjectCommands.h"

#include "core/data/Business.h"
#include "core/data/DataHelpers.h"
#include "core/data/Transaction.h"

#include <QSqlQuery>
#include <QUuid>

namespace kq {

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

bool toKey(const QString& text, qlonglong* key)
{
    bool ok = false;
    *key = text.trimmed().toLongLong(&ok);
    return ok;
}

bool exec(QSqlDatabase db, const QString& sql, const QVariantList& binds, QString* error)
{
    QSqlQuery q(db);
    return RunQuery(2, q, sql, binds, error);
}

// Deletes the applications selected by `apps` (a sub-select of APPLY_IDs taking `binds`) with
// every row keyed to them. Must run inside a transaction.
bool deleteApplications(QSqlDatabase db, const QString& apps, const QVariantList& binds, QString* error)
{
    const QString transfers
        = QStringLiteral("select ID from mine_prospect_transfer_apply where Apply_ID in (%1)").arg(apps);

    // The history rows linked to these transfers; each goes only when no other link is left.
    QList<QVariant> histories;
    {
        QSqlQuery q(db);
        if (!RunQuery(1, q,
                QStringLiteral("select distinct His_ID from mine_prospect_transfer_appRel where TRANSFER_ID "
                               "in (%1) and His_ID is not null")
                    .arg(transfers),
                binds, error))
            return false;
        for (bool row = q.isValid(); row; row = q.next())
            histories << q.value(0);
    }

    const QStringList byTransfer { QStringLiteral("mine_prospect_transfer_appRel"),
        QStringLiteral("Mine_prospect_trans_body_apply") };
    for (const QString& table : byTransfer) {
        if (!exec(db, QStringLiteral("delete from %1 where TRANSFER_ID in (%2)").arg(table, transfers), binds,
                error))
            return false;
    }
    for (const QVariant& his : histories) {
        if (!exec(db,
                QStringLiteral("delete from mine_prospect_transfer_apphis where His_ID=? and not exists "
                               "(select 1 from mine_prospect_transfer_appRel where His_ID=?)"),
                { his, his }, error))
            return false;
    }

    const QStringList byApplication { QStringLiteral("mine_prospect_transfer_apply"),
        QStringLiteral("MINE_prospect_changeapp_Rel"), QStringLiteral("mine_prospect_complete_apply"),
        QStringLiteral("Mine_prospect_proposer_apply"), QStringLiteral("mine_prospect_survey_fare_app"),
        QStringLiteral("MINE_PROSPECT_COORD_APPLY"), QStringLiteral("MINE_PROSPECT_COORD_APPLY80") };
    for (const QString& table : byApplication) {
        if (!exec(db, QStringLiteral("delete from %1 where Apply_ID in (%2)").arg(table, apps), binds, error))
            return false;
    }
    return exec(db, QStringLiteral("delete from mine_prospect_base_apply where APPLY_ID in (%1)").arg(apps),
        binds, error);
}

bool deleteInspections(QSqlDatabase db, const QString& inspections, const QVariantList& binds, QString* error)
{
    if (!exec(db,
            QStringLiteral("delete from Mine_Prospect_Diggings_Size where Inspect_ID in (%1)")
                .arg(inspections),
            binds, error))
        return false;
    return exec(db,
        QStringLiteral("delete from Mine_Prospect_Year_Inspect_App where ID in (%1)").arg(inspections), binds,
        error);
}

} // namespace

QString newProjectGuid()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

bool CreateProjectRow(const QString& projectName, const QString& busiNo, const QString& remark,
    QString* mineId, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    const int id = GetNewId(QStringLiteral("Mine_Proj"), QStringLiteral("Mine_ID"), db, error);
    if (id <= 0)
        return false;
    QSqlQuery q(db);
    if (!RunQuery(2, q,
            QStringLiteral("insert into Mine_Proj (Mine_ID, Proj_Name, busino, Remark, System_Type, pguid) "
                           "values (?, ?, ?, ?, ?, ?)"),
            { id, projectName, busiNo, remark.isEmpty() ? QVariant() : QVariant(remark), QStringLiteral("4"),
                newProjectGuid() },
            error))
        return false;
    if (!tx.commit(error))
        return false;
    *mineId = QString::number(id);
    return true;
}

bool DeleteProject(const QString& mineId, QSqlDatabase db, QString* error)
{
    qlonglong m = 0;
    if (!toKey(mineId, &m)) {
        setError(error, QStringLiteral("无效的项目编号：%1").arg(mineId));
        return false;
    }
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    const QVariantList binds { m };
    if (!deleteApplications(db,
            QStringLiteral("select APPLY_ID from mine_prospect_base_apply where Mine_ID=?"), binds, error))
        return false;
    if (!exec(db, QStringLiteral("delete from mine_prospect_change_apply where Mine_ID=?"), binds, error))
        return false;
    if (!deleteInspections(db,
            QStringLiteral("select ID from Mine_Prospect_Year_Inspect_App where MINE_ID=?"), binds, error))
        return false;
    // FILE_SCAN.pk_values holds the FILE_LIST key as text.
    if (!exec(db,
            QStringLiteral("delete from FILE_SCAN where pk_values in "
                           "(select cast(ID as text) from FILE_LIST where Mine_ID=?)"),
            binds, error))
        return false;
    if (!exec(db, QStringLiteral("delete from FILE_LIST where Mine_ID=?"), binds, error))
        return false;
    if (!exec(db, QStringLiteral("delete from Mine_Proj where Mine_ID=?"), binds, error))
        return false;
    return tx.commit(error);
}

bool RemoveEntryRows(const QString& busiNo, const QString& entryId, QSqlDatabase db, QString* error)
{
    qlonglong a = 0;
    if (!toKey(entryId, &a) || a <= 0)
        return true; // an entry never saved has no rows
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    const bool ok = busiNo == Busi::Inspection ? deleteInspections(db, QStringLiteral("?"), { a }, error)
                                               : deleteApplications(db, QStringLiteral("?"), { a }, error);
    if (!ok)
        return false;
    return tx.commit(error);
}

bool CheckAddEntry(
    const QString& busiNo, const QString& mineId, QString* refusal, QSqlDatabase db, QString* error)
{
    refusal->clear();
    if (busiNo != Busi::Transfer && busiNo != Busi::Change) {
        *refusal = QStringLiteral("只有分宗变更和部分转让才能添加多条申请信息");
        return true;
    }
    QSqlQuery q(db);
    if (busiNo == Busi::Transfer) {
        if (!RunQuery(1, q,
                QStringLiteral("select ATTORNTYPE from mine_prospect_transfer_apply where Apply_ID in "
                               "(select APPLY_ID from mine_prospect_base_apply where Mine_ID=?) "
                               "order by rowid limit 1"),
                { mineId }, error))
            return false;
        if (q.isValid()) {
            const QString type = q.value(0).toString();
            if (type == QLatin1String("1"))
                *refusal = QStringLiteral("只有部分转让才能添加多条申请信息");
            else if (type.isEmpty())
                *refusal = QStringLiteral("请先录入第一条记录转让类型");
        }
        return true;
    }
    if (!RunQuery(1, q,
            QStringLiteral("select Apply_type from mine_prospect_change_apply where Mine_ID=? "
                           "order by rowid limit 1"),
            { mineId }, error))
        return false;
    if (q.isValid()) {
        const QString type = q.value(0).toString();
        if (type.isEmpty())
            *refusal = QStringLiteral("请先录入第一条记录变更类型");
        else if (type != QLatin1String("2"))
            *refusal = QStringLiteral("只有分割变更才能添加多条申请信息");
    }
    return true;
}

} // namespace kq
