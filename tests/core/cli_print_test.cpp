/*
 * Checks the print command of the command-line tool by reading its PDFs back with the poppler
 * tools pdfinfo, pdftotext, pdftoppm and pdffonts, found on PATH. CliPrintTest fills a project
 * directly through the store functions on the test database, and its print helper then runs the
 * tool and returns the PDF path. Texts are compared with all whitespace removed, because table
 * cells wrap. Other tests call packedDmsText, fittingScale, scaleBarKm and areaText directly, and
 * one compares the shared libraries linked by the tool and by its print module.
 */
#include "core/data/Business.h"
#include "core/forms/CancelStore.h"
#include "core/forms/ChangeStore.h"
#include "core/forms/InspectStore.h"
#include "core/forms/LicenceStore.h"
#include "core/forms/TransferStore.h"
#include "core/geometry/BoundaryCheck.h"
#include "core/geometry/CoordStore.h"
#include "core/materials/MaterialStore.h"
#include "core/print/ApplicationPrint.h"
#include "core/print/AreaDrawing.h"
#include "core/shell/ProjectCommands.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <functional>

using namespace kq;
using namespace kq::test;

namespace {

// Runs a poppler tool and returns its standard output.
QString poppler(const QString& tool, const QStringList& args)
{
    // Each call starts a fresh process. A timeout of 60 seconds or a non-zero exit is recorded as
    // a failure, but whatever output was produced is still returned.
    QProcess p;
    p.start(tool, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << tool.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << tool.toStdString() << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString squeezed(QString text)
{
    // Removes every whitespace character, line breaks included, so "a b\nc" becomes "abc". The
    // expected values go through the same function before comparison.
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

int pdfPages(const QString& pdf)
{
    // Reads the number from pdfinfo's "Pages:" line. -1 means no match, which then fails any page
    // comparison.
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(poppler("pdfinfo", { pdf }));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The text of a PDF page range without any blanks (table cells wrap their text).
QString pdfText(const QString& pdf, int first = 0, int last = 0)
{
    QStringList args;
    // first == 0 means the whole document; otherwise -f and -l limit the range. The trailing "-"
    // sends the text to standard output.
    if (first)
        args << "-f" << QString::number(first) << "-l" << QString::number(last);
    return squeezed(poppler("pdftotext", args << pdf << "-"));
}

// A licence-family application filled in every field but the contact person, with a
// survey-investment year, a square plot in both systems and one scanned page.
class CliPrintTest : public DatabaseTest
{
protected:
    // The order matters: the project row gives m_mineId and the base row gives m_applyId, and
    // every later step writes under these ids. Proposer, field values, survey fares and corners
    // come next, then the material list and one stored page.
    void makeProject(const QString& busiNo, const QString& name)
    {
        QString error;
        ASSERT_TRUE(CreateProjectRow(name, busiNo, QString(), &m_mineId, m_db->db(), &error))
            << error.toStdString();
        ASSERT_TRUE(InsertBaseInfo(m_mineId.toInt(), &m_applyId, m_db->db(), &error)) << error.toStdString();
        int proposerId = 0;
        ASSERT_TRUE(InsertProposer(m_applyId, &proposerId, m_db->db(), &error));
        LicenceValues v;
        v.proposer = "黔东矿业有限公司";
        v.address = "贵州省凯里市北京东路88号";
        v.telephone = "0855-8221234";
        v.postalcode = "556000";
        v.legalRepresentative = "王建国";
        v.bankOfDeposit = "中国银行凯里支行";
        v.bankAccount = "6217000012345678";
        v.economyType
            = { "选中项", 1, "110" }; // a selected item; the print shows the name read back from the code
        v.orgKind = { "选中项", 0, "1" };
        v.writeTableDate = "2026-03-15";
        v.projetName = name;
        v.canton = { "", "520102" };
        v.certificateNo = "DEMO5200000001";
        v.geographyLocation = "南明区永乐乡";
        v.totalArea = "12.3456";
        v.surveyMineKind = { "", "0206" };
        v.surveyPhase = { "选中项", 2, "3" };
        v.obtainMethod = { "选中项", 0, "1" };
        v.moneyAmount = "35.5";
        v.projectProperty = { "选中项", 0, "1" };
        v.nationalInvest = "100";
        v.enterpriseInvest = "250.75";
        // The purpose text is repeated twelve times so that it must wrap over several lines inside
        // its cell.
        v.workTaskPurpose = QString("查明铜矿体的分布范围、产状和规模。").repeated(12);
        v.missionaryFitout = "地质工程师六人";
        v.workload = "槽探3000立方米";
        ASSERT_TRUE(WriteBaseInfo(m_applyId, v, LicenceProjectKind, m_db->db(), &error))
            << error.toStdString();
        ASSERT_TRUE(WriteProposer(proposerId, v, m_db->db(), &error)) << error.toStdString();
        // Two survey-investment years, 2026 and 2027, whose values the licence print must show.
        QList<SurveyFareRow> fares { { 0, m_applyId, "2026", "180.25" }, { 0, m_applyId, "2027", "170.5" } };
        ASSERT_TRUE(WriteSurveyFares(m_applyId, &fares, m_db->db(), &error)) << error.toStdString();

        const QList<QPair<QString, QString>> corners { { "106.3045", "26.0503" }, { "106.3245", "26.0503" },
            { "106.3245", "26.0303" }, { "106.3045", "26.0303" } };
        // Both coordinate tables get the same square. In the 54 rows, 26.0503 becomes 26.0503005,
        // which prints as 26°05′03.005″ and tells the two tables apart in the text.
        for (CoordSystem system : { CoordSystem::Sys80, CoordSystem::Sys54 }) {
            for (int i = 0; i < corners.size(); ++i) {
                CoordRow row { 0, 0, 1, 1, i + 1, "", corners[i].first, corners[i].second };
                if (system == CoordSystem::Sys54)
                    row.y += "005"; // five thousandths of a second off
                ASSERT_TRUE(InsertCoordRow(system, m_applyId, &row, m_db->db(), &error))
                    << error.toStdString();
            }
        }

        // The business's material list is created, and it must have at least two entries. Only the
        // first gets a stored page; the second stays without one.
        ASSERT_TRUE(EnsureFileList(m_mineId.toInt(), busiNo, QString(), nullptr, m_db->db(), &error));
        QList<MaterialItem> materials;
        ASSERT_TRUE(ListMaterials(m_mineId.toInt(), &materials, m_db->db(), &error));
        ASSERT_GE(materials.size(), 2);
        const QString scan = QDir(m_db->dir()).filePath("page1.jpg");
        // The scan is a text file with a .jpg name, and StorePage is still required to report
        // Stored.
        writeFile(scan, "not really a picture");
        ASSERT_EQ(StorePage(materials.first().id, scan, ImportKind::Scan, 0, nullptr, m_db->db(), &error),
            StoreStatus::Stored);
        m_firstMaterial = materials.first().fileName;
        m_secondMaterial = materials.at(1).fileName;
    }

    // Prints through the command line; returns the PDF's path.
    QString print(const QStringList& extra = {})
    {
        const QString pdf = QDir(m_db->dir()).filePath("out.pdf");
        // The extra arguments go between --project and --out. Standard output starts with the PDF
        // path, and its second tab-separated field must equal the page count that pdfinfo reports.
        const CliResult r = runCli(QStringList { "--db", m_db->path(), "print", "--project", m_mineId }
            + extra + QStringList { "--out", pdf });
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(pdf)) << r.out.toStdString();
        EXPECT_EQ(r.out.section('\t', 1).trimmed().toInt(), pdfPages(pdf));
        return pdf;
    }

public:
    // These members are public so that the fill lambdas in EveryOtherBusinessPrintsItsOwnDetails,
    // which receive only a pointer to the fixture, can reach the database and the ids.
    QSqlDatabase db() const { return m_db->db(); }
    QString m_mineId;
    int m_applyId = 0;
    QString m_firstMaterial;
    QString m_secondMaterial;
};

} // namespace

TEST(PrintText, PackedCoordinatesAsDegreesMinutesSeconds)
{
    // A packed value reads as degrees, then two digits of minutes, two of seconds, and the rest as
    // fractions of a second, rounded half up to three places. 26.05031235 gives 03.1235 seconds,
    // printed as 03.124. 26.59599996 rounds 59.9996 seconds up to 60, which carries into
    // 27°00′00″. Non-numbers and the empty string come back unchanged.
    const QList<QPair<QString, QString>> cases {
        { "106.3045", "106°30′45.000″" },
        { "26.0503", "26°05′03.000″" },
        { "26.05", "26°05′00.000″" },
        { "106", "106°00′00.000″" },
        { "26.050312345", "26°05′03.123″" },
        { "26.05031235", "26°05′03.124″" }, // half up
        { "26.59599996", "27°00′00.000″" }, // carries into minutes and degrees
        { "-3.2015", "-3°20′15.000″" },
        { "abc", "abc" },
        { "", "" },
    };
    for (const auto& [packed, text] : cases)
        EXPECT_EQ(packedDmsText(packed), text) << packed.toStdString();
}

TEST(PrintText, DrawingScaleAndScaleBar)
{
    // 4 km wide on 170 mm: 1:23,529 rounds up to 1:25,000; nothing to draw gets 1:10,000.
    EXPECT_DOUBLE_EQ(fittingScale(4, 1, 170, 200), 25000);
    EXPECT_DOUBLE_EQ(fittingScale(0, 0, 170, 200), 10000);
    // A height of 30 km on 200 mm needs 1:150,000, and the next step up is 1:200,000. 17 km on 170
    // mm is exactly 1:100,000 and is kept. For the bar, at 1:200,000 a length of 40 mm covers 8 km
    // and the largest step not above it is 5. At 1:2,000 it covers 0.08 km, which gives 0.05.
    EXPECT_DOUBLE_EQ(fittingScale(1, 30, 170, 200), 200000); // height decides
    EXPECT_DOUBLE_EQ(fittingScale(17, 1, 170, 200), 100000); // exactly fits
    EXPECT_DOUBLE_EQ(scaleBarKm(25000, 40), 1); // 40 mm is 1 km
    EXPECT_DOUBLE_EQ(scaleBarKm(200000, 40), 5); // 8 km fit, 5 is the largest step
    EXPECT_DOUBLE_EQ(scaleBarKm(2000, 40), 0.05);
}

TEST_F(CliPrintTest, LicenceApplicationCarriesEveryValueAndName)
{
    makeProject(Busi::Licence, "黔东铜矿普查");
    // The licence print for this entry must have at least five pages. pdftoppm at 20 dpi must
    // render each page to a PNG with no output on standard output, and the PNG count must equal
    // the page count.
    const QString pdf = print({ "--entry", QString::number(m_applyId) });
    const int pages = pdfPages(pdf);
    EXPECT_GE(pages, 5);
    EXPECT_EQ(
        poppler("pdftoppm", { "-r", "20", "-png", pdf, QDir(m_db->dir()).filePath("page") }), QString());
    EXPECT_EQ(QDir(m_db->dir()).entryList({ "page*.png" }).size(), pages);

    // Every expected value below is squeezed as well, so labels and values that sit in adjacent
    // cells are found run together.
    const QString text = pdfText(pdf);
    const QStringList expected { "矿产资源勘查许可申请", "项目：黔东铜矿普查", "第1页",
        QString("共%1页").arg(pages), "黔东矿业有限公司", "贵州省凯里市北京东路88号", "0855-8221234",
        "556000", "王建国", "中国银行凯里支行", "6217000012345678", "2026-03-15", "南明区永乐乡",
        "12.3456平方公里", "35.5万元", "100万元", "250.75万元", "地质工程师六人", "槽探3000立方米",
        "DEMO5200000001",
        // codes as names: economy, unit nature, division, survey unit, mineral, phase, obtain, property
        "国有全资", "企业", "南明区", "贵州省地质矿产勘查开发局一〇一地质大队", "铜矿", "详查", "申请在先",
        "市场项目",
        // survey investment, signature block, corners of both systems, materials
        "2026", "180.25", "170.5", "申请人（盖章）", "法定代表人（签字）", "日期", "106°30′45.000″",
        "26°05′03.000″", "106°32′45.000″", "26°03′03.000″", "26°05′03.005″", "比例尺1:", "北",
        m_firstMaterial, m_secondMaterial, "缺" };
    for (const QString& value : expected)
        EXPECT_TRUE(text.contains(squeezed(value))) << value.toStdString();
    // Searchable text: ideographs, never the look-alike radicals some fonts share glyphs with.
    EXPECT_FALSE(text.contains(QRegularExpression("[\\x{2E80}-\\x{2FDF}]")));
    // Area per plot and in total, square kilometres to 4 decimals, as the boundary checks give it.
    const QString area = areaText(plotShapes(
        { { 0, 0, 1, 1, 1, "", "106.3045", "26.0503" }, { 0, 0, 1, 1, 2, "", "106.3245", "26.0503" },
            { 0, 0, 1, 1, 3, "", "106.3245", "26.0303" }, { 0, 0, 1, 1, 4, "", "106.3045", "26.0303" } },
        CoordSystem::Sys80)
                                      .first()
                                      .areaM2);
    EXPECT_TRUE(area.contains(QRegularExpression("^\\d+\\.\\d{4}$"))) << area.toStdString();
    EXPECT_TRUE(text.contains("面积（平方公里）1" + area)) << area.toStdString();
    EXPECT_TRUE(text.contains("合计" + area)) << area.toStdString();
    // The long memo wraps inside its cell and arrives whole.
    EXPECT_TRUE(text.contains(squeezed(QString("查明铜矿体的分布范围、产状和规模。").repeated(12))));
    // The empty contact person prints as an empty cell.
    EXPECT_FALSE(text.contains("null", Qt::CaseInsensitive));
    // Every page has its header and its footer with the page count.
    for (int page = 1; page <= pages; ++page) {
        const QString p = pdfText(pdf, page, page);
        EXPECT_TRUE(p.contains(QString("第%1页共%2页").arg(page).arg(pages))) << page;
        EXPECT_TRUE(p.contains("项目：黔东铜矿普查")) << page;
    }
}

TEST_F(CliPrintTest, FontsAreEmbeddedText)
{
    makeProject(Busi::Licence, "黔东铜矿普查");
    const QString fonts = poppler("pdffonts", { print() });
    // mid(2) drops the two header lines of pdffonts. Each font line must show yes for embedded and
    // yes for the Unicode map, with the subset column either way.
    const QStringList lines = fonts.split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(lines.isEmpty());
    for (const QString& line : lines) {
        // Columns: name type encoding emb sub uni object ID; embedded, with a Unicode map.
        EXPECT_TRUE(line.contains(QRegularExpression("yes\\s+(yes|no)\\s+yes"))) << line.toStdString();
    }
}

TEST_F(CliPrintTest, TransferPrintsTransferorHistoryAndPart)
{
    makeProject(Busi::Transfer, "黔南铅锌矿转让");
    QString error;
    TransferKeys keys;
    // The transfer records come from AddTransferRecords and are then filled by WriteTransferData,
    // which reports the step that failed in the failed variable. The print must show the transfer
    // fields together with the proposer and mineral of the base project.
    ASSERT_TRUE(AddTransferRecords(m_applyId, m_mineId.toInt(), "2", "1", &keys, m_db->db(), &error))
        << error.toStdString();
    TransferValues t;
    t.prepareLayOutSize = "500";
    t.fundCondition = "自有资金充足";
    t.technologyCondition = "技术人员齐备";
    t.equipmentCondition = "钻机两台";
    t.proposer = "黔南地勘有限公司";
    t.legalRepresentative = "李明";
    t.address = "都匀市剑江路1号";
    t.telephone = "0854-8123456";
    t.economyType = { "选中项", 0, "170" };
    t.oldApplyNo = "5200000410019";
    t.oldEffectDateStart = "2020-01-01";
    t.oldEffectDateStop = "2025-12-31";
    t.acceptAim = { "选中项", 0, "1" };
    t.awardCertificateUnits = "贵州省国土资源厅";
    t.transferPrice = "880";
    t.evaluateValue = "900";
    t.rightDisputed = "无";
    t.obtainDate = "2019-06-30";
    t.transferReasonMode = "整体出售给受让人";
    t.firstTimeSetup = "2015-05-20";
    t.projectRecordNo = "52000004100";
    int hisId = 0;
    TransferWriteStep failed = TransferWriteStep::None;
    ASSERT_TRUE(WriteTransferData(m_applyId, keys, t, &hisId, &failed, m_db->db(), &error))
        << error.toStdString();

    const QString text = pdfText(print());
    const QStringList expected { "探矿权转让申请", "部分转让（转让部分）", "转让申请人", "黔南地勘有限公司",
        "李明", "都匀市剑江路1号", "0854-8123456", "私有", "5200000410019", "2020-01-01至2025-12-31",
        "继续勘查", "贵州省国土资源厅", "500万元", "880万元", "900万元", "2019-06-30", "整体出售给受让人",
        "自有资金充足", "技术人员齐备", "钻机两台", "2015-05-20", "52000004100", "黔东矿业有限公司", "铜矿",
        "第1页", "106°30′45.000″" };
    for (const QString& value : expected)
        EXPECT_TRUE(text.contains(squeezed(value))) << value.toStdString();
    EXPECT_FALSE(text.contains("null", Qt::CaseInsensitive));
}

TEST_F(CliPrintTest, LongCornerTableRepeatsItsHeaderAndKeepsRowsWhole)
{
    makeProject(Busi::Licence, "黔东铜矿普查");
    QString error;
    QList<CoordRow> many;
    // 150 corners are spread over three plots of 50: i / 50 selects the plot and i % 50 + 1 the
    // point. The longitudes run from 106.3000 to 106.3149, and even and odd i get latitudes 100
    // apart, so no two rows print alike.
    for (int i = 0; i < 150; ++i)
        many.append({ 0, 0, 1 + i / 50, 1, i % 50 + 1, "", QString("106.%1").arg(3000 + i, 4, 10, QChar('0')),
            QString("26.%1").arg(1000 + (i % 2) * 100 + i, 4, 10, QChar('0')) });
    ASSERT_TRUE(ReplaceCoords(CoordSystem::Sys80, m_applyId, many, {}, m_db->db(), &error))
        << error.toStdString();
    const QString pdf = print();
    int rowsSeen = 0;
    int tablePages = 0;
    for (int page = 1; page <= pdfPages(pdf); ++page) {
        const QString p = pdfText(pdf, page, page);
        // Pages without a longitude beginning with 106°3 hold no corner row and are skipped.
        if (!p.contains("106°3"))
            continue;
        ++tablePages;
        EXPECT_TRUE(p.contains("地块号地圈号拐点号性质经度纬度")) << page;
        // A row counts once for each page where its longitude and latitude text appears unbroken.
        for (const CoordRow& r : many)
            if (p.contains(squeezed(packedDmsText(r.x) + packedDmsText(r.y))))
                ++rowsSeen;
    }
    EXPECT_GE(tablePages, 3);
    EXPECT_EQ(rowsSeen, many.size()); // every row whole on exactly one page
}

TEST_F(CliPrintTest, RefusesUnknownProjectOrEntryAndBadUsage)
{
    makeProject(Busi::Licence, "黔东铜矿普查");
    const QString pdf = QDir(m_db->dir()).filePath("x.pdf");
    // An unknown project or entry must exit 1, a missing --out or a non-numeric entry must exit 2,
    // and an output directory that does not exist must exit 3. No case may leave x.pdf behind.
    const QList<QPair<QStringList, int>> cases {
        { { "print", "--project", "999", "--out", pdf }, 1 },
        { { "print", "--project", m_mineId, "--entry", "999", "--out", pdf }, 1 },
        { { "print", "--project", m_mineId }, 2 },
        { { "print", "--project", m_mineId, "--entry", "x", "--out", pdf }, 2 },
        { { "print", "--project", m_mineId, "--out", QDir(m_db->dir()).filePath("no/such/dir/x.pdf") }, 3 },
    };
    for (const auto& [args, code] : cases) {
        const CliResult r = runCli(QStringList { "--db", m_db->path() } + args);
        EXPECT_EQ(r.exitCode, code) << args.join(' ').toStdString() << r.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

// Only printing needs Qt Gui: the command line takes it from the print module beside it, so
// no other command loads Qt Gui and its font and window-system libraries at its start.
TEST(CliPrintModule, OnlyTheModuleLinksQtGui)
{
    // KQ_CLI_PATH is a compile-time definition holding the tool's path. The print module is
    // expected as libkqprint.so in the same directory.
    const QString cli = QStringLiteral(KQ_CLI_PATH);
    const QString module = QFileInfo(cli).dir().filePath("libkqprint.so");
    ASSERT_TRUE(QFileInfo::exists(module)) << module.toStdString();
    EXPECT_TRUE(sharedLibrariesOf(module).contains("libQt6Gui")) << module.toStdString();
    const QString libraries = sharedLibrariesOf(cli);
    EXPECT_FALSE(libraries.contains("libQt6Gui")) << libraries.toStdString();
    EXPECT_FALSE(libraries.contains("libfontconfig")) << libraries.toStdString();
}

TEST_F(CliPrintTest, EveryOtherBusinessPrintsItsOwnDetails)
{
    struct Case
    {
        QString busiNo;
        std::function<void(CliPrintTest*)> fill;
        QStringList expected;
    };
    // Change writes its record, its info and a permit. Continuation has no fill step and prints
    // from the base project alone. Cancellation writes a completion and archive information, with
    // code 72 expected to print as the name of the cancellation kind.
    const QList<Case> cases {
        { Busi::Change,
            [](CliPrintTest* t) {
                QString error;
                int changeId = 0;
                ASSERT_TRUE(
                    FindOrAddChangeRecord(t->m_mineId.toInt(), "1", &changeId, nullptr, t->db(), &error));
                ChangeValues c;
                c.firstTimeSetup = "2018-04-01";
                c.projectRecordNo = "52000004101";
                c.proposerChange = true;
                c.diggingsChange = true;
                c.changeReason = "公司改制";
                c.requestReason = "申请人名称变更";
                c.complateInfo = "完成槽探两千米";
                ASSERT_TRUE(WriteChangeRecord(changeId, c, t->db(), &error)) << error.toStdString();
                ASSERT_TRUE(WriteChangeInfo(t->m_applyId, c, t->db(), &error)) << error.toStdString();
                // The permit number added here must appear in the printed change form.
                ASSERT_TRUE(AddPermit(t->m_applyId, changeId, "T52120080102001234", false, t->db(), &error));
            },
            { "探矿权变更申请", "变更类型：一般变更", "2018-04-01", "52000004101",
                "探矿权人变更、矿区范围变更", "公司改制", "申请人名称变更", "完成槽探两千米",
                "T52120080102001234", "黔东矿业有限公司" } },
        { Busi::Continuation, {},
            { "探矿权延续申请", "申请信息", "原许可证号", "黔东矿业有限公司", "106°30′45.000″" } },
        { Busi::Cancellation,
            [](CliPrintTest* t) {
                QString error;
                int completeId = 0;
                ASSERT_TRUE(FindOrAddCompletion(t->m_applyId, &completeId, nullptr, t->db(), &error));
                CancelValues c;
                c.permitNo = "T52120080102001111";
                c.oldEffectStart = "2019-01-01";
                c.oldEffectStop = "2024-12-31";
                c.totalMineCharge = "6.4";
                c.logoutKind = { "选中项", 1, "72" };
                c.completeArea = "3.5";
                c.completeDate = "2024-10-01";
                c.requestLogoutReason = "转为采矿权";
                c.projectComplateInfo = "详查完成";
                c.firstTimeSetup = "2016-02-02";
                c.projectRecordNo = "52000004102";
                ASSERT_TRUE(WriteCompletion(completeId, c, t->db(), &error)) << error.toStdString();
                ASSERT_TRUE(WriteArchiveInfo(t->m_applyId, c, t->db(), &error)) << error.toStdString();
            },
            { "探矿权注销申请", "T52120080102001111", "2019-01-01至2024-12-31", "6.4万元", "申请采矿权",
                "3.5平方公里", "2024-10-01", "转为采矿权", "详查完成", "2016-02-02", "52000004102" } },
    };
    // Each makeProject overwrites m_mineId and m_applyId, so print reaches the newest project
    // while earlier ones stay in the database.
    for (const Case& c : cases) {
        // Labels every failure inside the loop with the business code of the current case.
        SCOPED_TRACE(c.busiNo.toStdString());
        makeProject(c.busiNo, "黔东铜矿普查");
        if (c.fill)
            c.fill(this);
        const QString text = pdfText(print({ "--entry", QString::number(m_applyId) }));
        for (const QString& value : c.expected)
            EXPECT_TRUE(text.contains(squeezed(value))) << value.toStdString();
        EXPECT_FALSE(text.contains("null", Qt::CaseInsensitive));
    }
}

TEST_F(CliPrintTest, AnnualInspectionWalksItsFieldTable)
{
    QString error;
    // An inspection project gets its own row from InsertInspection instead of going through
    // makeProject. Its fields are keyed by column name in v.texts, and the print must show them
    // with labels and units such as 万元, 米 and 人.
    ASSERT_TRUE(CreateProjectRow("年检项目", Busi::Inspection, QString(), &m_mineId, m_db->db(), &error));
    int inspectId = 0;
    ASSERT_TRUE(InsertInspection(m_mineId.toInt(), &inspectId, m_db->db(), &error)) << error.toStdString();
    InspectValues v;
    v.texts["PROJET_NAME"] = "黔北铝土矿详查";
    v.texts["Permit_No"] = "T52120080102009999";
    v.texts["Res_Survey_Cost"] = "12";
    v.texts["Machine_Drilling_Load"] = "850";
    v.texts["Higher_Technician"] = "3";
    v.texts["Perambulate_Production"] = "圈定铝土矿体两条";
    v.economyType = { "选中项", 0, "171" };
    v.surveyMineKind = { "", "0206" };
    v.effectDateStart = "2025-01-01";
    ASSERT_TRUE(WriteInspection(inspectId, v, m_db->db(), &error)) << error.toStdString();
    // One diggings-size row with mineral code 0206. Together with its numbers 12.5 and 30, it is
    // expected under the 矿区规模 label.
    QList<DiggingsSizeRow> sizes { { 0, inspectId, "0206", "12.5", "30" } };
    ASSERT_TRUE(WriteDiggingsSizes(inspectId, &sizes, m_db->db(), &error)) << error.toStdString();

    const QString text = pdfText(print());
    // The values are narrow literals, so each is read as UTF-8 before it is squeezed and searched.
    for (const char* value :
        { "勘查许可证年检", "黔北铝土矿详查", "T52120080102009999", "国土资源调查费", "12万元", "850米",
            "3人", "圈定铝土矿体两条", "私有独资", "铜矿", "2025-01-01", "矿区规模", "12.5", "30", "第1页" })
        EXPECT_TRUE(text.contains(squeezed(QString::fromUtf8(value)))) << value;
}
