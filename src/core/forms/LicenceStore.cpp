/*
 * Reads and writes the rows of a licence application: its base row, its proposer row and its
 * yearly survey-fare rows. The text columns come from LicenceTextFields, split by each field's row
 * and reached through its member pointer, so the table and the SQL stay in step. Coded drop-downs
 * store their code and get their name back from the word dictionary. The division name comes from
 * GetCantonName and the survey unit from the certificate number. Values are bound parameters; only
 * integer keys and column names from the tables go into the SQL text.
 */
#include "core/forms/LicenceStore.h"

#include "core/data/DataHelpers.h"
#include "core/data/StoreHelpers.h"
#include "core/data/Transaction.h"
#include "core/forms/LicenceFields.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace kq {

namespace {

// Name of a dictionary code, empty when there is none.
bool wordName(const QString& code, int kind, QString* name, QSqlDatabase db, QString* error)
{
    // The name is cleared first, so a blank code leaves it empty and still succeeds. The code is
    // trimmed, and the kind is passed as decimal text, e.g. kind 16 as "16".
    name->clear();
    if (code.trimmed().isEmpty())
        return true;
    return GetWordName(code.trimmed(), QString::number(kind), name, db, error);
}

} // namespace

// The new base row is tied to the project through Mine_ID, and its key comes back in applyId. The
// proposer and fare rows below hang off that key through their Apply_ID column.
bool InsertBaseInfo(int mineId, int* applyId, QSqlDatabase db, QString* error)
{
    return insertKeyed(QStringLiteral("mine_prospect_base_apply"), QStringLiteral("APPLY_ID"),
        QStringLiteral("Mine_ID"), mineId, applyId, db, error);
}

bool InsertProposer(int applyId, int* proposerId, QSqlDatabase db, QString* error)
{
    return insertKeyed(QStringLiteral("Mine_prospect_proposer_apply"), QStringLiteral("ID"),
        QStringLiteral("Apply_ID"), applyId, proposerId, db, error);
}

bool InsertSurveyFare(int applyId, int* fareId, QSqlDatabase db, QString* error)
{
    return insertKeyed(QStringLiteral("mine_prospect_survey_fare_app"), QStringLiteral("ID"),
        QStringLiteral("APPLY_ID"), applyId, fareId, db, error);
}

// info is reset first, so a missing row returns true with found false. With several proposer rows
// the lowest ID is taken; with none, proposerId keeps its default.
bool FindApplication(int applyId, BaseRowInfo* info, QSqlDatabase db, QString* error)
{
    *info = BaseRowInfo();
    QSqlQuery q(db);
    if (!selectFirst(q,
            QStringLiteral("select APPLY_ID, project_record_no, Apply_No from mine_prospect_base_apply "
                           "where APPLY_ID=?"),
            { applyId }, error))
        return false;
    if (!q.isValid())
        return true;
    info->found = true;
    info->projectRecordNo = q.value(1).toString();
    info->applyNo = q.value(2).toString();
    QSqlQuery p(db);
    if (!selectFirst(p,
            QStringLiteral("select ID from Mine_prospect_proposer_apply where Apply_ID=? order by ID"),
            { applyId }, error))
        return false;
    if (p.isValid())
        info->proposerId = p.value(0).toInt();
    return true;
}

// Only the base fields, the table date, the picked values and the coded values are set; proposer
// fields in v keep what they held. A missing row gives true with found false, and applyNo may be
// null.
bool ReadBaseInfo(
    int applyId, LicenceValues* v, bool* found, QString* applyNo, QSqlDatabase db, QString* error)
{
    *found = false;
    QSqlQuery q(db);
    if (!selectFirst(
            q, QStringLiteral("select * from mine_prospect_base_apply where APPLY_ID=?"), { applyId }, error))
        return false;
    if (!q.isValid())
        return true;
    *found = true;
    const QSqlRecord rec = q.record();
    const auto text
        = [&](const char* column) { return q.value(rec.indexOf(QLatin1String(column))).toString(); };
    const auto trimmed = [&](const char* column) { return text(column).trimmed(); };

    if (applyNo)
        *applyNo = text("Apply_No");
    // Texts come back trimmed and memos as stored, as each field's trimmedOnRead flag says.
    for (const FormField& f : LicenceTextFields()) {
        if (f.row == FieldRow::Base)
            v->*f.value = f.trimmedOnRead ? trimmed(f.column) : text(f.column);
    }
    v->writeTableDate = trimmed("write_table_date");

    v->canton = { QString(), text("canton_location") };
    if (!v->canton.code.isEmpty() && !GetCantonName(v->canton.code, &v->canton.text, db, error))
        return false;
    // The survey unit is not read from a column here. It is looked up from the certificate number,
    // trimmed, and left empty when there is no number.
    v->surveyUnits.clear();
    if (!v->certificateNo.isEmpty()) {
        if (!GetSurveyUnitName(v->certificateNo, &v->surveyUnits, db, error))
            return false;
        v->surveyUnits = v->surveyUnits.trimmed();
    }
    v->surveyMineKind = { QString(), text("survey_mine_kind") };
    if (!v->surveyMineKind.code.isEmpty()) {
        // Only the mineral-kind name is kept; the design size the lookup also returns is dropped.
        QString designSize;
        if (!GetMineCodeInfo(v->surveyMineKind.code, &v->surveyMineKind.text, &designSize, db, error))
            return false;
    }

    const struct
    {
        CodedValue& value;
        const char* column;
        int kind;
    } coded[] = { { v->surveyPhase, "survey_phase", 2 }, { v->projectProperty, "project_property", 3 },
        { v->obtainMethod, "mine_obtain_method", 16 }, { v->economyType, "economy_kind", 1 },
        { v->orgKind, "IN_ORGKIND", 56 } };
    // An empty stored code skips the entry, so that member keeps what the caller passed in. A
    // stored code sets the code, index -1 and the dictionary name.
    for (const auto& c : coded) {
        const QString code = text(c.column);
        if (code.isEmpty())
            continue;
        c.value.code = code;
        c.value.index = -1;
        if (!wordName(code, c.kind, &c.value.text, db, error))
            return false;
    }
    return true;
}

// Every proposer field is trimmed on read, whatever its trimmedOnRead flag says. A missing row
// gives true with found false.
bool ReadProposer(int proposerId, LicenceValues* v, bool* found, QSqlDatabase db, QString* error)
{
    *found = false;
    QSqlQuery q(db);
    if (!selectFirst(q, QStringLiteral("select * from Mine_prospect_proposer_apply where ID=?"),
            { proposerId }, error))
        return false;
    if (!q.isValid())
        return true;
    *found = true;
    for (const FormField& f : LicenceTextFields()) {
        if (f.row == FieldRow::Proposer)
            v->*f.value = columnText(q, QLatin1String(f.column)).trimmed();
    }
    return true;
}

bool ReadSurveyFares(int applyId, QList<SurveyFareRow>* rows, QSqlDatabase db, QString* error)
{
    rows->clear();
    QSqlQuery q(db);
    if (!selectFirst(q,
            QStringLiteral("select ID, APPLY_ID, SURVEY_YEAR, SURVEY_FARE from mine_prospect_survey_fare_app "
                           "where APPLY_ID=? order by ID"),
            { applyId }, error))
        return false;
    // isValid covers the first row and next each further row, so an empty result leaves the list
    // empty. Rows come in key order.
    for (bool row = q.isValid(); row; row = q.next())
        rows->append(
            { q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString() });
    return true;
}

// Apply_No is always reset to 000000, and every base column of the table is written, so an empty
// box clears its stored value. The SET list grows with LicenceTextFields.
bool WriteBaseInfo(
    int applyId, const LicenceValues& v, const QString& projectKind, QSqlDatabase db, QString* error)
{
    QStringList sets;
    QVariantList binds;
    // An empty text clears its column.
    const auto set = [&](const char* column, const QString& value) {
        sets << QLatin1String(column) + QLatin1String("=?");
        binds << textOrNull(value);
    };
    set("Apply_No", QStringLiteral("000000"));
    for (const FormField& f : LicenceTextFields()) {
        if (f.row == FieldRow::Base)
            set(f.column, v.*f.value);
    }
    set("canton_location", v.canton.code);
    set("survey_mine_kind", v.surveyMineKind.code);
    set("write_table_date", v.writeTableDate);
    set("project_kind", projectKind);
    const struct
    {
        const CodedValue& value;
        const char* column;
    } coded[] = { { v.surveyPhase, "survey_phase" }, { v.projectProperty, "project_property" },
        { v.obtainMethod, "mine_obtain_method" }, { v.economyType, "economy_kind" },
        { v.orgKind, "IN_ORGKIND" } };
    // A coded column is written only when codedColumnValue yields a value; otherwise its stored
    // code stays.
    for (const auto& c : coded) {
        QVariant code;
        if (codedColumnValue(c.value, &code))
            set(c.column, code.toString()); // an empty text is written as NULL
    }
    // The key is bound last to match the trailing APPLY_ID=? placeholder.
    binds << applyId;
    return updateOne(
        QStringLiteral("update mine_prospect_base_apply set %1 where APPLY_ID=?").arg(sets.join(u',')), binds,
        QStringLiteral("申请基本信息记录 %1 ").arg(applyId), db, error);
}

bool WriteProposer(int proposerId, const LicenceValues& v, QSqlDatabase db, QString* error)
{
    QStringList sets;
    QVariantList binds;
    for (const FormField& f : LicenceTextFields()) {
        if (f.row == FieldRow::Proposer) {
            sets << QLatin1String(f.column) + QLatin1String("=?");
            binds << textOrNull(v.*f.value);
        }
    }
    binds << proposerId;
    return updateOne(
        QStringLiteral("update Mine_prospect_proposer_apply set %1 where ID=?").arg(sets.join(u',')), binds,
        QStringLiteral("申请人记录 %1 ").arg(proposerId), db, error);
}

// project_record_no is always written, with empty written as NULL. An empty first_time_setup is
// written as NULL only with EmptyDate::Clear; otherwise the stored date stays. An empty
// projectKind leaves project_kind as stored.
bool WriteArchiveColumns(int applyId, const QString& projectRecordNo, const QString& firstTimeSetup,
    EmptyDate emptyDate, const QString& projectKind, QSqlDatabase db, QString* error)
{
    QStringList sets { QStringLiteral("project_record_no=?") };
    QVariantList binds { textOrNull(projectRecordNo) };
    if (!firstTimeSetup.isEmpty() || emptyDate == EmptyDate::Clear) {
        sets << QStringLiteral("first_time_setup=?");
        binds << textOrNull(firstTimeSetup);
    }
    if (!projectKind.isEmpty()) {
        sets << QStringLiteral("project_kind=?");
        binds << projectKind;
    }
    binds << applyId;
    return updateOne(
        QStringLiteral("update mine_prospect_base_apply set %1 where APPLY_ID=?").arg(sets.join(u',')), binds,
        QStringLiteral("申请基本信息记录 %1 ").arg(applyId), db, error);
}

// APPLY_ID is rewritten too, so the row moves to whatever application row.applyId names.
bool UpdateSurveyFare(const SurveyFareRow& row, QSqlDatabase db, QString* error)
{
    return updateOne(QStringLiteral("update mine_prospect_survey_fare_app set APPLY_ID=?, SURVEY_YEAR=?, "
                                    "SURVEY_FARE=? where ID=?"),
        { row.applyId, textOrNull(row.year), textOrNull(row.fare), row.id },
        QStringLiteral("勘查投入记录 %1 ").arg(row.id), db, error);
}

// The batch works on a copy, and *rows gets the new keys only after the commit. An early return
// therefore leaves the caller's list, with its zero keys, as it was.
bool WriteSurveyFares(int applyId, QList<SurveyFareRow>* rows, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    QList<SurveyFareRow> written = *rows;
    // The leading 0 keeps the not in list from being empty; with no rows, every stored fare of the
    // application is deleted. For example, rows keyed 0 and 7: the first gets a new key, say 9,
    // and this application's fares other than 7 and 9 are removed.
    QStringList kept { QStringLiteral("0") };
    for (SurveyFareRow& row : written) {
        // A row already carrying another application's key keeps that key, but the delete below
        // looks only at applyId.
        if (row.applyId == 0)
            row.applyId = applyId;
        if (row.id == 0 && !InsertSurveyFare(row.applyId, &row.id, db, error))
            return false;
        if (!UpdateSurveyFare(row, db, error))
            return false;
        kept << QString::number(row.id);
    }
    // Stored years the list no longer holds were removed from the grid (deleted after the
    // inserts, so a new year never takes a removed year's key).
    if (!execute(db,
            QStringLiteral("delete from mine_prospect_survey_fare_app where APPLY_ID=? and ID not in (%1)")
                .arg(kept.join(u',')),
            { applyId }, error))
        return false;
    if (!tx.commit(error))
        return false;
    *rows = written;
    return true;
}

// Deletes one fare by key without opening a transaction of its own.
bool DeleteSurveyFare(int fareId, QSqlDatabase db, QString* error)
{
    QSqlQuery q(db);
    return execute(
        q, QStringLiteral("delete from mine_prospect_survey_fare_app where ID=?"), { fareId }, error);
}

} // namespace kq
