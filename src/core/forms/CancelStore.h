#pragma once

#include "core/data/DataHelpers.h"
#include "core/forms/CancelValues.h"

#include <QSqlDatabase>

namespace kq {

// The cancellation row of an application (mine_prospect_complete_apply) and the two archive
// columns of its base row. Values are bound parameters; keys come from GetNewId inside a
// transaction. A caller that saves several rows opens its own WriteTransaction around them.

// The kinds of dictionary kind 11 with codes above 70, in table order.
bool ReadLogoutKinds(QList<WordEntry>* kinds, QSqlDatabase db = mainDb(), QString* error = nullptr);

// The key of the application's cancellation row; one is inserted when there is none.
// `created` (optional) tells which happened.
bool FindOrAddCompletion(int applyId, int* completeId, bool* created = nullptr, QSqlDatabase db = mainDb(),
    QString* error = nullptr);

// Fills the cancellation fields of `values` from the row `completeId`: the licence number and
// the fee trimmed, dates as "yyyy-MM-dd" (a time of day is dropped), the area and memos as
// stored, the kind with its dictionary name. `found` is false without a row.
bool ReadCompletion(
    int completeId, CancelValues* values, bool* found, QSqlDatabase db = mainDb(), QString* error = nullptr);
// Fills first_time_setup and project_record_no from the application's base row.
bool ReadArchiveInfo(
    int applyId, CancelValues* values, bool* found, QSqlDatabase db = mainDb(), QString* error = nullptr);

// Writes the cancellation row. An empty validity date leaves the stored one; the kind is
// written only when one is selected. Fails when the row does not exist.
bool WriteCompletion(
    int completeId, const CancelValues& values, QSqlDatabase db = mainDb(), QString* error = nullptr);
// Writes project_record_no, project_kind "70" and, when not empty, first_time_setup.
bool WriteArchiveInfo(
    int applyId, const CancelValues& values, QSqlDatabase db = mainDb(), QString* error = nullptr);

// "yyyy-MM-dd" for a stored date text ("yyyy-MM-dd", "yyyy/M/d", with or without a time of
// day); empty when the text is empty or not a date.
QString StoredDayText(const QString& stored);

} // namespace kq
