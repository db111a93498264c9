// The project's table tree: deletion, package export and package import each reach every
// table that holds a project's rows.
#include "core/data/Business.h"
#include "core/data/ProjectTree.h"
#include "core/data/Schema.h"
#include "core/exchange/PackageExport.h"
#include "core/exchange/PackageImport.h"
#include "core/shell/ProjectCommands.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QHash>
#include <QSqlQuery>
#include <algorithm>

using namespace kq;
using namespace kq::test;

namespace {

// Helpers that give each case a project spread over every table of the tree, and a snapshot of row
// counts to compare before and after.
class ProjectTreeTest : public DatabaseTest
{
protected:
    // One row in every table of the project's tree, each linked to the project's row of the
    // table it links to. Returns the project's Mine_ID.
    int fillProject(const QString& busiNo)
    {
        // Maps each table to the key given to its row, so that a later table can link to it; this
        // relies on projectTables listing each table after the tables it links to.
        QHash<const TableDef*, int> keys;
        for (const TableDef* t : projectTables()) {
            // The new key is the table's maximum plus one, or 1 on an empty table; a table holding
            // keys 1 and 2 gets 3.
            const int key = m_db->scalar(QStringLiteral("select coalesce(max(%1), 0) + 1 from %2")
                                             .arg(QLatin1String(t->key), QLatin1String(t->name)))
                                .toInt();
            QStringList columns { QLatin1String(t->key) };
            QVariantList values { key };
            for (const TableLink& link : t->links) {
                columns << QLatin1String(link.column);
                // A link holds the linked row's key as text; a table that has not been filled yet
                // would give 0.
                values << QString::number(keys.value(findTable(QLatin1String(link.table))));
            }
            // Only the project's root row gets the business number and a name built from its key,
            // such as 项目1.
            if (t == &projectRootTable()) {
                columns << QStringLiteral("busino") << QStringLiteral("Proj_Name");
                values << busiNo << QStringLiteral("项目%1").arg(key);
            }
            // One placeholder per value, so three columns give "?,?,?".
            m_db->exec(QStringLiteral("insert into %1 (%2) values (%3)")
                           .arg(QLatin1String(t->name), columns.join(u','),
                               QStringList(values.size(), QStringLiteral("?")).join(u',')),
                values);
            keys.insert(t, key);
        }
        return keys.value(&projectRootTable());
    }

    // Row count of every schema table, keyed by table name.
    QHash<QString, int> counts() const
    {
        QHash<QString, int> c;
        for (const TableDef& t : schemaTables())
            c.insert(QLatin1String(t.name), m_db->count(QLatin1String(t.name)));
        return c;
    }
};

// Tables are matched by address, so t must be the very entry that schemaTables holds.
bool inTree(const TableDef& t)
{
    for (const TableDef* p : projectTables()) {
        if (p == &t)
            return true;
    }
    return false;
}

TEST_F(ProjectTreeTest, EveryKeyedTableHangsFromTheProject)
{
    for (const TableDef& t : schemaTables()) {
        SCOPED_TRACE(t.name);
        // A table has a key exactly when it belongs to the project tree.
        EXPECT_EQ(t.key != nullptr, inTree(t));
        if (inTree(t)) {
            EXPECT_TRUE(isUnder(t, projectRootTable()));
        }
        for (const TableLink& link : t.links) {
            // Every link must name a known table and a column that exists in the linking table.
            const TableDef* linked = findTable(QLatin1String(link.table));
            ASSERT_NE(linked, nullptr);
            EXPECT_NE(findColumn(t, QLatin1String(link.column)), nullptr);
            // Parents come first, so an import finds every link's new key.
            EXPECT_LT(std::find(projectTables().begin(), projectTables().end(), linked),
                std::find(projectTables().begin(), projectTables().end(), &t));
        }
    }
}

TEST_F(ProjectTreeTest, DeletingAProjectEmptiesEveryTableOfIt)
{
    // Two projects each put one row into every tree table, so deleting one must take exactly one
    // row from each of them.
    const int doomed = fillProject(Busi::Transfer);
    fillProject(Busi::Transfer);
    const QHash<QString, int> before = counts();
    QString error;
    ASSERT_TRUE(DeleteProject(QString::number(doomed), m_db->db(), &error)) << error.toStdString();
    for (const TableDef& t : schemaTables()) {
        SCOPED_TRACE(t.name);
        const QString name = QLatin1String(t.name);
        // Tables outside the tree keep their counts.
        EXPECT_EQ(m_db->count(name), inTree(t) ? before.value(name) - 1 : before.value(name));
    }
}

// Removing the other project's base row must also take the rows beneath it, one per table, and
// leave the first project untouched.
TEST_F(ProjectTreeTest, RemovingAnEntryTakesEveryRowBelowIt)
{
    fillProject(Busi::Transfer);
    const int other = fillProject(Busi::Transfer);
    const QString entry
        = m_db->scalar(
                  QStringLiteral("select APPLY_ID from mine_prospect_base_apply where Mine_ID=?"), { other })
              .toString();
    const QHash<QString, int> before = counts();
    QString error;
    ASSERT_TRUE(RemoveEntryRows(Busi::Transfer, entry, m_db->db(), &error)) << error.toStdString();
    const TableDef& base = *findTable(QStringLiteral("mine_prospect_base_apply"));
    for (const TableDef& t : schemaTables()) {
        SCOPED_TRACE(t.name);
        const QString name = QLatin1String(t.name);
        // Only tables under mine_prospect_base_apply lose a row; other tables of the same project
        // keep theirs.
        EXPECT_EQ(m_db->count(name), before.value(name) - (inTree(t) && isUnder(t, base) ? 1 : 0));
    }
}

TEST_F(ProjectTreeTest, PackagesCarryAndImportsCopyEveryTableOfTheBusiness)
{
    for (const BusinessInfo& business : businesses()) {
        SCOPED_TRACE(business.code.toStdString());
        // Two projects per business; only the first is exported, so the package must hold no rows
        // of the second.
        const int mineId = fillProject(business.code);
        fillProject(business.code);

        ExportRequest request;
        request.mineId = QString::number(mineId);
        request.busiNo = business.code;
        request.folder = m_db->dir();
        request.packageName = QStringLiteral("包") + business.code;
        request.overwrite = true;
        const ExportResult exported = ExportPackage(request, {}, m_db->db());
        ASSERT_EQ(exported.status, ExchangeStatus::Ok) << exported.error.toStdString();

        // The package holds the project's one row of every table its business keeps rows in.
        const QString conn = QStringLiteral("tree_package");
        {
            // The extracted file is deleted first, because every business in the loop reuses the
            // same path.
            QString opened = m_db->dir() + QStringLiteral("/unpacked.db");
            QFile::remove(opened);
            QString error;
            ASSERT_EQ(extractPackageDatabase(
                          exported.packagePath, opened, DefaultPackageSizeLimit, m_db->dir(), {}, &error),
                ExchangeStatus::Ok)
                << error.toStdString();
            // The enclosing block destroys this handle before removeDatabase runs.
            QSqlDatabase package = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
            package.setDatabaseName(opened);
            ASSERT_TRUE(package.open());
            for (const TableDef* t : projectTables()) {
                SCOPED_TRACE(t->name);
                QSqlQuery q(package);
                ASSERT_TRUE(q.exec(QStringLiteral("select count(*) from %1").arg(QLatin1String(t->name))));
                ASSERT_TRUE(q.next());
                // The project has one row per table, but the package carries only the tables that
                // serve this business.
                EXPECT_EQ(q.value(0).toInt(), servesBusiness(*t, business.code) ? 1 : 0);
            }
        }
        QSqlDatabase::removeDatabase(conn);

        // An import copies every table of the business that imports take.
        const QStringList sequence = importSequence(business.code);
        const QHash<QString, int> before = counts();
        const ImportResult imported = ImportPackage({ exported.packagePath, business.code }, {}, m_db->db());
        // Inspection has no import sequence, so its import result is not checked.
        if (business.code == Busi::Inspection) {
            EXPECT_TRUE(sequence.isEmpty());
            continue;
        }
        ASSERT_TRUE(imported.ok()) << imported.text().toStdString();
        for (const TableDef* t : projectTables()) {
            SCOPED_TRACE(t->name);
            const QString name = QLatin1String(t->name);
            const bool copied
                = t == &projectRootTable() || (t->imported && servesBusiness(*t, business.code));
            // The import sequence must name exactly the tables that are copied besides the root.
            EXPECT_EQ(copied, t == &projectRootTable() || sequence.contains(name));
            // A table has an import rule exactly when it is marked as imported.
            EXPECT_EQ(importRule(name) != nullptr, t->imported);
            EXPECT_EQ(m_db->count(name), before.value(name) + (copied ? 1 : 0));
        }
    }
}

} // namespace
