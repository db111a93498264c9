#include "core/exchange/PackageExport.h"

#include "core/data/Business.h"
#include "core/data/DataHelpers.h"
#include "core/data/FailureAdvice.h"
#include "core/data/ProjectTree.h"
#include "core/data/Schema.h"
#include "core/data/SqliteApi.h"
#include "core/data/SqliteAttachment.h"
#include "core/data/StoreHelpers.h"
#include "core/data/WorkArea.h"
#include "core/shell/Startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <sqlite3.h>

namespace kq {

namespace {

// Longest package file name in UTF-8 bytes, ".dat" included; common file systems allow 255.
constexpr int MaxFileNameBytes = 240;

bool isReservedDeviceName(const QString& base)
{
    static const QStringList names { QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
        QStringLiteral("NUL") };
    const QString upper = base.toUpper();
    if (names.contains(upper))
        return true;
    if (upper.size() == 4
        && (upper.startsWith(QLatin1String("COM")) || upper.startsWith(QLatin1String("LPT")))
        && upper.at(3) >= QLatin1Char('1') && upper.at(3) <= QLatin1Char('9'))
        return true;
    return false;
}

// Whether a table's rows are large (a BLOB column): they are copied one parent row at a time,
// so memory stays bounded by one parent's rows.
bool holdsBlobs(const TableDef& table)
{
    return std::any_of(table.columns.begin(), table.columns.end(),
        [](const ColumnDef& c) { return qstrcmp(c.type, "BLOB") == 0; });
}

// Makes the package database at `dbPath`: a copy of the template, or a new database from the
// program's own schema when there is no template file.
bool makePackageDatabase(const QString& templatePath, const QString& dbPath, QString* error)
{
    QString source = templatePath;
    if (source.isEmpty()) {
        const QString shipped = programDir() + QLatin1String(TemplateFileName);
        if (QFileInfo::exists(shipped))
            source = shipped;
    }
    if (source.isEmpty())
        return createDatabaseFile(dbPath, DatabaseContent::Template, error);
    if (!isSqliteFile(source)) {
        setError(error, QStringLiteral("报盘模板数据库无效：%1").arg(source));
        return false;
    }
    if (!QFile::copy(source, dbPath)) {
        setError(error, QStringLiteral("无法复制报盘模板数据库：%1").arg(source));
        return false;
    }
    // An installed template may be read-only; its copy must be writable.
    QFile::setPermissions(dbPath, QFile::permissions(dbPath) | QFile::WriteOwner | QFile::ReadOwner);
    return true;
}

// The schema name under which an export attaches the package database to the main connection.
constexpr const char* PackageSchema = "kq_export";

// Columns of `schema`.`table` in their order: name and default expression (empty without one).
bool tableColumns(sqlite3* db, const char* schema, const QString& table,
    QList<std::pair<QString, QString>>* columns, QString* error)
{
    columns->clear();
    SqliteStatement info;
    if (!info.prepare(
            db, QStringLiteral("PRAGMA %1.table_info(%2)").arg(QLatin1String(schema), table), error))
        return false;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(info.get())) == SQLITE_ROW) {
        const auto text = [&](int c) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.get(), c)));
        };
        columns->append({ text(1), sqlite3_column_type(info.get(), 4) == SQLITE_NULL ? QString() : text(4) });
    }
    if (step != SQLITE_DONE) {
        setError(error, sqliteError(db));
        return false;
    }
    return true;
}

// The column lists of one table's copy: package columns and the main table's values for them.
// Columns match by name regardless of case, a package column taken by the first main column of
// its name. A NULL takes the package column's default, as a row inserted without that column
// does, and an empty blob is stored as NULL, as a copy through Qt stores it.
bool copyColumns(sqlite3* db, const QString& table, QString* targets, QString* values, QString* error)
{
    QList<std::pair<QString, QString>> source;
    QList<std::pair<QString, QString>> dest;
    if (!tableColumns(db, "main", table, &source, error)
        || !tableColumns(db, PackageSchema, table, &dest, error))
        return false;
    const auto quoted = [](QString name) -> QString {
        return QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    };
    QStringList names;
    QStringList exprs;
    for (const auto& sourceColumn : source) {
        const QString& name = sourceColumn.first;
        const auto it = std::find_if(dest.begin(), dest.end(),
            [&](const auto& d) { return d.first.compare(name, Qt::CaseInsensitive) == 0; });
        if (it == dest.end() || names.contains(quoted(it->first), Qt::CaseInsensitive))
            continue;
        const QString column = QStringLiteral("main.%1.%2").arg(table, quoted(name));
        const QString value = QStringLiteral("nullif(%1, x'')").arg(column);
        names << quoted(it->first);
        exprs << (it->second.isEmpty() ? value
                                       : QStringLiteral("CASE WHEN %1 IS NULL THEN (%2) ELSE %3 END")
                                             .arg(column, it->second, value));
    }
    *targets = names.join(QLatin1Char(','));
    *values = exprs.join(QLatin1Char(','));
    return true;
}

// Copies the rows of main.`table` chosen by `where` (taking `key` as its one parameter) into the
// package's table by one INSERT ... SELECT.
bool copyRows(sqlite3* db, const QString& table, const QString& targets, const QString& values,
    const QString& where, const QString& key, QString* error)
{
    // Without a column in common, each row is one of the package table's defaults.
    const QString sql
        = QStringLiteral("INSERT INTO %1.%2 (%3) SELECT %4 FROM main.%2 WHERE %5")
              .arg(QLatin1String(PackageSchema), table, targets.isEmpty() ? QStringLiteral("rowid") : targets,
                  values.isEmpty() ? QStringLiteral("NULL") : values, where);
    SqliteStatement insert;
    QString why;
    if (!insert.prepare(db, sql, &why) || sqliteBind(insert.get(), 1, key) != SQLITE_OK
        || !insert.run(&why)) {
        setError(error, QStringLiteral("%1：%2").arg(table, why.isEmpty() ? sqliteError(db) : why));
        return false;
    }
    return true;
}

// Fills the package database at `dbPath`, attached to the main connection, in one transaction.
bool fillPackage(const ExportRequest& request, QSqlDatabase main, const QString& dbPath,
    const ExportProgress& progress, QString* error)
{
    sqlite3* db = sqliteHandle(main);
    if (!db) {
        setError(error, QStringLiteral("数据库连接不是 SQLite 连接"));
        return false;
    }
    const SqliteAttachment attachment(main, dbPath, PackageSchema);
    if (!attachment.ok()) {
        setError(error, QStringLiteral("数据库连接失败：%1").arg(attachment.error()));
        return false;
    }
    // The package database is a scratch file until the archive is complete; a failed run
    // throws it away, so it needs no journal.
    sqlite3_exec(db, QByteArray("PRAGMA ").append(PackageSchema).append(".journal_mode=OFF").constData(),
        nullptr, nullptr, nullptr);
    sqlite3_exec(db, QByteArray("PRAGMA ").append(PackageSchema).append(".synchronous=OFF").constData(),
        nullptr, nullptr, nullptr);
    // A deferred transaction: the package takes the write lock, the project database only a
    // read lock, and every table is read from the same state of it.
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        setError(error, sqliteError(db));
        return false;
    }
    const auto rollback = qScopeGuard([db] {
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    });

    // One step per table of the project's table tree that the business keeps rows in.
    int step = 0;
    const TableDef& root = projectRootTable();
    for (const TableDef* table : projectTables()) {
        if (!servesBusiness(*table, request.busiNo))
            continue;
        ++step;
        if (progress)
            progress(step, 0);
        const QString name = QLatin1String(table->name);
        QString why;
        QString targets;
        QString values;
        bool copied = copyColumns(db, name, &targets, &values, &why);
        const TableDef* parent = parentTable(*table);
        if (copied && holdsBlobs(*table) && parent) {
            // Rows with large values go one parent row at a time, as the main table's index on
            // the link reads them.
            const QString where
                = QStringLiteral("main.%1.%2=?").arg(name, QLatin1String(table->links.front().column));
            QStringList parentKeys;
            QSqlQuery q(main);
            q.setForwardOnly(true);
            if (!selectFirst(q,
                    QStringLiteral("select %1 from main.%2 where %3 order by rowid")
                        .arg(QLatin1String(parent->key), QLatin1String(parent->name),
                            rowsUnder(*parent, root, QStringLiteral("?"))),
                    { request.mineId }, error))
                return false;
            for (bool row = q.isValid(); row; row = q.next())
                parentKeys << q.value(0).toString();
            q.finish();
            for (qsizetype i = 0; copied && i < parentKeys.size(); ++i)
                copied = copyRows(db, name, targets, values, where, parentKeys.at(i), &why);
        } else if (copied) {
            copied = copyRows(db, name, targets, values, rowsUnder(*table, root, QStringLiteral("?")),
                request.mineId, &why);
        }
        if (!copied) {
            setError(error, QStringLiteral("复制数据表 %1 失败：%2").arg(name, why));
            return false;
        }
        if (progress)
            progress(step, 100);
    }

    // Last: the mark that makes the database a package of this business.
    ++step;
    if (progress)
        progress(step, 0);
    SqliteStatement flag;
    QString why;
    if (!flag.prepare(db,
            QStringLiteral("insert into %1.reportflag (isport, busino) values ('1', ?)")
                .arg(QLatin1String(PackageSchema)),
            &why)
        || sqliteBind(flag.get(), 1, request.busiNo) != SQLITE_OK || !flag.run(&why)) {
        setError(error, why.isEmpty() ? sqliteError(db) : why);
        return false;
    }
    flag = SqliteStatement();
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        setError(error, sqliteError(db));
        return false;
    }
    if (progress)
        progress(step, 100);
    return true;
}

} // namespace

QString packageFileName(const QString& caption, QString* error)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString name;
    name.reserve(caption.size());
    for (const QChar c : caption)
        name += (c.unicode() < 32 || c.unicode() == 127 || forbidden.contains(c)) ? QLatin1Char('_') : c;
    name = name.trimmed();
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    if (name.isEmpty() || name.count(QLatin1Char('_')) == name.size()) {
        setError(error, QStringLiteral("项目名称“%1”不能用作报盘文件名，请修改项目名称").arg(caption));
        return {};
    }
    if (isReservedDeviceName(name.section(QLatin1Char('.'), 0, 0)))
        name.prepend(QLatin1Char('_'));
    // Shorten by whole characters (never splitting a surrogate pair) to fit the limit.
    const int budget = MaxFileNameBytes - 4;
    while (name.toUtf8().size() > budget) {
        name.chop(name.size() >= 2 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
    }
    return name + QStringLiteral(".dat");
}

QString packageFilePath(const QString& folder, const QString& caption, QString* error)
{
    const QString name = packageFileName(caption, error);
    if (name.isEmpty())
        return {};
    return QDir::cleanPath(QDir(QDir::fromNativeSeparators(folder)).filePath(name));
}

namespace {

ExportResult exportPackage(const ExportRequest& request, const ExportProgress& progress, QSqlDatabase db)
{
    ExportResult r;
    r.status = ExchangeStatus::Refused;
    const QString folder = QDir::fromNativeSeparators(request.folder);
    if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir()) {
        r.error = QStringLiteral("导出目录不存在：%1").arg(request.folder);
        return r;
    }
    r.packagePath = packageFilePath(folder, request.packageName, &r.error);
    if (r.packagePath.isEmpty())
        return r;
    const QFileInfo target(r.packagePath);
    if (target.exists() && !target.isFile()) {
        r.error = QStringLiteral("已有同名的文件夹，不能写入报盘文件：%1").arg(r.packagePath);
        return r;
    }
    if (target.exists() && !request.overwrite) {
        r.exists = true;
        r.error = QStringLiteral("文件已经存在：%1").arg(r.packagePath);
        return r;
    }

    r.status = ExchangeStatus::Failed;
    // The package is built in this run's work folder (swept by the next start after a kill)
    // and only the finished file enters the chosen folder; the work folder is removed with
    // everything in it on every return.
    QString workError;
    const QString runDir = runWorkDir(&workError);
    QTemporaryDir work(QDir(runDir).filePath(QStringLiteral("export-XXXXXX")));
    if (runDir.isEmpty() || !work.isValid()) {
        r.error
            = QStringLiteral("无法建立临时文件夹：%1").arg(runDir.isEmpty() ? workError : work.errorString());
        return r;
    }
    const QString dbPath = work.filePath(QLatin1String(PackageEntryName));
    if (!makePackageDatabase(request.templatePath, dbPath, &r.error))
        return r;

    const QString conn = QStringLiteral("kq_export_") + QUuid::createUuid().toString(QUuid::Id128);
    bool checked = false;
    if (ConnectToFile(conn, dbPath, &r.error)) {
        {
            const QStringList missing = missingTables(QSqlDatabase::database(conn, false));
            if (!missing.isEmpty())
                r.error
                    = QStringLiteral("报盘模板数据库缺少数据表：%1").arg(missing.join(QStringLiteral("、")));
            checked = missing.isEmpty();
        }
        closeDatabase(conn);
    } else {
        r.error = QStringLiteral("数据库连接失败：%1").arg(r.error);
    }
    const bool filled = checked && fillPackage(request, db, dbPath, progress, &r.error);
    if (!filled)
        return r;

    const QString zipPath = work.filePath(QStringLiteral("package.dat"));
    const std::function<void(int)> archiveProgress = [&progress](int position) {
        if (progress)
            progress(ExportArchiveStep, position);
    };
    if (!writePackageArchive(zipPath, dbPath, request.compression, archiveProgress, &r.error, &r.compression))
        return r;

    if (!request.overwrite && QFileInfo::exists(r.packagePath)) {
        r.status = ExchangeStatus::Refused;
        r.exists = true;
        r.error = QStringLiteral("文件已经存在：%1").arg(r.packagePath);
        return r;
    }
    QString moveError;
    if (!publishFile(zipPath, r.packagePath, &moveError)) {
        r.error = QStringLiteral("无法写入报盘文件 %1：%2").arg(r.packagePath, moveError);
        return r;
    }
    r.status = ExchangeStatus::Ok;
    r.error.clear();
    return r;
}

} // namespace

ExportResult ExportPackage(const ExportRequest& request, const ExportProgress& progress, QSqlDatabase db)
{
    ExportResult r = exportPackage(request, progress, db);
    if (r.status == ExchangeStatus::Failed)
        r.error = withFailureAdvice(r.error);
    return r;
}

} // namespace kq
