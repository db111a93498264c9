/*
 * Runs the list, check, export and import subcommands of the command-line tool as a child process
 * against a database that the tool itself creates with init. SetUp then adds two projects through
 * its own connection: project 1 with base, proposer and three-corner rows filled, and project 2, a
 * transfer with only bare base and transfer rows. The tests compare standard output line by line,
 * so tab-separated fields, line order and the exit codes 0 to 3 are all part of what is checked.
 */
#include "core/data/Database.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace kq;
using namespace kq::test;

namespace {

// A working database made by the program, with a complete licence project 1 and an
// incomplete transfer project 2 whose caption carries its prefix.
class CliExchangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_db = m_dir.filePath("kq.mdb");
        // The database comes from the tool's own init command rather than createDatabaseFile, so
        // the rows below are inserted into exactly the file that init writes.
        ASSERT_EQ(runCli({ "--db", m_db, "init" }).exitCode, 0);
        // Caption 1 contains a slash, which the export must turn into an underscore in the package
        // file name. Project 2 has business 050209, and list is expected to show it with a prefix
        // in full-width brackets.
        exec({ "insert into Mine_Proj values (1, '金矿/勘查', '050201', null, '4', '{AAAA}')",
            "insert into Mine_Proj values (2, '转让', '050209', null, '4', '{BBBB}')",
            "insert into mine_prospect_base_apply (APPLY_ID, Mine_ID, projet_name, certificate_no, "
            "canton_location, "
            "geography_location, survey_mine_kind, survey_phase, total_area, work_task_purpose, "
            "missionary_fitout, "
            "workload, economy_kind, mine_obtain_method, project_property, local_invest, fund_manage_mode, "
            "write_table_date) values (1, 1, 'n', 'c', '520000', 'g', 'k', '1', '2', 't', 'f', 'w', '1', "
            "'1', '1', "
            "'9', 'm', '2024-01-01')",
            "insert into Mine_prospect_proposer_apply values (1, 1, 'p', 'a', 'l', 't', '550000', 'r', 'b', "
            "'n')",
            "insert into MINE_PROSPECT_COORD_APPLY80 (ID, APPLY_ID, PLOT_ID, CIRCLE_ID, POINT_ID, X_COORD, "
            "Y_COORD) "
            "values (1, 1, 1, 1, 1, '106.3000', '26.3000'), (2, 1, 1, 1, 2, '106.3200', '26.3000'), "
            "(3, 1, 1, 1, 3, '106.3200', '26.3200')",
            "insert into mine_prospect_base_apply (APPLY_ID, Mine_ID) values (2, 2)",
            "insert into mine_prospect_transfer_apply (ID, Apply_ID, ATTORNTYPE) values (1, 2, '1')" });
    }

    // All statements run through one query on the connection cli_setup. A failing statement is
    // recorded with EXPECT and the remaining ones still run. The query is destroyed before the
    // connection is closed.
    void exec(const QStringList& statements)
    {
        QString error;
        ASSERT_TRUE(openDatabaseFile(m_db, "cli_setup", &error)) << error.toStdString();
        {
            QSqlQuery q(QSqlDatabase::database("cli_setup"));
            for (const QString& s : statements)
                EXPECT_TRUE(q.exec(s)) << s.toStdString();
        }
        closeDatabase("cli_setup");
    }

    QTemporaryDir m_dir;
    QString m_db;
};

TEST_F(CliExchangeTest, ListShowsCaptionsWithPrefixes)
{
    // Each project prints as id, business code and caption separated by tabs, one per line in id
    // order. --business filters on the code, and a code with no projects prints nothing at all.
    const CliResult all = runCli({ "--db", m_db, "list" });
    EXPECT_EQ(all.exitCode, 0) << all.err.toStdString();
    EXPECT_EQ(all.out, "1\t050201\t金矿/勘查\n2\t050209\t（整体转让）转让\n");
    const CliResult transfer = runCli({ "--db", m_db, "list", "--business", "050209" });
    EXPECT_EQ(transfer.out, "2\t050209\t（整体转让）转让\n");
    EXPECT_EQ(runCli({ "--db", m_db, "list", "--business", "050216" }).out, "");
}

TEST_F(CliExchangeTest, CheckPrintsTheFaultLines)
{
    // A complete project passes with exit 0 and empty output. Project 2 must fail with exit 1. Its
    // fault lines begin with an empty project name and an empty survey unit, and end with the line
    // saying fewer than three corner points cannot form an area.
    const CliResult ok = runCli({ "--db", m_db, "check", "--project", "1" });
    EXPECT_EQ(ok.exitCode, 0) << ok.out.toStdString();
    EXPECT_EQ(ok.out, "");
    const CliResult bad = runCli({ "--db", m_db, "check", "--project", "2" });
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.out.startsWith("项目名称不能为空\n勘查单位不能为空\n")) << bad.out.toStdString();
    EXPECT_TRUE(bad.out.endsWith("拐点坐标下于3不能构成面\n")) << bad.out.toStdString();
    EXPECT_FALSE(bad.out.contains("申请类型不能为空")); // transfer lines wait for complete base rows
    // An unknown project also exits with 1.
    EXPECT_EQ(runCli({ "--db", m_db, "check", "--project", "99" }).exitCode, 1);
}

TEST_F(CliExchangeTest, ExportThenImportTwice)
{
    const QString out = m_dir.filePath("out");
    QDir().mkpath(out);
    const CliResult exported = runCli({ "--db", m_db, "export", "--project", "1", "--out", out });
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    // The caption 金矿/勘查 becomes the file name 金矿_勘查.dat. Standard output prints the path with
    // native separators.
    const QString package = QDir(out).filePath("金矿_勘查.dat");
    EXPECT_EQ(exported.out, QDir::toNativeSeparators(package) + "\n");
    ASSERT_TRUE(QFileInfo::exists(package));
    const QByteArray first = readFile(package);

    // A repeated export without --force is refused with exit 1 and a hint naming --force, and the
    // package must keep its bytes. With --force the export succeeds.
    const CliResult again = runCli({ "--db", m_db, "export", "--project", "1", "--out", out });
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains("--force")) << again.err.toStdString();
    EXPECT_EQ(readFile(package), first);
    EXPECT_EQ(runCli({ "--db", m_db, "export", "--project", "1", "--out", out, "--force" }).exitCode, 0);
    EXPECT_EQ(runCli({ "--db", m_db, "export", "--project", "2", "--out", out }).exitCode, 1); // check fails

    // The same package is given twice, and each import creates a new project. The new ids 3 and 4
    // follow the existing 1 and 2, and each is printed as the path, a tab and the new id.
    const CliResult imported = runCli({ "--db", m_db, "import", "--business", "050201", package, package });
    EXPECT_EQ(imported.exitCode, 0) << imported.out.toStdString();
    EXPECT_EQ(imported.out, package + "\t3\n" + package + "\t4\n");
    const CliResult listed = runCli({ "--db", m_db, "list", "--business", "050201" });
    EXPECT_EQ(listed.out, "1\t050201\t金矿/勘查\n3\t050201\t金矿/勘查\n4\t050201\t金矿/勘查\n");
}

TEST_F(CliExchangeTest, ImportReportsEachFileAndRefusals)
{
    const QString bad = fixturePath("packages/not_zip.dat");
    const QString wrong = fixturePath("packages/wrong_business.dat");
    const QString good = fixturePath("packages/traversal.dat");
    // Each file gets one line, in argument order: the non-ZIP file with its reason, traversal.dat
    // imported as project 3, and the other business refused. One refusal makes the exit code 1
    // even though another file imported.
    const CliResult r = runCli({ "--db", m_db, "import", "--business", "050201", bad, good, wrong });
    EXPECT_EQ(r.exitCode, 1);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
    EXPECT_TRUE(lines.at(0).startsWith(bad + "\t")) << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(0).contains("ZIP"));
    EXPECT_EQ(lines.at(1), good + "\t3");
    EXPECT_EQ(lines.at(2), wrong + "\t业务类型不同,不能导入");
}

TEST_F(CliExchangeTest, UsageErrors)
{
    // Each case must exit 2 with a message: a missing option value, an extra word, a missing
    // --project or --out, a missing --business or file, business 050204, and an unknown option.
    const QList<QStringList> cases = {
        { "list", "--business" },
        { "list", "extra" },
        { "check" },
        { "check", "--project" },
        { "export", "--project", "1" },
        { "export", "--out", "x" },
        { "import", "--business", "050201" },
        { "import", "x.dat" },
        { "import", "--business", "050204", "x.dat" },
        { "import", "--business", "050201", "--bogus", "x.dat" },
    };
    for (const QStringList& args : cases) {
        const CliResult r = runCli(QStringList { "--db", m_db } + args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << args.join(' ').toStdString();
    }
    // An --out directory that does not exist is an I/O error, exit 3.
    EXPECT_EQ(
        runCli({ "--db", m_db, "export", "--project", "1", "--out", m_dir.filePath("missing") }).exitCode, 3);
}

} // namespace
