/*
 * Saves each form's rows as one unit. Every Save function passes its steps to inTransaction, which
 * begins a WriteTransaction, runs the steps and commits only when all of them succeed.
 * WriteLicencePart writes the shared licence rows first, and then the form writes its own rows.
 * The first step that fails records its message and reason through SaveResult::fail, and the
 * remaining steps are skipped. Entry creation also runs its inserts in one transaction and hands
 * out the keys only on success.
 */
#include "core/forms/FormSave.h"

#include "core/data/Transaction.h"
#include "core/forms/CancelStore.h"
#include "core/forms/ChangeStore.h"
#include "core/forms/InspectStore.h"
#include "core/geometry/CoordStore.h"

namespace kq {

namespace {

// Runs `write` inside one transaction; any failure rolls all of it back.
template <typename Write> SaveResult inTransaction(QSqlDatabase db, Write write)
{
    SaveResult result;
    WriteTransaction tx(db);
    QString error;
    if (!tx.begin(&error)) {
        // The empty message marks a failure of the transaction itself, not of a step.
        result.fail(QString(), error);
        return result;
    }
    // The failing step has already filled `result` through fail, so it is returned as it is and
    // commit is skipped.
    if (!write(&result))
        return result;
    if (!tx.commit(&error))
        result.fail(QString(), error);
    return result;
}

} // namespace

bool CreateLicenceEntry(int mineId, LicenceEntryKeys* keys, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    // The keys are built in a local and copied to `keys` only after commit, so on failure the
    // caller's keys are left untouched.
    LicenceEntryKeys k;
    if (!tx.begin(error) || !InsertBaseInfo(mineId, &k.applyId, db, error)
        || !InsertProposer(k.applyId, &k.proposerId, db, error)
        || !InsertSurveyFare(k.applyId, &k.fareId, db, error) || !tx.commit(error))
        return false;
    *keys = k;
    return true;
}

bool CreateChangeEntry(int mineId, LicenceEntryKeys* keys, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    LicenceEntryKeys k;
    // CopyFirstPermit needs the applyId that CreateLicenceEntry produces, so the order of these
    // calls is fixed. CreateLicenceEntry opens its own WriteTransaction inside this one.
    if (!tx.begin(error) || !CreateLicenceEntry(mineId, &k, db, error)
        || !CopyFirstPermit(mineId, k.applyId, db, error) || !tx.commit(error))
        return false;
    *keys = k;
    return true;
}

bool SaveResult::fail(const QString& stepMessage, const QString& reason, bool asWarning)
{
    ok = false;
    message = stepMessage;
    error = reason;
    warning = asWarning;
    // The caption follows the icon: "警告" for a warning and "提示" otherwise, overwriting whatever
    // title was set before.
    title = asWarning ? QStringLiteral("警告") : QStringLiteral("提示");
    return false;
}

bool WriteLicencePart(LicenceSaveInput* in, SaveResult* result, QSqlDatabase db)
{
    QString error;
    // The order is base row, applicant, investment years and then points. Fares are passed through
    // `in` so that newly inserted years get their keys in the caller's list.
    if (!WriteBaseInfo(in->applyId, in->values, in->projectKind, db, &error))
        return result->fail(QStringLiteral("保存基本信息失败！"), error);
    if (!WriteProposer(in->proposerId, in->values, db, &error))
        return result->fail(QStringLiteral("保存探矿权人信息失败！"), error);
    if (!WriteSurveyFares(in->applyId, &in->fares, db, &error))
        return result->fail(QStringLiteral("保存勘查投入失败！"), error);
    if (!UpdateCoordRows(in->coordSystem, in->coords, db, &error))
        return result->fail(QStringLiteral("保存勘查范围失败！"), error);
    return true;
}

SaveResult SaveLicence(LicenceSaveInput* input, QSqlDatabase db)
{
    return inTransaction(db, [&](SaveResult* r) { return WriteLicencePart(input, r, db); });
}

SaveResult SaveChange(LicenceSaveInput* licence, int changeId, const ChangeValues& change, QSqlDatabase db)
{
    return inTransaction(db, [&](SaveResult* r) {
        if (!WriteLicencePart(licence, r, db))
            return false;
        QString error;
        // A failure of the change record is shown as a warning. A failure of the base row's
        // archive columns is shown as an ordinary prompt.
        if (!WriteChangeRecord(changeId, change, db, &error))
            return r->fail(QStringLiteral("保存变更信息失败！"), error, true);
        if (!WriteChangeInfo(licence->applyId, change, db, &error))
            return r->fail(QStringLiteral("保存业务类型失败！"), error);
        return true;
    });
}

SaveResult SaveTransfer(LicenceSaveInput* licence, const TransferKeys& keys, const TransferValues& transfer,
    int* hisId, QSqlDatabase db)
{
    return inTransaction(db, [&](SaveResult* r) {
        if (!WriteLicencePart(licence, r, db))
            return false;
        QString error;
        // `failed` stays None if WriteTransferData fails without naming a step. That case falls
        // through the switch to the generic failure at the end.
        TransferWriteStep failed = TransferWriteStep::None;
        if (WriteTransferData(licence->applyId, keys, transfer, hisId, &failed, db, &error))
            return true;
        switch (failed) {
        case TransferWriteStep::Transfer:
            return r->fail(QStringLiteral("保存转让信息失败"), error, true);
        case TransferWriteStep::Bodies:
            return r->fail(QStringLiteral("保存转让人信息失败"), error, true);
        case TransferWriteStep::History:
            return r->fail(QStringLiteral("保存转让历史数据失败"), error, true);
        case TransferWriteStep::Link:
            return r->fail(QStringLiteral("保存转让历史信息失败"), error, true);
        case TransferWriteStep::Base:
            return r->fail(QStringLiteral("保存业务类型失败"), error, true);
        case TransferWriteStep::None:
            break;
        }
        // Here the message is empty, so the form reports the failure the same way as a failed
        // begin or commit.
        return r->fail(QString(), error);
    });
}

SaveResult SaveCancellation(
    LicenceSaveInput* licence, int completeId, const CancelValues& cancel, QSqlDatabase db)
{
    return inTransaction(db, [&](SaveResult* r) {
        if (!WriteLicencePart(licence, r, db))
            return false;
        QString error;
        // The cancellation row is written after the licence part. Only its failure is shown as a
        // warning.
        if (!WriteCompletion(completeId, cancel, db, &error))
            return r->fail(QStringLiteral("保存注销信息失败"), error, true);
        if (!WriteArchiveInfo(licence->applyId, cancel, db, &error))
            return r->fail(QStringLiteral("保存基本信息失败！"), error);
        return true;
    });
}

SaveResult SaveInspection(
    int inspectId, const InspectValues& values, QList<DiggingsSizeRow>* sizes, QSqlDatabase db)
{
    return inTransaction(db, [&](SaveResult* r) {
        QString error;
        if (!WriteInspection(inspectId, values, db, &error))
            return r->fail(QStringLiteral("保存申请信息失败！"), error, true);
        if (!WriteDiggingsSizes(inspectId, sizes, db, &error)) {
            r->fail(QStringLiteral("保存矿区规模失败！"), error);
            // This is set after fail because passing asWarning to fail would also change the title
            // to "警告".
            r->warning = true; // a warning icon under the caption "提示"
            return false;
        }
        return true;
    });
}

} // namespace kq
