#pragma once

#include <QString>

namespace kq {

// File names of the program folder.
inline constexpr const char* IniFileName = "mdb.ini";
inline constexpr const char* DefaultDatabaseName = "kqdata.mdb";
inline constexpr const char* TemplateFileName = "datamodal.dll";
inline constexpr const char* ScanSetFileName = "ScanSet.INI";

// The executable's folder with a trailing separator.
QString programDir();

struct StartupOutcome
{
    enum Status {
        Ready, // the working connection is open
        IniMissing, // "mdb.ini" is not in the program folder
        DatabaseMissing, // connstr names a file that does not exist
        DatabaseInvalid, // the file is not a database or lacks tables of the schema
    };
    Status status = Ready;
    QString message; // the warning to show, for every status but Ready
    QString databasePath; // the path that was (or would have been) opened
};

// Reads "mdb.ini" in `dir` and opens the working connection (mainDb()). An empty connstr
// falls back to "kqdata.mdb" in `dir` and records that path in the INI file; a connstr naming
// a missing file leaves the INI untouched. A file that is not a usable database is refused
// and nothing is created in its place. Sets run().gDbReady.
StartupOutcome DataModuleCreate(const QString& dir);

// The database path that DataModuleCreate would open, without opening it or writing the INI
// file: used by the command-line tool's default for --db. Empty with `error` set when the INI
// file is missing.
QString resolveDatabasePath(const QString& dir, QString* error);

} // namespace kq
