/*
 * Runs the command-line tool's help, version and init as a child process and checks the exit
 * codes, the output and the files left behind. Success is 0, a bad command line is 2 and a file
 * problem is 3. The database named by --db is created only by a well-formed init, and a file that
 * already exists is never overwritten.
 */
#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace kq;
using namespace kq::test;

TEST(CliInitTest, HelpAndVersion)
{
    const CliResult help = runCli({ "--help" });
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("init")) << help.out.toStdString();
    const CliResult version = runCli({ "--version" });
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith("kqclient-cli ")) << version.out.toStdString();
}

TEST(CliInitTest, CreatesAWorkingDatabaseAndNeverOverwrites)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.mdb");
    const CliResult made = runCli({ "--db", path, "init" });
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    QString error;
    // The new file is opened through a separate connection. Its code table must hold more than 100
    // rows, which shows that init fills in the working data and does not just create empty tables.
    ASSERT_TRUE(openDatabaseFile(path, "cli_check", &error)) << error.toStdString();
    {
        QSqlQuery q(QSqlDatabase::database("cli_check"));
        q.exec("select count(*) from mine_code_table");
        q.next();
        EXPECT_GT(q.value(0).toInt(), 100);
    }
    closeDatabase("cli_check");

    // A second init on the same path must exit 3, and the file must stay unchanged when compared
    // byte for byte.
    const QByteArray before = readFile(path);
    const CliResult again = runCli({ "--db", path, "init" });
    EXPECT_EQ(again.exitCode, 3);
    EXPECT_FALSE(again.err.isEmpty());
    EXPECT_EQ(readFile(path), before);
}

TEST(CliInitTest, DatabaseOptionMayFollowTheCommand)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("after.mdb");
    // --db may follow the command; standard output then holds just the path of the new file.
    const CliResult made = runCli({ "init", "--db", path });
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(made.out.trimmed(), path);
}

TEST(CliInitTest, UsageErrorsExitWithTwo)
{
    QTemporaryDir dir;
    const QList<QStringList> cases = {
        {},
        { "init" }, // no --db
        { "--db" }, // option without value
        { "--db", dir.filePath("y.mdb"), "nosuch" }, // unknown command
        { "--db", dir.filePath("y.mdb"), "init", "extra" },
        { "init", "--db" }, // option without value
        { "--db", dir.filePath("y.mdb"), "init", "--db", dir.filePath("z.mdb") }, // given twice
        { "--bogus" },
    };
    for (const QStringList& args : cases) {
        const CliResult r = runCli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << args.join(' ').toStdString();
    }
    // No failed case may have created y.mdb, not even the ones that named it before the error.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("y.mdb")));
}

TEST(CliInitTest, UnwritablePlaceIsAnIoError)
{
    const CliResult r = runCli({ "--db", "/nonexistent-dir/sub/x.mdb", "init" });
    EXPECT_EQ(r.exitCode, 3);
}
