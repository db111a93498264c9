#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace kq {

// The small helpers every store of the core shares. Values always travel as bound parameters;
// table and column names come only from the program's own constants.

// Sets `*error` to `text` when the caller asked for a reason.
void setError(QString* error, const QString& text);

// Runs a select and moves to its first row (a select without rows is still a success).
bool selectFirst(
    QSqlQuery& query, const QString& sql, const QVariantList& binds = {}, QString* error = nullptr);
// Executes a statement; `query` keeps its result (numRowsAffected).
bool execute(QSqlQuery& query, const QString& sql, const QVariantList& binds = {}, QString* error = nullptr);
// Executes a statement on a fresh query of `db`.
bool execute(QSqlDatabase db, const QString& sql, const QVariantList& binds = {}, QString* error = nullptr);

// Runs an update that must hit exactly one row; otherwise the error reads "<what>不存在".
bool updateOne(
    const QString& sql, const QVariantList& binds, const QString& what, QSqlDatabase db, QString* error);

// Inserts a row holding only its key and one more column (usually its parent's key),
// allocating the key with GetNewId inside its own (possibly nested) transaction.
bool insertKeyed(const QString& table, const QString& keyColumn, const QString& column, const QVariant& value,
    int* id, QSqlDatabase db, QString* error);

// The value a text column receives: an empty text stores NULL.
QVariant textOrNull(const QString& text);

// The text of the named column of the query's current row, empty when it has no such column.
QString columnText(const QSqlQuery& query, const QString& name);

} // namespace kq
