// Hostile and broken files from outside: sheets and packages that once crashed the program,
// held gigabytes or wrote them to disk, and runs killed half-way.
#include "core/data/Database.h"
#include "core/data/FailureAdvice.h"
#include "core/exchange/PackageArchive.h"
#include "core/geometry/CoordSheet.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>
#include <zip.h>

using namespace kq;
using namespace kq::test;

namespace {

// A ZIP archive of the given (name, data) entries, deflated.
void writeZip(const QString& path, const QList<QPair<QByteArray, QByteArray>>& entries)
{
    QFile::remove(path);
    int code = 0;
    // ZIP_EXCL makes zip_open fail when the path already exists, which is why any file left from
    // an earlier case is removed first.
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_EXCL, &code);
    ASSERT_NE(za, nullptr);
    for (const auto& [name, data] : entries) {
        // A freep of 0 means libzip does not take the buffer. The bytes must stay alive until
        // zip_close reads them, and they do, because entries is the caller's list and outlives
        // this function.
        zip_source_t* src = zip_source_buffer(za, data.constData(), zip_uint64_t(data.size()), 0);
        ASSERT_GE(zip_file_add(za, name.constData(), src, 0), 0);
    }
    // The deflated archive is only written out when zip_close runs, so a failure here reports
    // libzip's own error text.
    ASSERT_EQ(zip_close(za), 0) << zip_strerror(za);
}

// Wraps raw row XML in the smallest worksheet the sheet reader is given. Callers pass rows already
// serialised.
QByteArray sheetXml(const QByteArray& rows)
{
    return "<?xml version=\"1.0\"?><worksheet><sheetData>" + rows + "</sheetData></worksheet>";
}

// Builds row r with five filled cells: A and B hold 1, C holds r-1, E holds x as an inline string
// and F holds 26.05, while D is left out. E is the fifth column, which is why coordinate faults
// are expected at 第5列. For example, r=3 gives cells A3 to F3 with C3 = 2.
QByteArray pointRow(int r, const char* x = "106.3045")
{
    const QByteArray n = QByteArray::number(r);
    return "<row r=\"" + n + "\"><c r=\"A" + n + "\"><v>1</v></c><c r=\"B" + n + "\"><v>1</v></c><c r=\"C" + n
        + "\"><v>" + QByteArray::number(r - 1) + "</v></c><c r=\"E" + n + "\" t=\"inlineStr\"><is><t>" + x
        + "</t></is></c><c r=\"F" + n + "\"><v>26.05</v></c></row>";
}

void writeXlsx(const QString& path, const QByteArray& sheet)
{
    // Writes a workbook part declaring a single sheet named a, plus that sheet's part. Nothing
    // else goes into the archive.
    writeZip(path,
        { { "xl/workbook.xml", "<workbook><sheets><sheet name=\"a\" sheetId=\"1\"/></sheets></workbook>" },
            { "xl/worksheets/sheet1.xml", sheet } });
}

// An SQLite header for a database of `pages` pages of 4096 bytes, the rest of the page zeros.
QByteArray databaseHeader(quint32 pages)
{
    // A whole 4096-byte first page. The SQLite header fills its first 100 bytes and the rest stays
    // zero.
    QByteArray h(4096, '\0');
    memcpy(h.data(), "SQLite format 3\0", 16);
    // Bytes 16 and 17 hold the page size big-endian: 0x10 then 0x00 make 4096.
    h[16] = 0x10; // 4096
    h[17] = 0;
    // Bytes 18 and 19 are the write and read format versions, and 21 to 23 are the payload
    // fractions 64, 32 and 32 that the file format fixes.
    h[18] = h[19] = 1;
    h[21] = 64;
    h[22] = h[23] = 32;
    // Each pass writes one byte of two 32-bit big-endian fields. With pages = 2, bytes 28 to 31
    // become 0, 0, 0, 2.
    for (int i = 0; i < 4; ++i) {
        h[28 + i] = char(pages >> (24 - 8 * i));
        // Shifting 1 right by 24, 16 and 8 gives 0, and a shift of 0 gives 1. The change counter
        // at 24 and the version-valid-for at 92 therefore both read 1. Because they are equal, the
        // page count at 28 counts as valid.
        h[24 + i] = h[92 + i] = char(1 >> (24 - 8 * i)); // change counter = version valid for
    }
    return h;
}

class HostileInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets a fresh working database in its own temporary folder. Apply 5 of mine 1
        // is the one the coords import commands name with --apply 5.
        ensureApp();
        m_db = m_dir.filePath("kq.mdb");
        QString error;
        ASSERT_TRUE(createDatabaseFile(m_db, DatabaseContent::Working, &error)) << error.toStdString();
        ASSERT_TRUE(openDatabaseFile(m_db, "hostile", &error));
        {
            // The query lives in its own scope so it is gone before closeDatabase closes the
            // connection. The child processes are then the only users of the file.
            QSqlQuery q(QSqlDatabase::database("hostile"));
            ASSERT_TRUE(q.exec("insert into mine_prospect_base_apply (APPLY_ID, Mine_ID) values (5, 1)"));
        }
        closeDatabase("hostile");
        // The work area is not created here. The command line receives it through KQ_WORK_ROOT,
        // and workLeft finds nothing while it does not exist.
        m_work = m_dir.filePath("work");
    }

    QString file(const QString& name) const { return m_dir.filePath(name); }

    // Runs the command line on the test's database, with its work area in the test folder.
    CliResult cli(const QStringList& args)
    {
        QProcess p;
        // The child inherits the whole environment, with only the work root changed.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KQ_WORK_ROOT", m_work);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KQ_CLI_PATH), QStringList { "--db", m_db } + args);
        // EXPECT rather than ASSERT: a run longer than two minutes fails the test but still
        // returns whatever it printed.
        EXPECT_TRUE(p.waitForFinished(120000));
        // Both streams are read only after the process has ended, so each holds the complete
        // output.
        return { p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError()) };
    }

    // Everything left in the work area: run folders, their files, lock files.
    QStringList workLeft() const
    {
        QStringList left;
        // Hidden entries are included so lock files count. Subdirectories are walked so files
        // inside run folders are listed on their own. Callers join the paths with newlines, so a
        // failure shows exactly what stayed behind.
        QDirIterator it(
            m_work, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            left << it.next();
        return left;
    }

    QTemporaryDir m_dir;
    QString m_db;
    QString m_work;
};

TEST_F(HostileInputTest, SheetsAreRefusedWithFileRowAndColumnAndTheDatabaseUnchanged)
{
    struct Case
    {
        const char* name;
        // make writes the hostile file at the given path, and where is the location text the
        // refusal must contain.
        std::function<void(const QString&)> make;
        const char* where; // expected in the message after the file name
    };
    // The header row 1 that every xlsx case starts with, so the faulty content is never on the
    // first row.
    const QByteArray title = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>地块号</t></is></c></row>";
    // In far_row and far_row_in_range_of_int the expected rows are 2 and 3, the place of the far
    // row after the rows before it, not its r value. huge_part is its title and wrapper plus
    // MaxSheetBytes spaces, so it is over the limit by the wrapper's size.
    const QList<Case> cases = {
        { "far_row.xlsx",
            [&](const QString& p) { writeXlsx(p, sheetXml(title + "<row r=\"2000000000\"/>")); }, "第2行" },
        { "far_row_in_range_of_int.xlsx",
            [&](const QString& p) { writeXlsx(p, sheetXml(title + pointRow(2) + "<row r=\"100000000\"/>")); },
            "第3行" },
        { "far_reference.xlsx",
            [&](const QString& p) {
                // The cell reference points far beyond its own row r=2, and the refusal is
                // expected at row 2.
                writeXlsx(p, sheetXml(title + "<row r=\"2\"><c r=\"A99999999\"><v>1</v></c></row>"));
            },
            "第2行" },
        { "long_column.xlsx",
            [&](const QString& p) {
                // A column made of fourteen letters.
                writeXlsx(p, sheetXml(title + "<row r=\"2\"><c r=\"ZZZZZZZZZZZZZZ2\"><v>1</v></c></row>"));
            },
            "第2行" },
        { "rows_repeated.xlsx",
            [&](const QString& p) {
                // Row 3 comes twice, and the refusal is expected at the repeated 第3行.
                writeXlsx(p, sheetXml(title + pointRow(2) + pointRow(3) + pointRow(3)));
            },
            "第3行" },
        { "huge_part.xlsx",
            [&](const QString& p) { writeXlsx(p, sheetXml(title + QByteArray(MaxSheetBytes, ' '))); }, "MB" },
        { "overflowing_minutes.xlsx",
            [&](const QString& p) {
                // A minutes field too large for its type, in column E of row 3.
                writeXlsx(p, sheetXml(title + pointRow(2) + pointRow(3, "106-99999999999-30")));
            },
            "第3行第5列" },
        { "overflowing_degrees.csv",
            [](const QString& p) { writeFile(p, "t\n1,1,1,,99999999999999999999-10-00,26.05\n"); },
            "第2行第5列" },
        { "too_many_degrees.csv", [](const QString& p) { writeFile(p, "t\n1,1,1,,181-00-00,26.05\n"); },
            "第2行第5列" },
        { "packed_degrees.csv",
            [](const QString& p) { writeFile(p, "t\n1,1,1,,99999999999999999999.5,26.05\n"); },
            "第2行第5列" },
        { "huge.csv", [](const QString& p) { writeFile(p, "t\n" + QByteArray(MaxSheetBytes, '1')); }, "MB" },
        { "long_cell.csv",
            [](const QString& p) { writeFile(p, "t\n1,1,1,," + QByteArray(MaxCellChars + 1, '1') + "\n"); },
            "第2行第5列" },
    };
    // A byte-for-byte snapshot. Every refused case must leave the database file identical, so
    // refusal has to come before any write.
    const QByteArray before = readFile(m_db);
    for (const Case& c : cases) {
        const QString path = file(QString::fromLatin1(c.name));
        c.make(path);
        // Apply 5 exists from SetUp, so the only reason to refuse is the sheet itself.
        const CliResult r = cli({ "coords", "import", "--apply", "5", "--system", "80", path });
        EXPECT_EQ(r.exitCode, 1) << c.name << ": " << r.err.toStdString();
        // The message goes to stderr. It starts with the file path and ": ", and the location
        // follows.
        EXPECT_TRUE(r.err.startsWith(path + QStringLiteral(": "))) << c.name << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.where))) << c.name << ": " << r.err.toStdString();
        EXPECT_EQ(readFile(m_db), before) << c.name;
        // Each case's file is removed, so later cases see only their own input.
        QFile::remove(path);
    }
}

TEST_F(HostileInputTest, ReadingStopsAtAFarRowAfterThePoints)
{
    // Rows the file leaves out are empty rows: the points before them are the sheet.
    const QString path = file("gap.xlsx");
    const QByteArray title = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>地块号</t></is></c></row>";
    // An empty row at r=1048576 follows three point rows. Here the read is expected to succeed,
    // while far_row_in_range_of_int, with r=100000000 after a point row, must be refused.
    writeXlsx(
        path, sheetXml(title + pointRow(2) + pointRow(3) + pointRow(4) + "<row r=\"1048576\">" + "</row>"));
    QList<CoordRow> points;
    SheetError error;
    // The reader is called in process rather than through the command line. describeSheetError
    // turns a failure into readable text.
    ASSERT_TRUE(ReadCoordSheet(path, &points, &error)) << describeSheetError(error).toStdString();
    // Only rows 2 to 4 are points. The title row and the far empty row add none.
    EXPECT_EQ(points.size(), 3);
}

TEST_F(HostileInputTest, BombsAndFalseDatabasesAreRefusedBeforeAByteIsWritten)
{
    const qint64 big = 40 * 1024 * 1024; // beyond the size that any ratio may have
    struct Case
    {
        const char* name;
        QByteArray mainMdb;
        const char* expected;
    };
    // bomb_with_header claims big/4096 = 10240 pages in 40 MiB. wrong_page_count claims 2 pages in
    // a file of 8 MiB / 4096 = 2048 pages, which must be refused naming 页数.
    const QList<Case> cases = {
        { "bomb.dat", QByteArray(big, '\0'), "Main.mdb" },
        { "bomb_with_header.dat", databaseHeader(quint32(big / 4096)) + QByteArray(big - 4096, '\0'),
            "Main.mdb" },
        { "small_bomb.dat", QByteArray(8 * 1024 * 1024, '\0'), "不是有效的数据库" },
        { "wrong_page_count.dat", databaseHeader(2) + QByteArray(8 * 1024 * 1024 - 4096, '\0'), "页数" },
        { "text.dat", QByteArray(4096, 'x'), "不是有效的数据库" },
    };
    const QByteArray before = readFile(m_db);
    for (const Case& c : cases) {
        const QString path = file(QString::fromLatin1(c.name));
        // Each package is an archive whose single entry is Main.mdb holding the case's bytes.
        writeZip(path, { { "Main.mdb", c.mainMdb } });
        // Package import reports on stdout, unlike coords import, which reports on stderr.
        const CliResult r = cli({ "import", "--business", "050201", path });
        EXPECT_EQ(r.exitCode, 1) << c.name << ": " << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.expected))) << c.name << ": " << r.out.toStdString();
        EXPECT_EQ(readFile(m_db), before) << c.name;
        // A refused import must leave no run folder or lock file in the work area.
        EXPECT_EQ(workLeft().join('\n').toStdString(), "") << c.name;

        // Unpacking writes nothing: the first progress report follows the first write.
        const QString target = file("out.mdb");
        // Stays at -1 unless the progress callback runs. qMax keeps the furthest position
        // reported.
        int reported = -1;
        QString error;
        // The same archive goes straight to the extractor with the default size limit. It must be
        // refused there too, not just by the command line.
        EXPECT_EQ(extractPackageDatabase(
                      path, target, DefaultPackageSizeLimit, {},
                      [&](int position) { reported = qMax(reported, position); }, &error),
            ExchangeStatus::Refused)
            << c.name;
        EXPECT_EQ(reported, -1) << c.name;
        // No partial output file may be left at the target.
        EXPECT_FALSE(QFile::exists(target)) << c.name;
        QFile::remove(path);
    }
}

TEST_F(HostileInputTest, AFolderGivenAsAPackageOrSheetIsCalledAFolder)
{
    const QString folder = file("folder.dat");
    QDir().mkpath(folder);
    // A folder named like a package, passed where a file is expected.
    const CliResult r = cli({ "import", "--business", "050201", folder });
    EXPECT_EQ(r.exitCode, 3); // like a file that cannot be read, not refused content
    EXPECT_TRUE(r.out.contains(QStringLiteral("文件夹"))) << r.out.toStdString();
    const QString sheetFolder = file("folder.xlsx");
    QDir().mkpath(sheetFolder);
    // The same check for coords import, whose messages are on stderr.
    const CliResult s = cli({ "coords", "import", "--apply", "5", "--system", "80", sheetFolder });
    EXPECT_EQ(s.exitCode, 3);
    EXPECT_TRUE(s.err.contains(QStringLiteral("文件夹"))) << s.err.toStdString();
}

TEST(FailureAdvice, LibraryTextsGetAChineseSentenceOfWhatToDo)
{
    const QList<QPair<const char*, const char*>> cases = {
        { "database or disk is full Unable to fetch row", "磁盘空间不足" },
        { "Write error: No space left on device", "磁盘空间不足" },
        { "database is locked Unable to begin transaction", "其他程序" },
        { "attempt to write a readonly database", "写入权限" },
        { "File too large", "文件大小限制" },
        { "disk I/O error", "磁盘读写出错" },
    };
    // Every case puts the same write-failure prefix before a library error text. The advice must
    // be added while the prefix stays at the start.
    for (const auto& [text, advice] : cases) {
        const QString out
            = withFailureAdvice(QStringLiteral("无法写入报盘文件 a.dat：") + QLatin1String(text));
        EXPECT_TRUE(out.startsWith(QStringLiteral("无法写入报盘文件 a.dat："))) << text;
        EXPECT_TRUE(out.contains(QString::fromUtf8(advice))) << text << " gave " << out.toStdString();
    }
    // A message without any known library phrase comes back unchanged.
    EXPECT_EQ(withFailureAdvice(QStringLiteral("项目不存在")), QStringLiteral("项目不存在"));
}

// A complete licence project 2 whose scanned pages (random bytes, 48 MiB) make its export and
// import take long enough to be killed half-way on any machine.
void addBigProject(const QString& db)
{
    QString error;
    // A separate connection name, closed again at the end, so the file is free for the
    // command-line runs.
    ASSERT_TRUE(openDatabaseFile(db, "big", &error)) << error.toStdString();
    {
        QSqlQuery q(QSqlDatabase::database("big"));
        // The rows chain together: project 2, its apply 1 (Mine_ID 2), a proposer and three
        // coordinate points of apply 1, and material 1 of mine 2.
        for (const char* sql :
            { "insert into Mine_Proj values (2, '大项目', '050201', null, '4', '{AAAA}')",
                "insert into mine_prospect_base_apply (APPLY_ID, Mine_ID, projet_name, certificate_no, "
                "canton_location, geography_location, survey_mine_kind, survey_phase, total_area, "
                "work_task_purpose, missionary_fitout, workload, economy_kind, mine_obtain_method, "
                "project_property, local_invest, fund_manage_mode, write_table_date) values (1, 2, 'n', 'c', "
                "'520000', 'g', 'k', '1', '2', 't', 'f', 'w', '1', '1', '1', '9', 'm', '2024-01-01')",
                "insert into Mine_prospect_proposer_apply values (1, 1, 'p', 'a', 'l', 't', '550000', 'r', "
                "'b', 'n')",
                "insert into MINE_PROSPECT_COORD_APPLY80 (ID, APPLY_ID, PLOT_ID, CIRCLE_ID, POINT_ID, "
                "X_COORD, "
                "Y_COORD) values (1, 1, 1, 1, 1, '106.3000', '26.3000'), (2, 1, 1, 1, 2, '106.3200', "
                "'26.3000'), "
                "(3, 1, 1, 1, 3, '106.3200', '26.3200')",
                "insert into FILE_LIST (ID, Mine_ID, File_name) values (1, 2, '扫描件')" })
            ASSERT_TRUE(q.exec(QString::fromUtf8(sql))) << sql;
        // pk_values '1' ties every page to material 1 of FILE_LIST.
        ASSERT_TRUE(
            q.prepare("insert into FILE_SCAN (ID, pk_values, page_no, Scan_image) values (?, '1', ?, ?)"));
        // 12 pages of 4 MiB each give the 48 MiB.
        for (int i = 1; i <= 12; ++i) {
            QByteArray page(4 * 1024 * 1024, Qt::Uninitialized);
            // j steps by 4 and the page size is a multiple of 4, so every 32-bit write stays
            // inside the page.
            for (qsizetype j = 0; j < page.size(); j += 4)
                *reinterpret_cast<quint32*>(page.data() + j) = quint32(j * 2654435761u + i);
            // ID and page_no are both i, giving pages 1 to 12.
            q.addBindValue(i);
            q.addBindValue(i);
            q.addBindValue(page);
            ASSERT_TRUE(q.exec());
        }
    }
    closeDatabase("big");
}

TEST_F(HostileInputTest, TheNextCommandSweepsWhatAKilledExportImportOrPrintLeft)
{
    // The big project makes each command run long enough to be caught while it works.
    addBigProject(m_db);
    const QString out = file("out");
    QDir().mkpath(out);
    // This export must finish, because it produces the package the import case reads. Later runs
    // write to otherOut, so out must still hold only this file.
    const CliResult first = cli({ "export", "--project", "2", "--out", out });
    ASSERT_EQ(first.exitCode, 0) << first.out.toStdString() << first.err.toStdString();
    const QString package = QDir(out).filePath(QStringLiteral("大项目.dat"));
    ASSERT_TRUE(QFile::exists(package));
    const QString otherOut = file("other");
    QDir().mkpath(otherOut);

    struct Case
    {
        const char* name;
        QStringList args;
        const char* workFolder; // appears in the run's folder while the command works
    };
    const QList<Case> cases = {
        { "export", { "export", "--project", "2", "--out", otherOut }, "export-" },
        { "import", { "import", "--business", "050201", package }, "import-" },
        { "print", { "print", "--project", "2", "--out", QDir(otherOut).filePath("大项目.pdf") }, "print-" },
    };
    for (const Case& c : cases) {
        // Taken per case, so each killed run is compared with the state just before it.
        const QByteArray before = readFile(m_db);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KQ_WORK_ROOT", m_work);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KQ_CLI_PATH), QStringList { "--db", m_db } + c.args);
        ASSERT_TRUE(p.waitForStarted());
        // Stop the command once its temporary work exists, then kill it.
        bool working = false;
        // Polls about every 2 ms until a directory whose name starts with the case's prefix
        // appears anywhere under the work area, or the process ends on its own.
        while (!working && p.state() == QProcess::Running) {
            QDirIterator it(m_work, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (it.hasNext())
                working = working || it.next().section('/', -1).startsWith(QLatin1String(c.workFolder));
            if (!working)
                QThread::msleep(2);
        }
        ASSERT_TRUE(working) << c.name << " finished before it could be killed";
        ::kill(pid_t(p.processId()), SIGKILL);
        // After SIGKILL no cleanup of the command ran, so whatever it had created is still there.
        p.waitForFinished();
        // Proves there is something to sweep. Otherwise the check after the next command would
        // pass trivially.
        EXPECT_FALSE(workLeft().isEmpty()) << c.name;

        // list has nothing to do with the killed run. Starting any command must clear what earlier
        // runs left.
        const CliResult next = cli({ "list" });
        EXPECT_EQ(next.exitCode, 0) << c.name;
        EXPECT_EQ(workLeft().join('\n').toStdString(), "") << c.name;
        // Neither a half-written package nor a half-written PDF may remain where the killed run
        // was writing.
        EXPECT_EQ(
            QDir(otherOut).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
            << c.name;
        // The finished package from the first export must survive the sweep.
        EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { QStringLiteral("大项目.dat") })
            << c.name;
        // The killed import's transaction never committed.
        EXPECT_EQ(readFile(m_db), before) << c.name;
    }
}

} // namespace
