/*
 * Gives bulk row copies a direct path to SQLite's C interface beneath a Qt connection.
 * sqliteHandle extracts the sqlite3 pointer from Qt's driver, SqliteStatement owns one prepared
 * statement, and sqliteValue, sqliteBind and sqliteBindColumn convert values in each direction. A
 * caller takes the handle, prepares a statement once, binds every parameter for a row and calls
 * run. run steps once and resets, so the same statement is bound again for the next row. Errors
 * are read from the connection with sqliteError, so they must be fetched before another call on
 * that connection replaces the message.
 */
#include "core/data/SqliteApi.h"

#include "core/data/StoreHelpers.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QTime>
#include <QUuid>
#include <sqlite3.h>
#include <utility>

namespace kq {

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // Only Qt's SQLite driver hands out a variant typed "sqlite3*". A handle from any other driver
    // fails this test, so the cast below never misreads it.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // constData points at the stored pointer, so one dereference yields the connection. Qt keeps
    // owning it and nothing here closes it.
    return *static_cast<sqlite3* const*>(handle.constData());
}

QString sqliteError(sqlite3* db)
{
    // With no handle there is no connection to ask, so a fixed message is returned instead of
    // calling sqlite3_errmsg.
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("数据库未打开");
}

SqliteStatement::~SqliteStatement()
{
    // sqlite3_finalize accepts a null pointer as a no-op, so an empty or moved-from statement is
    // destroyed without harm.
    sqlite3_finalize(m_stmt);
}

// The source is left null, so its destructor cannot finalize the statement a second time.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr))
{
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept
{
    // Without this check a self-move would finalize the statement and then take back the pointer
    // it had just freed.
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_stmt = std::exchange(other.m_stmt, nullptr);
    }
    return *this;
}

bool SqliteStatement::prepare(sqlite3* db, const QString& sql, QString* error)
{
    // Preparing again first finalizes the previous statement, so the object never leaks one.
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    if (!db) {
        setError(error, sqliteError(db));
        return false;
    }
    const QByteArray text = sql.toUtf8();
    // The byte length is passed so SQLite need not search for a terminator. On failure, finalizing
    // and nulling leave the object empty whatever SQLite left in m_stmt.
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK) {
        setError(error, sqliteError(db));
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        return false;
    }
    return true;
}

// Requires a prepared statement. SQLITE_ROW also counts as success, so a statement that yields
// rows still runs, though only its first step is taken.
bool SqliteStatement::run(QString* error)
{
    const int rc = sqlite3_step(m_stmt);
    const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
    // The message is taken before the reset, so it describes the failed step.
    if (!ok)
        setError(error, sqliteError(sqlite3_db_handle(m_stmt)));
    // The reset keeps the current bindings, so the next row must bind every parameter again or it
    // reuses the old values.
    sqlite3_reset(m_stmt);
    return ok;
}

QVariant sqliteValue(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(value));
    case SQLITE_NULL:
        // This is an empty variant of type QString, so a NULL read here and bound again through
        // sqliteBind goes back as NULL.
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QVariant(
            QByteArray(static_cast<const char*>(sqlite3_value_blob(value)), sqlite3_value_bytes(value)));
    default:
        // This branch covers text. Byte count over two gives the character count, e.g. 8 bytes
        // give 4 QChars. text16 is called first so the count describes the UTF-16 form.
        return QVariant(QString(reinterpret_cast<const QChar*>(sqlite3_value_text16(value)),
            sqlite3_value_bytes16(value) / qsizetype(sizeof(QChar))));
    }
}

namespace {

// Both an invalid variant and a variant holding a null value of one of the listed types count as
// null. Any other type counts only through isNull.
bool isNullValue(const QVariant& value)
{
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(value.constData())->isNull();
    case QMetaType::QDateTime:
        return static_cast<const QDateTime*>(value.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate*>(value.constData())->isNull();
    case QMetaType::QTime:
        return static_cast<const QTime*>(value.constData())->isNull();
    case QMetaType::QUuid:
        return static_cast<const QUuid*>(value.constData())->isNull();
    default:
        return false;
    }
}

int bindText(sqlite3_stmt* stmt, int index, const QString& text)
{
    // The length is in bytes, two per QChar. SQLITE_TRANSIENT makes SQLite copy the text, which is
    // needed because callers pass temporaries such as the result of toString.
    return sqlite3_bind_text16(
        stmt, index, text.utf16(), int(text.size() * qsizetype(sizeof(QChar))), SQLITE_TRANSIENT);
}

} // namespace

int sqliteBind(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    // Testing null first makes a null QString, QDateTime or QByteArray bind NULL rather than empty
    // text or an empty blob.
    if (isNullValue(value))
        return sqlite3_bind_null(stmt, index);
    switch (value.typeId()) {
    case QMetaType::QByteArray: {
        const auto* bytes = static_cast<const QByteArray*>(value.constData());
        return sqlite3_bind_blob(stmt, index, bytes->constData(), int(bytes->size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool:
        // A bool binds as 0 or 1.
        return sqlite3_bind_int(stmt, index, value.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, index, value.toDouble());
    // UInt goes to int64 because values above 2147483647, e.g. 4000000000, do not fit int.
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::QDateTime:
        // Date-times are stored as ISO text with milliseconds.
        return bindText(stmt, index, value.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime:
        // Times are stored as zero-padded text with milliseconds, so string comparison keeps their
        // order.
        return bindText(stmt, index, value.toTime().toString(u"hh:mm:ss.zzz"));
    default:
        return bindText(stmt, index, value.toString());
    }
}

// Precondition: `source` has been stepped and currently sits on a row.
int sqliteBindColumn(sqlite3_stmt* target, int index, sqlite3_stmt* source, int column)
{
    switch (sqlite3_column_type(source, column)) {
    case SQLITE_INTEGER:
        // Integers pass as int64 with no conversion.
        return sqlite3_bind_int64(target, index, sqlite3_column_int64(source, column));
    case SQLITE_FLOAT:
        return sqlite3_bind_double(target, index, sqlite3_column_double(source, column));
    case SQLITE_NULL:
        return sqlite3_bind_null(target, index);
    case SQLITE_BLOB: {
        // A zero-length blob reads as a null byte array, which binds as NULL.
        const int size = sqlite3_column_bytes(source, column);
        const void* bytes = sqlite3_column_blob(source, column);
        // A size of 0 binds NULL, matching what sqliteValue followed by sqliteBind produce for an
        // empty blob.
        return bytes && size > 0 ? sqlite3_bind_blob(target, index, bytes, size, SQLITE_STATIC)
                                 : sqlite3_bind_null(target, index);
    }
    default: {
        // Text goes through UTF-16 both ways, as through QString.
        const void* text = sqlite3_column_text16(source, column);
        // A null text pointer binds NULL rather than handing SQLite a null text.
        if (!text)
            return sqlite3_bind_null(target, index);
        // bytes16 is called after text16, so the length is that of the UTF-16 form just fetched.
        return sqlite3_bind_text16(
            target, index, text, sqlite3_column_bytes16(source, column), SQLITE_STATIC);
    }
    }
}

} // namespace kq
