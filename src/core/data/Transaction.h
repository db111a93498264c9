#pragma once

#include <QSqlDatabase>
#include <QString>

namespace kq {

// A write transaction on one connection. The outermost one starts with BEGIN IMMEDIATE, which
// takes SQLite's write lock at once: a key allocated inside it (maximum plus one) cannot be
// taken by another connection before the row using it is committed. Nested transactions on the
// same connection become savepoints, so a helper that needs a transaction can be called both on
// its own and inside a larger save or import. Destroying an uncommitted transaction rolls it
// back. One thread per connection, as everywhere in this program.
class WriteTransaction
{
public:
    explicit WriteTransaction(QSqlDatabase db);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    bool begin(QString* error = nullptr);
    bool commit(QString* error = nullptr);
    void rollback();

    bool isActive() const { return m_active; }

    // Whether a transaction of this class is open on the connection.
    static bool inTransaction(const QSqlDatabase& db);

private:
    bool exec(const QString& sql, QString* error);

    QSqlDatabase m_db;
    QString m_savepoint; // empty for the outermost transaction
    bool m_active = false;
};

} // namespace kq
