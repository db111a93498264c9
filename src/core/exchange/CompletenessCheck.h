#pragma once

#include "core/data/Database.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace kq {

// Completeness checks run on a project's stored rows before it is exported. Each check
// appends one fault line per missing item to `faults`, in the order the user reads them; no
// line means the check passed. A value counts as missing when its text is empty (null or
// ""); blanks count as present. They return false only on a database error.

// Base rows, applicant rows and the corner points of the 80 system. The funding line is not
// checked for 050215 and 050205; the archive number and first set-up date not for 050201.
bool CheckBaseApply(const QString& mineId, const QString& busiNo, QStringList* faults,
    QSqlDatabase db = mainDb(), QString* error = nullptr);
bool CheckTransfer(
    const QString& mineId, QStringList* faults, QSqlDatabase db = mainDb(), QString* error = nullptr);
bool CheckChange(
    const QString& mineId, QStringList* faults, QSqlDatabase db = mainDb(), QString* error = nullptr);
bool CheckCancel(
    const QString& mineId, QStringList* faults, QSqlDatabase db = mainDb(), QString* error = nullptr);

// The business code (busino) of a project; `found` false when there is no such project.
bool ReadProjectBusiness(const QString& mineId, QString* busiNo, bool* found, QSqlDatabase db = mainDb(),
    QString* error = nullptr);

// The checks of the business in order; a second check runs only after the first passed, so
// `faults` holds the lines of at most one failed check (empty: the project may be exported).
bool CheckBeforeExport(const QString& mineId, const QString& busiNo, QStringList* faults,
    QSqlDatabase db = mainDb(), QString* error = nullptr);

} // namespace kq
