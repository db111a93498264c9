/*
 * Validates, adds, updates, removes and finds survey units in mine_survey_qualification, keyed by
 * certificate number, and imports them from a spreadsheet. Every field is trimmed before it is
 * checked or written. SurveyUnitFaults is the check that adding and updating share. Add and Update
 * each check inside their own WriteTransaction that the number is free. ImportSurveyUnits parses
 * the whole sheet before writing anything. It then calls Add or Update for each unit inside one
 * outer WriteTransaction, which it commits only after every unit has succeeded.
 */
#include "core/pickers/SurveyUnitRegister.h"

#include "core/data/DataHelpers.h"
#include "core/data/StoreHelpers.h"
#include "core/data/Transaction.h"

#include <QSqlQuery>

namespace kq {

namespace {

// Columns read per sheet row: certificate number, name, address, approval, legal representative,
// in the order of SurveyUnit.
const int SheetColumns = 5;

SurveyUnit trimmed(const SurveyUnit& u)
{
    return { u.certificateNo.trimmed(), u.name.trimmed(), u.address.trimmed(), u.approveOperation.trimmed(),
        u.legalRepresentative.trimmed() };
}

// exists is set only when the query succeeds; it is true when the select returned a row.
bool certificateExists(const QString& certificateNo, bool* exists, QSqlDatabase db, QString* error)
{
    QSqlQuery q(db);
    if (!selectFirst(q, QStringLiteral("select 1 from mine_survey_qualification where certificate_no=?"),
            { certificateNo }, error))
        return false;
    *exists = q.isValid();
    return true;
}

// True means refused, with the faults joined one per line; an empty list returns false so the
// caller goes on.
bool refuse(const QStringList& faults, QString* error)
{
    if (faults.isEmpty())
        return false;
    if (error)
        *error = faults.join(QLatin1Char('\n'));
    return true;
}

QString duplicateFault(const QString& certificateNo)
{
    return QStringLiteral("资格证号“%1”已登记").arg(certificateNo);
}

// False with the duplicate fault (or the database's error) when a unit already holds the number.
bool certificateIsFree(const QString& certificateNo, QSqlDatabase db, QString* error)
{
    // error is written only for a duplicate or a database failure; a free number leaves it
    // untouched.
    bool exists = false;
    if (!certificateExists(certificateNo, &exists, db, error))
        return false;
    if (exists && error)
        *error = duplicateFault(certificateNo);
    return !exists;
}

} // namespace

QStringList SurveyUnitFaults(const SurveyUnit& input)
{
    // The checks run on a trimmed copy, so a field of blanks counts as empty and the length is
    // measured after trimming.
    const SurveyUnit u = trimmed(input);
    QStringList faults;
    // Empty and too long exclude each other for the number; the name is checked on its own, so
    // both fields can add faults.
    if (u.certificateNo.isEmpty())
        faults << QStringLiteral("资格证号不能为空");
    else if (u.certificateNo.size() > CertificateNoLength)
        faults << QStringLiteral("资格证号“%1”超过%2个字符").arg(u.certificateNo).arg(CertificateNoLength);
    if (u.name.isEmpty())
        faults << QStringLiteral("勘查单位名称不能为空");
    return faults;
}

SurveyUnit toSurveyUnit(const SurveyUnitRow& row)
{
    // A null column, such as a unit without a name, becomes an empty string.
    return { row.certificateNo.toString(), row.unitName.toString(), row.address.toString(),
        row.approveOperation.toString(), row.legalRepresentative.toString() };
}

bool AddSurveyUnit(const SurveyUnit& input, QSqlDatabase db, QString* error)
{
    if (refuse(SurveyUnitFaults(input), error))
        return false;
    // Trimmed again because SurveyUnitFaults trims only its own copy.
    const SurveyUnit u = trimmed(input);
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    // The test runs inside the transaction, so the check and the insert see the same table.
    if (!certificateIsFree(u.certificateNo, db, error))
        return false;
    QSqlQuery q(db);
    if (!execute(q,
            QStringLiteral(
                "insert into mine_survey_qualification (certificate_no, survey_units, units_address, "
                "approve_operation, Legal_representative) values (?, ?, ?, ?, ?)"),
            { u.certificateNo, u.name, textOrNull(u.address), textOrNull(u.approveOperation),
                textOrNull(u.legalRepresentative) },
            error))
        return false;
    return tx.commit(error);
}

bool UpdateSurveyUnit(const QString& certificateNo, const SurveyUnit& input, QSqlDatabase db, QString* error)
{
    if (refuse(SurveyUnitFaults(input), error))
        return false;
    const SurveyUnit u = trimmed(input);
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    // Keeping the number skips the test, since the edited row itself holds it; a changed number
    // must be free.
    if (u.certificateNo != certificateNo && !certificateIsFree(u.certificateNo, db, error))
        return false;
    QSqlQuery q(db);
    if (!execute(q,
            QStringLiteral(
                "update mine_survey_qualification set certificate_no=?, survey_units=?, "
                "units_address=?, approve_operation=?, Legal_representative=? where certificate_no=?"),
            { u.certificateNo, u.name, textOrNull(u.address), textOrNull(u.approveOperation),
                textOrNull(u.legalRepresentative), certificateNo },
            error))
        return false;
    // Zero affected rows means the old number is not registered; the function returns before
    // commit.
    if (q.numRowsAffected() != 1) {
        if (error)
            *error = QStringLiteral("资格证号“%1”未登记").arg(certificateNo);
        return false;
    }
    return tx.commit(error);
}

bool RemoveSurveyUnit(const QString& certificateNo, QSqlDatabase db, QString* error)
{
    // A single delete without a transaction; a missing number gives the same "not registered" text
    // as Update.
    QSqlQuery q(db);
    if (!execute(q, QStringLiteral("delete from mine_survey_qualification where certificate_no=?"),
            { certificateNo }, error))
        return false;
    if (q.numRowsAffected() != 1) {
        if (error)
            *error = QStringLiteral("资格证号“%1”未登记").arg(certificateNo);
        return false;
    }
    return true;
}

bool FindSurveyUnit(const QString& certificateNo, SurveyUnit* unit, QSqlDatabase db, QString* error)
{
    // Cleared so that a missing unit (false with an empty error) can be told from a database
    // failure (false with text).
    if (error)
        error->clear();
    QSqlQuery q(db);
    if (!selectFirst(q,
            QStringLiteral("select certificate_no, survey_units, units_address, approve_operation, "
                           "Legal_representative from mine_survey_qualification where certificate_no=?"),
            { certificateNo }, error))
        return false;
    if (!q.isValid())
        return false;
    *unit = { q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
        q.value(4).toString() };
    return true;
}

bool ParseSurveyUnitSheet(const QList<QStringList>& cells, QList<SurveyUnit>* units, SheetError* error)
{
    units->clear();
    QHash<QString, int> seen; // certificate number -> its row
    // Sheet rows are reported 1-based as r + 1; the first data row, r = 1, is reported as row 2.
    for (int r = 1; r < cells.size(); ++r) { // row 0 holds the titles
        const QStringList& row = cells.at(r);
        // A row counts as blank only when every cell trims to empty, so an empty row is blank too;
        // blank rows are skipped without error.
        bool blank = true;
        for (const QString& cell : row)
            blank = blank && cell.trimmed().isEmpty();
        if (blank)
            continue;
        const SurveyUnit u
            = trimmed({ row.value(0), row.value(1), row.value(2), row.value(3), row.value(4) });
        const auto fail = [&](int column, const QString& text) {
            if (error)
                *error = { SheetError::Content, r + 1, column, text };
            return false;
        };
        if (u.certificateNo.isEmpty())
            return fail(1, QStringLiteral("资格证号不能为空"));
        if (u.certificateNo.size() > CertificateNoLength)
            return fail(
                1, QStringLiteral("资格证号“%1”超过%2个字符").arg(u.certificateNo).arg(CertificateNoLength));
        // A repeated number is reported at its later row, naming the earlier one: the same number
        // in rows 3 and 7 fails at row 7, naming row 3.
        if (seen.contains(u.certificateNo))
            return fail(1,
                QStringLiteral("资格证号“%1”与第%2行重复")
                    .arg(u.certificateNo)
                    .arg(seen.value(u.certificateNo)));
        if (u.name.isEmpty())
            return fail(2, QStringLiteral("勘查单位名称不能为空"));
        // A row is recorded only after all its checks have passed.
        seen.insert(u.certificateNo, r + 1);
        units->append(u);
    }
    // A sheet with titles only, or with only blank rows, fails with row 0 and column 0.
    if (units->isEmpty()) {
        if (error)
            *error = { SheetError::Content, 0, 0, QStringLiteral("表格中没有勘查单位") };
        return false;
    }
    return true;
}

bool ImportSurveyUnits(const QString& path, UnitImportResult* result, QSqlDatabase db, SheetError* error)
{
    *result = {};
    QList<QStringList> cells;
    if (!ReadSheetCells(path, SheetColumns, &cells, error))
        return false;
    QList<SurveyUnit> units;
    if (!ParseSurveyUnitSheet(cells, &units, error))
        return false;

    QString dbError;
    // Database failures are reported as Io errors carrying the database's text.
    const auto failed = [&] {
        if (error)
            *error = { SheetError::Io, 0, 0, dbError };
        return false;
    };
    WriteTransaction tx(db);
    if (!tx.begin(&dbError))
        return failed();
    UnitImportResult counts;
    for (const SurveyUnit& u : units) {
        bool exists = false;
        if (!certificateExists(u.certificateNo, &exists, db, &dbError))
            return failed();
        // An existing number is updated under the same number, so Update skips the free-number
        // test; both calls validate, trim and open their own WriteTransaction inside the outer
        // one.
        if (exists ? !UpdateSurveyUnit(u.certificateNo, u, db, &dbError) : !AddSurveyUnit(u, db, &dbError))
            return failed();
        ++(exists ? counts.updated : counts.added);
    }
    if (!tx.commit(&dbError))
        return failed();
    *result = counts;
    return true;
}

} // namespace kq
