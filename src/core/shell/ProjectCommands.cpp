/*
 * Project-level database commands: create a project row with a new id and guid, delete a project
 * or one entry with every row under it, and decide whether another application entry may be added.
 * Each writing command works inside a WriteTransaction, and any early return skips the commit.
 * CheckAddEntry reports a refusal text separately from errors. A true return with an empty refusal
 * allows the entry, a true return with text refuses it, and false means a query failed.
 */
#include "core/shell/ProjectCommands.h"

#include "core/data/Business.h"
#include "core/data/DataHelpers.h"
#include "core/data/ProjectTree.h"
#include "core/data/StoreHelpers.h"
#include "core/data/Transaction.h"

#include <QSqlQuery>
#include <QUuid>

namespace kq {

namespace {

bool toKey(const QString& text, qlonglong* key)
{
    // Surrounding blanks are ignored, so " 12 " gives 12, while "" or "abc" fail.
    bool ok = false;
    *key = text.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

QString newProjectGuid()
{
    // A braced, upper-case UUID string.
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

bool CreateProjectRow(const QString& projectName, const QString& busiNo, const QString& remark,
    QString* mineId, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    const int id = GetNewId(QStringLiteral("Mine_Proj"), QStringLiteral("Mine_ID"), db, error);
    // A non-positive id is taken as failure.
    if (id <= 0)
        return false;
    QSqlQuery q(db);
    if (!execute(q,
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
    // The project's rows, table by table as the schema's table tree links them.
    if (!deleteRowsUnder(db, projectRootTable(), QStringLiteral("?"), { m }, error))
        return false;
    return tx.commit(error);
}

bool RemoveEntryRows(const QString& busiNo, const QString& entryId, QSqlDatabase db, QString* error)
{
    qlonglong a = 0;
    // Ids that are not numbers or not positive, such as "-1" (unsaved) or "-2" (materials), delete
    // nothing and report success.
    if (!toKey(entryId, &a) || a <= 0)
        return true; // an entry never saved has no rows
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    // An entry is an inspection row or an application's base row, with every row below it.
    const TableDef* entryTable
        = findTable(busiNo == Busi::Inspection ? QStringLiteral("Mine_Prospect_Year_Inspect_App")
                                               : QStringLiteral("mine_prospect_base_apply"));
    if (!deleteRowsUnder(db, *entryTable, QStringLiteral("?"), { a }, error))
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
        if (!selectFirst(q,
                QStringLiteral("select ATTORNTYPE from mine_prospect_transfer_apply where Apply_ID in "
                               "(select APPLY_ID from mine_prospect_base_apply where Mine_ID=?) "
                               "order by rowid limit 1"),
                { mineId }, error))
            return false;
        if (q.isValid()) {
            const QString type = q.value(0).toString();
            // Only the first transfer row's type is checked. Type "1" and an empty type are
            // refused, any other type is allowed, and a project with no transfer row is allowed
            // too.
            if (type == QLatin1String("1"))
                *refusal = QStringLiteral("只有部分转让才能添加多条申请信息");
            else if (type.isEmpty())
                *refusal = QStringLiteral("请先录入第一条记录转让类型");
        }
        return true;
    }
    if (!selectFirst(q,
            QStringLiteral("select Apply_type from mine_prospect_change_apply where Mine_ID=? "
                           "order by rowid limit 1"),
            { mineId }, error))
        return false;
    if (q.isValid()) {
        const QString type = q.value(0).toString();
        // A change project is refused when the first change row's type is empty or anything other
        // than "2". A project without a change row is allowed.
        if (type.isEmpty())
            *refusal = QStringLiteral("请先录入第一条记录变更类型");
        else if (type != QLatin1String("2"))
            *refusal = QStringLiteral("只有分割变更才能添加多条申请信息");
    }
    return true;
}

} // namespace kq
