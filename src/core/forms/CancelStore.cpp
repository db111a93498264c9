#include "core/forms/CancelStore.h"

#include "core/data/StoreHelpers.h"
#include "core/data/Transaction.h"
#include "core/forms/LicenceStore.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace kq {

namespace {

} // namespace

QString StoredDayText(const QString& stored)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})"));
    const QRegularExpressionMatch m = re.match(stored);
    if (!m.hasMatch())
        return {};
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

bool ReadLogoutKinds(QList<WordEntry>* kinds, QSqlDatabase db, QString* error)
{
    kinds->clear();
    QSqlQuery q(db);
    if (!selectFirst(q,
            QStringLiteral("select code, Name from mine_integrate_words where code<>0 and kind=? and code>?"),
            { LogoutKindWords, LogoutKindMinCode }, error))
        return false;
    for (bool row = q.isValid(); row; row = q.next())
        kinds->append({ q.value(0).toString(), q.value(1).toString() });
    return true;
}

bool FindOrAddCompletion(int applyId, int* completeId, bool* created, QSqlDatabase db, QString* error)
{
    if (created)
        *created = false;
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    QSqlQuery q(db);
    if (!selectFirst(q,
            QStringLiteral("select ID from mine_prospect_complete_apply where Apply_ID=? order by ID"),
            { applyId }, error))
        return false;
    if (q.isValid()) {
        *completeId = q.value(0).toInt();
        return tx.commit(error);
    }
    const int key = GetNewId(QStringLiteral("mine_prospect_complete_apply"), QStringLiteral("ID"), db, error);
    if (key <= 0)
        return false;
    QSqlQuery ins(db);
    if (!execute(ins, QStringLiteral("insert into mine_prospect_complete_apply (ID, Apply_ID) values (?, ?)"),
            { key, applyId }, error))
        return false;
    if (!tx.commit(error))
        return false;
    *completeId = key;
    if (created)
        *created = true;
    return true;
}

bool ReadCompletion(int completeId, CancelValues* v, bool* found, QSqlDatabase db, QString* error)
{
    *found = false;
    QSqlQuery q(db);
    if (!selectFirst(q, QStringLiteral("select * from mine_prospect_complete_apply where ID=?"),
            { completeId }, error))
        return false;
    if (!q.isValid())
        return true;
    *found = true;
    v->permitNo = columnText(q, QStringLiteral("permit_No")).trimmed();
    v->totalMineCharge = columnText(q, QStringLiteral("total_mine_charge")).trimmed();
    v->completeDate = StoredDayText(columnText(q, QStringLiteral("complete_date")));
    v->oldEffectStart = StoredDayText(columnText(q, QStringLiteral("OldEffect_Date_Start")));
    v->oldEffectStop = StoredDayText(columnText(q, QStringLiteral("OldEffect_Date_Stop")));
    v->completeArea = columnText(q, QStringLiteral("complete_area"));
    v->requestLogoutReason = columnText(q, QStringLiteral("request_logout_reason"));
    v->projectComplateInfo = columnText(q, QStringLiteral("project_complate_info"));
    v->checkAndAcceptIdea = columnText(q, QStringLiteral("check_and_accept_idea"));
    v->remark = columnText(q, QStringLiteral("remark"));
    v->logoutKind = CodedValue();
    const QString kind = columnText(q, QStringLiteral("logout_kind")).trimmed();
    if (!kind.isEmpty()) {
        QString name;
        if (!GetWordName(kind, QString::number(LogoutKindWords), &name, db, error))
            return false;
        v->logoutKind.text = name;
        v->logoutKind.code = kind;
    }
    return true;
}

bool ReadArchiveInfo(int applyId, CancelValues* v, bool* found, QSqlDatabase db, QString* error)
{
    *found = false;
    QSqlQuery q(db);
    if (!selectFirst(q,
            QStringLiteral("select first_time_setup, project_record_no from mine_prospect_base_apply "
                           "where APPLY_ID=?"),
            { applyId }, error))
        return false;
    if (!q.isValid())
        return true;
    *found = true;
    v->firstTimeSetup = StoredDayText(q.value(0).toString());
    v->projectRecordNo = q.value(1).toString();
    return true;
}

bool WriteCompletion(int completeId, const CancelValues& v, QSqlDatabase db, QString* error)
{
    QStringList sets;
    QVariantList binds;
    const auto set = [&](const char* name, const QVariant& value) {
        sets << QStringLiteral("%1=?").arg(QLatin1String(name));
        binds << value;
    };
    set("permit_No", v.permitNo);
    if (!v.oldEffectStart.isEmpty())
        set("OldEffect_Date_Start", v.oldEffectStart);
    if (!v.oldEffectStop.isEmpty())
        set("OldEffect_Date_Stop", v.oldEffectStop);
    set("total_mine_charge", v.totalMineCharge);
    set("complete_area", v.completeArea);
    set("complete_date", v.completeDate.isEmpty() ? QVariant() : QVariant(v.completeDate));
    set("request_logout_reason", v.requestLogoutReason);
    set("project_complate_info", v.projectComplateInfo);
    set("check_and_accept_idea", v.checkAndAcceptIdea);
    set("remark", v.remark);
    if (v.logoutKind.index >= 0 && !v.logoutKind.code.isEmpty())
        set("logout_kind", v.logoutKind.code);
    binds << completeId;
    return updateOne(
        QStringLiteral("update mine_prospect_complete_apply set %1 where ID=?").arg(sets.join(u',')), binds,
        QStringLiteral("注销信息"), db, error);
}

bool WriteArchiveInfo(int applyId, const CancelValues& v, QSqlDatabase db, QString* error)
{
    return WriteArchiveColumns(
        applyId, v.projectRecordNo, v.firstTimeSetup, EmptyDate::Keep, CancelProjectKind, db, error);
}

} // namespace kq
