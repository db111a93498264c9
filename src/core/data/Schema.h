#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

namespace kq {

struct ColumnDef
{
    const char* name;
    const char* type; // SQLite declared type, which fixes the column's affinity
};

// A column of one table that holds the key of a row of another table.
struct TableLink
{
    const char* column;
    const char* table;
};

struct TableDef
{
    const char* name;
    const char* key; // the integer record key, or nullptr for tables without one
    std::vector<ColumnDef> columns;
    // The table's place in a project's table tree (see ProjectTree.h). The first link names
    // the parent; further links name other tables of the project whose rows a row refers to.
    // A table without links that a project table refers to holds rows shared between the
    // rows that refer to them. Reference tables have no links.
    std::vector<TableLink> links = {};
    // Businesses whose entries keep rows here (applies to the whole subtree); empty: every
    // business.
    QStringList businesses = {};
    // Whether an import copies the table's rows (a package carries them either way).
    bool imported = true;
};

// The one schema source: the working database, the package template and the tests are all
// created from this list. Names keep their historical spelling; SQLite matches them without
// regard to case.
const std::vector<TableDef>& schemaTables();
const TableDef* findTable(const QString& name);
// The column of `table` named `column` (without regard to case), nullptr when it has none.
const ColumnDef* findColumn(const TableDef& table, const QString& column);

bool createSchema(QSqlDatabase db, QString* error);

// Tables of the schema that `db` lacks (compared without regard to case).
QStringList missingTables(QSqlDatabase db);

} // namespace kq
