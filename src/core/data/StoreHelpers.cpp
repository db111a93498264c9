/*
 * Wraps QSqlQuery for the stores. Every statement goes through prepareAndExec, which finishes any
 * earlier result, prepares, binds values by position and executes, copying the driver's message
 * into the caller's error on failure. selectFirst, execute and updateOne build on it. insertKeyed
 * adds a WriteTransaction so that the key from GetNewId and the row using it are committed
 * together.
 */
#include "core/data/StoreHelpers.h"

#include "core/data/DataHelpers.h"
#include "core/data/Transaction.h"

#include <QSqlError>
#include <QSqlRecord>

namespace kq {

namespace {

bool prepareAndExec(QSqlQuery& query, const QString& sql, const QVariantList& binds, QString* error)
{
    // A reused query may still hold an open result. Finishing drops it before the new prepare.
    query.finish();
    if (!query.prepare(sql)) {
        setError(error, query.lastError().text());
        return false;
    }
    // Binding is positional: binds[0] fills the first ?, binds[1] the second.
    for (int i = 0; i < binds.size(); ++i)
        query.bindValue(i, binds.at(i));
    if (!query.exec()) {
        setError(error, query.lastError().text());
        query.finish();
        return false;
    }
    return true;
}

} // namespace

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

bool selectFirst(QSqlQuery& query, const QString& sql, const QVariantList& binds, QString* error)
{
    if (!prepareAndExec(query, sql, binds, error))
        return false;
    // The result of next is ignored; the caller tests isValid() to tell an empty result from a
    // row.
    query.next();
    return true;
}

bool execute(QSqlQuery& query, const QString& sql, const QVariantList& binds, QString* error)
{
    return prepareAndExec(query, sql, binds, error);
}

bool execute(QSqlDatabase db, const QString& sql, const QVariantList& binds, QString* error)
{
    QSqlQuery q(db);
    return prepareAndExec(q, sql, binds, error);
}

bool updateOne(
    const QString& sql, const QVariantList& binds, const QString& what, QSqlDatabase db, QString* error)
{
    QSqlQuery q(db);
    if (!execute(q, sql, binds, error))
        return false;
    // Zero rows and more than one row both fail here with the same text.
    if (q.numRowsAffected() != 1) {
        setError(error, QStringLiteral("%1不存在").arg(what));
        return false;
    }
    return true;
}

bool insertKeyed(const QString& table, const QString& keyColumn, const QString& column, const QVariant& value,
    int* id, QSqlDatabase db, QString* error)
{
    WriteTransaction tx(db);
    if (!tx.begin(error))
        return false;
    const int key = GetNewId(table, keyColumn, db, error);
    // A key of 0 or less counts as failure. Returning destroys tx, which rolls the transaction
    // back.
    if (key <= 0)
        return false;
    if (!execute(db, QStringLiteral("insert into %1 (%2, %3) values (?, ?)").arg(table, keyColumn, column),
            { key, value }, error))
        return false;
    // *id is set only after the commit, so on any failure it stays untouched.
    if (!tx.commit(error))
        return false;
    *id = key;
    return true;
}

QVariant textOrNull(const QString& text)
{
    // Both an empty and a null text give an invalid variant, which binds as NULL.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QString columnText(const QSqlQuery& query, const QString& name)
{
    const int i = query.record().indexOf(name);
    // A missing column gives empty text, as does a NULL value.
    return i < 0 ? QString() : query.value(i).toString();
}

} // namespace kq
