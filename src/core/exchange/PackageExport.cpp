#include "core/exchange/PackageExport.h"

#include "core/data/Business.h"
#include "core/data/DataHelpers.h"
#include "core/data/FailureAdvice.h"
#include "core/data/Schema.h"
#include "core/data/Transaction.h"
#include "core/data/WorkArea.h"
#include "core/shell/Startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

namespace kq {

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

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

// The project's rows, step by step: source query on the main database (one bound Mine_ID)
// and the package table the rows go to. Empty `businesses`: every business.
struct ExportStep
{
    int number;
    const char* table;
    QString sql;
    QStringList businesses;
};

const char* const BaseIds = "select apply_id from mine_prospect_base_apply where mine_id=?";

const QList<ExportStep>& exportSteps()
{
    static const QList<ExportStep> steps = [] {
        const QString base = QLatin1String(BaseIds);
        const QString transferIds
            = QStringLiteral("select ID from mine_prospect_transfer_apply where apply_id in (%1)").arg(base);
        const QStringList changeFamily { Busi::Continuation, Busi::Change, Busi::Retention };
        return QList<ExportStep> {
            { 1, "Mine_Proj", QStringLiteral("select * from Mine_Proj where Mine_ID=?"), {} },
            { 2, "mine_prospect_base_apply",
                QStringLiteral("select * from mine_prospect_base_apply where Mine_ID=?"), {} },
            { 3, "Mine_prospect_proposer_apply",
                QStringLiteral("select * from Mine_prospect_proposer_apply where apply_id in (%1)").arg(base),
                {} },
            { 4, "mine_prospect_survey_fare_app",
                QStringLiteral("select * from mine_prospect_survey_fare_app where apply_id in (%1)")
                    .arg(base),
                {} },
            { 5, "MINE_PROSPECT_COORD_APPLY",
                QStringLiteral("select * from MINE_PROSPECT_COORD_APPLY where apply_id in (%1)").arg(base),
                {} },
            { 6, "MINE_PROSPECT_COORD_APPLY80",
                QStringLiteral("select * from MINE_PROSPECT_COORD_APPLY80 where apply_id in (%1)").arg(base),
                {} },
            { 7, "Mine_Prospect_Year_Inspect_App",
                QStringLiteral("select * from Mine_Prospect_Year_Inspect_App where mine_id=?"), {} },
            { 8, "Mine_Prospect_Diggings_Size",
                QStringLiteral("select * from Mine_Prospect_Diggings_Size where Inspect_ID in "
                               "(select id from Mine_Prospect_Year_Inspect_App where mine_id=?)"),
                {} },
            { 9, "mine_prospect_complete_apply",
                QStringLiteral("select * from mine_prospect_complete_apply where apply_id in (%1)").arg(base),
                { Busi::Cancellation } },
            { 10, "mine_prospect_transfer_apply",
                QStringLiteral("select * from mine_prospect_transfer_apply where apply_id in (%1)").arg(base),
                { Busi::Transfer } },
            { 11, "mine_prospect_transfer_appRel",
                QStringLiteral("select * from mine_prospect_transfer_appRel where TRANSFER_ID in (%1)")
                    .arg(transferIds),
                { Busi::Transfer } },
            { 12, "Mine_prospect_trans_body_apply",
                QStringLiteral("select * from Mine_prospect_trans_body_apply where TRANSFER_ID in (%1)")
                    .arg(transferIds),
                { Busi::Transfer } },
            { 13, "mine_prospect_transfer_apphis",
                QStringLiteral(
                    "select * from mine_prospect_transfer_apphis where His_ID in (select His_ID from "
                    "mine_prospect_transfer_appRel where TRANSFER_ID in (%1))")
                    .arg(transferIds),
                { Busi::Transfer } },
            { 14, "MINE_prospect_changeapp_Rel",
                QStringLiteral("select * from MINE_prospect_changeapp_Rel where apply_id in (%1)").arg(base),
                changeFamily },
            { 15, "mine_prospect_change_apply",
                QStringLiteral("select * from mine_prospect_change_apply where Mine_ID=?"), changeFamily },
            { 16, "FILE_LIST", QStringLiteral("select * from FILE_LIST where mine_id=?"), {} },
        };
    }();
    return steps;
}

bool applies(const ExportStep& step, const QString& busiNo)
{
    return step.businesses.isEmpty() || step.businesses.contains(busiNo);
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

bool execOn(QSqlDatabase db, const QString& sql, const QVariantList& binds, QString* error)
{
    QSqlQuery q(db);
    return RunQuery(2, q, sql, binds, error);
}

bool fillPackage(const ExportRequest& request, QSqlDatabase main, QSqlDatabase package,
    const ExportProgress& progress, QString* error)
{
    auto stepProgress = [&](int step) {
        return std::function<void(int)>([&progress, step](int position) {
            if (progress)
                progress(step, position);
        });
    };
    for (const ExportStep& step : exportSteps()) {
        if (!applies(step, request.busiNo))
            continue;
        QString why;
        if (!CopyDataSet(main, step.sql, { request.mineId }, package, QLatin1String(step.table),
                stepProgress(step.number), &why)) {
            setError(error, QStringLiteral("复制数据表 %1 失败：%2").arg(QLatin1String(step.table), why));
            return false;
        }
    }

    // Step 17: the pages of every material, one material at a time.
    QStringList listIds;
    {
        QSqlQuery q(main);
        q.setForwardOnly(true);
        if (!RunQuery(1, q, QStringLiteral("select ID from FILE_LIST where mine_id=? order by rowid"),
                { request.mineId }, error))
            return false;
        for (bool row = q.isValid(); row; row = q.next())
            listIds << q.value(0).toString();
    }
    if (progress)
        progress(17, 0);
    for (const QString& id : listIds) {
        QString why;
        if (!CopyDataSet(main, QStringLiteral("select * from file_scan where pk_values=?"), { id }, package,
                QStringLiteral("FILE_SCAN"), stepProgress(17), &why)) {
            setError(error, QStringLiteral("复制数据表 FILE_SCAN 失败：%1").arg(why));
            return false;
        }
    }

    // Step 18: the mark that makes the database a package of this business.
    if (progress)
        progress(18, 0);
    if (!execOn(package, QStringLiteral("insert into reportflag (isport, busino) values (?, ?)"),
            { QStringLiteral("1"), request.busiNo }, error))
        return false;
    if (progress)
        progress(18, 100);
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
        r.error = QStringLiteral("无法建立临时文件夹：%1").arg(runDir.isEmpty() ? workError : work.errorString());
        return r;
    }
    const QString dbPath = work.filePath(QLatin1String(PackageEntryName));
    if (!makePackageDatabase(request.templatePath, dbPath, &r.error))
        return r;

    const QString conn = QStringLiteral("kq_export_") + QUuid::createUuid().toString(QUuid::Id128);
    bool filled = false;
    if (ConnectToFile(conn, dbPath, &r.error)) {
        {
            QSqlDatabase package = QSqlDatabase::database(conn, false);
            const QStringList missing = missingTables(package);
            if (!missing.isEmpty()) {
                r.error
                    = QStringLiteral("报盘模板数据库缺少数据表：%1").arg(missing.join(QStringLiteral("、")));
            } else {
                // The package database is a scratch file until the archive is complete; a
                // failed run throws it away, so it needs no journal.
                QSqlQuery pragma(package);
                pragma.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
                pragma.exec(QStringLiteral("PRAGMA synchronous=OFF"));
                pragma.finish();
                filled = fillPackage(request, db, package, progress, &r.error);
            }
        }
        closeDatabase(conn);
    } else {
        r.error = QStringLiteral("数据库连接失败：%1").arg(r.error);
    }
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
