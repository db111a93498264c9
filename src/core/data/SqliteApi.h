#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace kq {

// Row copies of many thousands of rows talk to SQLite directly: through Qt SQL every value
// costs a QVariant, a bound-value list and a driver call, several times the work SQLite does
// for it. Values still take exactly the forms they take through Qt's SQLite driver (the helpers
// below read and bind as it does), so a copy stores the same as a copy through QSqlQuery.

// The SQLite connection under an open Qt connection of the SQLite driver, nullptr otherwise.
// Statements run on it take part in the transaction opened through Qt.
sqlite3* sqliteHandle(const QSqlDatabase& db);

// The connection's last error message.
QString sqliteError(sqlite3* db);

// A prepared statement, finalized on destruction.
class SqliteStatement
{
public:
    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;

    // False with SQLite's message in `error`.
    bool prepare(sqlite3* db, const QString& sql, QString* error);
    sqlite3_stmt* get() const { return m_stmt; }

    // Runs the statement once (an insert or update) and resets it; false with the message.
    bool run(QString* error);

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// A value as Qt's SQLite driver reads it: integers as qint64, floats as double, text through
// UTF-16, blobs as QByteArray (a zero-length blob as a null one) and NULL as a null QString.
QVariant sqliteValue(sqlite3_value* value);

// Binds `value` to parameter `index` (from 1) as Qt's SQLite driver binds it: null variants and
// null texts or byte arrays as NULL, int and bool as int, qint64 and uint as int64, double as
// double, byte arrays as blobs, everything else as its text. Returns SQLite's result code.
int sqliteBind(sqlite3_stmt* stmt, int index, const QVariant& value);

// Binds column `column` of `source`'s current row to parameter `index` of `target` the way
// sqliteValue and sqliteBind together would, without copying text or bytes: `source` must
// stay on that row until `target` has run.
int sqliteBindColumn(sqlite3_stmt* target, int index, sqlite3_stmt* source, int column);

} // namespace kq
