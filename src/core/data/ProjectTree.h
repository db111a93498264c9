#pragma once

#include "core/data/Schema.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <vector>

namespace kq {

// The tables that hold a project's rows, as the schema links them (TableDef::links): Mine_Proj
// at the root, every other table below its parent. Deleting a project, writing a package and
// importing one all walk this one tree, so a table added to the schema with its links is
// deleted, exported and imported with the rest.

// Every table of a project, Mine_Proj first, each after the tables it links to.
const std::vector<const TableDef*>& projectTables();
const TableDef& projectRootTable();

// The parent of `table` (its first link), nullptr for the root and for shared tables.
const TableDef* parentTable(const TableDef& table);
// A shared table (rows referred to from other rows, without a parent of its own): the one
// table that refers to it and the referring column; nullptr for other tables.
const TableDef* sharedReferrer(const TableDef& table, const char** column = nullptr);
// Whether `table` is `ancestor` or hangs from it (a shared table hangs where its referrer does).
bool isUnder(const TableDef& table, const TableDef& ancestor);
// Whether entries of business `busiNo` keep rows in the table.
bool servesBusiness(const TableDef& table, const QString& busiNo);
// Whether some other project table links to `table` (other than the root).
bool isReferenced(const TableDef& table);

// The condition (for "where") that selects the rows of `table` hanging from the rows of `root`
// whose keys `rootKeys` gives: "?" or a sub-select. `rootKeys` appears once in the result, so
// the caller binds its values once. `table` must be under `root`.
QString rowsUnder(const TableDef& table, const TableDef& root, const QString& rootKeys);

// Deletes the rows of `root` chosen by `rootKeys` (taking `binds`) and every row hanging from
// them; a shared row goes when no row refers to it any more. Run it inside a transaction.
bool deleteRowsUnder(QSqlDatabase db, const TableDef& root, const QString& rootKeys,
    const QVariantList& binds, QString* error = nullptr);

} // namespace kq
