/*
 * Tests exporting a project to a zip package that holds one Main.mdb database, and importing such
 * packages back into the working database. Helpers fill every column of each project table with
 * awkward values: blanks, control characters, quotes, CJK text and random blobs. A SHA-256
 * fingerprint of the whole database proves when an operation wrote nothing. expectImportedCopy
 * compares each imported row with its original under that table's import rule: new keys, remapped
 * foreign keys, the owner link, typed values or trimmed text. Other tests cover file naming,
 * overwrite, cleanup after failure, template columns, compression choice, hostile or oversized
 * archives, rollback, multi-project packages, the key map and the trim rule.
 */
#include "core/data/Business.h"
#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "core/exchange/KeyMap.h"
#include "core/exchange/PackageArchive.h"
#include "core/exchange/PackageExport.h"
#include "core/exchange/PackageImport.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <zip.h>

// Readable QString values in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace kq;
using namespace kq::test;

namespace {

// Text with blanks and control characters around quotes and CJK, in every text column.
QString sampleText(const QString& column)
{
    // The leading blank and tab and the trailing CR/LF are what trimControl strips on untyped
    // tables, while the full-width colon and the straight and curly quotes inside must survive.
    // The column name makes each column's value distinct, so a value copied into the wrong column
    // shows up.
    return QStringLiteral(" \t%1：甲'乙\"丙’“丁” \r\n").arg(column);
}

// Same seed, same bytes, so every run inserts identical blobs; size must be at least 2 because
// bytes 0 and 1 are overwritten.
QByteArray sampleBytes(int size, quint32 seed)
{
    QByteArray b(size, Qt::Uninitialized);
    QRandomGenerator gen(seed);
    for (int i = 0; i < size; ++i)
        b[i] = char(gen.bounded(256));
    b[0] = '\0'; // leading NUL and blank bytes must survive
    b[1] = ' ';
    return b;
}

// Inserts one row with every column of the schema filled: keys and links from `fixed`,
// integers counted, blobs random, texts from sampleText.
void insertRow(const TempDatabase& db, const char* table, const QHash<QString, QVariant>& fixed)
{
    // ASSERT_NE in a void helper returns from the helper only, so an unknown table fails the test
    // without inserting anything.
    const TableDef* def = findTable(QLatin1String(table));
    ASSERT_NE(def, nullptr) << table;
    QStringList cols;
    QStringList marks;
    QVariantList values;
    // Shared by every call in the process, so each generated integer and blob differs from all
    // earlier ones; the first BLOB column filled gets 3001 bytes from seed 1, the next integer
    // gets 2.
    static int counter = 0;
    for (const ColumnDef& c : def->columns) {
        const QString name = QLatin1String(c.name);
        cols << name;
        marks << "?";
        // The lookup uses the lower-cased schema name, so callers must spell keys in lower case
        // ("mine_id") while the schema may say "Mine_ID".
        const auto it = fixed.constFind(name.toLower());
        if (it != fixed.constEnd())
            values << it.value();
        else if (QLatin1String(c.type) == QLatin1String("BLOB")) {
            ++counter;
            values << sampleBytes(3000 + counter, quint32(counter));
        } else if (QLatin1String(c.type).startsWith(QLatin1String("INT")))
            values << ++counter;
        else
            values << sampleText(name);
    }
    // Columns go in schema order with one bound placeholder each, so quotes and control characters
    // in values need no escaping.
    db.exec(QStringLiteral("insert into %1 (%2) values (%3)")
                .arg(QLatin1String(table), cols.join(','), marks.join(',')),
        values);
}

// A project of `busiNo` with rows in every table that hangs from it; keys start at `k`.
void fillProject(const TempDatabase& db, int mineId, const QString& busiNo, int k)
{
    // The pguid pads mineId to 12 digits, so mineId 100 gives a guid ending in 000000000100; the
    // name carries outer blanks and both quote kinds.
    insertRow(db, "Mine_Proj",
        { { "mine_id", mineId }, { "busino", busiNo },
            { "proj_name", QStringLiteral("  项目'%1\"  ").arg(mineId) },
            { "pguid",
                QStringLiteral("{0A1B2C3D-0000-0000-0000-%1}").arg(mineId, 12, 10, QLatin1Char('0')) } });
    // Child keys are k plus offsets from 0 to 98, so projects filled with k=1 and k=100 never
    // share a key.
    for (int a = 0; a < 2; ++a) {
        const int apply = k + a;
        insertRow(db, "mine_prospect_base_apply", { { "apply_id", apply }, { "mine_id", mineId } });
        insertRow(db, "Mine_prospect_proposer_apply", { { "id", k + 10 + a }, { "apply_id", apply } });
        insertRow(db, "mine_prospect_survey_fare_app", { { "id", k + 20 + a }, { "apply_id", apply } });
        for (int p = 0; p < 2; ++p) {
            // a*2+p gives four distinct ids per table, k+30 to k+33 for the plain coordinates and
            // k+40 to k+43 for the 80 system.
            insertRow(
                db, "MINE_PROSPECT_COORD_APPLY", { { "id", k + 30 + a * 2 + p }, { "apply_id", apply } });
            insertRow(
                db, "MINE_PROSPECT_COORD_APPLY80", { { "id", k + 40 + a * 2 + p }, { "apply_id", apply } });
        }
        // Both applications point at one change row, k+55, inserted after the loop; the transfer
        // relations point at history row k+79 the same way.
        insertRow(db, "MINE_prospect_changeapp_Rel",
            { { "id", k + 50 + a }, { "apply_id", apply }, { "chang_id", k + 55 } });
        insertRow(db, "mine_prospect_complete_apply", { { "id", k + 60 + a }, { "apply_id", apply } });
        insertRow(db, "mine_prospect_transfer_apply", { { "id", k + 70 + a }, { "apply_id", apply } });
        insertRow(db, "mine_prospect_transfer_appRel",
            { { "id", k + 75 + a }, { "transfer_id", k + 70 + a }, { "his_id", k + 79 } });
        insertRow(
            db, "Mine_prospect_trans_body_apply", { { "id", k + 80 + a }, { "transfer_id", k + 70 + a } });
        insertRow(db, "FILE_LIST", { { "id", k + 90 + a }, { "mine_id", mineId } });
        // FILE_SCAN reaches its FILE_LIST row only through the text of its id in pk_values; two
        // scans per list give ids k+95 to k+98.
        for (int s = 0; s < 2; ++s)
            insertRow(db, "FILE_SCAN",
                { { "id", k + 95 + a * 2 + s }, { "pk_values", QString::number(k + 90 + a) } });
    }
    // These rows exist once per project rather than once per application.
    insertRow(db, "mine_prospect_change_apply", { { "id", k + 55 }, { "mine_id", mineId } });
    insertRow(db, "mine_prospect_transfer_apphis", { { "his_id", k + 79 } });
    insertRow(db, "Mine_Prospect_Year_Inspect_App", { { "id", k + 85 }, { "mine_id", mineId } });
    insertRow(db, "Mine_Prospect_Diggings_Size", { { "id", k + 86 }, { "inspect_id", k + 85 } });
}

// Rows of `table` that belong to the project, in table order.
QList<QSqlRecord> projectRows(QSqlDatabase db, const QString& table, const QString& mineId)
{
    // Shared subquery for the project's applications; every table not listed below is filtered by
    // apply_id through it.
    const QString base = "select apply_id from mine_prospect_base_apply where mine_id=?";
    const QString transfer = "select id from mine_prospect_transfer_apply where apply_id in (" + base + ")";
    // Keys are lower case because the table is looked up lower-cased; each condition holds exactly
    // one placeholder, the one bound to mineId.
    const QHash<QString, QString> where = {
        { "mine_proj", "mine_id=?" },
        { "file_list", "mine_id=?" },
        { "file_scan", "pk_values in (select cast(id as text) from file_list where mine_id=?)" },
        { "mine_prospect_base_apply", "mine_id=?" },
        { "mine_prospect_change_apply", "mine_id=?" },
        { "mine_prospect_transfer_apphis",
            "his_id in (select his_id from mine_prospect_transfer_appRel where transfer_id in (" + transfer
                + "))" },
        { "mine_prospect_transfer_apprel", "transfer_id in (" + transfer + ")" },
        { "mine_prospect_trans_body_apply", "transfer_id in (" + transfer + ")" },
        { "mine_prospect_year_inspect_app", "mine_id=?" },
    };
    const QString condition = where.value(table.toLower(), "apply_id in (" + base + ")");
    QSqlQuery q(db);
    // Rowid order pairs old and new rows by insertion order, so an import that wrote rows in
    // another order would fail the column comparison.
    EXPECT_TRUE(q.prepare("select * from " + table + " where " + condition + " order by rowid"));
    q.addBindValue(mineId);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    QList<QSqlRecord> rows;
    while (q.next())
        rows << q.record();
    return rows;
}

// A fingerprint of every row of every table: equal fingerprints, equal databases.
QByteArray fingerprint(QSqlDatabase db)
{
    // Tables go in schema order and rows in rowid order, so the same content inserted in another
    // order gives another fingerprint.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const TableDef& t : schemaTables()) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("select * from %1 order by rowid").arg(QLatin1String(t.name))));
        hash.addData(QByteArray(t.name));
        while (q.next()) {
            for (int i = 0; i < q.record().count(); ++i) {
                const QVariant v = q.value(i);
                // The type id is hashed before the value, -1 for NULL, so NULL and empty text
                // differ, and so do integer 1 and text "1"; the 0x1f byte keeps "ab","c" apart
                // from "a","bc".
                hash.addData(QByteArray::number(v.isNull() ? -1 : v.typeId()));
                hash.addData(v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8());
                hash.addData(QByteArray("\x1f", 1));
            }
        }
    }
    return hash.result();
}

QStringList zipEntries(const QString& path)
{
    int code = 0;
    // On failure, the one-item list makes the comparing assertion fail with readable text;
    // zip_discard closes without writing anything back.
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!za)
        return { "<not a zip>" };
    QStringList names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i)
        names << QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), 0));
    zip_discard(za);
    return names;
}

// Leaves templatePath empty, so the export uses its default template.
ExportResult exportProject(const QString& mineId, const QString& busiNo, const QString& folder,
    const QString& name, bool overwrite = false)
{
    ExportRequest request;
    request.mineId = mineId;
    request.busiNo = busiNo;
    request.folder = folder;
    request.packageName = name;
    request.overwrite = overwrite;
    return ExportPackage(request);
}

ImportResult importFile(const QString& path, const QString& busiNo, qint64 limit = DefaultPackageSizeLimit)
{
    ImportRequest request;
    request.packagePath = path;
    request.busiNo = busiNo;
    request.sizeLimit = limit;
    return ImportPackage(request);
}

// Two NULLs match, and NULL against a value never does; otherwise the type ids must also agree, so
// integer 5 against text "5" fails.
bool sameTyped(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.typeId() == b.typeId() && a == b;
}

// Checks every value of the imported project against the original under the table rules.
void expectImportedCopy(
    QSqlDatabase db, const QString& busiNo, const QString& oldMineId, const QString& newMineId)
{
    // Mine_Proj goes first and then importSequence, so each parent's key map is filled before a
    // child table looks its keys up.
    QHash<QString, QHash<QString, QString>> keyMaps; // pair name (lower) -> old -> new
    const QStringList tables = QStringList { "Mine_Proj" } + importSequence(busiNo);
    for (const QString& table : tables) {
        SCOPED_TRACE(table.toStdString());
        const ImportTableRule* rule = importRule(table);
        ASSERT_NE(rule, nullptr);
        const QList<QSqlRecord> before = projectRows(db, table, oldMineId);
        const QList<QSqlRecord> after = projectRows(db, table, newMineId);
        ASSERT_EQ(before.size(), after.size());
        ASSERT_FALSE(before.isEmpty());
        for (int r = 0; r < before.size(); ++r) {
            const QSqlRecord& o = before.at(r);
            const QSqlRecord& n = after.at(r);
            for (int c = 0; c < o.count(); ++c) {
                const QString col = o.fieldName(c);
                SCOPED_TRACE(col.toStdString());
                const QVariant ov = o.value(c);
                const QVariant nv = n.value(col);
                const auto fk = std::find_if(
                    rule->foreignKeys.begin(), rule->foreignKeys.end(), [&](const ImportForeignKey& f) {
                        return col.compare(f.column, Qt::CaseInsensitive) == 0;
                    });
                // The checks run in a fixed priority: key, owner link, foreign key, System_Type,
                // blob, typed value, trimmed text; a column matching two of them is checked only
                // by the first.
                if (col.compare(rule->keyColumn, Qt::CaseInsensitive) == 0) {
                    // New keys differ from old ones only because other rows already hold the low
                    // keys, as the round-trip test arranges.
                    EXPECT_NE(nv.toString(), ov.toString());
                    if (rule->pairName)
                        keyMaps[QString(rule->pairName).toLower()][ov.toString()] = nv.toString();
                } else if (rule->ownerLink && col.compare(rule->ownerLink, Qt::CaseInsensitive) == 0) {
                    EXPECT_EQ(nv.toString(), newMineId);
                } else if (fk != rule->foreignKeys.end()) {
                    // An unmapped old key yields an empty string, which fails here: its parent was
                    // either not imported earlier or not recorded.
                    const QString mapped = keyMaps.value(QString(fk->parent).toLower()).value(ov.toString());
                    EXPECT_FALSE(mapped.isEmpty());
                    EXPECT_EQ(nv.toString(), mapped);
                } else if (table == "Mine_Proj" && col.compare("System_Type", Qt::CaseInsensitive) == 0) {
                    // Import sets System_Type to "4" whatever the package held; the two-project
                    // test shows '9' becoming 4.
                    EXPECT_EQ(nv.toString(), "4");
                } else if (ov.typeId() == QMetaType::QByteArray) {
                    EXPECT_EQ(nv.toByteArray(), ov.toByteArray()); // byte for byte
                } else if (rule->typed) {
                    EXPECT_TRUE(sameTyped(nv, ov))
                        << ov.toString().toStdString() << " / " << nv.toString().toStdString();
                } else {
                    // Untyped tables store trimmed text, so " \tPROJ_NAME：...\r\n" comes back as
                    // "PROJ_NAME：...", and numbers are compared as text.
                    EXPECT_EQ(nv.toString(), trimControl(ov.toString()));
                }
            }
        }
    }
}

// Each test gets a fresh output directory, removed with the fixture; m_db comes from DatabaseTest.
class PackageTest : public DatabaseTest
{
protected:
    QTemporaryDir m_out;
};

// Parameterised by business code, so each business runs the whole round trip.
class RoundTripTest : public PackageTest, public ::testing::WithParamInterface<QString>
{
};

TEST_P(RoundTripTest, ExportThenImportCopiesEveryValueUnderNewKeys)
{
    const QString busiNo = GetParam();
    fillProject(*m_db, 1, busiNo, 1); // rows already there, so new keys differ
    fillProject(*m_db, 100, busiNo, 100); // the project that travels
    // Taken before export so the check below can show that export wrote nothing to the database.
    const QByteArray before = fingerprint(m_db->db());

    // The caption keeps its CJK and quote characters, and the package path gains only ".dat".
    const ExportResult exported = exportProject("100", busiNo, m_out.path(), "项目'100");
    ASSERT_EQ(exported.status, ExchangeStatus::Ok) << exported.error.toStdString();
    EXPECT_EQ(exported.packagePath, QDir(m_out.path()).filePath("项目'100.dat"));
    EXPECT_EQ(zipEntries(exported.packagePath), QStringList { "Main.mdb" });
    // Listing hidden entries too catches any temporary file that export left beside the package.
    EXPECT_EQ(QDir(m_out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { "项目'100.dat" });
    EXPECT_EQ(fingerprint(m_db->db()), before); // export only reads

    // The package database: the project's own keys, the reportflag row, the inspection rows,
    // and no rows of tables the business does not export.
    QTemporaryDir unpacked;
    const QString mdb = unpacked.filePath("Main.mdb");
    QString error;
    // Unpacks into a separate temporary directory, so the output folder still holds only the
    // package.
    ASSERT_EQ(extractPackageDatabase(exported.packagePath, mdb, DefaultPackageSizeLimit, {}, {}, &error),
        ExchangeStatus::Ok)
        << error.toStdString();
    ASSERT_TRUE(openDatabaseFile(mdb, "pkg", &error)) << error.toStdString();
    {
        QSqlDatabase pkg = QSqlDatabase::database("pkg");
        QSqlQuery q(pkg);
        // Exactly one reportflag row, carrying the business code and isport 1.
        ASSERT_TRUE(q.exec("select busino, isport from reportflag"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), busiNo);
        EXPECT_EQ(q.value(1).toString(), "1");
        EXPECT_FALSE(q.next());
        auto count = [&](const QString& t) {
            QSqlQuery c(pkg);
            c.exec("select count(*) from " + t);
            c.next();
            return c.value(0).toInt();
        };
        EXPECT_EQ(count("Mine_Proj"), 1);
        q.exec("select Mine_ID from Mine_Proj");
        q.next();
        EXPECT_EQ(q.value(0).toInt(), 100);
        // Two file lists with two scans each give 4 scans.
        EXPECT_EQ(count("FILE_SCAN"), 4);
        EXPECT_EQ(count("Mine_Prospect_Year_Inspect_App"), 1);
        EXPECT_EQ(count("Mine_Prospect_Diggings_Size"), 1);
        // Transfer, cancellation and change tables hold rows only for their own businesses.
        EXPECT_EQ(count("mine_prospect_transfer_apply") > 0, busiNo == Busi::Transfer);
        EXPECT_EQ(count("mine_prospect_transfer_apphis") > 0, busiNo == Busi::Transfer);
        EXPECT_EQ(count("mine_prospect_complete_apply") > 0, busiNo == Busi::Cancellation);
        EXPECT_EQ(count("mine_prospect_change_apply") > 0, isChangeFamily(busiNo));
    }
    // The inner braces destroyed every QSqlDatabase and QSqlQuery copy first; Qt warns when a
    // connection is removed while copies still exist.
    closeDatabase("pkg");

    const ImportResult first = importFile(exported.packagePath, busiNo);
    ASSERT_TRUE(first.ok()) << first.text().toStdString();
    EXPECT_EQ(first.projects, 1);
    expectImportedCopy(m_db->db(), busiNo, "100", first.newMineId);
    // The inspection rows travel but are not imported.
    EXPECT_EQ(m_db->scalar("select count(*) from Mine_Prospect_Year_Inspect_App where MINE_ID=?",
                      { first.newMineId })
                  .toInt(),
        0);

    // Importing the same package again must create yet another project under fresh keys.
    const ImportResult second = importFile(exported.packagePath, busiNo);
    ASSERT_TRUE(second.ok()) << second.text().toStdString();
    EXPECT_NE(second.newMineId, first.newMineId);
    expectImportedCopy(m_db->db(), busiNo, "100", second.newMineId);
    // The original and both imports share the pguid, which shows it is copied unchanged: 3
    // distinct Mine_IDs.
    EXPECT_EQ(m_db->scalar("select count(distinct Mine_ID) from Mine_Proj where pguid=?",
                      { m_db->scalar("select pguid from Mine_Proj where Mine_ID=100") })
                  .toInt(),
        3);
    EXPECT_EQ(zipEntries(exported.packagePath), QStringList { "Main.mdb" }); // the package is never touched
}

INSTANTIATE_TEST_SUITE_P(Businesses, RoundTripTest,
    ::testing::Values(Busi::Licence, Busi::Continuation, Busi::Change, Busi::Retention, Busi::Transfer,
        Busi::Cancellation));

TEST_F(PackageTest, FolderAndNameAreJoinedAsAPath)
{
    fillProject(*m_db, 1, Busi::Licence, 1);
    QDir(m_out.path()).mkdir("out");
    // Without a trailing separator, a plain concatenation would produce "outabc.dat", which the
    // last check rules out.
    const QString folder = m_out.filePath("out"); // no trailing separator
    const ExportResult r = exportProject("1", Busi::Licence, folder, "abc");
    ASSERT_EQ(r.status, ExchangeStatus::Ok) << r.error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(m_out.filePath("out/abc.dat")));
    EXPECT_FALSE(QFileInfo::exists(m_out.filePath("outabc.dat")));
}

TEST_F(PackageTest, ExistingPackageIsReplacedOnlyWhenAsked)
{
    fillProject(*m_db, 1, Busi::Licence, 1);
    const QString path = m_out.filePath("abc.dat");
    // A file that is not a zip stands at the target path, so the content check shows whether
    // export touched it.
    writeFile(path, "old package");
    // With overwrite false, export refuses, reports that the file exists and keeps its content.
    const ExportResult refused = exportProject("1", Busi::Licence, m_out.path(), "abc");
    EXPECT_EQ(refused.status, ExchangeStatus::Refused);
    EXPECT_TRUE(refused.exists);
    EXPECT_EQ(readFile(path), QByteArray("old package"));

    const ExportResult replaced = exportProject("1", Busi::Licence, m_out.path(), "abc", true);
    ASSERT_EQ(replaced.status, ExchangeStatus::Ok) << replaced.error.toStdString();
    EXPECT_EQ(zipEntries(path), QStringList { "Main.mdb" });
    EXPECT_EQ(QDir(m_out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { "abc.dat" });
}

TEST_F(PackageTest, FailedExportLeavesNothingBehind)
{
    fillProject(*m_db, 1, Busi::Licence, 1);
    // A template that is not a database makes export fail after the target path is known; the out
    // folder must then be empty, with no partial package or temporary file.
    const QString badTemplate = m_out.filePath("bad-template");
    writeFile(badTemplate, "not a database");
    QDir(m_out.path()).mkdir("out");
    ExportRequest request;
    request.mineId = "1";
    request.busiNo = Busi::Licence;
    request.folder = m_out.filePath("out");
    request.packageName = "abc";
    request.templatePath = badTemplate;
    const ExportResult r = ExportPackage(request);
    EXPECT_EQ(r.status, ExchangeStatus::Failed);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_TRUE(QDir(m_out.filePath("out"))
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());

    // A missing folder is refused outright and is not created.
    request.folder = m_out.filePath("missing");
    request.templatePath.clear();
    EXPECT_EQ(ExportPackage(request).status, ExchangeStatus::Refused);
    EXPECT_FALSE(QFileInfo::exists(m_out.filePath("missing")));
}

TEST_F(PackageTest, TemplateColumnsMatchByNameAndKeepTheirDefaults)
{
    // A template whose page table spells its columns otherwise, lacks one, and has defaults and
    // a column of its own.
    const QString tpl = m_out.filePath("template.mdb");
    QString error;
    ASSERT_TRUE(createDatabaseFile(tpl, DatabaseContent::Template, &error)) << error.toStdString();
    ASSERT_TRUE(openDatabaseFile(tpl, "tpl", &error)) << error.toStdString();
    {
        QSqlQuery q(QSqlDatabase::database("tpl"));
        ASSERT_TRUE(q.exec("drop table FILE_SCAN"));
        ASSERT_TRUE(
            q.exec("create table file_scan (id INT NOT NULL PRIMARY KEY, PK_VALUES TEXT, "
                   "page_no INTEGER, notes TEXT DEFAULT 'none', SCAN_IMAGE BLOB, extra TEXT DEFAULT 'x')"));
    }
    closeDatabase("tpl");

    m_db->exec("insert into Mine_Proj (Mine_ID, Proj_Name, busino) values (1, 'p', '050201')");
    // File list 3 belongs to mine 2, so scan 4, hanging from it, must not be exported.
    m_db->exec("insert into FILE_LIST values (1, 1, 'a'), (2, 1, 'b'), (3, 2, 'other project')");
    // The title column exists only in the main database and has nowhere to go in the template
    // table.
    m_db->exec(
        "insert into FILE_SCAN (ID, pk_values, page_no, title, notes, Scan_image) values "
        "(1, '1', 1, 't', 'kept', x'00ff'), (2, '1', 2, 't', NULL, x''), (3, '2', 1, 't', NULL, NULL), "
        "(4, '3', 1, 't', 'not this project', x'01')");
    QDir(m_out.path()).mkdir("out");
    ExportRequest request;
    request.mineId = "1";
    request.busiNo = Busi::Licence;
    request.folder = m_out.filePath("out");
    request.packageName = "tpl";
    request.templatePath = tpl;
    const ExportResult r = ExportPackage(request);
    ASSERT_EQ(r.status, ExchangeStatus::Ok) << r.error.toStdString();

    QTemporaryDir unpacked;
    const QString mdb = unpacked.filePath("Main.mdb");
    ASSERT_EQ(extractPackageDatabase(r.packagePath, mdb, DefaultPackageSizeLimit, {}, {}, &error),
        ExchangeStatus::Ok)
        << error.toStdString();
    ASSERT_TRUE(openDatabaseFile(mdb, "pkg", &error)) << error.toStdString();
    QStringList rows;
    {
        QSqlQuery q(QSqlDatabase::database("pkg"));
        // quote() renders a blob as a hex literal and NULL as NULL, so the expected strings below
        // are exact.
        ASSERT_TRUE(q.exec("select id, PK_VALUES, page_no, notes, quote(SCAN_IMAGE), extra from file_scan "
                           "order by id"));
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < 6; ++i)
                values << q.value(i).toString();
            rows << values.join('|');
        }
    }
    // Row 1 keeps its notes and blob; row 2's NULL notes and row 3's take the default; extra
    // always comes from its default; scan 4 is absent.
    closeDatabase("pkg");
    // A NULL takes the template's default, an empty blob is stored as NULL.
    EXPECT_EQ(rows, QStringList({ "1|1|1|kept|X'00FF'|x", "2|1|2|none|NULL|x", "3|2|1|none|NULL|x" }));
}

TEST_F(PackageTest, PackageFileNames)
{
    // Reserved characters and tabs become underscores, trailing dots and blanks are dropped,
    // device names get a leading underscore even with an extension, and CJK and quotes are kept.
    const QList<QPair<QString, QString>> cases = {
        { "（整体转让）某某金矿勘查", "（整体转让）某某金矿勘查.dat" },
        { "a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j.dat" },
        { "tab\there", "tab_here.dat" },
        { "name. . ", "name.dat" },
        { "CON", "_CON.dat" },
        { "com1.txt", "_com1.txt.dat" },
        { "项目'引号", "项目'引号.dat" },
    };
    for (const auto& [caption, expected] : cases)
        EXPECT_EQ(packageFileName(caption), expected) << caption.toStdString();
    QString error;
    // A caption with nothing left after cleaning gives an empty name and fills the optional error
    // text.
    EXPECT_TRUE(packageFileName("///", &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(packageFileName("   ").isEmpty());
    // 300 three-byte CJK characters make 900 UTF-8 bytes; the result is cut to at most 240 bytes
    // and still ends in ".dat".
    const QString longName = packageFileName(QString(300, QChar(0x91D1)));
    EXPECT_LE(longName.toUtf8().size(), 240);
    EXPECT_TRUE(longName.endsWith(".dat"));
}

TEST_F(PackageTest, ScansAreStoredAndTextIsDeflated)
{
    // Incompressible pages: stored, so export costs no compression time.
    m_db->exec("insert into Mine_Proj (Mine_ID, Proj_Name, busino) values (1, 'scan', '050201')");
    m_db->exec("insert into FILE_LIST values (1, 1, 'm')");
    // Three 1 MiB random pages barely compress, so export chooses to store them.
    for (int i = 0; i < 3; ++i)
        m_db->exec("insert into FILE_SCAN (ID, pk_values, Scan_image) values (?, '1', ?)",
            { i + 1, sampleBytes(1 << 20, quint32(i)) });
    const ExportResult scans = exportProject("1", Busi::Licence, m_out.path(), "scans");
    ASSERT_EQ(scans.status, ExchangeStatus::Ok) << scans.error.toStdString();
    EXPECT_EQ(scans.compression, PackageCompression::Store);

    // Text and uncompressed images shrink.
    m_db->exec("insert into Mine_Proj (Mine_ID, Proj_Name, busino) values (2, 'text', '050201')");
    m_db->exec("insert into FILE_LIST values (2, 2, 'm')");
    // 2 MiB of one repeated byte and a short header compress far below 200 KiB, so export chooses
    // Deflate.
    m_db->exec("insert into FILE_SCAN (ID, pk_values, Scan_image) values (10, '2', ?)",
        { QVariant(QByteArray(QByteArray(2 << 20, 0x7f) + QByteArray("II*\0", 4))) });
    const ExportResult text = exportProject("2", Busi::Licence, m_out.path(), "text");
    ASSERT_EQ(text.status, ExchangeStatus::Ok) << text.error.toStdString();
    EXPECT_EQ(text.compression, PackageCompression::Deflate);
    EXPECT_LT(QFileInfo(text.packagePath).size(), 200 * 1024);
}

// One fixture package, the outcome it must produce, and a fragment the user's message must
// contain.
struct HostileCase
{
    const char* file;
    ImportOutcome outcome;
    const char* says; // part of the message the user gets
};

TEST_F(PackageTest, HostilePackagesAreRefusedAndChangeNothing)
{
    // Every case is refused; the fragments name the failure or, for the bad-package cases, the
    // table concerned.
    const QList<HostileCase> cases = {
        { "not_zip.dat", ImportOutcome::BadPackage, "不是 ZIP" },
        { "no_main.dat", ImportOutcome::BadPackage, "没有 Main.mdb" },
        { "not_database.dat", ImportOutcome::BadPackage, "不是有效的数据库" },
        { "missing_table.dat", ImportOutcome::BadPackage, "FILE_SCAN" },
        { "wrong_business.dat", ImportOutcome::WrongBusiness, "业务类型不同,不能导入" },
        { "empty_project.dat", ImportOutcome::EmptyPackage, "没有项目数据" },
        { "unmapped_key.dat", ImportOutcome::BadPackage, "MINE_PROSPECT_COORD_APPLY" },
    };
    fillProject(*m_db, 1, Busi::Licence, 1);
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.file);
        // Each package gets its own folder, so the final listing can show that import left nothing
        // beside it.
        const QString folder = m_out.filePath(QStringLiteral("in-%1").arg(c.file));
        const QString copy = QDir(folder).filePath(QString::fromUtf8(c.file));
        writeFile(copy, readFile(fixturePath(QStringLiteral("packages/%1").arg(c.file))));
        // Taken per case, because each refused import must leave the database exactly as it found
        // it.
        const QByteArray before = fingerprint(m_db->db());
        const ImportResult r = importFile(copy, Busi::Licence);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_TRUE(r.text().contains(QString::fromUtf8(c.says))) << r.text().toStdString();
        EXPECT_EQ(r.status(), ExchangeStatus::Refused);
        EXPECT_TRUE(r.newMineId.isEmpty());
        EXPECT_EQ(fingerprint(m_db->db()), before);
        // Nothing is unpacked beside the package.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { c.file });
    }
}

TEST_F(PackageTest, EntryNamesFromTheArchiveAreNeverPaths)
{
    // Paths that importing these fixtures must never create; tempXBefore tolerates a file already
    // present in the temporary directory.
    const QString evilAbsolute = "/tmp/kqclient-evil-absolute.txt";
    const QString tempX = QDir(QDir::tempPath()).filePath("x");
    const bool tempXBefore = QFileInfo::exists(tempX);
    for (const char* file : { "traversal.dat", "absolute.dat" }) {
        SCOPED_TRACE(file);
        const QString folder = m_out.filePath(QStringLiteral("a/b-%1").arg(file));
        const QString copy = QDir(folder).filePath(QString::fromUtf8(file));
        writeFile(copy, readFile(fixturePath(QStringLiteral("packages/%1").arg(file))));
        const ImportResult r = importFile(copy, Busi::Licence);
        // Both fixtures still import, yielding the fixture's project, while none of the checked
        // paths appears.
        ASSERT_TRUE(r.ok()) << r.text().toStdString();
        EXPECT_EQ(m_db->scalar("select Proj_Name from Mine_Proj where Mine_ID=?", { r.newMineId }).toString(),
            "样例项目");
        EXPECT_FALSE(QFileInfo::exists(m_out.filePath("a/x")));
        EXPECT_FALSE(QFileInfo::exists(m_out.filePath("x")));
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { file });
        EXPECT_FALSE(QFileInfo::exists(evilAbsolute));
        EXPECT_EQ(QFileInfo::exists(tempX), tempXBefore);
    }
}

TEST_F(PackageTest, OversizedDatabaseIsRefusedBeforeUnpacking)
{
    const QString copy = m_out.filePath("in/traversal.dat");
    writeFile(copy, readFile(fixturePath("packages/traversal.dat")));
    const QByteArray before = fingerprint(m_db->db());
    // A 100 KiB limit is below what the fixture's database needs, so it is refused as too large
    // and the fingerprint stays unchanged.
    const ImportResult r = importFile(copy, Busi::Licence, 100 * 1024);
    EXPECT_EQ(r.outcome, ImportOutcome::BadPackage);
    EXPECT_TRUE(r.text().contains("过大")) << r.text().toStdString();
    EXPECT_EQ(fingerprint(m_db->db()), before);
}

TEST_F(PackageTest, FailureAtAnyRowRollsTheWholeImportBack)
{
    fillProject(*m_db, 1, Busi::Transfer, 1);
    const ExportResult exported = exportProject("1", Busi::Transfer, m_out.path(), "p");
    ASSERT_EQ(exported.status, ExchangeStatus::Ok) << exported.error.toStdString();
    // The second corner point of the 80 system cannot be written.
    m_db->exec("create trigger refuse_corner before insert on MINE_PROSPECT_COORD_APPLY80 "
               "when (select count(*) from MINE_PROSPECT_COORD_APPLY80) >= 5 begin select raise(abort, 'disk "
               "full'); end");
    const QByteArray before = fingerprint(m_db->db());
    const ImportResult r = importFile(exported.packagePath, Busi::Transfer);
    EXPECT_EQ(r.outcome, ImportOutcome::StepFailed);
    EXPECT_EQ(r.status(), ExchangeStatus::Failed);
    EXPECT_EQ(r.failedTable, "MINE_PROSPECT_COORD_APPLY80");
    EXPECT_EQ(r.message, "导入基本信息界址点坐标（80）失败");
    EXPECT_TRUE(r.detail.contains("disk full")) << r.detail.toStdString();
    EXPECT_TRUE(r.detail.contains("第 2 行")) << r.detail.toStdString(); // the row the trigger refused
    // Everything is rolled back, including earlier tables and the first corner row written.
    EXPECT_EQ(fingerprint(m_db->db()), before);
}

TEST_F(PackageTest, TwoProjectsInOnePackageAndKeysFromOne)
{
    // A hand-made package database: two projects, the material tied to the last one, and an
    // empty main database so the first keys are 1.
    TempDatabase package(false);
    const QString packagePath = package.path();
    fillProject(package, 5, Busi::Licence, 500);
    package.exec(
        "insert into Mine_Proj (Mine_ID, Proj_Name, busino, System_Type) values (6, ' 二 ', '050201', '9')");
    closeDatabase(QLatin1String(MainConnectionName));

    TempDatabase target(false);
    // Imports from the database file straight into the target connection, with an empty target so
    // that new keys start at 1.
    const ImportResult r = ImportPackageDatabase(packagePath, Busi::Licence, {}, target.db());
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    EXPECT_EQ(r.projects, 2);
    // Project 5 becomes 1 and project 6 becomes 2, and newMineId reports the last one; both names
    // are trimmed and System_Type is forced to 4.
    EXPECT_EQ(r.newMineId, "2");
    EXPECT_EQ(
        target
            .scalar(
                "select group_concat(Mine_ID || ':' || Proj_Name || ':' || System_Type, ',') from Mine_Proj")
            .toString(),
        "1:项目'5\":4,2:二:4");
    // The file lists, originally under mine 5, all hang from the last project imported.
    EXPECT_EQ(target.scalar("select group_concat(distinct Mine_ID) from FILE_LIST").toString(), "2");
    // Keys restart at 1 in each table of the empty target.
    EXPECT_EQ(target.scalar("select min(ID) from MINE_PROSPECT_COORD_APPLY").toInt(), 1);
    // pk_values is remapped to the new FILE_LIST ids, written as text, two scans per list.
    EXPECT_EQ(target.scalar("select group_concat(pk_values, ',') from FILE_SCAN").toString(), "1,1,2,2");
}

TEST(KeyMapTest, TableNamesIgnoreCaseKeysCompareExactlyFirstPairWins)
{
    // Table names match in any case, keys match only exactly ("012" is not "12"), a duplicate
    // append still counts but lookups return the first pair, and a miss returns an empty string.
    KeyMap map;
    map.append("file_List", "12", "3");
    map.append("file_List", "12", "9");
    map.append("mine_prospect_base_apply", "012", "4");
    EXPECT_EQ(map.FindNewKey("File_List", "12"), "3");
    EXPECT_EQ(map.FindNewKey("FILE_LIST", "012"), "");
    EXPECT_EQ(map.FindNewKey("mine_prospect_base_apply", "12"), "");
    EXPECT_TRUE(map.contains("MINE_PROSPECT_BASE_APPLY", "012"));
    EXPECT_EQ(map.size(), 3);
}

TEST(TextRuleTest, TrimsControlCharactersAndBlanksOnly)
{
    // Characters up to 32, NUL included, are stripped at both ends, while the inner blank
    // survives.
    EXPECT_EQ(trimControl(QString(" \t\r\n\x01") + "甲 乙" + QString("\x1f ") + QChar(0)), "甲 乙");
    EXPECT_EQ(trimControl("\u3000全角\u3000"), "\u3000全角\u3000"); // ideographic space is above 32
    // Text made only of blanks becomes empty.
    EXPECT_EQ(trimControl("   "), "");
}

} // namespace
