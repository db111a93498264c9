#include "core/shell/ProjectList.h"

#include "core/data/Business.h"
#include "core/data/DataHelpers.h"
#include "core/data/StoreHelpers.h"

#include <QSqlQuery>

namespace kq {

QString projectCaptionPrefix(const QString& busiNo, const QString& attornType, const QString& changeType)
{
    if (busiNo == Busi::Transfer)
        return attornType == QLatin1String("1") ? QStringLiteral("（整体转让）")
                                                : QStringLiteral("（部分转让）");
    if (busiNo == Busi::Change) {
        if (changeType == QLatin1String("1"))
            return QStringLiteral("（一般变更）");
        if (changeType == QLatin1String("2"))
            return QStringLiteral("（分宗变更）");
        return QStringLiteral("（合并变更）");
    }
    return {};
}

QString entryCaptionPrefix(const QString& busiNo, const QString& attornType, const QString& attornPart)
{
    if (busiNo != Busi::Transfer || attornType == QLatin1String("1"))
        return {};
    if (attornPart == QLatin1String("1"))
        return QStringLiteral("（转让部分）");
    if (attornPart == QLatin1String("2"))
        return QStringLiteral("（保留部分）");
    return {};
}

namespace {

bool completeItem(const QString& busiNo, ProjectItem* item, QSqlDatabase db, QString* error)
{
    QSqlQuery q(db);
    if (busiNo == Busi::Transfer) {
        if (!selectFirst(q,
                QStringLiteral("select Attorntype from mine_prospect_transfer_apply where apply_id="
                               "(select apply_id from mine_prospect_base_apply where mine_id=? "
                               "order by rowid limit 1) order by rowid limit 1"),
                { item->mineId }, error))
            return false;
        item->attornType = q.isValid() ? q.value(0).toString() : QString();
    } else if (busiNo == Busi::Change) {
        if (!selectFirst(q,
                QStringLiteral("select Apply_type from mine_prospect_change_apply where Mine_ID=? "
                               "order by rowid limit 1"),
                { item->mineId }, error))
            return false;
        item->changeType = q.isValid() ? q.value(0).toString() : QString();
    }
    item->caption = projectCaptionPrefix(busiNo, item->attornType, item->changeType) + item->name;
    return true;
}

} // namespace

bool ListProjects(
    const QString& busiNo, const QString& remark, QList<ProjectItem>* items, QSqlDatabase db, QString* error)
{
    items->clear();
    QSqlQuery q(db);
    QString sql = QStringLiteral("select Mine_ID, Proj_Name from Mine_Proj where busino=?");
    QVariantList binds { busiNo };
    if (!remark.isEmpty()) {
        sql += QStringLiteral(" and Remark=?");
        binds << remark;
    }
    sql += QStringLiteral(" order by rowid");
    if (!selectFirst(q, sql, binds, error))
        return false;
    for (bool row = q.isValid(); row; row = q.next()) {
        ProjectItem item;
        item.mineId = q.value(0).toString();
        item.name = q.value(1).toString();
        items->append(item);
    }
    for (ProjectItem& item : *items) {
        if (!completeItem(busiNo, &item, db, error))
            return false;
    }
    return true;
}

bool FindProject(const QString& mineId, ProjectItem* item, bool* found, QSqlDatabase db, QString* error)
{
    *found = false;
    QSqlQuery q(db);
    if (!selectFirst(q, QStringLiteral("select Mine_ID, Proj_Name, busino from Mine_Proj where Mine_ID=?"),
            { mineId }, error))
        return false;
    if (!q.isValid())
        return true;
    *item = ProjectItem();
    item->mineId = q.value(0).toString();
    item->name = q.value(1).toString();
    const QString busiNo = q.value(2).toString();
    q.finish();
    if (!completeItem(busiNo, item, db, error))
        return false;
    *found = true;
    return true;
}

bool ProjectRemark(const QString& mineId, QString* remark, QSqlDatabase db, QString* error)
{
    remark->clear();
    QSqlQuery q(db);
    if (!selectFirst(q, QStringLiteral("select Remark from Mine_Proj where Mine_ID=?"), { mineId }, error))
        return false;
    if (q.isValid())
        *remark = q.value(0).toString().trimmed();
    return true;
}

QString changeSubKindCaption(const QString& remark)
{
    if (remark == QLatin1String("1"))
        return QStringLiteral("一般变更");
    if (remark == QLatin1String("2"))
        return QStringLiteral("转让变更");
    if (remark == QLatin1String("3"))
        return QStringLiteral("换证");
    return remark;
}

} // namespace kq
