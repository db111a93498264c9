#pragma once

#include "core/data/Database.h"
#include "core/geometry/SheetCells.h"
#include "core/pickers/PickerData.h"

#include <QString>
#include <QStringList>

namespace kq {

// Upkeep of the register of survey units (mine_survey_qualification) by the user: units are
// added, edited, removed and imported from a sheet. These are the user's own data: a refresh
// of the shipped reference data adds missing sample units and never touches these.

// The longest certificate number the register holds.
constexpr int CertificateNoLength = 14;

// One unit as entered: every field trimmed before use.
struct SurveyUnit
{
    QString certificateNo;
    QString name;
    QString address;
    QString approveOperation;
    QString legalRepresentative;
};

// What is wrong with a unit before it can be stored: an empty or too long certificate number,
// an empty name. Empty when the unit can be stored.
QStringList SurveyUnitFaults(const SurveyUnit& unit);

// Adds a new unit; refused (false, error) when its certificate number is already registered.
bool AddSurveyUnit(const SurveyUnit& unit, QSqlDatabase db = mainDb(), QString* error = nullptr);

// Replaces the unit registered under `certificateNo` (its number may change, unless the new
// number belongs to another unit).
bool UpdateSurveyUnit(const QString& certificateNo, const SurveyUnit& unit, QSqlDatabase db = mainDb(),
    QString* error = nullptr);

bool RemoveSurveyUnit(const QString& certificateNo, QSqlDatabase db = mainDb(), QString* error = nullptr);

// The unit registered under `certificateNo`; false with an empty error when there is none.
bool FindSurveyUnit(
    const QString& certificateNo, SurveyUnit* unit, QSqlDatabase db = mainDb(), QString* error = nullptr);

// The register sheet: a title row, then one unit a row with the certificate number, name,
// address, approved scope and legal representative in columns 1 to 5. Empty rows are skipped.
// Every row is checked before anything is written (a fault names its row and column); then
// one transaction adds the new certificates and updates the registered ones.
struct UnitImportResult
{
    int added = 0;
    int updated = 0;
};
bool ParseSurveyUnitSheet(const QList<QStringList>& cells, QList<SurveyUnit>* units, SheetError* error);
bool ImportSurveyUnits(
    const QString& path, UnitImportResult* result, QSqlDatabase db = mainDb(), SheetError* error = nullptr);

// Rows of the register in its display form.
SurveyUnit toSurveyUnit(const SurveyUnitRow& row);

} // namespace kq
