// The survey-unit register kept by the user: add, edit, remove, import from a sheet, the
// command line, and a refresh of the shipped reference data that keeps the user's units.
#include "core/data/RefData.h"
#include "core/geometry/SheetCells.h"
#include "core/pickers/SurveyUnitRegister.h"
#include "support/TestSupport.h"

using namespace kq;
using namespace kq::test;

namespace {

// DatabaseTest supplies m_db, an open database in its own folder. mainDb() passes that same
// database to the register functions.
class UnitsRegisterTest : public DatabaseTest
{
protected:
    // The certificate is a bound parameter. When no row matches, the invalid QVariant gives an
    // empty string.
    QString name(const char* certificate) const
    {
        return m_db
            ->scalar("select survey_units from mine_survey_qualification where certificate_no=?",
                { QLatin1String(certificate) })
            .toString();
    }
    QString file(const char* fileName, const QByteArray& content) const
    {
        // Sheets are written beside the database so that they are removed with it.
        const QString path = m_db->dir() + QLatin1Char('/') + QLatin1String(fileName);
        writeFile(path, content);
        return path;
    }
};

// Import errors count this title row as row 1, so the first data row is row 2. In the first bad
// sheet below, the 15-character number is on row 4.
const QByteArray Title = "资格证号,勘查单位,单位地址,批准业务,法定代表人\n";

} // namespace

TEST_F(UnitsRegisterTest, AddEditRemoveRefuseWhatTheRegisterCannotHold)
{
    const int shipped = m_db->count("mine_survey_qualification");
    QString error;
    ASSERT_TRUE(AddSurveyUnit({ " 52000012345678 ", " 贵州某勘查院 ", "贵阳", "", "" }, mainDb(), &error))
        << error.toStdString();
    EXPECT_EQ(name("52000012345678"), QStringLiteral("贵州某勘查院"));

    const struct
    {
        SurveyUnit unit;
        QString fault;
    } refused[] = {
        { { "", "某院" }, "资格证号不能为空" },
        { { "520000123456789", "某院" }, "资格证号“520000123456789”超过14个字符" },
        { { "5201", "  " }, "勘查单位名称不能为空" },
        { { "52000012345678", "别的院" }, "资格证号“52000012345678”已登记" },
    };
    // Each refusal must set the message exactly, not just fail.
    for (const auto& c : refused) {
        EXPECT_FALSE(AddSurveyUnit(c.unit, mainDb(), &error));
        EXPECT_EQ(error, c.fault);
    }
    // Only the first add counted: 4 refusals, 1 row added.
    EXPECT_EQ(m_db->count("mine_survey_qualification"), shipped + 1);

    // Editing may change the number, but not to another unit's number.
    EXPECT_FALSE(UpdateSurveyUnit("52000012345678", { "DEMO5200000001", "某院" }, mainDb(), &error));
    ASSERT_TRUE(UpdateSurveyUnit("52000012345678", { "52000099", "贵州某勘查院（改）" }, mainDb(), &error));
    EXPECT_EQ(name("52000099"), QStringLiteral("贵州某勘查院（改）"));
    EXPECT_FALSE(UpdateSurveyUnit("52000012345678", { "1", "x" }, mainDb(), &error));
    ASSERT_TRUE(RemoveSurveyUnit("52000099", mainDb(), &error));
    // Removing a number that is already gone fails.
    EXPECT_FALSE(RemoveSurveyUnit("52000099", mainDb(), &error));
    EXPECT_EQ(m_db->count("mine_survey_qualification"), shipped);
}

TEST_F(UnitsRegisterTest, ImportChecksTheWholeFileThenAddsAndUpdatesInOneGo)
{
    const int shipped = m_db->count("mine_survey_qualification");
    // A sheet with a fault in its last row changes nothing.
    const struct
    {
        QByteArray rows;
        int row, column;
    } bad[] = {
        { "N1,新院一,,,\nDEMO5200000001,改名,,,\n123456789012345,太长,,,\n", 4, 1 },
        { "N1,新院一,,,\n,无证号,,,\n", 3, 1 }, { "N1,新院一,,,\nN2,,地址,,\n", 3, 2 },
        { "N1,新院一,,,\nN1,重复,,,\n", 3, 1 }, { "", 0, 0 }, // titles only
    };
    // The cases are a too-long number, an empty number, an empty name, a duplicate number and a
    // title-only file. Each one reports a Content fault at its row and column, and nothing is
    // written. In the first case, the rename of DEMO5200000001 on row 3 is not applied either,
    // because the whole sheet is checked before any write.
    for (const auto& c : bad) {
        UnitImportResult result;
        SheetError error;
        EXPECT_FALSE(ImportSurveyUnits(file("bad.csv", Title + c.rows), &result, mainDb(), &error));
        EXPECT_EQ(error.kind, SheetError::Content);
        EXPECT_EQ(error.row, c.row) << error.text.toStdString();
        EXPECT_EQ(error.column, c.column);
        EXPECT_EQ(m_db->count("mine_survey_qualification"), shipped);
        EXPECT_EQ(name("DEMO5200000001"), QStringLiteral("贵州省地质矿产勘查开发局一〇一地质大队"));
    }

    // The same register as .csv and as .xlsx: two new units, one updated, blank rows skipped.
    QList<QList<SheetCell>> cells;
    for (const QStringList& row : QList<QStringList> { { "资格证号", "勘查单位" }, { "N1", "新院一", "遵义" },
             {}, { " N2 ", "新院二", "", "固体矿产勘查乙级", "赵六" }, { "DEMO5200000001", "改名的大队" } }) {
        QList<SheetCell> out;
        for (const QString& t : row)
            out << SheetCell::ofText(t);
        cells << out;
    }
    QString writeError;
    const QString xlsx = m_db->dir() + QStringLiteral("/units.xlsx");
    ASSERT_TRUE(WriteSheetCells(xlsx, QStringLiteral("Sheet1"), cells, &writeError))
        << writeError.toStdString();
    const QString csv = file("units.csv",
        Title + "N1,新院一,遵义,,\n,,,,\n N2 ,新院二,,固体矿产勘查乙级,赵六\nDEMO5200000001,改名的大队,,,\n");
    for (const QString& path : { csv, xlsx }) {
        SCOPED_TRACE(path.toStdString());
        // N1 and N2 are deleted before each pass so that both formats count 2 added, not 2
        // updated.
        m_db->exec("delete from mine_survey_qualification where certificate_no in ('N1', 'N2')");
        UnitImportResult result;
        SheetError error;
        ASSERT_TRUE(ImportSurveyUnits(path, &result, mainDb(), &error)) << error.text.toStdString();
        EXPECT_EQ(result.added, 2);
        // The one update is the rename of DEMO5200000001.
        EXPECT_EQ(result.updated, 1);
        EXPECT_EQ(name("N2"), QStringLiteral("新院二"));
        EXPECT_EQ(m_db->scalar("select Legal_representative from mine_survey_qualification where "
                               "certificate_no='N2'")
                      .toString(),
            QStringLiteral("赵六"));
        EXPECT_EQ(name("DEMO5200000001"), QStringLiteral("改名的大队"));
        EXPECT_EQ(m_db->count("mine_survey_qualification"), shipped + 2);
    }
}

TEST_F(UnitsRegisterTest, ARefreshOfTheShippedDataKeepsTheUsersUnits)
{
    const int shipped = m_db->count("mine_survey_qualification");
    QString error;
    ASSERT_TRUE(AddSurveyUnit({ "U1", "用户登记的单位" }, mainDb(), &error));
    ASSERT_TRUE(
        UpdateSurveyUnit("DEMO5200000002", { "DEMO5200000002", "用户改过名的大队" }, mainDb(), &error));
    ASSERT_TRUE(RemoveSurveyUnit("DEMO5200000003", mainDb(), &error));
    m_db->exec("delete from mine_canton_code");
    ASSERT_TRUE(refreshReferenceData(mainDb(), &error)) << error.toStdString();
    EXPECT_EQ(name("U1"), QStringLiteral("用户登记的单位"));
    EXPECT_EQ(name("DEMO5200000002"), QStringLiteral("用户改过名的大队"));
    // The count is shipped + 1: shipped minus 1 for DEMO5200000003, plus 1 for U1, plus 1 when the
    // refresh brings DEMO5200000003 back.
    EXPECT_EQ(m_db->count("mine_survey_qualification"), shipped + 1); // the removed sample is back
    EXPECT_GT(m_db->count("mine_canton_code"), 0);
    // A second refresh changes nothing and duplicates nothing.
    const int words = m_db->count("mine_integrate_words");
    // Running the refresh a second time must leave the counts unchanged.
    ASSERT_TRUE(refreshReferenceData(mainDb(), &error));
    EXPECT_EQ(m_db->count("mine_integrate_words"), words);
    EXPECT_EQ(m_db->count("mine_survey_qualification"), shipped + 1);
}

TEST_F(UnitsRegisterTest, CommandLine)
{
    const QString db = m_db->path();
    const QString csv = file("u.csv", Title + "N7,黔东某勘查院,,,\n");
    const struct
    {
        QStringList args;
        int exitCode;
        // Exit codes are 0 on success, 1 when the register refuses the data, and 2 for a missing
        // option or an unknown command.
        QString out; // the start of standard output
    } steps[] = {
        { { "units", "add", "--certificate", "N5", "--name", "黔南某勘查院", "--scope", "乙级" }, 0,
            "N5\t黔南某勘查院\n" },
        { { "units", "add", "--certificate", "N5", "--name", "又一个" }, 1, "" },
        { { "units", "add", "--certificate", "123456789012345", "--name", "太长" }, 1, "" },
        { { "units", "add", "--certificate", "", "--name", "空号" }, 1, "" },
        { { "units", "add", "--name", "缺号" }, 2, "" },
        { { "units", "import", csv }, 0, "新增 1 个勘查单位，更新 0 个\n" },
        { { "units", "list", "--search", "黔" }, 0, "N7\t黔东某勘查院\nN5\t黔南某勘查院\n" }, // dong < nan
        { { "units", "list", "--search", "N7" }, 0, "N7\t黔东某勘查院\n" },
        { { "units", "frobnicate" }, 2, "" },
    };
    // Every step runs against the same database, so later steps see the units added by earlier
    // ones, such as the N5 and N7 entries listed at the end.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.args.join(' ').toStdString());
        const CliResult r = runCli(QStringList { "--db", db } + s.args);
        EXPECT_EQ(r.exitCode, s.exitCode) << r.err.toStdString();
        EXPECT_EQ(r.out, s.out);
    }
    // Without --search, every unit is listed. The shipped DEMO units come first and N5 comes last
    // in this order.
    const CliResult all = runCli({ "--db", db, "units", "list" });
    EXPECT_EQ(all.exitCode, 0);
    // Every named unit, pinyin order: 贵 (gui) before 黔 (qian).
    EXPECT_TRUE(all.out.startsWith(QStringLiteral("DEMO"))) << all.out.toStdString();
    EXPECT_TRUE(all.out.endsWith(QStringLiteral("N5\t黔南某勘查院\n"))) << all.out.toStdString();
}
