#pragma once

#include "core/data/Database.h"
#include "core/geometry/CoordRow.h"
#include "core/geometry/SheetCells.h"

#include <QSqlDatabase>
#include <functional>

namespace kq {

// The corner points of one application in one reference system, in the database. Every
// operation that writes several rows runs in one WriteTransaction (a savepoint inside an
// outer one); on failure nothing of it stays and `error` says why.

// The rows ordered by plot, ring, corner number (and key, for equal numbers).
bool ReadCoords(CoordSystem system, int applyId, QList<CoordRow>* rows, QSqlDatabase db = mainDb(),
    QString* error = nullptr);

// Allocates a key in the system's table and inserts `row` under it for `applyId`; `row.id`
// and `row.applyId` receive the values written.
bool InsertCoordRow(
    CoordSystem system, int applyId, CoordRow* row, QSqlDatabase db = mainDb(), QString* error = nullptr);

// Writes every column of a row found by its key. A row that no longer exists is an error.
bool UpdateCoordRow(
    CoordSystem system, const CoordRow& row, QSqlDatabase db = mainDb(), QString* error = nullptr);

// Writes every row of the list (each found by its key) in one transaction.
bool UpdateCoordRows(
    CoordSystem system, const QList<CoordRow>& rows, QSqlDatabase db = mainDb(), QString* error = nullptr);
// Adds a point after the row with key `currentId` (0, or any key on an empty set) and
// renumbers the ring after it (see insertPointAfter). `newId` receives the new row's key.
bool AppendCoordAfter(CoordSystem system, int applyId, int currentId, int* newId, QSqlDatabase db = mainDb(),
    QString* error = nullptr);

enum class CoordDeleteResult { Deleted, TooFew, Failed };

// Deletes the row with key `rowId` and renumbers the later points of its ring. Refused
// (TooFew, nothing changed) when the system holds 3 rows or fewer for the application.
CoordDeleteResult DeleteCoord(
    CoordSystem system, int applyId, int rowId, QSqlDatabase db = mainDb(), QString* error = nullptr);

// Inserts one imported point (allocating its key). The licence form passes its own
// AppendCoord54/AppendCoord80 here.
using CoordAppender = std::function<bool(CoordRow& row, QString* error)>;

// Replaces all points of the system for the application by `points` (each given a new key
// through `append`, or InsertCoordRow when none is given), in one transaction.
bool ReplaceCoords(CoordSystem system, int applyId, const QList<CoordRow>& points,
    const CoordAppender& append = {}, QSqlDatabase db = mainDb(), QString* error = nullptr);

// Reads a sheet file and, only when every row of it is valid, replaces the system's points
// with its rows. `imported` receives the number of points. On failure the database is as
// before: `error.kind` is Io (file or database) or Content (a bad cell, with row and column).
bool ImportCoordFile(CoordSystem system, int applyId, const QString& path, int* imported,
    const CoordAppender& append = {}, QSqlDatabase db = mainDb(), SheetError* error = nullptr);

// Writes the system's points of the application to `path` (.xls, .xlsx or .csv, as named).
bool ExportCoordFile(CoordSystem system, int applyId, const QString& path, int* exported = nullptr,
    QSqlDatabase db = mainDb(), QString* error = nullptr);

// Whether a base row with this APPLY_ID exists.
bool ApplicationExists(int applyId, bool* exists, QSqlDatabase db = mainDb(), QString* error = nullptr);

} // namespace kq
