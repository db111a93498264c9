/*
 * Runs the command-line tool's coords subcommand as a child process against a temporary database,
 * then reads the stored corner points back to check them. SetUp creates the database and adds
 * application 5 with three points in the 80-system table. The exec and points helpers each open
 * the named connection cli_coords, do their work and close it again, so no connection of the test
 * stays open while the command runs. The tests cover a spreadsheet round trip, a refused file that
 * must leave the table untouched, exit codes 2 and 3 for usage and I/O errors, and GeoJSON, KML
 * and rectangular CSV input.
 */
#include "core/data/Database.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace kq;
using namespace kq::test;

namespace {

// Resolves a file under the sheets folder of the test fixtures; for example sheet("ring.xls")
// returns fixturePath("sheets/ring.xls").
QString sheet(const char* name)
{
    return fixturePath(QStringLiteral("sheets/") + QLatin1String(name));
}

// A database file with application 5 and three points in the 80 system; the test reads it
// through its own connection between runs of the command.
class CliCoordsTest : public ::testing::Test
{
protected:
    // ensureApp runs first, then a working database is created inside the temporary directory. A
    // fatal failure here stops SetUp, and gtest then skips the test body.
    void SetUp() override
    {
        ensureApp();
        m_path = m_dir.filePath("kq.mdb");
        QString error;
        ASSERT_TRUE(createDatabaseFile(m_path, DatabaseContent::Working, &error)) << error.toStdString();
        // Each positional row is ID, application 5, plot 1, ring 1, point n, an empty sixth
        // column, then longitude and latitude as text. These three rows are the baseline that the
        // refusal and error tests compare against.
        exec("insert into mine_prospect_base_apply (APPLY_ID, Mine_ID) values (5, 1)");
        exec("insert into MINE_PROSPECT_COORD_APPLY80 values (1, 5, 1, 1, 1, '', '106.1', '26.1')");
        exec("insert into MINE_PROSPECT_COORD_APPLY80 values (2, 5, 1, 1, 2, '', '106.2', '26.1')");
        exec("insert into MINE_PROSPECT_COORD_APPLY80 values (3, 5, 1, 1, 3, '', '106.2', '26.2')");
    }

    // Runs a single statement. The query lives in its own block so that it is destroyed before
    // closeDatabase removes the connection. ASSERT_TRUE inside this helper returns only from the
    // helper, so SetUp carries on after a failed insert.
    void exec(const QString& sql)
    {
        QString error;
        ASSERT_TRUE(openDatabaseFile(m_path, "cli_coords", &error)) << error.toStdString();
        {
            QSqlQuery q(QSqlDatabase::database("cli_coords"));
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
        }
        closeDatabase("cli_coords");
    }

    // "plot.ring.point:x:y" of every point, in order.
    QStringList points(const char* table)
    {
        // If the open fails, EXPECT_TRUE records it and the method goes on. The query then has no
        // usable connection, next() yields no rows, and the returned list is empty.
        QStringList result;
        QString error;
        EXPECT_TRUE(openDatabaseFile(m_path, "cli_coords", &error));
        {
            QSqlQuery q(QSqlDatabase::database("cli_coords"));
            // The table name is pasted in with arg. Only APPLY_ID 5 is read, ordered by plot, ring
            // and point, so that lists taken from different runs can be compared element by
            // element.
            q.exec(QStringLiteral(
                "select PLOT_ID, CIRCLE_ID, POINT_ID, X_COORD, Y_COORD from %1 where APPLY_ID=5 "
                "order by PLOT_ID, CIRCLE_ID, POINT_ID")
                       .arg(QLatin1String(table)));
            // Values keep the text form stored in the table. The second seeded point gives
            // "1.1.2:106.2:26.1", while points written by an import come back as, for example,
            // "1.1.2:106.2000:26.1000".
            while (q.next())
                result << QStringLiteral("%1.%2.%3:%4:%5")
                              .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                  q.value(3).toString(), q.value(4).toString());
        }
        closeDatabase("cli_coords");
        return result;
    }

    // The temporary directory is removed together with the fixture; m_path is the database file
    // inside it.
    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace

// Importing ring.xls with --system 54 writes into MINE_PROSPECT_COORD_APPLY, the table without the
// 80 suffix, and must leave the three 80-system points alone.
TEST_F(CliCoordsTest, ImportAndExport)
{
    CliResult r
        = runCli({ "--db", m_path, "coords", "import", "--apply", "5", "--system", "54", sheet("ring.xls") });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList imported = points("MINE_PROSPECT_COORD_APPLY");
    ASSERT_EQ(imported.size(), 7);
    // Index 1 is the second point of plot 1, ring 1. It is stored with four decimals.
    EXPECT_EQ(imported.at(1), "1.1.2:106.3045:26.0503");
    EXPECT_EQ(points("MINE_PROSPECT_COORD_APPLY80").size(), 3);

    // Each format is exported from the 54 table and then imported into the 80 table. Because the
    // result must equal the seven imported points, the import has to replace the three seeded rows
    // rather than add to them.
    for (const char* ext : { "xls", "xlsx" }) {
        const QString file = m_dir.filePath(QStringLiteral("out.") + QLatin1String(ext));
        r = runCli({ "--db", m_path, "coords", "export", "--apply", "5", "--system", "54", file });
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        r = runCli({ "--db", m_path, "coords", "import", "--apply", "5", "--system", "80", file });
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(points("MINE_PROSPECT_COORD_APPLY80"), imported) << ext;
    }
}

// The bad cell must give exit code 1 and a message naming row 4, column 5. The table must still
// equal its earlier state. A file that is not a workbook is refused in the same way.
TEST_F(CliCoordsTest, ARefusedFileChangesNothingAndNamesTheCell)
{
    const QStringList before = points("MINE_PROSPECT_COORD_APPLY80");
    const CliResult r = runCli(
        { "--db", m_path, "coords", "import", "--apply", "5", "--system", "80", sheet("bad_cell.xlsx") });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("第4行第5列"))) << r.err.toStdString();
    EXPECT_EQ(points("MINE_PROSPECT_COORD_APPLY80"), before);

    EXPECT_EQ(runCli({ "--db", m_path, "coords", "import", "--apply", "5", "--system", "80",
                         sheet("not_a_workbook.xls") })
                  .exitCode,
        1);
    EXPECT_EQ(points("MINE_PROSPECT_COORD_APPLY80"), before);
}

TEST_F(CliCoordsTest, UsageAndIoErrors)
{
    const QString file = sheet("ring.xls");
    // Each list must end with exit 2 and a message. The cases are: no subcommand, the unknown
    // subcommand merge, a missing --apply or --system, a non-numeric apply, system 55, no file or
    // two files, application 99, an unknown export extension or format, zone 0 or a non-numeric
    // zone, and --gk with a KML export.
    const QList<QStringList> usage = {
        { "coords" },
        { "coords", "merge", "--apply", "5", "--system", "80", file },
        { "coords", "import", "--system", "80", file },
        { "coords", "import", "--apply", "5", file },
        { "coords", "import", "--apply", "x", "--system", "80", file },
        { "coords", "import", "--apply", "5", "--system", "55", file },
        { "coords", "import", "--apply", "5", "--system", "80" },
        { "coords", "import", "--apply", "5", "--system", "80", file, file },
        { "coords", "import", "--apply", "99", "--system", "80", file }, // no such application
        { "coords", "export", "--apply", "5", "--system", "80", m_dir.filePath("out.txt") },
        { "coords", "export", "--apply", "5", "--system", "80", "--format", "pdf", m_dir.filePath("a.pdf") },
        { "coords", "import", "--apply", "5", "--system", "80", "--gk-zone", "0", file },
        { "coords", "import", "--apply", "5", "--system", "80", "--gk-zone", "x", file },
        { "coords", "export", "--apply", "5", "--system", "80", "--gk", m_dir.filePath("a.kml") },
    };
    // args is taken by value, so prepending --db and the path changes a copy and leaves the usage
    // list as it was.
    for (QStringList args : usage) {
        args.prepend(m_path);
        args.prepend("--db");
        const CliResult r = runCli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << args.join(' ').toStdString();
    }
    // Exit code 3 is expected for I/O failures: an input file that does not exist, an export into
    // a directory that does not exist, and a database file that does not exist.
    EXPECT_EQ(runCli({ "--db", m_path, "coords", "import", "--apply", "5", "--system", "80",
                         m_dir.filePath("none.xls") })
                  .exitCode,
        3);
    EXPECT_EQ(runCli({ "--db", m_path, "coords", "export", "--apply", "5", "--system", "80",
                         "/nonexistent-dir/a.xls" })
                  .exitCode,
        3);
    EXPECT_EQ(runCli({ "--db", m_dir.filePath("missing.mdb"), "coords", "export", "--apply", "5", "--system",
                         "80", m_dir.filePath("a.xls") })
                  .exitCode,
        3);
    // None of the failed runs may have changed the three seeded points.
    EXPECT_EQ(points("MINE_PROSPECT_COORD_APPLY80").size(), 3);
}

TEST_F(CliCoordsTest, GisFormatsAndGaussKrugerSheets)
{
    // --format overrides the extension; GDAL's own tool reads what was written.
    const QString json = m_dir.filePath("boundary.txt");
    CliResult r = runCli({ "--db", m_path, "coords", "export", "--apply", "5", "--system", "80", "--format",
        "geojson", json });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // ogrinfo is looked up on PATH. The options -ro -al -so open the file read-only and print a
    // summary of every layer; its spatial reference text is searched for Xian 1980.
    QProcess ogrinfo;
    ogrinfo.start("ogrinfo", { "-ro", "-al", "-so", json });
    // Waits up to 60 seconds. If the process fails to start, waitForFinished also returns false,
    // and the test stops here.
    ASSERT_TRUE(ogrinfo.waitForFinished(60000));
    EXPECT_TRUE(QString::fromUtf8(ogrinfo.readAllStandardOutput()).contains("Xian 1980"));

    // Its reference system is Xian 1980: the 54 system would need a datum shift.
    r = runCli({ "--db", m_path, "coords", "import", "--apply", "5", "--system", "54", "--format", "geojson",
        json });
    // Exit code 1, with the reason that the datums differ.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("大地基准不同"))) << r.err.toStdString();
    r = runCli({ "--db", m_path, "coords", "import", "--apply", "5", "--system", "80", "--format", "geojson",
        json });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // After the GeoJSON round trip the values come back with four decimals, so 106.1 is stored as
    // 106.1000.
    EXPECT_EQ(points("MINE_PROSPECT_COORD_APPLY80"),
        (QStringList { "1.1.1:106.1000:26.1000", "1.1.2:106.2000:26.1000", "1.1.3:106.2000:26.2000" }));

    r = runCli(
        { "--db", m_path, "coords", "export", "--apply", "5", "--system", "80", m_dir.filePath("b.kml") });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The KML export succeeds, but standard output must say that the coordinates were not
    // converted to WGS 84.
    EXPECT_TRUE(r.out.contains(QStringLiteral("未转换为 WGS 84"))) << r.out.toStdString();

    // Rectangular coordinates without the zone number need --gk-zone.
    const QString gk = m_dir.filePath("gk.csv");
    // A header line is followed by three points. The sixth field holds the rectangular coordinate
    // without a zone prefix, so without --gk-zone the import fails at row 2, column 6, which is
    // the first data line.
    writeFile(
        gk, "h\n1,1,1,,2888427.16,498318.90\n1,1,2,,2888428.76,515001.65\n1,1,3,,2906892.65,514985.16\n");
    r = runCli({ "--db", m_path, "coords", "import", "--apply", "5", "--system", "80", gk });
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("第2行第6列"))) << r.err.toStdString();
    // With zone 35 the same file imports, and the first point's stored longitude must start with
    // 104.5.
    r = runCli(
        { "--db", m_path, "coords", "import", "--apply", "5", "--system", "80", "--gk-zone", "35", gk });
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList imported = points("MINE_PROSPECT_COORD_APPLY80");
    ASSERT_EQ(imported.size(), 3);
    EXPECT_TRUE(imported.first().startsWith("1.1.1:104.5")) << imported.first().toStdString();
}
