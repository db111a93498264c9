#pragma once

#include "core/data/Database.h"
#include "core/forms/LicenceValues.h"

#include <QSqlDatabase>

namespace kq {

// The rows of one licence application: the base row (mine_prospect_base_apply), the
// applicant (Mine_prospect_proposer_apply) and the survey-investment years
// (mine_prospect_survey_fare_app). Keys are allocated with GetNewId inside a transaction.
// Values are written exactly as typed and read back as stored.

inline const QString LicenceProjectKind = QStringLiteral("10");

// Inserts the base row of a new application for project `mineId`; `applyId` receives its key.
bool InsertBaseInfo(int mineId, int* applyId, QSqlDatabase db = mainDb(), QString* error = nullptr);
// Inserts an empty applicant row for the application; `proposerId` receives its key.
bool InsertProposer(int applyId, int* proposerId, QSqlDatabase db = mainDb(), QString* error = nullptr);
// Inserts an empty survey-investment row for the application; `fareId` receives its key.
bool InsertSurveyFare(int applyId, int* fareId, QSqlDatabase db = mainDb(), QString* error = nullptr);

// What the base row identifies besides the page's values.
struct BaseRowInfo
{
    bool found = false;
    QString applyNo;
    QString projectRecordNo;
    int proposerId = 0; // first applicant row of the application, 0 without one
};

// Looks up the application: whether its base row exists, its archive number and applicant key.
bool FindApplication(int applyId, BaseRowInfo* info, QSqlDatabase db = mainDb(), QString* error = nullptr);

// Fills the base-information fields of `values` from the base row: texts trimmed (memos as
// stored), codes with their names (division, mineral, survey unit, dictionary words). Coded
// drop-downs get text and code; their index is the GUI's business. `found` is false without
// a row (values then stay as they were).
bool ReadBaseInfo(int applyId, LicenceValues* values, bool* found, QString* applyNo = nullptr,
    QSqlDatabase db = mainDb(), QString* error = nullptr);
// Fills the applicant fields from the applicant row (trimmed).
bool ReadProposer(
    int proposerId, LicenceValues* values, bool* found, QSqlDatabase db = mainDb(), QString* error = nullptr);
bool ReadSurveyFares(
    int applyId, QList<SurveyFareRow>* rows, QSqlDatabase db = mainDb(), QString* error = nullptr);

// Writes the base row: Apply_No "000000", `projectKind`, every text as typed, the picked
// codes, the date (cleared when empty) and each coded column whose drop-down has a selected
// item (the others keep their stored code).
bool WriteBaseInfo(int applyId, const LicenceValues& values, const QString& projectKind = LicenceProjectKind,
    QSqlDatabase db = mainDb(), QString* error = nullptr);
bool WriteProposer(
    int proposerId, const LicenceValues& values, QSqlDatabase db = mainDb(), QString* error = nullptr);
// Writes every survey-investment row of the list for the application; a row without a key
// gets one (and is inserted), a stored row of the application missing from the list is
// deleted. A keyed row that no longer exists is an error.
bool WriteSurveyFares(
    int applyId, QList<SurveyFareRow>* rows, QSqlDatabase db = mainDb(), QString* error = nullptr);
// What an empty first set-up date does to the stored one.
enum class EmptyDate { Keep, Clear };

// Writes the archive columns of an application's base row, which the change, transfer and
// cancellation forms keep besides the licence form's: project_record_no as typed (an empty
// number stores NULL, like every text column), first_time_setup (an empty date keeps or
// clears the stored one as `emptyDate` says: the transfer form clears it, the change and
// cancellation forms keep it), and project_kind unless `projectKind` is empty.
bool WriteArchiveColumns(int applyId, const QString& projectRecordNo, const QString& firstTimeSetup,
    EmptyDate emptyDate, const QString& projectKind, QSqlDatabase db = mainDb(), QString* error = nullptr);

bool UpdateSurveyFare(const SurveyFareRow& row, QSqlDatabase db = mainDb(), QString* error = nullptr);
bool DeleteSurveyFare(int fareId, QSqlDatabase db = mainDb(), QString* error = nullptr);

} // namespace kq
