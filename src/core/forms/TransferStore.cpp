#include "core/forms/TransferStore.h"

#include "core/data/DataHelpers.h"
#include "core/data/StoreHelpers.h"
#include "core/data/Transaction.h"
#include "core/forms/LicenceStore.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace kq {

namespace {

int keyOf(const QVariant& value)
{
    return value.isNull() ? 0 : value.toInt();
}

bool wordName(const QString& code, int kind, CodedValue* value, QSqlDatabase db, QString* error)
{
    if (code.trimmed().isEmpty())
        return true;
    value->code = code;
    value->index = -1;
    return GetWordName(code.trimmed(), QString::number(kind), &value->text, db, error);
}

// The transfer rows of every application of a project.
const QString ProjectTransfers
    = QStringLiteral("select ID from mine_prospect_transfer_apply where Apply_ID in "
                     "(select APPLY_ID from mine_prospect_base_apply where Mine_ID=?)");

bool projectTransfers(int mineId, QList<int>* ids, QSqlDatabase db, QString* error)
{
    ids->clear();
    QSqlQuery q(db);
    if (!selectFirst(q, ProjectTransfers + QStringLiteral(" order by ID"), { mineId }, error))
        return false;
    for (bool row = q.isValid(); row; row = q.next())
        *ids << q.value(0).toInt();
    return true;
}

// The project (Mine_ID) of an application's base row.
bool projectOf(int applyId, int* mineId, QSqlDatabase db, QString* error)
{
    QSqlQuery q(db);
    if (!selectFirst(q, QStringLiteral("select Mine_ID from mine_prospect_base_apply where APPLY_ID=?"),
            { applyId }, error))
        return false;
    if (!q.isValid()) {
        setError(error, QStringLiteral("申请基本信息记录 %1 不存在").arg(applyId));
        return false;
    }
    *mineId = q.value(0).toInt();
    return true;
}

const char* const BodyColumns[] = { "Proposer", "Telephone", "Address", "Postalcode", "Legal_Representative",
    "bank_of_deposit", "Bank_account", "Link_man", "economy_kind" };

} // namespace

bool FindTransfer(int applyId, int* transferId, QSqlDatabase db, QString* error)
{
    *transferId = 0;
    QSqlQuery q(db);
    if (!selectFirst(q,
            QStringLiteral("select ID from mine_prospect_transfer_apply where Apply_ID=? order by ID"),
            { applyId }, error))
        return false;
    if (q.isValid())
        *transferId = q.value(0).toInt();
    return true;
}

bool AddTransferBody(int transferId, int* bodyId, QSqlDatabase db, QString* error)
{
    return insertKeyed(QStringLiteral("Mine_prospect_trans_body_apply"), QStringLiteral("ID"),
        QStringLiteral("TRANSFER_ID"), transferId, bodyId, db, error);
}

bool AddTransferRel(int transferId, int hisId, int* relId, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    const int key
        = GetNewId(QStringLiteral("mine_prospect_transfer_appRel"), QStringLiteral("ID"), db, error);
    if (key <= 0)
        return false;
    if (!execute(db,
            QStringLiteral(
                "insert into mine_prospect_transfer_appRel (ID, TRANSFER_ID, His_ID) values (?, ?, ?)"),
            { key, transferId, hisId > 0 ? QVariant(hisId) : QVariant() }, error))
        return false;
    if (!tx.commit(error))
        return false;
    *relId = key;
    return true;
}

bool AddHistory(int* hisId, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    const int key
        = GetNewId(QStringLiteral("mine_prospect_transfer_apphis"), QStringLiteral("His_ID"), db, error);
    if (key <= 0)
        return false;
    if (!execute(db, QStringLiteral("insert into mine_prospect_transfer_apphis (His_ID) values (?)"), { key },
            error))
        return false;
    if (!tx.commit(error))
        return false;
    *hisId = key;
    return true;
}

bool FindTransferRel(int transferId, int* relId, int* hisId, QSqlDatabase db, QString* error)
{
    *relId = 0;
    *hisId = 0;
    QSqlQuery q(db);
    if (!selectFirst(q,
            QStringLiteral(
                "select ID, His_ID from mine_prospect_transfer_appRel where TRANSFER_ID=? order by ID"),
            { transferId }, error))
        return false;
    if (q.isValid()) {
        *relId = q.value(0).toInt();
        *hisId = keyOf(q.value(1));
    }
    return true;
}

bool AddTransferRecords(int applyId, int mineId, const QString& attornType, const QString& attornPart,
    TransferKeys* keys, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;

    // The project's first transfer decides whether this entry shares a history row.
    int firstId = 0;
    int firstApply = 0;
    QString type = attornType;
    {
        QSqlQuery q(db);
        if (!selectFirst(q,
                QStringLiteral(
                    "select ID, Apply_ID, ATTORNTYPE from mine_prospect_transfer_apply where Apply_ID in "
                    "(select APPLY_ID from mine_prospect_base_apply where Mine_ID=?) order by ID"),
                { mineId }, error))
            return false;
        if (q.isValid()) {
            firstId = q.value(0).toInt();
            firstApply = q.value(1).toInt();
            // A project has one transfer type: without one from the caller, the project's.
            if (type.isEmpty())
                type = q.value(2).toString();
        }
    }
    int sharedHis = 0;
    if (firstId > 0) {
        int firstRel = 0;
        if (!FindTransferRel(firstId, &firstRel, &sharedHis, db, error))
            return false;
    }

    TransferKeys k;
    k.transferId = GetNewId(QStringLiteral("mine_prospect_transfer_apply"), QStringLiteral("ID"), db, error);
    if (k.transferId <= 0)
        return false;
    if (!execute(db,
            QStringLiteral("insert into mine_prospect_transfer_apply (ID, Apply_ID, ATTORNTYPE, apply_type) "
                           "values (?, ?, ?, ?)"),
            { k.transferId, applyId, textOrNull(type), textOrNull(attornPart) }, error))
        return false;
    if (!AddTransferBody(k.transferId, &k.bodyId, db, error))
        return false;

    if (sharedHis > 0) {
        // Archive number and first set-up date of the first application.
        QSqlQuery b(db);
        if (!selectFirst(b,
                QStringLiteral("select project_record_no, first_time_setup from mine_prospect_base_apply "
                               "where APPLY_ID=?"),
                { firstApply }, error))
            return false;
        if (b.isValid()
            && !updateOne(QStringLiteral("update mine_prospect_base_apply set project_record_no=?, "
                                         "first_time_setup=? where APPLY_ID=?"),
                { b.value(0), b.value(1), applyId }, QStringLiteral("申请基本信息记录 %1 ").arg(applyId), db,
                error))
            return false;

        // The first application's transferor.
        QStringList columns;
        for (const char* c : BodyColumns)
            columns << QLatin1String(c);
        QSqlQuery t(db);
        if (!selectFirst(t,
                QStringLiteral(
                    "select %1 from Mine_prospect_trans_body_apply where TRANSFER_ID=? order by ID")
                    .arg(columns.join(u',')),
                { firstId }, error))
            return false;
        if (t.isValid()) {
            QVariantList binds;
            for (int i = 0; i < columns.size(); ++i)
                binds << t.value(i);
            binds << k.bodyId;
            if (!execute(db,
                    QStringLiteral("update Mine_prospect_trans_body_apply set %1=? where ID=?")
                        .arg(columns.join(QStringLiteral("=?, "))),
                    binds, error))
                return false;
        }
    }
    if (!AddTransferRel(k.transferId, sharedHis, &k.relId, db, error))
        return false;
    k.hisId = sharedHis;
    if (!tx.commit(error))
        return false;
    *keys = k;
    return true;
}

bool OpenTransferEntry(int applyId, const QString& attornType, const QString& attornPart, TransferKeys* keys,
    QSqlDatabase db, QString* error)
{
    TransferKeys k;
    if (!FindTransfer(applyId, &k.transferId, db, error))
        return false;
    if (k.transferId == 0) {
        int mineId = 0;
        if (!projectOf(applyId, &mineId, db, error))
            return false;
        if (!AddTransferRecords(applyId, mineId, attornType, attornPart, &k, db, error))
            return false;
        *keys = k;
        return true;
    }
    if (!FindTransferRel(k.transferId, &k.relId, &k.hisId, db, error))
        return false;
    if (k.relId == 0 && !AddTransferRel(k.transferId, 0, &k.relId, db, error))
        return false;
    *keys = k;
    return true;
}

bool ReadTransfer(int transferId, TransferValues* v, QString* attornType, QString* attornPart, bool* found,
    QSqlDatabase db, QString* error)
{
    *found = false;
    QSqlQuery q(db);
    if (!selectFirst(q,
            QStringLiteral("select ATTORNTYPE, apply_type, prepare_layOut_size, fund_condition, "
                           "technology_condition, equipment_condition from mine_prospect_transfer_apply "
                           "where ID=?"),
            { transferId }, error))
        return false;
    if (!q.isValid())
        return true;
    *found = true;
    *attornType = q.value(0).toString();
    *attornPart = q.value(1).toString();
    v->prepareLayOutSize = q.value(2).toString().trimmed();
    v->fundCondition = q.value(3).toString();
    v->technologyCondition = q.value(4).toString();
    v->equipmentCondition = q.value(5).toString();
    return true;
}

bool ReadTransferBody(
    int transferId, TransferValues* v, int* bodyId, bool* found, QSqlDatabase db, QString* error)
{
    *found = false;
    *bodyId = 0;
    QSqlQuery q(db);
    if (!selectFirst(q,
            QStringLiteral("select ID, Proposer, Legal_Representative, Address, Telephone, Postalcode, "
                           "Link_man, bank_of_deposit, Bank_account, economy_kind from "
                           "Mine_prospect_trans_body_apply where TRANSFER_ID=? order by ID"),
            { transferId }, error))
        return false;
    if (!q.isValid())
        return true;
    *found = true;
    *bodyId = q.value(0).toInt();
    QString* fields[] = { &v->proposer, &v->legalRepresentative, &v->address, &v->telephone, &v->postalcode,
        &v->linkMan, &v->bankOfDeposit, &v->bankAccount };
    for (int i = 0; i < 8; ++i)
        *fields[i] = q.value(i + 1).toString().trimmed();
    return wordName(q.value(9).toString(), 1, &v->economyType, db, error);
}

bool ReadHistory(int transferId, int applyId, TransferValues* v, bool* found, QSqlDatabase db, QString* error)
{
    *found = false;
    QSqlQuery q(db);
    if (!selectFirst(q,
            QStringLiteral("select B.* from mine_prospect_transfer_appRel A left join "
                           "mine_prospect_transfer_apphis B on A.His_ID = B.His_ID where A.TRANSFER_ID=? "
                           "order by A.ID"),
            { transferId }, error))
        return false;
    if (q.isValid()) {
        *found = true;
        const QSqlRecord rec = q.record();
        const auto text
            = [&](const char* column) { return q.value(rec.indexOf(QLatin1String(column))).toString(); };
        const struct
        {
            QString& field;
            const char* column;
            bool trim;
        } columns[] = {
            { v->oldApplyNo, "Old_Apply_No", true },
            { v->awardCertificateUnits, "Award_certificate_units", true },
            { v->transferPrice, "Transfer_price", true },
            { v->evaluateValue, "evaluate_value", true },
            { v->rightDisputed, "right_disputed", true },
            { v->evaluateUnitsName, "evaluate_units_name", true },
            { v->evaluateUnitsNo, "evaluate_units_No", true },
            { v->fundSource, "fund_source", true },
            { v->complatedLayOut, "complated_lay_out", true },
            { v->obtainDate, "obtain_date", true },
            { v->oldEffectDateStart, "OldEffect_Date_Start", true },
            { v->oldEffectDateStop, "OldEffect_Date_Stop", true },
            { v->superiorSignDate, "superior_sign_date", true },
            { v->obtainMode, "obtain_mode", false },
            { v->transferReasonMode, "transfer_reason_mode", false },
            { v->surveyEvolveInfo, "survey_evolve_info", false },
            { v->superiorIdea, "superior_idea", false },
        };
        for (const auto& c : columns)
            c.field = c.trim ? text(c.column).trimmed() : text(c.column);
        v->acceptAim = CodedValue();
        if (!wordName(text("Accept_Aim"), 18, &v->acceptAim, db, error))
            return false;
    }
    QSqlQuery b(db);
    if (!selectFirst(b,
            QStringLiteral(
                "select first_time_setup, project_record_no from mine_prospect_base_apply where APPLY_ID=?"),
            { applyId }, error))
        return false;
    if (b.isValid()) {
        v->firstTimeSetup = b.value(0).toString().trimmed();
        v->projectRecordNo = b.value(1).toString();
    }
    return true;
}

bool WriteTransfer(int transferId, const TransferValues& v, QSqlDatabase db, QString* error)
{
    return updateOne(
        QStringLiteral("update mine_prospect_transfer_apply set prepare_layOut_size=?, "
                       "fund_condition=?, technology_condition=?, equipment_condition=? where ID=?"),
        { textOrNull(v.prepareLayOutSize), textOrNull(v.fundCondition), textOrNull(v.technologyCondition),
            textOrNull(v.equipmentCondition), transferId },
        QStringLiteral("转让记录 %1 ").arg(transferId), db, error);
}

bool WriteTransferBodies(int mineId, const TransferValues& v, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    QList<int> transfers;
    if (!projectTransfers(mineId, &transfers, db, error))
        return false;
    for (int transferId : transfers) {
        QSqlQuery q(db);
        if (!selectFirst(q,
                QStringLiteral("select ID from Mine_prospect_trans_body_apply where TRANSFER_ID=?"),
                { transferId }, error))
            return false;
        int bodyId = 0;
        if (!q.isValid() && !AddTransferBody(transferId, &bodyId, db, error))
            return false;
    }
    QString sql = QStringLiteral("update Mine_prospect_trans_body_apply set Proposer=?, Telephone=?, "
                                 "Address=?, Postalcode=?, Legal_Representative=?, bank_of_deposit=?, "
                                 "Bank_account=?, Link_man=?");
    QVariantList binds { textOrNull(v.proposer), textOrNull(v.telephone), textOrNull(v.address),
        textOrNull(v.postalcode), textOrNull(v.legalRepresentative), textOrNull(v.bankOfDeposit),
        textOrNull(v.bankAccount), textOrNull(v.linkMan) };
    if (QVariant code; codedColumnValue(v.economyType, &code)) {
        sql += QStringLiteral(", economy_kind=?");
        binds << code;
    }
    sql += QStringLiteral(" where TRANSFER_ID in (%1)").arg(ProjectTransfers);
    binds << mineId;
    if (!execute(db, sql, binds, error))
        return false;
    return tx.commit(error);
}

bool WriteHistory(int transferId, const TransferValues& v, int* hisId, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    int relId = 0;
    int his = 0;
    if (!FindTransferRel(transferId, &relId, &his, db, error))
        return false;
    bool exists = false;
    if (his > 0) {
        QSqlQuery q(db);
        if (!selectFirst(q, QStringLiteral("select His_ID from mine_prospect_transfer_apphis where His_ID=?"),
                { his }, error))
            return false;
        exists = q.isValid();
    }
    if (!exists && !AddHistory(&his, db, error))
        return false;

    QStringList sets;
    QVariantList binds;
    const auto set = [&](const char* column, const QVariant& value) {
        sets << QLatin1String(column) + QLatin1String("=?");
        binds << value;
    };
    set("Old_Apply_No", textOrNull(v.oldApplyNo.trimmed()));
    set("Award_certificate_units", textOrNull(v.awardCertificateUnits));
    set("Transfer_price", textOrNull(v.transferPrice));
    set("evaluate_value", textOrNull(v.evaluateValue));
    set("right_disputed", textOrNull(v.rightDisputed));
    set("evaluate_units_name", textOrNull(v.evaluateUnitsName));
    set("evaluate_units_No", textOrNull(v.evaluateUnitsNo));
    set("fund_source", textOrNull(v.fundSource));
    set("complated_lay_out", textOrNull(v.complatedLayOut));
    set("obtain_mode", textOrNull(v.obtainMode));
    set("transfer_reason_mode", textOrNull(v.transferReasonMode));
    set("survey_evolve_info", textOrNull(v.surveyEvolveInfo));
    set("superior_idea", textOrNull(v.superiorIdea));
    set("obtain_date", textOrNull(v.obtainDate));
    set("OldEffect_Date_Start", textOrNull(v.oldEffectDateStart));
    set("OldEffect_Date_Stop", textOrNull(v.oldEffectDateStop));
    set("superior_sign_date", textOrNull(v.superiorSignDate));
    if (QVariant code; codedColumnValue(v.acceptAim, &code))
        set("Accept_Aim", code);
    binds << his;
    if (!updateOne(
            QStringLiteral("update mine_prospect_transfer_apphis set %1 where His_ID=?").arg(sets.join(u',')),
            binds, QStringLiteral("转让历史记录 %1 ").arg(his), db, error))
        return false;
    if (!tx.commit(error))
        return false;
    *hisId = his;
    return true;
}

bool LinkHistory(int mineId, int hisId, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    QList<int> transfers;
    if (!projectTransfers(mineId, &transfers, db, error))
        return false;
    QList<int> previous;
    {
        QSqlQuery q(db);
        if (!selectFirst(q,
                QStringLiteral(
                    "select distinct His_ID from mine_prospect_transfer_appRel where TRANSFER_ID in "
                    "(%1) and His_ID is not null")
                    .arg(ProjectTransfers),
                { mineId }, error))
            return false;
        for (bool row = q.isValid(); row; row = q.next())
            previous << q.value(0).toInt();
    }
    for (int transferId : transfers) {
        int relId = 0;
        int his = 0;
        if (!FindTransferRel(transferId, &relId, &his, db, error))
            return false;
        if (relId == 0 && !AddTransferRel(transferId, hisId, &relId, db, error))
            return false;
    }
    if (!execute(db,
            QStringLiteral("update mine_prospect_transfer_appRel set His_ID=? where TRANSFER_ID in (%1)")
                .arg(ProjectTransfers),
            { hisId, mineId }, error))
        return false;
    // A history row the project no longer links to would never be read or exported again.
    for (int old : previous) {
        if (old != hisId
            && !execute(db,
                QStringLiteral("delete from mine_prospect_transfer_apphis where His_ID=? and not exists "
                               "(select 1 from mine_prospect_transfer_appRel where His_ID=?)"),
                { old, old }, error))
            return false;
    }
    return tx.commit(error);
}

bool WriteTransferBase(int applyId, const TransferValues& v, QSqlDatabase db, QString* error)
{
    return WriteArchiveColumns(
        applyId, v.projectRecordNo, v.firstTimeSetup, EmptyDate::Clear, TransferProjectKind, db, error);
}

bool WriteTransferData(int applyId, const TransferKeys& keys, const TransferValues& values, int* hisId,
    TransferWriteStep* failed, QSqlDatabase db, QString* error)
{
    *failed = TransferWriteStep::None;
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    int mineId = 0;
    if (!projectOf(applyId, &mineId, db, error))
        return false;
    const auto fail = [&](TransferWriteStep step) {
        *failed = step;
        return false;
    };
    if (!WriteTransfer(keys.transferId, values, db, error))
        return fail(TransferWriteStep::Transfer);
    if (!WriteTransferBodies(mineId, values, db, error))
        return fail(TransferWriteStep::Bodies);
    int his = 0;
    if (!WriteHistory(keys.transferId, values, &his, db, error))
        return fail(TransferWriteStep::History);
    if (!LinkHistory(mineId, his, db, error))
        return fail(TransferWriteStep::Link);
    if (!WriteTransferBase(applyId, values, db, error))
        return fail(TransferWriteStep::Base);
    if (!tx.commit(error))
        return false;
    *hisId = his;
    return true;
}

} // namespace kq
