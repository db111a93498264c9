#include "core/forms/LicenceStore.h"

#include "core/data/DataHelpers.h"
#include "core/data/Transaction.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace kq {

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Inserts a row holding only its key and its parent key, allocating the key.
bool insertKeyed(const QString& table, const QString& keyColumn, const QString& parentColumn, int parent,
    int* id, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    const int key = GetNewId(table, keyColumn, db, error);
    if (key <= 0)
        return false;
    QSqlQuery q(db);
    if (!RunQuery(2, q,
            QStringLiteral("insert into %1 (%2, %3) values (?, ?)").arg(table, keyColumn, parentColumn),
            { key, parent }, error))
        return false;
    if (!tx.commit(error))
        return false;
    *id = key;
    return true;
}

// Runs an update that must hit exactly one row.
bool updateOne(
    const QString& sql, const QVariantList& binds, const QString& what, QSqlDatabase db, QString* error)
{
    QSqlQuery q(db);
    if (!RunQuery(2, q, sql, binds, error))
        return false;
    if (q.numRowsAffected() != 1) {
        setError(error, QStringLiteral("%1不存在").arg(what));
        return false;
    }
    return true;
}

QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Name of a dictionary code, empty when there is none.
bool wordName(const QString& code, int kind, QString* name, QSqlDatabase db, QString* error)
{
    name->clear();
    if (code.trimmed().isEmpty())
        return true;
    return GetWordName(code.trimmed(), QString::number(kind), name, db, error);
}

} // namespace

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

bool FindApplication(int applyId, BaseRowInfo* info, QSqlDatabase db, QString* error)
{
    *info = BaseRowInfo();
    QSqlQuery q(db);
    if (!RunQuery(1, q,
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
    if (!RunQuery(1, p,
            QStringLiteral("select ID from Mine_prospect_proposer_apply where Apply_ID=? order by ID"),
            { applyId }, error))
        return false;
    if (p.isValid())
        info->proposerId = p.value(0).toInt();
    return true;
}

bool ReadBaseInfo(
    int applyId, LicenceValues* v, bool* found, QString* applyNo, QSqlDatabase db, QString* error)
{
    *found = false;
    QSqlQuery q(db);
    if (!RunQuery(1, q, QStringLiteral("select * from mine_prospect_base_apply where APPLY_ID=?"),
            { applyId }, error))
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
    v->projetName = trimmed("projet_name");
    v->geographyLocation = trimmed("geography_location");
    v->totalArea = trimmed("total_area");
    v->moneyAmount = trimmed("money_amount");
    v->nationalInvest = trimmed("national_invest");
    v->localInvest = trimmed("local_invest");
    v->enterpriseInvest = trimmed("enterprise_invest");
    v->foreignCompanyInvest = trimmed("foreign_company_invest");
    v->personalInvest = trimmed("personal_invest");
    v->otherInvest = trimmed("other_invest");
    v->fundManageMode = text("fund_manage_mode");
    v->workTaskPurpose = text("work_task_purpose");
    v->missionaryFitout = text("missionary_fitout");
    v->workload = text("workload");
    v->writeTableDate = trimmed("write_table_date");

    v->canton = { QString(), text("canton_location") };
    if (!v->canton.code.isEmpty() && !GetCantonName(v->canton.code, &v->canton.text, db, error))
        return false;
    v->certificateNo = trimmed("certificate_no");
    v->surveyUnits.clear();
    if (!v->certificateNo.isEmpty()) {
        if (!GetSurveyUnitName(v->certificateNo, &v->surveyUnits, db, error))
            return false;
        v->surveyUnits = v->surveyUnits.trimmed();
    }
    v->surveyMineKind = { QString(), text("survey_mine_kind") };
    if (!v->surveyMineKind.code.isEmpty()) {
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

bool ReadProposer(int proposerId, LicenceValues* v, bool* found, QSqlDatabase db, QString* error)
{
    *found = false;
    QSqlQuery q(db);
    if (!RunQuery(1, q,
            QStringLiteral("select Proposer, Address, Link_man, Telephone, Postalcode, Legal_Representative, "
                           "bank_of_deposit, Bank_account from Mine_prospect_proposer_apply where ID=?"),
            { proposerId }, error))
        return false;
    if (!q.isValid())
        return true;
    *found = true;
    QString* fields[] = { &v->proposer, &v->address, &v->linkMan, &v->telephone, &v->postalcode,
        &v->legalRepresentative, &v->bankOfDeposit, &v->bankAccount };
    for (int i = 0; i < 8; ++i)
        *fields[i] = q.value(i).toString().trimmed();
    return true;
}

bool ReadSurveyFares(int applyId, QList<SurveyFareRow>* rows, QSqlDatabase db, QString* error)
{
    rows->clear();
    QSqlQuery q(db);
    if (!RunQuery(1, q,
            QStringLiteral("select ID, APPLY_ID, SURVEY_YEAR, SURVEY_FARE from mine_prospect_survey_fare_app "
                           "where APPLY_ID=? order by ID"),
            { applyId }, error))
        return false;
    for (bool row = q.isValid(); row; row = q.next())
        rows->append(
            { q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toString() });
    return true;
}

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
    set("projet_name", v.projetName);
    set("geography_location", v.geographyLocation);
    set("certificate_no", v.certificateNo);
    set("total_area", v.totalArea);
    set("money_amount", v.moneyAmount);
    set("national_invest", v.nationalInvest);
    set("local_invest", v.localInvest);
    set("enterprise_invest", v.enterpriseInvest);
    set("foreign_company_invest", v.foreignCompanyInvest);
    set("personal_invest", v.personalInvest);
    set("other_invest", v.otherInvest);
    set("fund_manage_mode", v.fundManageMode);
    set("work_task_purpose", v.workTaskPurpose);
    set("missionary_fitout", v.missionaryFitout);
    set("workload", v.workload);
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
    for (const auto& c : coded) {
        QVariant code;
        if (codedColumnValue(c.value, &code))
            set(c.column, code.toString()); // an empty text is written as NULL
    }
    binds << applyId;
    return updateOne(
        QStringLiteral("update mine_prospect_base_apply set %1 where APPLY_ID=?").arg(sets.join(u',')), binds,
        QStringLiteral("申请基本信息记录 %1 ").arg(applyId), db, error);
}

bool WriteProposer(int proposerId, const LicenceValues& v, QSqlDatabase db, QString* error)
{
    return updateOne(
        QStringLiteral("update Mine_prospect_proposer_apply set Proposer=?, Address=?, Link_man=?, "
                       "Telephone=?, Postalcode=?, Legal_Representative=?, bank_of_deposit=?, "
                       "Bank_account=? where ID=?"),
        { textOrNull(v.proposer), textOrNull(v.address), textOrNull(v.linkMan), textOrNull(v.telephone),
            textOrNull(v.postalcode), textOrNull(v.legalRepresentative), textOrNull(v.bankOfDeposit),
            textOrNull(v.bankAccount), proposerId },
        QStringLiteral("申请人记录 %1 ").arg(proposerId), db, error);
}

bool UpdateSurveyFare(const SurveyFareRow& row, QSqlDatabase db, QString* error)
{
    return updateOne(QStringLiteral("update mine_prospect_survey_fare_app set APPLY_ID=?, SURVEY_YEAR=?, "
                                    "SURVEY_FARE=? where ID=?"),
        { row.applyId, textOrNull(row.year), textOrNull(row.fare), row.id },
        QStringLiteral("勘查投入记录 %1 ").arg(row.id), db, error);
}

bool WriteSurveyFares(int applyId, QList<SurveyFareRow>* rows, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    QList<SurveyFareRow> written = *rows;
    for (SurveyFareRow& row : written) {
        if (row.applyId == 0)
            row.applyId = applyId;
        if (row.id == 0 && !InsertSurveyFare(row.applyId, &row.id, db, error))
            return false;
        if (!UpdateSurveyFare(row, db, error))
            return false;
    }
    if (!tx.commit(error))
        return false;
    *rows = written;
    return true;
}

bool DeleteSurveyFare(int fareId, QSqlDatabase db, QString* error)
{
    QSqlQuery q(db);
    return RunQuery(
        2, q, QStringLiteral("delete from mine_prospect_survey_fare_app where ID=?"), { fareId }, error);
}

} // namespace kq
