/*
 * Tests of the completeness check that runs before export. Helpers on the fixture write a project,
 * base rows, applicant rows and corner points, and check() runs CheckBeforeExport, asserts that
 * the call itself succeeded, and returns the fault lines, which cases compare in order. The lists
 * below give the lines that an empty base row and an empty applicant row produce, and the single
 * line for too few corners. One case also makes sure that the boundary faults from reading corners
 * plot by plot equal those from reading the whole boundary, before and after plot and ring numbers
 * are stored as non-integers.
 */
#include "core/data/Business.h"
#include "core/exchange/CompletenessCheck.h"
#include "core/geometry/BoundaryStore.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <cmath>

using namespace kq;
using namespace kq::test;

namespace {

// Lines for a base row holding only its keys, in the order the check emits them; licence checks
// leave out the last two.
const QStringList BaseLines = {
    "项目名称不能为空",
    "勘查单位不能为空",
    "所在行政区不能为空",
    "地理位置不能为空",
    "勘查矿种不能为空",
    "勘查阶段不能为空",
    "总面积不能为空",
    "工作任务目的不能为空",
    "工作人员配备不能为空",
    "实物工作量不能为空",
    "经济类型不能为空",
    "矿权取得方式不能为空",
    "项目性质不能为空",
    "资金来源不能为空",
    "价款处置方式不能为空",
    "填表时间不能为空",
    "项目档案号不能为空",
    "首次设立时间不能为空",
};

// Lines for an applicant row holding only its keys, in emission order.
const QStringList ProposerLines = { "法人代表不能为空", "申请人不能为空", "地址不能为空", "电话不能为空",
    "邮编不能为空", "联系人不能为空", "开户银行不能为空", "开户银行帐号不能为空" };

// A project with fewer than three corner points in total gets this line once.
const QString CornerLine = "拐点坐标下于3不能构成面";

class CheckTest : public DatabaseTest
{
protected:
    void project(int mineId, const QString& busiNo)
    {
        m_db->exec(
            "insert into Mine_Proj (Mine_ID, Proj_Name, busino) values (?, 'p', ?)", { mineId, busiNo });
    }

    // A base row with only its keys, so every checked value is missing.
    void emptyBase(int applyId, int mineId)
    {
        m_db->exec(
            "insert into mine_prospect_base_apply (APPLY_ID, Mine_ID) values (?, ?)", { applyId, mineId });
    }

    // A base row with every checked value present; blanks count as present.
    void completeBase(int applyId, int mineId)
    {
        // A blank ' ' for the location counts as present; other_invest '0' fills the one funding
        // column that is needed.
        m_db->exec(
            "insert into mine_prospect_base_apply (APPLY_ID, Mine_ID, projet_name, certificate_no, "
            "canton_location, geography_location, survey_mine_kind, survey_phase, total_area, "
            "work_task_purpose, missionary_fitout, workload, economy_kind, mine_obtain_method, "
            "project_property, other_invest, fund_manage_mode, write_table_date, project_record_no, "
            "first_time_setup) values (?, ?, 'n', 'c', '520000', ' ', 'k', '1', '1.5', 't', 'f', 'w', '1', "
            "'1', '1', '0', 'm', '2024-01-01', '5200000000001', '2020-01-01')",
            { applyId, mineId });
    }

    void completeProposer(int id, int applyId)
    {
        // Values are given without column names, so they follow the table's column order, with ID
        // and Apply_ID first.
        m_db->exec(
            "insert into Mine_prospect_proposer_apply values (?, ?, 'p', 'a', 'l', 't', '550000', 'r', 'b', "
            "'n')",
            { id, applyId });
    }

    // The first `count` corners of a convex pentagon (at most five), so three or more make a
    // sound boundary.
    void corners(int applyId, int count, int firstId)
    {
        // No three of these five corners lie on a line, so any count from three to five gives a
        // sound ring; a count above five runs past the arrays.
        static const char* const xs[] = { "106.3000", "106.3200", "106.3300", "106.3200", "106.3000" };
        static const char* const ys[] = { "26.3000", "26.3000", "26.3100", "26.3200", "26.3200" };
        for (int i = 0; i < count; ++i)
            m_db->exec("insert into MINE_PROSPECT_COORD_APPLY80 (ID, APPLY_ID, POINT_ID, PLOT_ID, CIRCLE_ID, "
                       "X_COORD, Y_COORD) values (?, ?, ?, 1, 1, ?, ?)",
                { firstId + i, applyId, i + 1, xs[i], ys[i] });
    }

    QStringList check(const QString& mineId, const QString& busiNo)
    {
        QStringList faults;
        QString error;
        // Any failure of the call is reported here, so cases only look at the lines returned.
        EXPECT_TRUE(CheckBeforeExport(mineId, busiNo, &faults, m_db->db(), &error)) << error.toStdString();
        return faults;
    }
};

TEST_F(CheckTest, ProjectWithoutRowsFailsOnlyOnCornerPoints)
{
    // With no base, applicant or corner rows, these businesses report only the corner line.
    for (const QString& busiNo : { Busi::Licence, Busi::Transfer, Busi::Change, Busi::Cancellation }) {
        project(1, busiNo);
        EXPECT_EQ(check("1", busiNo), QStringList { CornerLine }) << busiNo.toStdString();
        m_db->exec("delete from Mine_Proj");
    }
}

TEST_F(CheckTest, LicenceWithTwoEntriesListsBaseRowsThenApplicantsThenOneCornerLine)
{
    project(1, Busi::Licence);
    emptyBase(10, 1);
    emptyBase(11, 1);
    m_db->exec("insert into Mine_prospect_proposer_apply (ID, Apply_ID) values (1, 10), (2, 11)");
    corners(10, 1, 1);
    corners(11, 1, 2); // two corner points over both entries: still too few
    // Another project's rows never count.
    project(2, Busi::Licence);
    emptyBase(20, 2);
    corners(20, 5, 10);

    // Expected order: the base lines for entry 10, then for entry 11, then the applicant lines for
    // both, then the single corner line.
    QStringList licenceBase = BaseLines;
    licenceBase.removeAll("项目档案号不能为空");
    licenceBase.removeAll("首次设立时间不能为空");
    const QStringList expected
        = licenceBase + licenceBase + ProposerLines + ProposerLines + QStringList { CornerLine };
    EXPECT_EQ(check("1", Busi::Licence), expected);
}

TEST_F(CheckTest, FaultyBoundaryIsRefusedWithItsFaults)
{
    project(1, Busi::Licence);
    completeBase(10, 1);
    completeProposer(1, 10);
    corners(10, 3, 1);
    // Three corners of the pentagon form a sound triangle, so a complete licence has no faults.
    EXPECT_TRUE(check("1", Busi::Licence).isEmpty());
    // The same corners in another order: a bow-tie whose edges 1–2 and 3–4 cross.
    m_db->exec("delete from MINE_PROSPECT_COORD_APPLY80");
    const char* const bowTie[][2] = { { "106.3000", "26.3000" }, { "106.3200", "26.3200" },
        { "106.3200", "26.3000" }, { "106.3000", "26.3200" } };
    for (int i = 0; i < 4; ++i)
        m_db->exec("insert into MINE_PROSPECT_COORD_APPLY80 (ID, APPLY_ID, POINT_ID, PLOT_ID, CIRCLE_ID, "
                   "X_COORD, Y_COORD) values (?, 10, ?, 1, 1, ?, ?)",
            { i + 1, i + 1, bowTie[i][0], bowTie[i][1] });
    const QStringList faults = check("1", Busi::Licence);
    ASSERT_EQ(faults.size(), 1) << faults.join('\n').toStdString();
    // The line starts with the project name 'n' from completeBase, then the coordinate system and
    // the plot and ring.
    EXPECT_TRUE(faults.first().startsWith(QStringLiteral("n 80坐标：第1地块第1圈")))
        << faults.first().toStdString();
    EXPECT_TRUE(faults.first().contains(QStringLiteral("相交")));
}

// The export reads the corner rows plot by plot straight from SQLite; its faults must be those
// of the check over the rows read whole, whatever the stored values look like.
TEST_F(CheckTest, BoundaryFaultsReadPlotByPlotMatchTheWholeCheck)
{
    project(1, Busi::Licence);
    completeBase(10, 1);
    // Three plots of 40 corners on circles (whole seconds), in both systems.
    QStringList values;
    // Corners are numbered i = 0 to 119: plot 1 + i / 40 and corner 1 + i % 40, around centres
    // 106.4, 106.6 and 106.8 with radius 0.05.
    for (int i = 0; i < 120; ++i) {
        const double angle = 2 * M_PI * (i % 40) / 40;
        // Degrees become degree.minutesseconds text: 106.45 is 383220 seconds, which gives 106
        // degrees, 27 minutes and 0 seconds, written '106.2700'.
        const auto packed = [](double degrees) {
            const int s = int(std::lround(degrees * 3600));
            return QStringLiteral("'%1.%2%3'")
                .arg(s / 3600)
                .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                .arg(s % 60, 2, 10, QLatin1Char('0'));
        };
        values << QStringLiteral("(%1, 10, %2, 1, %3, %4, %5)")
                      .arg(i + 1)
                      .arg(1 + i / 40)
                      .arg(1 + i % 40)
                      .arg(packed(106.4 + 0.2 * (i / 40) + 0.05 * std::cos(angle)),
                          packed(26.4 + 0.05 * std::sin(angle)));
    }
    // Both coordinate tables get the same 120 corners before each one gets its own faults.
    for (const char* table : { "MINE_PROSPECT_COORD_APPLY80", "MINE_PROSPECT_COORD_APPLY" })
        m_db->exec(
            QStringLiteral("insert into %1 (ID, APPLY_ID, PLOT_ID, CIRCLE_ID, POINT_ID, X_COORD, Y_COORD) "
                           "values %2")
                .arg(QLatin1String(table), values.join(',')));
    const QStringList faultSql = {
        // 80: no number, seconds of 60, a swapped pair, spaces Qt trims, a plot crossing itself
        "update MINE_PROSPECT_COORD_APPLY80 set X_COORD='abc' where ID=5",
        "update MINE_PROSPECT_COORD_APPLY80 set Y_COORD=' 26.3075' where ID=45",
        "update MINE_PROSPECT_COORD_APPLY80 set X_COORD=Y_COORD, Y_COORD=X_COORD where ID=50",
        "update MINE_PROSPECT_COORD_APPLY80 set X_COORD=X_COORD || '\u3000' where ID=51",
        "update MINE_PROSPECT_COORD_APPLY80 set X_COORD=(select X_COORD from MINE_PROSPECT_COORD_APPLY80 "
        "where ID=100) where ID=110",
        // 54: a NULL, a number stored as such, plot 3 moved onto plot 2, a repeated corner
        "update MINE_PROSPECT_COORD_APPLY set X_COORD=null where ID=3",
        "update MINE_PROSPECT_COORD_APPLY set X_COORD=106.5 where ID=4",
        "update MINE_PROSPECT_COORD_APPLY set X_COORD=(select b.X_COORD from MINE_PROSPECT_COORD_APPLY b "
        "where b.ID=MINE_PROSPECT_COORD_APPLY.ID-35) where PLOT_ID=3",
        "update MINE_PROSPECT_COORD_APPLY set X_COORD='106.3000', Y_COORD='26.3000' where ID in (20, 21)",
    };
    // The last update in the list copies plot 2 onto plot 3. The insert below copies ID 86, which
    // is plot 3 corner 6, since 85 / 40 = 2 and 85 % 40 = 5.
    for (const QString& sql : faultSql)
        m_db->exec(sql);
    // Two rows with the same corner number come in ID order, not in the order they were stored:
    // a copy of corner 6 stored last as a second corner 7 repeats corner 6.
    m_db->exec(
        "insert into MINE_PROSPECT_COORD_APPLY80 (ID, APPLY_ID, PLOT_ID, CIRCLE_ID, POINT_ID, X_COORD, "
        "Y_COORD) select 0, 10, 3, 1, 7, X_COORD, Y_COORD from MINE_PROSPECT_COORD_APPLY80 where ID=86");

    // Reads the full boundary of APPLY_ID 10 and formats its fault lines.
    const auto wholeCheck = [&] {
        ApplicationBoundary app;
        bool found = false;
        EXPECT_TRUE(ReadApplicationBoundary(10, &app, &found, m_db->db()));
        EXPECT_TRUE(found);
        return boundaryFaultLines(app);
    };
    // Reads the same project's corners plot by plot and joins the fault lines into one text for
    // comparison.
    const auto streamed = [&] {
        QStringList faults;
        QString error;
        EXPECT_TRUE(ProjectBoundaryFaults("1", &faults, m_db->db(), &error)) << error.toStdString();
        return faults.join('\n').toStdString();
    };
    const QStringList whole = wholeCheck();
    // Each of these lines must appear in full in the whole check.
    for (const QString& expected :
        { QStringLiteral("n 80坐标：第1地块第1圈第5号拐点：经度“abc”不是有效的经度"),
            QStringLiteral("n 54坐标：第1地块第1圈第3号拐点：经度“”不是有效的经度"),
            QStringLiteral("n 54坐标：第1地块第1圈：第20号与第21号拐点重复"),
            QStringLiteral("n 80坐标：第3地块第1圈：第6号与第7号拐点重复") })
        EXPECT_TRUE(whole.contains(expected)) << expected.toStdString() << "\n"
                                              << whole.join('\n').toStdString();
    // Each of these fragments must appear in at least one line.
    for (const QString& part : { QStringLiteral("第2地块第1圈第5号拐点：经度“"),
             QStringLiteral("纬度“ 26.3075”"), QStringLiteral("（经度和纬度可能填反了）"),
             QStringLiteral("相交"), QStringLiteral("第2地块与第3地块重叠") })
        EXPECT_TRUE(
            std::any_of(whole.begin(), whole.end(), [&](const QString& l) { return l.contains(part); }))
            << part.toStdString() << "\n"
            << whole.join('\n').toStdString();
    // The plot-by-plot read must give the same lines in the same order.
    EXPECT_EQ(streamed(), whole.join('\n').toStdString());

    // Plot and ring numbers stored as texts or fractions no longer come in order as integers.
    m_db->exec("update MINE_PROSPECT_COORD_APPLY80 set PLOT_ID='x' where PLOT_ID=1");
    m_db->exec("update MINE_PROSPECT_COORD_APPLY set CIRCLE_ID=2.6 where PLOT_ID=2 and POINT_ID>20");
    m_db->exec("update MINE_PROSPECT_COORD_APPLY set CIRCLE_ID='3' where PLOT_ID=2 and POINT_ID>30");
    const QStringList reordered = wholeCheck();
    // The new order must change the whole check's lines, and the plot-by-plot read must follow
    // them.
    EXPECT_NE(reordered, whole);
    EXPECT_EQ(streamed(), reordered.join('\n').toStdString());
}

TEST_F(CheckTest, BusinessRulesForFundingAndArchiveNumber)
{
    struct Case
    {
        QString busiNo;
        bool funding;
        bool archive;
    };
    // Funding is required except for retention and cancellation; the archive number and first
    // setup time are required except for licences.
    const QList<Case> cases = {
        { Busi::Licence, true, false },
        { Busi::Continuation, true, true },
        { Busi::Change, true, true },
        { Busi::Retention, false, true },
        { Busi::Transfer, true, true },
        { Busi::Cancellation, false, true },
    };
    for (const Case& c : cases) {
        project(1, c.busiNo);
        emptyBase(10, 1);
        const QStringList faults = check("1", c.busiNo);
        EXPECT_EQ(faults.contains("资金来源不能为空"), c.funding) << c.busiNo.toStdString();
        EXPECT_EQ(faults.contains("项目档案号不能为空"), c.archive) << c.busiNo.toStdString();
        EXPECT_EQ(faults.contains("首次设立时间不能为空"), c.archive) << c.busiNo.toStdString();
        // The corner line comes last in every business.
        EXPECT_EQ(faults.last(), CornerLine);
        m_db->exec("delete from Mine_Proj");
        m_db->exec("delete from mine_prospect_base_apply");
    }
}

TEST_F(CheckTest, OneFundingColumnIsEnoughAndBlanksArePresent)
{
    project(1, Busi::Licence);
    completeBase(10, 1);
    completeProposer(1, 10);
    corners(10, 3, 1);
    EXPECT_TRUE(check("1", Busi::Licence).isEmpty());
    // An empty text counts as missing, unlike the single space in completeBase.
    m_db->exec("update mine_prospect_base_apply set other_invest=''");
    EXPECT_EQ(check("1", Busi::Licence), QStringList { "资金来源不能为空" });
    // Any one funding column is enough, and the only fault left is the null contact.
    m_db->exec("update mine_prospect_base_apply set personal_invest='5'");
    m_db->exec("update Mine_prospect_proposer_apply set Link_man=null");
    EXPECT_EQ(check("1", Busi::Licence), QStringList { "联系人不能为空" });
}

TEST_F(CheckTest, TransferLinesAppearOnlyOnceTheBaseRowsAreComplete)
{
    project(1, Busi::Transfer);
    emptyBase(10, 1);
    completeProposer(1, 10);
    corners(10, 3, 1);
    m_db->exec("insert into mine_prospect_transfer_apply (ID, Apply_ID) values (30, 10)");
    m_db->exec("insert into Mine_prospect_trans_body_apply (ID, TRANSFER_ID) values (40, 30)");
    // While the base row is empty, the transfer rows are not checked at all.
    const QStringList baseOnly = check("1", Busi::Transfer);
    EXPECT_FALSE(baseOnly.isEmpty());
    EXPECT_FALSE(baseOnly.contains("申请类型不能为空"));
    EXPECT_FALSE(baseOnly.contains("历史信息不能为空"));

    m_db->exec("delete from mine_prospect_base_apply");
    completeBase(10, 1);
    // Once the base row is complete, the empty transfer and transferor rows give these four lines.
    EXPECT_EQ(check("1", Busi::Transfer),
        (QStringList { "申请类型不能为空", "历史信息不能为空", "申请人不能为空", "申请法定代表人不能为空" }));

    m_db->exec("insert into mine_prospect_transfer_apphis (His_ID) values (50)");
    m_db->exec("insert into mine_prospect_transfer_appRel (ID, TRANSFER_ID, His_ID) values (60, 30, 50)");
    m_db->exec("update mine_prospect_transfer_apply set ATTORNTYPE='1'");
    m_db->exec("update Mine_prospect_trans_body_apply set Proposer='甲', Legal_Representative='乙'");
    // With the history linked and the transfer filled, only the old permit number of the history
    // row is still missing.
    EXPECT_EQ(check("1", Busi::Transfer), QStringList { "原许可证号不能为空" });
    m_db->exec("update mine_prospect_transfer_apphis set Old_Apply_No='T52120080102000001'");
    EXPECT_TRUE(check("1", Busi::Transfer).isEmpty());
}

TEST_F(CheckTest, ChangeAndCancellationChecks)
{
    project(1, Busi::Change);
    completeBase(10, 1);
    completeProposer(1, 10);
    corners(10, 3, 1);
    m_db->exec("insert into mine_prospect_change_apply (ID, Mine_ID) values (70, 1)");
    // The change row lacks its history link, its reason and its type.
    EXPECT_EQ(
        check("1", Busi::Change), (QStringList { "历史信息不能为空", "变更原因不能为空", "请选择变更类型" }));
    m_db->exec("insert into MINE_prospect_changeapp_Rel (ID, Apply_ID, CHANG_ID) values (80, 10, 70)");
    m_db->exec("update mine_prospect_change_apply set change_reason='r', Apply_type='1'");
    EXPECT_TRUE(check("1", Busi::Change).isEmpty());
    // The same complete rows also pass the retention check.
    EXPECT_TRUE(check("1", Busi::Retention).isEmpty());

    m_db->exec("insert into mine_prospect_complete_apply (ID, Apply_ID) values (90, 10)");
    // Cancellation also needs a permit number in its completion row.
    EXPECT_EQ(check("1", Busi::Cancellation), QStringList { "原许可证号不能为空" });
    m_db->exec("update mine_prospect_complete_apply set permit_No='T52120080102000001'");
    EXPECT_TRUE(check("1", Busi::Cancellation).isEmpty());
}

TEST_F(CheckTest, ProjectBusinessLookup)
{
    project(7, Busi::Transfer);
    QString busiNo;
    bool found = false;
    ASSERT_TRUE(ReadProjectBusiness("7", &busiNo, &found, m_db->db()));
    EXPECT_TRUE(found);
    EXPECT_EQ(busiNo, Busi::Transfer);
    // An unknown project still returns true, with found set to false.
    ASSERT_TRUE(ReadProjectBusiness("8", &busiNo, &found, m_db->db()));
    EXPECT_FALSE(found);
}

} // namespace
