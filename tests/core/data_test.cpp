/*
 * Google Test cases for the data layer, run against the database that the DatabaseTest fixture
 * provides through m_db. They check that the schema answers names in any case, that key allocation
 * yields the maximum plus one, that dictionary lookups return empty for missing or quoted codes,
 * and that text columns keep the text written. Copy tests open extra named connections with
 * ConnectToFile and close them with closeDatabase before the case ends. Transaction tests nest
 * WriteTransaction objects and run two threads, each with its own connection, to show that
 * allocating a key and inserting inside one write transaction never repeats a key.
 */
#include "core/data/Business.h"
#include "core/data/DataHelpers.h"
#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "core/data/SqliteApi.h"
#include "core/data/Transaction.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <sqlite3.h>

using namespace kq;
using kq::test::DatabaseTest;

// Adds nothing to DatabaseTest; it only gives these cases a fixture name of their own.
class DataTest : public DatabaseTest
{
};

TEST_F(DataTest, EveryTableOfTheSchemaExistsAndAnswersInAnyCase)
{
    // An empty result means every table the schema defines exists in the fixture's database.
    EXPECT_TRUE(missingTables(m_db->db()).isEmpty());
    // One row gives the queries below something to find.
    m_db->exec("insert into Mine_Proj(Mine_ID, Proj_Name, busino) values(1, 'a', '050201')");
    // Names spelled in another case find the table and the column.
    QSqlQuery q(m_db->db());
    ASSERT_TRUE(q.exec("select * from Mine_proj"));
    ASSERT_TRUE(q.next());
    // The field is asked for as MINE_ID although the insert spelled it Mine_ID, and the table is
    // named Mine_proj, so both lookups must ignore case.
    EXPECT_EQ(q.value("MINE_ID").toInt(), 1);
    EXPECT_EQ(m_db->scalar("select PROJ_NAME from MINE_PROJ where mine_id=1").toString(), "a");
}

TEST_F(DataTest, KeyIsMaximumPlusOneAlsoAfterDeletions)
{
    // On an empty table the result is 1, that is, a maximum of 0 plus one.
    EXPECT_EQ(GetNewId("Mine_Proj", "Mine_ID"), 1);
    for (int id : { 3, 17, 41 })
        m_db->exec("insert into Mine_Proj(Mine_ID) values(?)", { id });
    // Only 41 is left, so the next key is 41 + 1 = 42; the gaps that the deletions left at 3 and
    // 17 are not reused.
    m_db->exec("delete from Mine_Proj where Mine_ID in (3, 17)");
    EXPECT_EQ(GetNewId("Mine_Proj", "Mine_ID"), 42);
    // Table and column names in another case must reach the same table and give the same 42.
    EXPECT_EQ(GetNewId("mine_proj", "MINE_ID"), 42);
}

TEST_F(DataTest, KeyAllocationRefusesNamesThatAreNotIdentifiers)
{
    QString error;
    // A table name that carries a second statement must be refused with key 0 and an error text.
    EXPECT_EQ(GetNewId("Mine_Proj; drop table Mine_Proj", "Mine_ID", mainDb(), &error), 0);
    EXPECT_FALSE(error.isEmpty());
    // No table has gone missing, so the appended drop statement never ran.
    EXPECT_TRUE(missingTables(m_db->db()).isEmpty());
}

TEST_F(DataTest, KeysAreNeverMissing)
{
    QSqlQuery q(m_db->db());
    // The insert must fail, because the schema refuses a row of this table that sets only
    // APPLY_ID.
    EXPECT_FALSE(q.exec("insert into mine_prospect_survey_fare_app(APPLY_ID) values(1)"));
}

// One lookup to try: a label for failure messages, a call that fills the name it is given, and the
// name it must leave there.
struct LookupCase
{
    const char* what;
    std::function<bool(QString*)> lookup;
    QString expected;
};

TEST_F(DataTest, LookupsFindNamesAndReturnEmptyForMissingOrQuotedCodes)
{
    // Every lookup returns true, even for a code that matches nothing; a code with a quote in it,
    // such as 52' or '1'='1, must match no row and leave the name empty.
    const QList<LookupCase> cases = {
        { "canton", [](QString* n) { return GetCantonName("520102", n); }, QStringLiteral("南明区") },
        { "canton as number text", [](QString* n) { return GetCantonName("520000", n); },
            QStringLiteral("贵州省") },
        { "canton missing", [](QString* n) { return GetCantonName("999999", n); }, QString() },
        { "canton quote", [](QString* n) { return GetCantonName("52' or '1'='1", n); }, QString() },
        { "word", [](QString* n) { return GetWordName("1", "2", n); }, QStringLiteral("预查") },
        { "word missing", [](QString* n) { return GetWordName("12345", "2", n); }, QString() },
        { "word quote", [](QString* n) { return GetWordName("1' or 1=1 --", "2", n); }, QString() },
        { "unit", [](QString* n) { return GetSurveyUnitName("DEMO5200000001", n); },
            QStringLiteral("贵州省地质矿产勘查开发局一〇一地质大队") },
        { "unit missing", [](QString* n) { return GetSurveyUnitName("NOPE", n); }, QString() },
        { "unit quote", [](QString* n) { return GetSurveyUnitName("DEMO' or '1'='1", n); }, QString() },
    };
    for (const LookupCase& c : cases) {
        // The name starts out as "stale", so an empty expected value proves that a miss clears the
        // output rather than leaving the old text.
        QString name = QStringLiteral("stale");
        // True means the query ran; a code that is not found is not treated as an error.
        EXPECT_TRUE(c.lookup(&name)) << c.what;
        EXPECT_EQ(name, c.expected) << c.what;
    }
}

TEST_F(DataTest, MineralCodesKeepLeadingZeros)
{
    QString name, size;
    // Codes compare as text: "0101" finds the coal entry, but "101" finds nothing even though it
    // is the same number.
    ASSERT_TRUE(GetMineCodeInfo("0101", &name, &size));
    EXPECT_EQ(name, QStringLiteral("煤"));
    EXPECT_EQ(size, QStringLiteral("原煤(亿吨)"));
    ASSERT_TRUE(GetMineCodeInfo("101", &name, &size));
    EXPECT_TRUE(name.isEmpty());
    // The mineral kind keeps its leading zero as well and reads back as "01", not 1.
    EXPECT_EQ(m_db->scalar("select mine_kind from mine_code_table where mine_code='0101'").toString(), "01");
}

TEST_F(DataTest, DictionaryKindsOfTheFormsAreFilledAndSkipThePlaceholder)
{
    // Each kind has exactly one placeholder row with code 0, and ReadWordList must leave that row
    // out while still returning the kind's other entries.
    for (int kind : { 1, 2, 3, 11, 16, 18, 56 }) {
        EXPECT_EQ(m_db->scalar("select count(*) from mine_integrate_words where kind=? and code=0", { kind })
                      .toInt(),
            1)
            << kind;
        QList<WordEntry> words;
        ASSERT_TRUE(ReadWordList(kind, &words));
        EXPECT_FALSE(words.isEmpty()) << kind;
        for (const WordEntry& w : words)
            EXPECT_NE(w.code, "0") << kind;
    }
    // Kind 11 must also hold codes above 70, not just a short range.
    EXPECT_GT(m_db->scalar("select count(*) from mine_integrate_words where kind=11 and code>70").toInt(), 0);
    EXPECT_EQ(
        m_db->scalar("select count(*) from mine_integrate_words where kind=56 and Name='事业'").toInt(), 1);

    // A kind holding only its placeholder gives an empty list.
    m_db->exec("insert into mine_integrate_words(kind, code, Name) values(99, 0, '请选择')");
    // The list starts with an entry, so an empty result proves that ReadWordList clears its output
    // before filling it.
    QList<WordEntry> words { { "x", "y" } };
    ASSERT_TRUE(ReadWordList(99, &words));
    EXPECT_TRUE(words.isEmpty());
}

TEST_F(DataTest, ScanPagesMatchTheirMaterialByNumberOrByText)
{
    // The same material key is stored once as the text '12' and once as the integer 12.
    m_db->exec("insert into FILE_SCAN(ID, pk_values, page_no) values(1, ?, 1)", { QStringLiteral("12") });
    m_db->exec("insert into FILE_SCAN(ID, pk_values, page_no) values(2, ?, 1)", { 12 });
    // Whichever form a row was written in, comparing it with the number, the text or a bound
    // integer must match both rows.
    EXPECT_EQ(m_db->scalar("select count(*) from FILE_SCAN where pk_values=12").toInt(), 2);
    EXPECT_EQ(m_db->scalar("select count(*) from FILE_SCAN where pk_values='12'").toInt(), 2);
    EXPECT_EQ(m_db->scalar("select count(*) from FILE_SCAN where pk_values=?", { 12 }).toInt(), 2);
}

TEST_F(DataTest, TextColumnsReadBackAsTyped)
{
    // Decimal texts with trailing zeros must come back unchanged; a column that turned them into
    // numbers would give 0.5 and 12.3 instead.
    m_db->exec("insert into mine_prospect_base_apply(APPLY_ID, money_amount, total_area) values(1, ?, ?)",
        { QStringLiteral("0.50"), QStringLiteral("12.300") });
    m_db->exec("insert into MINE_PROSPECT_COORD_APPLY80(ID, APPLY_ID, X_COORD, Y_COORD) values(1, 1, ?, ?)",
        { QStringLiteral("106.3000"), QStringLiteral("26.5030") });
    EXPECT_EQ(m_db->scalar("select money_amount from mine_prospect_base_apply").toString(), "0.50");
    EXPECT_EQ(m_db->scalar("select total_area from mine_prospect_base_apply").toString(), "12.300");
    EXPECT_EQ(m_db->scalar("select X_COORD from MINE_PROSPECT_COORD_APPLY80").toString(), "106.3000");
    EXPECT_EQ(m_db->scalar("select Y_COORD from MINE_PROSPECT_COORD_APPLY80").toString(), "26.5030");
}

TEST(CopyProgressTest, StepsRoundHalfToEvenAndNeverJumpTo100)
{
    struct Case
    {
        qint64 rows;
        QList<int> positions;
    };
    // Each advance adds the fixed step 100 / rows, rounded half to even, so the position is the
    // step times the number of advances. Eight rows give 12.5, which rounds to 12, so the bar
    // reaches 96 and never 100. Three rows give 33, 66 and 99; two hundred rows give 0.5, which
    // rounds to 0.
    const QList<Case> cases = {
        { 0, {} }, { 1, { 100 } }, { 2, { 50, 100 } }, { 3, { 33, 66, 99 } },
        { 8, { 12, 24, 36, 48, 60, 72, 84, 96 } }, // 12.5 rounds to 12
        { 200, { 0, 0, 0 } }, // 0.5 rounds to 0: the bar does not move
    };
    for (const Case& c : cases) {
        // Before any advance the position is 0, and a case with zero rows never advances.
        CopyProgress p(c.rows);
        EXPECT_EQ(p.position(), 0);
        for (int expected : c.positions)
            EXPECT_EQ(p.advance(), expected) << c.rows;
    }
}

// Three rows, of which only the two with busino 050201 pass the bound filter; the first has a null
// Remark.
TEST_F(DataTest, CopyDataSetMatchesColumnsByNameAndLeavesNullsUnset)
{
    m_db->exec("insert into Mine_Proj(Mine_ID, Proj_Name, busino, Remark) values(1, 'p1', '050201', null)");
    m_db->exec("insert into Mine_Proj(Mine_ID, Proj_Name, busino, Remark) values(2, 'p2', '050201', '1')");
    m_db->exec("insert into Mine_Proj(Mine_ID, Proj_Name, busino, Remark) values(3, 'p3', '050209', null)");

    QTemporaryDir tmp;
    // The target file is made from the template inside a temporary directory that is removed when
    // the case ends.
    const QString targetPath = tmp.filePath("target.mdb");
    QString error;
    ASSERT_TRUE(createDatabaseFile(targetPath, DatabaseContent::Template, &error)) << error.toStdString();
    // Named connections "src" and "dst" stay registered until the closeDatabase calls at the end
    // of the case.
    ASSERT_TRUE(ConnectToFile("src", m_db->path(), &error)) << error.toStdString();
    ASSERT_TRUE(ConnectToFile("dst", targetPath, &error)) << error.toStdString();
    {
        // The block makes sure that dst and q are destroyed before closeDatabase removes their
        // connection.
        QSqlDatabase dst = QSqlDatabase::database("dst");
        // The target table spells its columns in other cases and has no busino column, so source
        // columns are matched by name regardless of case, and columns the target lacks are
        // skipped.
        QSqlQuery(dst).exec("create table t(mine_id INT, PROJ_NAME TEXT, Remark TEXT default 'dflt')");
        QList<int> seen;
        ASSERT_TRUE(CopyDataSet(
            QSqlDatabase::database("src"), "select * from Mine_Proj where busino=? order by Mine_ID",
            { QStringLiteral("050201") }, dst, "t", [&](int p) { seen << p; }, &error))
            << error.toStdString();
        // The callback gets 0 before the first row, then 50 and 100 for the two rows.
        EXPECT_EQ(seen, (QList<int> { 0, 50, 100 }));
        QSqlQuery q(dst);
        ASSERT_TRUE(q.exec("select mine_id, proj_name, remark from t order by mine_id"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(1).toString(), "p1");
        // The null Remark of p1 is not written, so the column default 'dflt' stays; the '1' of p2
        // is copied as it is.
        EXPECT_EQ(q.value(2).toString(), "dflt");
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(2).toString(), "1");
        EXPECT_FALSE(q.next());
    }
    closeDatabase("src");
    closeDatabase("dst");
}

// Source and target are the same connection here. Row 1 would insert cleanly but row 2 collides
// with the existing key 2, so the copy fails as a whole.
TEST_F(DataTest, CopyDataSetLeavesNothingWhenARowFails)
{
    m_db->exec("insert into Mine_Proj(Mine_ID, Proj_Name) values(1, 'a')");
    m_db->exec("insert into Mine_Proj(Mine_ID, Proj_Name) values(2, 'b')");
    m_db->exec("create table dup(Mine_ID INT PRIMARY KEY, Proj_Name TEXT)");
    m_db->exec("insert into dup values(2, 'existing')");
    QString error;
    EXPECT_FALSE(
        CopyDataSet(mainDb(), "select * from Mine_Proj order by Mine_ID", {}, mainDb(), "dup", {}, &error));
    EXPECT_FALSE(error.isEmpty());
    // Only the row that existed before is left, so row 1 was undone as well.
    EXPECT_EQ(m_db->count("dup"), 1);
}

// The bulk copies read and bind through SQLite's interface; whatever a value is, they must
// store what reading it and binding it through QSqlQuery stores.
TEST_F(DataTest, DirectSqliteCopyStoresWhatQtSqlStores)
{
    // The values cover every SQLite storage class: an integer one past the range a double holds
    // exactly, reals, text with tabs and embedded NUL characters, empty and non-empty blobs, NULL,
    // text cast to blob, and blob or text holding a lone byte that is not valid UTF-8.
    const QStringList literals
        = { "7", "-9007199254740993", "2.5", "1e300", "'text'", "''", "' 甲\t乙 '", "char(0, 65, 0)", "x''",
              "x'00ff10'", "NULL", "cast('12' as blob)", "x'c3'", "cast(x'41c3' as text)" };
    // All the tables and rows are written inside one transaction, which the commit below ends.
    m_db->exec("begin");
    m_db->exec("create table src(v)");
    m_db->exec("create table viaQt(v)");
    m_db->exec("create table viaValue(v)");
    m_db->exec("create table viaColumn(v)");
    for (const QString& literal : literals)
        m_db->exec("insert into src(v) values(" + literal + ")");

    // The reference path reads each value through QSqlQuery and binds it again into viaQt.
    QSqlQuery read(m_db->db());
    ASSERT_TRUE(read.exec("select v from src order by rowid"));
    while (read.next()) {
        QSqlQuery write(m_db->db());
        ASSERT_TRUE(write.prepare("insert into viaQt(v) values(?)"));
        write.addBindValue(read.value(0));
        ASSERT_TRUE(write.exec()) << write.lastError().text().toStdString();
    }

    // This is the raw handle of the same connection. One statement binds through sqliteValue,
    // converting the column value first, and the other binds straight from the source column with
    // sqliteBindColumn.
    sqlite3* db = sqliteHandle(m_db->db());
    ASSERT_NE(db, nullptr);
    SqliteStatement source;
    SqliteStatement byValue;
    SqliteStatement byColumn;
    QString error;
    ASSERT_TRUE(source.prepare(db, "select v from src order by rowid", &error)) << error.toStdString();
    ASSERT_TRUE(byValue.prepare(db, "insert into viaValue(v) values(?)", &error));
    ASSERT_TRUE(byColumn.prepare(db, "insert into viaColumn(v) values(?)", &error));
    while (sqlite3_step(source.get()) == SQLITE_ROW) {
        ASSERT_EQ(
            sqliteBind(byValue.get(), 1, sqliteValue(sqlite3_column_value(source.get(), 0))), SQLITE_OK);
        ASSERT_TRUE(byValue.run(&error)) << error.toStdString();
        ASSERT_EQ(sqliteBindColumn(byColumn.get(), 1, source.get(), 0), SQLITE_OK);
        ASSERT_TRUE(byColumn.run(&error)) << error.toStdString();
    }
    m_db->exec("commit");

    // Each row is formatted as its type and its quoted value, for example "integer:7", so that
    // both the storage class and the exact bytes are compared.
    const auto stored = [&](const QString& table) {
        QStringList rows;
        QSqlQuery q(m_db->db());
        EXPECT_TRUE(q.exec("select typeof(v) || ':' || quote(v) from " + table + " order by rowid"));
        while (q.next())
            rows << q.value(0).toString();
        return rows;
    };
    const QStringList expected = stored("viaQt");
    // Every literal must have produced one row through the reference path before the other two
    // tables are compared with it.
    ASSERT_EQ(expected.size(), literals.size());
    EXPECT_EQ(stored("viaValue"), expected);
    EXPECT_EQ(stored("viaColumn"), expected);
}

TEST_F(DataTest, ConnectToFileRefusesMissingAndForeignFiles)
{
    QString error;
    // A missing file must be refused, not created.
    EXPECT_FALSE(ConnectToFile("other", m_db->dir() + "/missing.mdb", &error));
    EXPECT_FALSE(QFileInfo::exists(m_db->dir() + "/missing.mdb"));
    // A failed connect must leave no connection registered under the name it was given.
    EXPECT_FALSE(QSqlDatabase::contains("other"));
    kq::test::writeFile(m_db->dir() + "/text.mdb", "not a database at all");
    // A file that is not a database must be refused and left byte for byte unchanged.
    EXPECT_FALSE(ConnectToFile("other", m_db->dir() + "/text.mdb", &error));
    EXPECT_EQ(kq::test::readFile(m_db->dir() + "/text.mdb"), QByteArray("not a database at all"));
}

TEST_F(DataTest, ReportFlagNamesTheBusinessOfAPackage)
{
    QString busi = QStringLiteral("stale");
    // With no reportflag rows the call still succeeds, and it clears the output.
    ASSERT_TRUE(ReadReportFlag(&busi));
    EXPECT_TRUE(busi.isEmpty());
    m_db->exec("insert into reportflag(busino, isport) values('050209', '1')");
    m_db->exec("insert into reportflag(busino, isport) values('050201', '1')");
    ASSERT_TRUE(ReadReportFlag(&busi));
    // With two rows, the result is 050209, the row inserted first.
    EXPECT_EQ(busi, "050209");
}

TEST_F(DataTest, NestedTransactionsRollBackOnlyTheirOwnPart)
{
    WriteTransaction outer(mainDb());
    ASSERT_TRUE(outer.begin());
    m_db->exec("insert into Mine_Proj(Mine_ID) values(1)");
    {
        // The second WriteTransaction on the same connection nests inside the first; it is
        // destroyed without a commit.
        WriteTransaction inner(mainDb());
        ASSERT_TRUE(inner.begin());
        m_db->exec("insert into Mine_Proj(Mine_ID) values(2)");
    } // not committed: rolled back to its savepoint
    ASSERT_TRUE(outer.commit());
    // Only row 1 remains, because the inner part was undone while the outer part committed.
    EXPECT_EQ(m_db->count("Mine_Proj"), 1);
    // After the outer commit, no transaction is left open on the connection.
    EXPECT_FALSE(WriteTransaction::inTransaction(mainDb()));
}

// Two connections (as two copies of the program would have) allocate keys and insert rows at
// the same time. Allocation and insert share one write transaction, so no key is taken twice.
TEST_F(DataTest, ConcurrentConnectionsNeverAllocateTheSameKey)
{
    const QString path = m_db->path();
    constexpr int PerWorker = 60;
    // Both threads add to this counter, so it is atomic.
    std::atomic<int> failures { 0 };
    auto worker = [&](const QString& name) {
        {
            QString error;
            // Each thread opens its own named connection to the fixture's file, because a Qt
            // connection is used only in the thread that created it.
            if (!openDatabaseFile(path, name, &error)) {
                ++failures;
                return;
            }
            // The enclosing block ends db and q before closeDatabase removes the connection.
            QSqlDatabase db = QSqlDatabase::database(name);
            for (int i = 0; i < PerWorker; ++i) {
                WriteTransaction tx(db);
                if (!tx.begin(&error)) {
                    ++failures;
                    continue;
                }
                const int id = GetNewId("Mine_Proj", "Mine_ID", db, &error);
                // Yielding between allocation and insert gives the other thread a chance to read
                // the same maximum, which the shared write transaction must prevent.
                QThread::yieldCurrentThread();
                QSqlQuery q(db);
                q.prepare("insert into Mine_Proj(Mine_ID, Proj_Name) values(?, ?)");
                q.addBindValue(id);
                q.addBindValue(name);
                // An id of 0 or less means that allocation failed.
                if (id <= 0 || !q.exec() || !tx.commit(&error))
                    ++failures;
            }
        }
        closeDatabase(name);
    };
    QThread* a = QThread::create(worker, QStringLiteral("worker_a"));
    QThread* b = QThread::create(worker, QStringLiteral("worker_b"));
    a->start();
    b->start();
    a->wait();
    b->wait();
    delete a;
    delete b;
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(m_db->count("Mine_Proj"), 2 * PerWorker);
    // With 120 distinct positive keys and a maximum of 120, the keys are exactly 1 to 120, with
    // none repeated and none skipped.
    EXPECT_EQ(m_db->scalar("select count(distinct Mine_ID) from Mine_Proj").toInt(), 2 * PerWorker);
    EXPECT_EQ(m_db->scalar("select max(Mine_ID) from Mine_Proj").toInt(), 2 * PerWorker);
}

TEST(BusinessTest, EveryBusinessHasItsCaptionSuffixAndForm)
{
    // Seven businesses are defined; each lookup below goes by the full six-character code.
    ASSERT_EQ(businesses().size(), 7);
    EXPECT_EQ(findBusiness("050209")->captionSuffix, QStringLiteral("----探矿权转让申请"));
    EXPECT_EQ(findBusiness("050204")->captionSuffix, QStringLiteral("----探矿权年检申请"));
    EXPECT_EQ(findBusiness("050201")->formClass, "TMine_ProspectApply_F");
    // A code one character short finds no business.
    EXPECT_EQ(findBusiness("05020"), nullptr);
    // 050215 belongs to the change family, and the transfer code 050209 does not.
    EXPECT_TRUE(isChangeFamily("050215"));
    EXPECT_FALSE(isChangeFamily("050209"));
}
