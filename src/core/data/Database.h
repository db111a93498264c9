#pragma once

#include <QSqlDatabase>
#include <QString>

namespace kq {

// Connection name of the program's one working connection (the data module's connection).
inline constexpr const char* MainConnectionName = "kq_main";

// The working connection. Valid after the start-up opened it (or a test did).
QSqlDatabase mainDb();

// Whether the file starts with the SQLite header. A missing file is not a database.
bool isSqliteFile(const QString& path);

// Opens an existing SQLite file under `connectionName` (replacing a connection of that name).
// Refuses a missing file, a file that is not an SQLite database and, with `requireSchema`, a
// database that lacks tables of the schema, each with a readable reason in `error`. Nothing is
// ever created in place of a refused file.
bool openDatabaseFile(
    const QString& path, const QString& connectionName, QString* error, bool requireSchema = true);

// Closes and removes a named connection; every query on it must be gone.
void closeDatabase(const QString& connectionName);

enum class DatabaseContent { Working, Template };

// Creates a new database file with the full schema; a working database also gets the
// reference tables filled, a template stays without rows. Refuses to overwrite `path`.
bool createDatabaseFile(const QString& path, DatabaseContent content, QString* error);

} // namespace kq
