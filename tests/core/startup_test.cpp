/*
 * Checks how start-up finds and opens the working database through the mdb.ini file in a program
 * folder, and the INI and database-file helpers it relies on. Each StartupTest case gets a fresh
 * temporary folder and cleared run state. It writes an ini file, a database file or both, calls
 * DataModuleCreate, and then checks four things: the returned status and message, the gDbReady
 * flag, whether the main connection is open, and what is left on disk. TearDown closes the main
 * connection and clears the run state again, so no case inherits an open database. The IniFile and
 * ProgramFiles tests cover lookup, write-back and creation of working and template databases on
 * their own.
 */
#include "core/data/Database.h"
#include "core/data/IniFile.h"
#include "core/data/RunState.h"
#include "core/data/Schema.h"
#include "core/shell/Startup.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace kq;
using namespace kq::test;

namespace {

// m_dir is a new temporary folder for each test and is removed with its contents when the fixture
// is destroyed.
class StartupTest : public ::testing::Test
{
protected:
    // The application object must exist before any Qt file or SQL call. The run state is shared,
    // so it is cleared here in case an earlier test left it set.
    void SetUp() override
    {
        ensureApp();
        run().reset();
        m_folder = m_dir.path() + "/";
    }
    void TearDown() override
    {
        // Closing the main connection ensures the next case starts with no database open.
        closeDatabase(QLatin1String(MainConnectionName));
        run().reset();
    }
    // An ASSERT failure inside this void helper returns only from the helper, so the calling test
    // keeps running.
    void makeWorkingDb(const QString& path)
    {
        QString error;
        ASSERT_TRUE(createDatabaseFile(path, DatabaseContent::Working, &error)) << error.toStdString();
    }
    QString iniPath() const { return m_folder + "mdb.ini"; }

    QTemporaryDir m_dir;
    QString m_folder;
};

} // namespace

// A kqdata.mdb in the folder is not enough: without mdb.ini, start-up stops before looking for a
// database.
TEST_F(StartupTest, MissingIniStopsWithItsWarning)
{
    makeWorkingDb(m_folder + "kqdata.mdb");
    const StartupOutcome out = DataModuleCreate(m_folder);
    EXPECT_EQ(out.status, StartupOutcome::IniMissing);
    EXPECT_EQ(out.message, QStringLiteral("未找到数据库连接配置文件mdb.ini"));
    EXPECT_FALSE(run().gDbReady);
    EXPECT_FALSE(mainDb().isOpen());
}

TEST_F(StartupTest, ConnstrNamingAMissingFileLeavesTheIniUntouched)
{
    const QByteArray ini = "; settings\r\n[mdbdir]\r\nconnstr=/nowhere/gone.mdb\r\n";
    writeFile(iniPath(), ini);
    const StartupOutcome out = DataModuleCreate(m_folder);
    EXPECT_EQ(out.status, StartupOutcome::DatabaseMissing);
    EXPECT_EQ(out.message, QStringLiteral("数据库连接配置文件mdb.ini错误"));
    EXPECT_FALSE(run().gDbReady);
    EXPECT_EQ(readFile(iniPath()), ini);
    // Start-up does not create a database at a connstr path that does not exist.
    EXPECT_FALSE(QFileInfo::exists("/nowhere/gone.mdb"));
}

TEST_F(StartupTest, EmptyConnstrFallsBackToKqdataAndRecordsThePath)
{
    makeWorkingDb(m_folder + "kqdata.mdb");
    // The three inputs are an empty connstr, the section in another case with no connstr key, and
    // an empty file. Each one falls back to the folder's kqdata.mdb.
    for (const QByteArray& ini :
        { QByteArray("[mdbdir]\r\nconnstr=\r\n"), QByteArray("[MDBDIR]\nother=1\n"), QByteArray("") }) {
        writeFile(iniPath(), ini);
        // The run state is cleared between inputs so that gDbReady from the previous pass cannot
        // hide a failure.
        run().reset();
        const StartupOutcome out = DataModuleCreate(m_folder);
        EXPECT_EQ(out.status, StartupOutcome::Ready) << out.message.toStdString();
        EXPECT_TRUE(run().gDbReady);
        EXPECT_TRUE(mainDb().isOpen());
        EXPECT_EQ(IniFile::read(iniPath(), "mdbdir", "connstr"), m_folder + "kqdata.mdb") << ini.constData();
    }
    // Other entries of the file survive the write.
    EXPECT_EQ(IniFile::read(iniPath(), "mdbdir", "other"), QString());
    // The last loop pass wrote an empty file, so "other" was absent. Rewriting it and starting
    // again shows that a key beside connstr survives the connstr write-back.
    writeFile(iniPath(), "[MDBDIR]\nother=1\n");
    DataModuleCreate(m_folder);
    EXPECT_EQ(IniFile::read(iniPath(), "mdbdir", "other"), "1");
}

TEST_F(StartupTest, ConnstrNamingAnExistingDatabaseOpensIt)
{
    QTemporaryDir elsewhere;
    // The folder and file names are non-ASCII, and the ini is written as UTF-8. The path must come
    // back unchanged in databasePath.
    const QString db = elsewhere.filePath("数据/工作库.mdb");
    QDir().mkpath(elsewhere.filePath("数据"));
    makeWorkingDb(db);
    writeFile(iniPath(), QStringLiteral("[mdbdir]\nconnstr=%1\n").arg(db).toUtf8());
    const StartupOutcome out = DataModuleCreate(m_folder);
    EXPECT_EQ(out.status, StartupOutcome::Ready);
    EXPECT_EQ(out.databasePath, db);
    EXPECT_TRUE(mainDb().isOpen());
    // Because a valid connstr was given, no fallback kqdata.mdb is created in the program folder.
    EXPECT_FALSE(QFileInfo::exists(m_folder + "kqdata.mdb"));
}

TEST_F(StartupTest, FilesThatAreNotUsableDatabasesStopCleanlyAndStayUnchanged)
{
    struct Case
    {
        const char* name;
        std::function<void(const QString&)> make;
        const char* messagePart;
    };
    const QList<Case> cases = {
        { "text file", [](const QString& p) { writeFile(p, "hello, not a database"); }, "不是有效的数据库" },
        { "empty file", [](const QString& p) { writeFile(p, ""); }, "不是有效的数据库" },
        { "a folder", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }, "是一个文件夹" },
        { "database without the schema",
            [](const QString& p) {
                {
                    // The handle lives in an inner scope so that it is destroyed before
                    // removeDatabase. Qt warns when a connection is removed while a QSqlDatabase
                    // still refers to it.
                    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "mk");
                    db.setDatabaseName(p);
                    ASSERT_TRUE(db.open());
                    // Only this one table exists, so the schema check reports missing tables.
                    QSqlQuery(db).exec("create table Mine_Proj(Mine_ID INT)");
                    db.close();
                }
                QSqlDatabase::removeDatabase("mk");
            },
            "缺少数据表" },
    };
    int n = 0;
    for (const Case& c : cases) {
        // ++n names the files bad1.mdb to bad4.mdb, so each case gets its own path.
        const QString path = m_folder + QStringLiteral("bad%1.mdb").arg(++n);
        c.make(path);
        const QByteArray before = readFile(path);
        writeFile(iniPath(), QStringLiteral("[mdbdir]\nconnstr=%1\n").arg(path).toUtf8());
        run().reset();
        const StartupOutcome out = DataModuleCreate(m_folder);
        EXPECT_EQ(out.status, StartupOutcome::DatabaseInvalid) << c.name;
        EXPECT_TRUE(out.message.contains(QString::fromUtf8(c.messagePart)))
            << c.name << out.message.toStdString();
        EXPECT_FALSE(run().gDbReady) << c.name;
        EXPECT_FALSE(mainDb().isOpen()) << c.name;
        // The refused file's bytes are compared against the copy taken before start-up.
        EXPECT_EQ(readFile(path), before) << c.name;
    }
}

TEST(IniFileTest, ReadsAndWritesOneKeyKeepingTheRest)
{
    ensureApp();
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    writeFile(path, "; comment\r\n[ScanPath]\r\nPath = /tmp/x/ \r\n\r\n[Other]\r\nk=v\r\n");
    IniFile ini;
    ASSERT_TRUE(ini.load(path));
    EXPECT_EQ(ini.value("scanpath", "PATH"), "/tmp/x/");
    EXPECT_EQ(ini.value("Other", "missing", "dflt"), "dflt");
    EXPECT_EQ(ini.value("Nope", "k"), QString());
    ini.setValue("ScanPath", "Path", "/data/");
    ini.setValue("ScanPath", "New", "1");
    ini.setValue("Fresh", "x", "中文");
    ASSERT_TRUE(ini.save(path));
    // An existing key is rewritten in place without spaces. A new key goes at the end of its
    // section, before the blank line. A new section is added after a blank line at the end, with
    // the file's CRLF endings kept.
    EXPECT_EQ(readFile(path),
        QByteArray("; comment\r\n[ScanPath]\r\nPath=/data/\r\nNew=1\r\n\r\n[Other]\r\nk=v\r\n\r\n"
                   "[Fresh]\r\nx=")
            + QStringLiteral("中文").toUtf8() + "\r\n");
    EXPECT_EQ(IniFile::read(path, "fresh", "X"), QStringLiteral("中文"));
    // Reading a file that does not exist gives the supplied default.
    EXPECT_EQ(IniFile::read(dir.filePath("missing.ini"), "a", "b", "d"), "d");
}

TEST(ProgramFilesTest, NewDatabasesHaveTheSchemaAndTemplatesHaveNoRows)
{
    ensureApp();
    QTemporaryDir dir;
    QString error;
    const QString working = dir.filePath("w.mdb");
    const QString templ = dir.filePath("datamodal.dll");
    ASSERT_TRUE(createDatabaseFile(working, DatabaseContent::Working, &error));
    ASSERT_TRUE(createDatabaseFile(templ, DatabaseContent::Template, &error));
    // A second create on the same path fails, and the message says it will not overwrite.
    EXPECT_FALSE(createDatabaseFile(templ, DatabaseContent::Template, &error));
    EXPECT_TRUE(error.contains("不会覆盖"));
    for (const auto& [path, expectRows] : { std::pair { working, true }, std::pair { templ, false } }) {
        ASSERT_TRUE(openDatabaseFile(path, "check", &error)) << error.toStdString();
        {
            QSqlDatabase db = QSqlDatabase::database("check");
            QSqlQuery q(db);
            q.exec("select count(*) from mine_canton_code");
            q.next();
            EXPECT_EQ(q.value(0).toInt() > 0, expectRows);
            // Both kinds of file hold exactly the tables that schemaTables lists.
            EXPECT_EQ(db.tables().size(), int(schemaTables().size()));
        }
        closeDatabase("check");
    }
}
