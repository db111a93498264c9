#pragma once

#include "core/data/Database.h"
#include "core/forms/CancelValues.h"
#include "core/forms/ChangeValues.h"
#include "core/forms/InspectValues.h"
#include "core/forms/LicenceStore.h"
#include "core/forms/LicenceValues.h"
#include "core/forms/TransferStore.h"
#include "core/forms/TransferValues.h"
#include "core/geometry/CoordRow.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace kq {

// One save function per form. Each takes everything the form shows (values and grid rows),
// writes it in one transaction and, when a step fails, rolls the whole save back and says
// which step failed with the message the form shows for it. A form gathers its values, calls
// once and shows the result; no write of a save happens anywhere else.

// The keys of a new application's rows.
struct LicenceEntryKeys
{
    int applyId = 0;
    int proposerId = 0;
    int fareId = 0;
};

// A new application of project `mineId`: base row, applicant row and one investment year, in
// one transaction.
bool CreateLicenceEntry(
    int mineId, LicenceEntryKeys* keys, QSqlDatabase db = mainDb(), QString* error = nullptr);
// A new change, continuation or retention application: the licence rows and the project's
// first old permit number, in one transaction.
bool CreateChangeEntry(
    int mineId, LicenceEntryKeys* keys, QSqlDatabase db = mainDb(), QString* error = nullptr);

struct SaveResult
{
    bool ok = true;
    // The failed step's message, e.g. "保存基本信息失败！"; empty when the transaction itself
    // could not begin or commit (the form then reports a database failure).
    QString message;
    QString title = QStringLiteral("提示"); // caption of the message box
    bool warning = false; // shown with the warning icon
    QString error; // the database's reason

    // Records the failure; `asWarning` shows it as a warning titled "警告". Returns false.
    bool fail(const QString& stepMessage, const QString& reason, bool asWarning = false);
};

// The licence part, which the change, transfer and cancellation forms save with their own.
struct LicenceSaveInput
{
    int applyId = 0;
    int proposerId = 0;
    QString projectKind = LicenceProjectKind;
    LicenceValues values;
    // The investment grid's years: keyed years are updated, years without a key inserted
    // (they receive their key), stored years missing from the list deleted.
    QList<SurveyFareRow> fares;
    // The points shown on the coordinate page, in their system.
    CoordSystem coordSystem = CoordSystem::Sys80;
    QList<CoordRow> coords;
};

// Writes the licence part inside the caller's transaction: base row, applicant, investment
// years, shown points. False with the failed step in `result`.
bool WriteLicencePart(LicenceSaveInput* input, SaveResult* result, QSqlDatabase db = mainDb());

SaveResult SaveLicence(LicenceSaveInput* input, QSqlDatabase db = mainDb());
// Change, continuation and retention: the licence part, the project's change record
// `changeId` and the base row's archive columns.
SaveResult SaveChange(
    LicenceSaveInput* licence, int changeId, const ChangeValues& change, QSqlDatabase db = mainDb());
// Transfer: the licence part and the transfer rows (see WriteTransferData); `hisId` receives
// the history row written.
SaveResult SaveTransfer(LicenceSaveInput* licence, const TransferKeys& keys, const TransferValues& transfer,
    int* hisId, QSqlDatabase db = mainDb());
// Cancellation: the licence part, the cancellation row `completeId` and the archive columns.
SaveResult SaveCancellation(
    LicenceSaveInput* licence, int completeId, const CancelValues& cancel, QSqlDatabase db = mainDb());
// Annual inspection: the inspection row and its size rows (rows without a key receive one).
SaveResult SaveInspection(
    int inspectId, const InspectValues& values, QList<DiggingsSizeRow>* sizes, QSqlDatabase db = mainDb());

} // namespace kq
