/*
 * Turns the schema's table links into a project table tree, and that tree into SQL. The rows of a
 * table that hang from chosen root rows become a nested "in (select …)" condition, built by
 * following first links up to the root. deleteRowsUnder deletes with those conditions.
 * projectTables and projectRootTable are built once from schemaTables, and tables here are
 * compared by address, so every TableDef pointer must point into that one static list. A shared
 * table has no parent, so its rows are reached through the referrer that sharedReferrer finds.
 */
#include "core/data/ProjectTree.h"

#include "core/data/DataHelpers.h"
#include "core/data/StoreHelpers.h"

#include <QSqlQuery>

namespace kq {

namespace {

// Keeps schema order, so each table follows those it links to. Tables that have no links and that
// nothing links to are left out.
std::vector<const TableDef*> collectProjectTables()
{
    std::vector<const TableDef*> tables;
    for (const TableDef& t : schemaTables()) {
        if (&t == &projectRootTable() || !t.links.empty() || sharedReferrer(t))
            tables.push_back(&t);
    }
    return tables;
}

const TableDef& linkedTable(const TableLink& link)
{
    // Found without regard to case. A name missing from the schema trips the assert in debug
    // builds.
    const TableDef* t = findTable(QLatin1String(link.table));
    Q_ASSERT(t);
    return *t;
}

// The keys of `parent`'s rows under `root`, as a sub-select; as text when `asText`.
QString keysUnder(const TableDef& parent, const TableDef& root, const QString& rootKeys, bool asText)
{
    // When the parent is the root and no cast is needed, the link column is compared with the root
    // keys directly, as in "Mine_ID in (?)".
    if (&parent == &root && !asText)
        return rootKeys;
    // A TEXT link column gets the key cast to text. FILE_SCAN under Mine_Proj with rootKeys "?"
    // gives "pk_values in (select cast(ID as text) from FILE_LIST where Mine_ID in (?))".
    const QString key = asText ? QStringLiteral("cast(%1 as text)").arg(QLatin1String(parent.key))
                               : QLatin1String(parent.key);
    return QStringLiteral("select %1 from %2 where %3")
        .arg(key, QLatin1String(parent.name), rowsUnder(parent, root, rootKeys));
}

} // namespace

const TableDef& projectRootTable()
{
    static const TableDef* root = findTable(QStringLiteral("Mine_Proj"));
    return *root;
}

const std::vector<const TableDef*>& projectTables()
{
    static const std::vector<const TableDef*> tables = collectProjectTables();
    return tables;
}

const TableDef* parentTable(const TableDef& table)
{
    return table.links.empty() ? nullptr : &linkedTable(table.links.front());
}

const TableDef* sharedReferrer(const TableDef& table, const char** column)
{
    // The root and tables with a parent are never shared. Otherwise the referrer is the first
    // table in schema order that links here through any of its links, first or later.
    if (!table.links.empty() || &table == &projectRootTable())
        return nullptr;
    for (const TableDef& t : schemaTables()) {
        for (const TableLink& link : t.links) {
            if (&linkedTable(link) == &table) {
                if (column)
                    *column = link.column;
                return &t;
            }
        }
    }
    return nullptr;
}

bool isUnder(const TableDef& table, const TableDef& ancestor)
{
    if (&table == &ancestor)
        return true;
    if (const TableDef* parent = parentTable(table))
        return isUnder(*parent, ancestor);
    if (const TableDef* referrer = sharedReferrer(table))
        return isUnder(*referrer, ancestor);
    return false;
}

bool servesBusiness(const TableDef& table, const QString& busiNo)
{
    return table.businesses.isEmpty() || table.businesses.contains(busiNo);
}

bool isReferenced(const TableDef& table)
{
    for (const TableDef* t : projectTables()) {
        for (const TableLink& link : t->links) {
            if (&linkedTable(link) == &table && &table != &projectRootTable())
                return true;
        }
    }
    return false;
}

QString rowsUnder(const TableDef& table, const TableDef& root, const QString& rootKeys)
{
    if (&table == &root)
        return QStringLiteral("%1 in (%2)").arg(QLatin1String(table.key), rootKeys);
    if (const TableDef* parent = parentTable(table)) {
        const char* column = table.links.front().column;
        const ColumnDef* def = findColumn(table, QLatin1String(column));
        // Only the first link is followed, and the declared type of its column decides the text
        // cast.
        const bool asText = def && qstrcmp(def->type, "TEXT") == 0;
        return QStringLiteral("%1 in (%2)")
            .arg(QLatin1String(column), keysUnder(*parent, root, rootKeys, asText));
    }
    // A shared table's keys must appear in the referrer's column, taken over the referrer's rows
    // under root, e.g. "His_ID in (select His_ID from mine_prospect_transfer_appRel where …)".
    const char* column = nullptr;
    const TableDef* referrer = sharedReferrer(table, &column);
    Q_ASSERT(referrer);
    return QStringLiteral("%1 in (select %2 from %3 where %4)")
        .arg(QLatin1String(table.key), QLatin1String(column), QLatin1String(referrer->name),
            rowsUnder(*referrer, root, rootKeys));
}

bool deleteRowsUnder(
    QSqlDatabase db, const TableDef& root, const QString& rootKeys, const QVariantList& binds, QString* error)
{
    std::vector<const TableDef*> tables;
    for (const TableDef* t : projectTables()) {
        if (isUnder(*t, root))
            tables.push_back(t);
    }

    // Shared rows referred to from the rows that go; each goes afterwards unless another row
    // still refers to it.
    struct Held
    {
        const TableDef* table;
        const TableDef* referrer;
        const char* column;
        QVariantList keys;
    };
    std::vector<Held> held;
    // These keys are read before any delete, because once the referrer's rows are gone this
    // sub-select finds nothing.
    for (const TableDef* t : tables) {
        const char* column = nullptr;
        const TableDef* referrer = sharedReferrer(*t, &column);
        if (!referrer)
            continue;
        Held h { t, referrer, column, {} };
        QSqlQuery q(db);
        if (!selectFirst(q,
                QStringLiteral("select distinct %1 from %2 where %3 and %1 is not null")
                    .arg(QLatin1String(column), QLatin1String(referrer->name),
                        rowsUnder(*referrer, root, rootKeys)),
                binds, error))
            return false;
        // An empty result leaves q invalid, so no keys are held and that shared table is left
        // alone.
        for (bool row = q.isValid(); row; row = q.next())
            h.keys << q.value(0);
        held.push_back(std::move(h));
    }

    // Children before their parents: a child's rows are found through its parent's.
    for (auto it = tables.rbegin(); it != tables.rend(); ++it) {
        if (sharedReferrer(**it))
            continue;
        if (!execute(db,
                QStringLiteral("delete from %1 where %2")
                    .arg(QLatin1String((*it)->name), rowsUnder(**it, root, rootKeys)),
                binds, error))
            return false;
    }
    // Each key is bound twice: once as the shared row's key and once for the check that no
    // referrer row still names it. A failure returns with the earlier deletes already run.
    for (const Held& h : held) {
        for (const QVariant& key : h.keys) {
            if (!execute(db,
                    QStringLiteral("delete from %1 where %2=? and not exists (select 1 from %3 where %4=?)")
                        .arg(QLatin1String(h.table->name), QLatin1String(h.table->key),
                            QLatin1String(h.referrer->name), QLatin1String(h.column)),
                    { key, key }, error))
                return false;
        }
    }
    return true;
}

} // namespace kq
