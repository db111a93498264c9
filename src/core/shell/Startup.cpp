/*
 * Finds and opens the working database named in the INI file of the program folder.
 * resolveDatabasePath and DataModuleCreate read the same section and key and follow the same rule:
 * an empty connstr means the default file in the folder, and a relative one is joined to the
 * folder. Only DataModuleCreate writes the default back, checks that a named file exists and opens
 * the main connection. It keeps run().gDbReady in step, setting it first and clearing it on each
 * failure.
 */
#include "core/shell/Startup.h"

#include "core/data/Database.h"
#include "core/data/IniFile.h"
#include "core/data/RunState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kq {

namespace {

const QString Section = QStringLiteral("mdbdir");
const QString Key = QStringLiteral("connstr");

// Adds '/' only when missing, so "C:/app" and "C:/app/" both give "C:/app/" and file names can be
// appended directly.
QString withSlash(QString dir)
{
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

// connstr holds a full path; a relative one is taken relative to the program folder rather
// than to whatever the current directory happens to be.
QString absolutePath(const QString& dir, const QString& connstr)
{
    const QFileInfo info(connstr);
    // E.g. folder "C:/app/" with connstr "data/kq.mdb" gives "C:/app/data/kq.mdb"; an absolute
    // connstr is returned unchanged.
    return info.isAbsolute() ? connstr : QDir(dir).absoluteFilePath(connstr);
}

} // namespace

QString programDir()
{
    return withSlash(QCoreApplication::applicationDirPath());
}

QString resolveDatabasePath(const QString& dir, QString* error)
{
    const QString folder = withSlash(dir);
    const QString iniPath = folder + QLatin1String(IniFileName);
    IniFile ini;
    // A file that exists but fails to load is reported the same way as a missing one.
    if (!QFileInfo::exists(iniPath) || !ini.load(iniPath)) {
        if (error)
            *error = QStringLiteral("未找到数据库连接配置文件mdb.ini");
        return {};
    }
    const QString connstr = ini.value(Section, Key);
    return connstr.isEmpty() ? folder + QLatin1String(DefaultDatabaseName) : absolutePath(folder, connstr);
}

StartupOutcome DataModuleCreate(const QString& dir)
{
    RunState& state = run();
    // Set up front, so only the failure branches below have to clear it.
    state.gDbReady = true;
    StartupOutcome out;
    const QString folder = withSlash(dir);
    const QString iniPath = folder + QLatin1String(IniFileName);

    IniFile ini;
    if (!QFileInfo::exists(iniPath) || !ini.load(iniPath)) {
        out.status = StartupOutcome::IniMissing;
        out.message = QStringLiteral("未找到数据库连接配置文件mdb.ini");
        state.gDbReady = false;
        return out;
    }
    const QString connstr = ini.value(Section, Key);
    if (!connstr.isEmpty()) {
        out.databasePath = absolutePath(folder, connstr);
        // A named but missing file is refused without touching the INI, so the configured path
        // stays as it was.
        if (!QFileInfo::exists(out.databasePath)) {
            out.status = StartupOutcome::DatabaseMissing;
            out.message = QStringLiteral("数据库连接配置文件mdb.ini错误");
            state.gDbReady = false;
            return out;
        }
    } else {
        out.databasePath = folder + QLatin1String(DefaultDatabaseName);
        // The absolute default path is written back, so later starts find it in the INI instead of
        // falling back again.
        ini.setValue(Section, Key, out.databasePath);
        ini.save(iniPath);
    }

    QString error;
    // Reached only with a named file that exists or with the default path; on success status stays
    // Ready, and on failure the opener's error text becomes the message.
    if (!openDatabaseFile(out.databasePath, QLatin1String(MainConnectionName), &error)) {
        out.status = StartupOutcome::DatabaseInvalid;
        out.message = error;
        state.gDbReady = false;
    }
    return out;
}

} // namespace kq
