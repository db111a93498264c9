#pragma once

#include <QSqlDatabase>
#include <QString>

struct sqlite3;

namespace kq {

// Another database file attached to an open connection under `schema` for the object's life, so
// one INSERT ... SELECT inside SQLite copies a table between them. Attach it outside any
// transaction (SQLite attaches only there) and let it go after the transaction ended. While
// attached, functions in the attached schema run only when marked harmless (trusted_schema off).
class SqliteAttachment
{
public:
    SqliteAttachment(QSqlDatabase db, const QString& databaseFile, const char* schema);
    ~SqliteAttachment();
    SqliteAttachment(const SqliteAttachment&) = delete;
    SqliteAttachment& operator=(const SqliteAttachment&) = delete;

    bool ok() const { return m_attached; }
    QString error() const { return m_error; }

private:
    sqlite3* m_db;
    const char* m_schema;
    bool m_attached = false;
    bool m_trusted = false;
    QString m_error;
};

} // namespace kq
