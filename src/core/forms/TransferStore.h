#pragma once

#include "core/data/Database.h"
#include "core/forms/TransferValues.h"

#include <QSqlDatabase>

namespace kq {

// The rows a transfer application keeps besides the licence rows: its transfer row
// (mine_prospect_transfer_apply), its transferor (Mine_prospect_trans_body_apply), its link
// (mine_prospect_transfer_appRel) to the history row (mine_prospect_transfer_apphis) that all
// applications of the project share. Keys are allocated with GetNewId inside a transaction;
// every function that writes more than one row does it in one WriteTransaction.

inline const QString TransferProjectKind = QStringLiteral("24");

// The entry's transfer row; `transferId` 0 when there is none.
bool FindTransfer(int applyId, int* transferId, QSqlDatabase db = mainDb(), QString* error = nullptr);

// Creates the transfer rows of an entry that has none, in one transaction: the transfer row
// with `attornType` and `attornPart`, a transferor row and the history link. When the
// project's first transfer is already linked to a history row the entry shares it: the link
// names that row, the archive number and first set-up date of the first application are copied
// into this entry's base row and its transferor into this entry's transferor row.
bool AddTransferRecords(int applyId, int mineId, const QString& attornType, const QString& attornPart,
    TransferKeys* keys, QSqlDatabase db = mainDb(), QString* error = nullptr);

bool AddTransferBody(int transferId, int* bodyId, QSqlDatabase db = mainDb(), QString* error = nullptr);
// A link to history row `hisId` (0: a link without history yet).
bool AddTransferRel(
    int transferId, int hisId, int* relId, QSqlDatabase db = mainDb(), QString* error = nullptr);
bool AddHistory(int* hisId, QSqlDatabase db = mainDb(), QString* error = nullptr);
// The entry's history link: `relId` 0 without one, `hisId` 0 while it names no history row.
bool FindTransferRel(
    int transferId, int* relId, int* hisId, QSqlDatabase db = mainDb(), QString* error = nullptr);

// Finds the entry's transfer rows or creates them (AddTransferRecords, for the project of the
// entry's base row), and makes sure the entry has a history link. `keys` receives every key.
bool OpenTransferEntry(int applyId, const QString& attornType, const QString& attornPart, TransferKeys* keys,
    QSqlDatabase db = mainDb(), QString* error = nullptr);

// Readers: texts trimmed, memos as stored, coded values with their dictionary names (index
// -1: the GUI finds the item). `found` is false without the row (values then unchanged).
bool ReadTransfer(int transferId, TransferValues* values, QString* attornType, QString* attornPart,
    bool* found, QSqlDatabase db = mainDb(), QString* error = nullptr);
bool ReadTransferBody(int transferId, TransferValues* values, int* bodyId, bool* found,
    QSqlDatabase db = mainDb(), QString* error = nullptr);
// The history row the entry is linked to, then the archive number and first set-up date of
// the entry's base row.
bool ReadHistory(int transferId, int applyId, TransferValues* values, bool* found, QSqlDatabase db = mainDb(),
    QString* error = nullptr);

// Writers. Empty texts clear their columns; a coded value without a selected item leaves its
// column as stored.
bool WriteTransfer(
    int transferId, const TransferValues& values, QSqlDatabase db = mainDb(), QString* error = nullptr);
// The transferor of every application of the project (a transfer row without a transferor
// row gets one).
bool WriteTransferBodies(
    int mineId, const TransferValues& values, QSqlDatabase db = mainDb(), QString* error = nullptr);
// The history row the entry is linked to; when there is none yet (or the link names a row
// that does not exist) a new one is created. `hisId` receives its key.
bool WriteHistory(int transferId, const TransferValues& values, int* hisId, QSqlDatabase db = mainDb(),
    QString* error = nullptr);
// Links every application of the project to history row `hisId` (creating missing links) and
// removes history rows that no link names any more.
bool LinkHistory(int mineId, int hisId, QSqlDatabase db = mainDb(), QString* error = nullptr);
// Archive number, first set-up date and project_kind "24" of the entry's base row.
bool WriteTransferBase(
    int applyId, const TransferValues& values, QSqlDatabase db = mainDb(), QString* error = nullptr);

// The steps of a transfer save, in order.
enum class TransferWriteStep { None, Transfer, Bodies, History, Link, Base };

// The transfer part of a save, in one transaction (a savepoint inside the caller's): the five
// writers above in order, for the project of the entry's base row. On failure nothing of it
// stays and `failed` names the step.
bool WriteTransferData(int applyId, const TransferKeys& keys, const TransferValues& values, int* hisId,
    TransferWriteStep* failed, QSqlDatabase db = mainDb(), QString* error = nullptr);

} // namespace kq
