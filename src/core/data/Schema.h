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

struct TableDef
{
    const char* name;
    const char* key; // the integer record key, or nullptr for tables without one
    std::vector<ColumnDef> columns;
};

// The one schema source: the working database, the package template and the tests are all
// created from this list. Names keep their historical spelling; SQLite matches them without
// regard to case.
const std::vector<TableDef>& schemaTables();
const TableDef* findTable(const QString& name);

bool createSchema(QSqlDatabase db, QString* error);

// Tables of the schema that `db` lacks (compared without regard to case).
QStringList missingTables(QSqlDatabase db);

} // namespace kq
