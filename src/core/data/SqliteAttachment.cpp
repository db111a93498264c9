/*
 * Attaches a second database file to the SQLite connection under a Qt connection for the object's
 * lifetime. The constructor saves the current trusted_schema value, switches it off, and runs
 * ATTACH with the absolute path bound as a parameter. The destructor detaches only if the attach
 * succeeded, and restores trusted_schema only if it was on before. Any failure leaves ok() false,
 * with the message in error().
 */
#include "core/data/SqliteAttachment.h"

#include "core/data/SqliteApi.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace kq {

SqliteAttachment::SqliteAttachment(QSqlDatabase db, const QString& databaseFile, const char* schema)
    : m_db(sqliteHandle(db))
    , m_schema(schema)
{
    if (!m_db) {
        m_error = QStringLiteral("数据库连接不是 SQLite 连接");
        return;
    }
    SqliteStatement trusted;
    if (trusted.prepare(m_db, QStringLiteral("PRAGMA trusted_schema"), &m_error)
        && sqlite3_step(trusted.get()) == SQLITE_ROW)
        m_trusted = sqlite3_column_int(trusted.get(), 0) != 0;
    sqlite3_exec(m_db, "PRAGMA trusted_schema=OFF", nullptr, nullptr, nullptr);
    SqliteStatement attach;
    const QByteArray path = QFileInfo(databaseFile).absoluteFilePath().toUtf8();
    // The schema name is spliced into the SQL because identifiers cannot be bound. The file path
    // is bound, so its characters need no quoting.
    if (attach.prepare(m_db, QStringLiteral("ATTACH DATABASE ? AS %1").arg(QLatin1String(schema)), &m_error)
        && sqlite3_bind_text(attach.get(), 1, path.constData(), int(path.size()), SQLITE_TRANSIENT)
            == SQLITE_OK
        && attach.run(&m_error))
        m_attached = true;
}

SqliteAttachment::~SqliteAttachment()
{
    if (m_attached)
        sqlite3_exec(
            m_db, QByteArray("DETACH DATABASE ").append(m_schema).constData(), nullptr, nullptr, nullptr);
    if (m_db && m_trusted)
        sqlite3_exec(m_db, "PRAGMA trusted_schema=ON", nullptr, nullptr, nullptr);
}

} // namespace kq
