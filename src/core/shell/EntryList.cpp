/*
 * Builds a project's entry list from the database. Inspection projects get one entry per
 * inspection row and all others one per base application, in rowid order, always followed by the
 * materials entry. For transfer projects, each application's transfer row also sets the caller's
 * attornType and attornPart, which shape the caption prefixes.
 */
#include "core/shell/EntryList.h"

#include "core/data/Business.h"
#include "core/data/DataHelpers.h"
#include "core/data/StoreHelpers.h"
#include "core/shell/ProjectList.h"

#include <QSqlQuery>

namespace kq {

QString placeholderEntryCaption(const QString& busiNo, const QString& attornType, const QString& attornPart)
{
    return entryCaptionPrefix(busiNo, attornType, attornPart) + PlaceholderEntryName;
}

bool ListEntries(const QString& busiNo, const QString& mineId, QString* attornType, QString* attornPart,
    QList<EntryItem>* entries, QSqlDatabase db, QString* error)
{
    entries->clear();
    QSqlQuery q(db);
    if (busiNo == Busi::Inspection) {
        if (!selectFirst(q,
                QStringLiteral("select ID, PROJET_NAME from Mine_Prospect_Year_Inspect_App where MINE_ID=? "
                               "order by rowid"),
                { mineId }, error))
            return false;
        // The loop starts from the row the query stands on after selectFirst and moves on with
        // q.next() until none is left.
        for (bool row = q.isValid(); row; row = q.next()) {
            // Names are shown trimmed; a name of blanks only is no name.
            const QString name = q.value(1).toString().trimmed();
            entries->append(
                { name.isEmpty() ? PlaceholderEntryName : name, q.value(0).toString(), FormEntryKind });
        }
        if (entries->isEmpty())
            entries->append({ PlaceholderEntryName, NewEntryId, FormEntryKind });
    } else {
        if (!selectFirst(q,
                QStringLiteral("select APPLY_ID, projet_name from mine_prospect_base_apply where Mine_ID=? "
                               "order by rowid"),
                { mineId }, error))
            return false;
        // The applications are collected first because q is reused for each transfer query inside
        // the next loop.
        QList<QPair<QString, QString>> applications;
        for (bool row = q.isValid(); row; row = q.next())
            applications.append({ q.value(0).toString(), q.value(1).toString() });
        for (const auto& [applyId, name] : applications) {
            if (busiNo == Busi::Transfer) {
                if (!selectFirst(q,
                        QStringLiteral("select ATTORNTYPE, apply_type from mine_prospect_transfer_apply "
                                       "where Apply_ID=? order by rowid limit 1"),
                        { applyId }, error))
                    return false;
                *attornType = q.isValid() ? q.value(0).toString() : QString();
                *attornPart = q.isValid() ? q.value(1).toString() : QString();
            }
            // For businesses other than transfer, the prefix uses whatever attornType and
            // attornPart the caller passed in.
            const QString caption = entryCaptionPrefix(busiNo, *attornType, *attornPart)
                + (name.isEmpty() ? PlaceholderEntryName : name);
            entries->append({ caption, applyId, FormEntryKind });
        }
        if (entries->isEmpty())
            entries->append(
                { placeholderEntryCaption(busiNo, *attornType, *attornPart), NewEntryId, FormEntryKind });
    }
    // The materials entry is appended on every successful path, after the forms.
    entries->append({ MaterialsEntryCaption, MaterialsEntryId, MaterialsEntryKind });
    return true;
}

} // namespace kq
