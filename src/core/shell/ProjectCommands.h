#pragma once

#include "core/data/Database.h"

#include <QString>

namespace kq {

// A new GUID in registry form: 32 upper-case hexadecimal digits grouped 8-4-4-4-12, with
// hyphens, in braces.
QString newProjectGuid();

// Inserts the Mine_Proj row of a new project (key allocated inside the same transaction):
// Proj_Name as typed, busino, Remark only when `remark` is not empty, System_Type "4", a new
// pguid. `mineId` receives the new key as text.
bool CreateProjectRow(const QString& projectName, const QString& busiNo, const QString& remark,
    QString* mineId, QSqlDatabase db = mainDb(), QString* error = nullptr);

// Deletes a project with every row that hangs on it, in one transaction: its applications
// with their applicant, survey-investment, coordinate (both systems), change, cancellation
// and transfer rows; the transfer history rows no other project's link still refers to; its
// change record; its inspection rows with their size rows; its materials with their pages;
// and the Mine_Proj row. Rows of other projects and the opinion tables are not touched.
bool DeleteProject(const QString& mineId, QSqlDatabase db = mainDb(), QString* error = nullptr);

// Deletes the rows of one application entry in one transaction. For 050204 the id is an
// inspection row: that row and its size rows go, nothing else. For the other businesses the
// application's base, applicant, survey-investment, coordinate, change link, cancellation and
// transfer rows go (a transfer history row only when nothing refers to it any more). An id
// that is not a saved key ("-1") deletes nothing and succeeds.
bool RemoveEntryRows(
    const QString& busiNo, const QString& entryId, QSqlDatabase db = mainDb(), QString* error = nullptr);

// Whether a project of `busiNo` may get another application entry. Empty when it may, else the
// message that refuses it. For 050209 the caller still asks for the part of the new entry.
bool CheckAddEntry(const QString& busiNo, const QString& mineId, QString* refusal, QSqlDatabase db = mainDb(),
    QString* error = nullptr);

} // namespace kq
