#include "core/forms/CancelStore.h"

#include "core/data/Transaction.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace kq {

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QString column(const QSqlQuery& q, const char* name)
{
    const int i = q.record().indexOf(QLatin1String(name));
    return i < 0 ? QString() : q.value(i).toString();
}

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
    if (!RunQuery(1, q,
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
    if (!RunQuery(1, q,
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
    if (!RunQuery(2, ins,
            QStringLiteral("insert into mine_prospect_complete_apply (ID, Apply_ID) values (?, ?)"),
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
    if (!RunQuery(1, q, QStringLiteral("select * from mine_prospect_complete_apply where ID=?"),
            { completeId }, error))
        return false;
    if (!q.isValid())
        return true;
    *found = true;
    v->permitNo = column(q, "permit_No").trimmed();
    v->totalMineCharge = column(q, "total_mine_charge").trimmed();
    v->completeDate = StoredDayText(column(q, "complete_date"));
    v->oldEffectStart = StoredDayText(column(q, "OldEffect_Date_Start"));
    v->oldEffectStop = StoredDayText(column(q, "OldEffect_Date_Stop"));
    v->completeArea = column(q, "complete_area");
    v->requestLogoutReason = column(q, "request_logout_reason");
    v->projectComplateInfo = column(q, "project_complate_info");
    v->checkAndAcceptIdea = column(q, "check_and_accept_idea");
    v->remark = column(q, "remark");
    v->logoutKind = CodedValue();
    const QString kind = column(q, "logout_kind").trimmed();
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
    if (!RunQuery(1, q,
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
    QString sql = QStringLiteral("update mine_prospect_base_apply set project_record_no=?, project_kind=?");
    QVariantList binds { v.projectRecordNo, CancelProjectKind };
    if (!v.firstTimeSetup.isEmpty()) {
        sql += QStringLiteral(", first_time_setup=?");
        binds << v.firstTimeSetup;
    }
    sql += QStringLiteral(" where APPLY_ID=?");
    binds << applyId;
    return updateOne(sql, binds, QStringLiteral("申请基本信息"), db, error);
}

} // namespace kq
