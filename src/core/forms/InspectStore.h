#pragma once

#include "core/data/Database.h"
#include "core/forms/InspectValues.h"

#include <QSqlDatabase>

namespace kq {

// The rows of one annual inspection: the inspection row (Mine_Prospect_Year_Inspect_App) and
// its mining-area size rows (Mine_Prospect_Diggings_Size). Values are bound parameters; keys
// come from GetNewId inside a transaction. A caller that saves several rows opens its own
// WriteTransaction around them.

// Inserts an inspection row for project `mineId`; `inspectId` receives its key.
bool InsertInspection(int mineId, int* inspectId, QSqlDatabase db = mainDb(), QString* error = nullptr);
// Fills `values` from the inspection row: texts and memos trimmed except Permit_No (as
// stored), dates as "yyyy-MM-dd", the economy type and mineral kind with their names.
// `found` is false without a row.
bool ReadInspection(
    int inspectId, InspectValues* values, bool* found, QSqlDatabase db = mainDb(), QString* error = nullptr);
// Writes the inspection row: Permit_No as typed, the other texts trimmed, the validity dates
// (cleared when empty), the fill-in date only when not empty, the economy code only when a
// type is selected, the mineral-kind code. Fails when the row does not exist.
bool WriteInspection(
    int inspectId, const InspectValues& values, QSqlDatabase db = mainDb(), QString* error = nullptr);

// The size rows of the inspection in key order.
bool ReadDiggingsSizes(
    int inspectId, QList<DiggingsSizeRow>* rows, QSqlDatabase db = mainDb(), QString* error = nullptr);
// Inserts an empty size row for the inspection; `id` receives its key.
bool InsertDiggingsSize(int inspectId, int* id, QSqlDatabase db = mainDb(), QString* error = nullptr);
bool UpdateDiggingsSize(const DiggingsSizeRow& row, QSqlDatabase db = mainDb(), QString* error = nullptr);
bool DeleteDiggingsSize(int id, QSqlDatabase db = mainDb(), QString* error = nullptr);
// Writes every row of the list: a row without a key gets one (and is inserted), a row
// without an inspection gets `inspectId`. A keyed row that no longer exists is an error.
bool WriteDiggingsSizes(
    int inspectId, QList<DiggingsSizeRow>* rows, QSqlDatabase db = mainDb(), QString* error = nullptr);

} // namespace kq
