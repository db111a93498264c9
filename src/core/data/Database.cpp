/*
 * Manages named Qt SQLite connections. mainDb fetches the working connection without opening it.
 * openDatabaseFile checks a file's type and header before replacing a connection of the same name
 * and sets a ten-second busy timeout on it. createDatabaseFile builds a new file under a temporary
 * name and renames it at the end. On each failure path, openDatabaseFile and createDatabaseFile
 * remove the connection they added, so no half-set-up connection stays registered.
 */
#include "core/data/Database.h"

#include "core/data/RefData.h"
#include "core/data/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace kq {

namespace {

// Other copies of the program may write to the same file; wait for their lock instead of
// failing at once.
constexpr const char* ConnectOptions = "QSQLITE_BUSY_TIMEOUT=10000";

} // namespace

QSqlDatabase mainDb()
{
    // The false argument fetches the connection without opening it; the handle is invalid when no
    // connection of that name was ever added.
    return QSqlDatabase::database(QLatin1String(MainConnectionName), false);
}

bool isSqliteFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    static const QByteArray magic("SQLite format 3\0", 16);
    // The first 16 bytes must equal the header, including its terminating NUL; a shorter file
    // reads fewer bytes and fails the comparison.
    return f.read(16) == magic;
}

bool openDatabaseFile(const QString& path, const QString& connectionName, QString* error, bool requireSchema)
{
    const QFileInfo info(path);
    // A folder is checked first so that it gets its own message rather than "does not exist".
    if (info.exists() && !info.isFile()) {
        if (error)
            *error = QStringLiteral("不是数据库文件（是一个文件夹）：%1").arg(path);
        return false;
    }
    if (!info.exists()) {
        if (error)
            *error = QStringLiteral("数据库文件不存在：%1").arg(path);
        return false;
    }
    if (!isSqliteFile(path)) {
        if (error)
            *error = QStringLiteral("文件不是有效的数据库：%1").arg(path);
        return false;
    }
    // An existing connection of this name is dropped only after the file passed its checks, so a
    // refused file leaves the old connection in place.
    closeDatabase(connectionName);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(info.absoluteFilePath());
        db.setConnectOptions(QLatin1String(ConnectOptions));
        if (!db.open()) {
            if (error)
                *error = QStringLiteral("无法打开数据库 %1：%2").arg(path, db.lastError().text());
        } else if (requireSchema) {
            const QStringList missing = missingTables(db);
            if (missing.isEmpty())
                return true;
            if (error)
                *error = QStringLiteral("数据库 %1 缺少数据表：%2")
                             .arg(path, missing.join(QStringLiteral("、")));
        } else {
            return true;
        }
    }
    // Reached when the file will not open or when tables are missing; the db handle has already
    // left scope, so the connection can be removed.
    closeDatabase(connectionName);
    return false;
}

void closeDatabase(const QString& connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        // The connection is fetched without opening it, since it is only going to be closed.
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

bool createDatabaseFile(const QString& path, DatabaseContent content, QString* error)
{
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("文件已存在，不会覆盖：%1").arg(path);
        return false;
    }
    // Build under a temporary name and rename at the end, so a failure never leaves a
    // half-made database under the final name.
    const QString tmpPath = path + QStringLiteral(".tmp-") + QUuid::createUuid().toString(QUuid::Id128);
    const QString conn = QStringLiteral("kq_create_") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conn);
        db.setDatabaseName(tmpPath);
        if (!db.open()) {
            if (error)
                *error = QStringLiteral("无法创建数据库 %1：%2").arg(path, db.lastError().text());
        } else {
            ok = createSchema(db, error);
            if (ok && content == DatabaseContent::Working)
                ok = fillReferenceData(db, error);
            db.close();
        }
    }
    // The handle's scope has ended and the database is closed before the file is renamed.
    QSqlDatabase::removeDatabase(conn);
    // QFile::rename does not overwrite, so a file that appeared at path after the first check is
    // kept and the build is discarded.
    if (ok && !QFile::rename(tmpPath, path)) {
        ok = false;
        if (error)
            *error = QStringLiteral("无法写入文件：%1").arg(path);
    }
    if (!ok)
        QFile::remove(tmpPath);
    return ok;
}

} // namespace kq
