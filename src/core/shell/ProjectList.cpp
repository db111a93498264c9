/*
 * Reads projects from Mine_Proj and builds the captions the project list shows. ListProjects and
 * FindProject both build their statement with projectSelect and their binds with projectBinds,
 * then turn each row into a ProjectItem with readItem. projectSelect adds two subqueries to each
 * row: a transfer project's Attorntype and a change project's Apply_type. projectBinds puts those
 * two business codes ahead of the caller's binds so they fill the first two placeholders.
 * ProjectRemark and changeSubKindCaption serve the change sub-kind on their own, without that
 * query.
 */
#include "core/shell/ProjectList.h"

#include "core/data/Business.h"
#include "core/data/DataHelpers.h"
#include "core/data/StoreHelpers.h"

#include <QSqlQuery>

namespace kq {

// Any attornType but "1" counts as partial, an empty one included, so a transfer project with no
// transfer row yet still gets （部分转让）.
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
        // Any change type other than "1" or "2", an empty one included, falls through to the merge
        // caption.
        return QStringLiteral("（合并变更）");
    }
    return {};
}

QString entryCaptionPrefix(const QString& busiNo, const QString& attornType, const QString& attornPart)
{
    // Whole transfers and every other business get no entry prefix; for a partial transfer, an
    // attornPart other than "1" or "2" also gives none.
    if (busiNo != Busi::Transfer || attornType == QLatin1String("1"))
        return {};
    if (attornPart == QLatin1String("1"))
        return QStringLiteral("（转让部分）");
    if (attornPart == QLatin1String("2"))
        return QStringLiteral("（保留部分）");
    return {};
}

namespace {

// Projects with what their captions need, in one query: a transfer project's kind is the
// Attorntype of its first application's first transfer row, a change project's the Apply_type
// of its first change record (each found through its index, and looked up only for projects
// of that business). Binds the transfer and change codes first (projectBinds); `where`
// filters Mine_Proj p.
QString projectSelect(const QString& where)
{
    return QStringLiteral("select p.Mine_ID, p.Proj_Name, p.busino, "
                          "case when p.busino=? then "
                          "(select t.Attorntype from mine_prospect_transfer_apply t where t.apply_id="
                          "(select b.apply_id from mine_prospect_base_apply b where b.mine_id=p.Mine_ID "
                          "order by b.rowid limit 1) "
                          "order by t.rowid limit 1) end, "
                          "case when p.busino=? then "
                          "(select c.Apply_type from mine_prospect_change_apply c where c.Mine_ID=p.Mine_ID "
                          "order by c.rowid limit 1) end "
                          "from Mine_Proj p where ")
        + where;
}

QVariantList projectBinds(const QVariantList& whereBinds)
{
    // Order matters: the transfer code fills the first case's placeholder and the change code the
    // second, and both come before any placeholder of `where` because projectSelect appends
    // `where` at the end of the statement.
    return QVariantList { Busi::Transfer, Busi::Change } + whereBinds;
}

ProjectItem readItem(const QSqlQuery& q)
{
    ProjectItem item;
    item.mineId = q.value(0).toString();
    item.name = q.value(1).toString();
    const QString busiNo = q.value(2).toString();
    // Only the column of the project's own business is read; for other businesses the case
    // expressions yield null, so both type fields stay empty.
    if (busiNo == Busi::Transfer)
        item.attornType = q.value(3).toString();
    else if (busiNo == Busi::Change)
        item.changeType = q.value(4).toString();
    const QString prefix = projectCaptionPrefix(busiNo, item.attornType, item.changeType);
    item.caption = prefix.isEmpty() ? item.name : prefix + item.name; // shares the name's text
    return item;
}

} // namespace

bool ListProjects(
    const QString& busiNo, const QString& remark, QList<ProjectItem>* items, QSqlDatabase db, QString* error)
{
    // Cleared first, so a failed query leaves an empty list rather than a stale one.
    items->clear();
    QString where = QStringLiteral("p.busino=?");
    QVariantList binds { busiNo };
    // An empty remark lists every project of the business; a non-empty one adds a third
    // placeholder, e.g. binds become {transfer code, change code, busiNo, "2"}.
    if (!remark.isEmpty()) {
        where += QStringLiteral(" and p.Remark=?");
        binds << remark;
    }
    QSqlQuery q(db);
    // Forward-only, since the rows are read once, in order.
    q.setForwardOnly(true);
    if (!selectFirst(
            q, projectSelect(where + QStringLiteral(" order by p.rowid")), projectBinds(binds), error))
        return false;
    // The loop starts from the row selectFirst left the query on and reads it before calling
    // next(); when isValid() is false at the start, the list stays empty.
    for (bool row = q.isValid(); row; row = q.next())
        items->append(readItem(q));
    return true;
}

bool FindProject(const QString& mineId, ProjectItem* item, bool* found, QSqlDatabase db, QString* error)
{
    *found = false;
    QSqlQuery q(db);
    if (!selectFirst(q, projectSelect(QStringLiteral("p.Mine_ID=?")), projectBinds({ mineId }), error))
        return false;
    // No matching row is not an error: the call returns true with found false and item untouched.
    if (!q.isValid())
        return true;
    *item = readItem(q);
    *found = true;
    return true;
}

bool ProjectRemark(const QString& mineId, QString* remark, QSqlDatabase db, QString* error)
{
    remark->clear();
    QSqlQuery q(db);
    if (!selectFirst(q, QStringLiteral("select Remark from Mine_Proj where Mine_ID=?"), { mineId }, error))
        return false;
    // Trimmed so that a stored code with surrounding spaces still compares equal to "1", "2" or
    // "3"; when the project is missing, remark stays empty.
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
    // Unknown codes, the empty one included, come back unchanged.
    return remark;
}

} // namespace kq
