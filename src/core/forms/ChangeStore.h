#pragma once

#include "core/data/Database.h"
#include "core/forms/ChangeValues.h"

#include <QSqlDatabase>

namespace kq {

// The rows of a change, continuation or retention application besides the licence rows: the
// project's change record (mine_prospect_change_apply, one per project, shared by all its
// entries), the relation rows holding each application's old permit numbers
// (MINE_prospect_changeapp_Rel) and the archive columns of the base row. Keys come from
// GetNewId inside a WriteTransaction; every value is bound.

struct ChangeRecord
{
    bool found = false;
    int id = 0;
    QString applyType;
    QString changeKind;
    QString changeReason;
    QString requestReason;
    QString complateInfo;
};

// The project's change record; `record->found` is false without one.
bool ReadChangeRecord(int mineId, ChangeRecord* record, QSqlDatabase db = mainDb(), QString* error = nullptr);

// The project's change record, created under a fresh key with Apply_type `changeType` when
// the project has none yet (`created` tells which). `changeId` receives its key.
bool FindOrAddChangeRecord(int mineId, const QString& changeType, int* changeId, bool* created = nullptr,
    QSqlDatabase db = mainDb(), QString* error = nullptr);

// first_time_setup and project_record_no of the application's base row, as stored.
bool ReadChangeInfo(int applyId, QString* firstTimeSetup, QString* projectRecordNo, bool* found,
    QSqlDatabase db = mainDb(), QString* error = nullptr);

// The application's old permit numbers, trimmed, in the order they were added.
bool ReadPermitList(int applyId, QStringList* numbers, QSqlDatabase db = mainDb(), QString* error = nullptr);

// Gives a new application of the project the first old permit number the project already
// holds (a further parcel of a division change starts with the first entry's number). Writes
// nothing when the project has none.
bool CopyFirstPermit(int mineId, int applyId, QSqlDatabase db = mainDb(), QString* error = nullptr);

// Stores `number` (trimmed) for the application. With `replace` the application's first
// relation row takes the number (a new row when it has none); otherwise a new row is added.
bool AddPermit(int applyId, int changeId, const QString& number, bool replace, QSqlDatabase db = mainDb(),
    QString* error = nullptr);

// Deletes the application's relation rows holding `number`; other applications keep theirs.
bool RemovePermit(int applyId, const QString& number, QSqlDatabase db = mainDb(), QString* error = nullptr);

// Writes the memos and change_kind of the change record `changeId`, which must exist.
bool WriteChangeRecord(
    int changeId, const ChangeValues& values, QSqlDatabase db = mainDb(), QString* error = nullptr);

// Writes project_record_no (as typed) and, when not empty, first_time_setup of the base row.
bool WriteChangeInfo(
    int applyId, const ChangeValues& values, QSqlDatabase db = mainDb(), QString* error = nullptr);

} // namespace kq
