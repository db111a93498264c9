#pragma once

#include "core/data/Database.h"
#include "core/exchange/ExchangeStatus.h"
#include "core/exchange/KeyMap.h"
#include "core/exchange/PackageArchive.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kq {

// How an import copies one package table into the main database under new keys.
struct ImportForeignKey
{
    const char* column;
    const char* parent; // the name the parent table records its pairs under (any case)
};

struct ImportTableRule
{
    const char* table;
    const char* keyColumn;
    const char* ownerLink; // receives the new project's Mine_ID, or nullptr
    QList<ImportForeignKey> foreignKeys;
    const char* pairName; // name under which (old key, new key) pairs are recorded, or nullptr
    bool typed; // values copied unchanged; otherwise as trimmed text
    const char* failMessage;
};

// The rule of a table (name compared without regard to case), nullptr for tables an import
// never copies.
const ImportTableRule* importRule(const QString& table);

// The tables an import of the business copies after the project step, in order. Empty for an
// unknown business.
QStringList importSequence(const QString& busiNo);

// The text rule: a value's text with every leading and trailing character of code 32 or
// below removed.
QString trimControl(const QString& text);

enum class ImportOutcome {
    Ok,
    BadPackage, // not a ZIP, no "Main.mdb", too large, damaged, not a database, tables missing
    WrongBusiness, // "业务类型不同,不能导入"
    EmptyPackage, // the package holds no project
    StepFailed, // a row could not be copied; everything was rolled back
    Failed, // a file or database error on this machine
};

struct ImportResult
{
    ImportOutcome outcome = ImportOutcome::Failed;
    QString newMineId; // Mine_ID of the (last) imported project
    int projects = 0; // Mine_Proj rows imported
    QString message; // the system's message for the outcome, when it has one
    QString detail; // what exactly went wrong
    QString failedTable; // the table a StepFailed stopped at

    bool ok() const { return outcome == ImportOutcome::Ok; }
    ExchangeStatus status() const;
    // message and detail in one text for a box or a log line.
    QString text() const;
};

// Table being copied and its position 0..100.
using ImportProgress = std::function<void(const QString& table, int position)>;

struct ImportRequest
{
    QString packagePath;
    QString busiNo;
    qint64 sizeLimit = DefaultPackageSizeLimit;
};

// Imports a package as new project(s) of `busiNo`: unpacks only its "Main.mdb" into a private
// temporary folder, checks it, and copies its rows into `db` under new keys, all in one
// transaction. Any failure leaves `db` exactly as it was. The package is attached to `db` for the
// copy, so `db` must not be inside an open transaction.
ImportResult ImportPackage(
    const ImportRequest& request, const ImportProgress& progress = {}, QSqlDatabase db = mainDb());

// The same for a package database that is already unpacked (opened read-only).
ImportResult ImportPackageDatabase(const QString& databaseFile, const QString& busiNo,
    const ImportProgress& progress = {}, QSqlDatabase db = mainDb());

} // namespace kq
