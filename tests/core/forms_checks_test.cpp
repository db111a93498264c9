/*
 * Tests LicenceFaults and LicenceFaultText. LicenceFaults takes an application's values,
 * survey-fare rows, corner coordinates and a business code, and lists every fault in the form's
 * order; LicenceFaultText joins that list into one text. Helpers build a passing application,
 * numbered fare rows and four identical corner rows. Each test edits one part and compares the
 * exact fault list. The cases cover required fields, funding against fares after rounding,
 * coordinate bounds, the amount and economy-type rules, and two business codes that skip the
 * funding rules.
 */
#include "core/forms/LicenceChecks.h"

#include <gtest/gtest.h>

using namespace kq;

namespace {

// Builds a combo-box value from text, item index and code; the defaults, index 0 and code "1",
// describe the first item.
CodedValue coded(const char* text, int index = 0, const char* code = "1")
{
    return { QString::fromUtf8(text), index, QString::fromUtf8(code) };
}

// An application that passes every check.
LicenceValues complete()
{
    LicenceValues v;
    v.proposer = "贵州地矿局";
    v.address = "贵阳市";
    v.telephone = "0851-1234567";
    v.postalcode = "550001";
    v.legalRepresentative = "张三";
    v.economyType = coded("国有全资", 2, "110");
    v.projetName = "某某金矿勘查";
    v.canton = { "贵阳市", "520100" };
    v.surveyUnits = "贵州省地质调查院";
    v.certificateNo = "5200001";
    v.geographyLocation = "花溪区";
    v.totalArea = "12.5";
    v.surveyMineKind = { "金", "401" };
    v.surveyPhase = coded("普查", 1, "2");
    v.obtainMethod = coded("申请在先", 0, "1");
    v.projectProperty = coded("市场项目", 0, "1");
    // An enterprise investment of 30 matches the single fare from fares({ "30" }), so the funding
    // total equals the fare total.
    v.enterpriseInvest = "30";
    v.workTaskPurpose = "查明资源";
    v.missionaryFitout = "10人";
    v.workload = "钻探 1000 米";
    v.orgKind = coded("企业", 0, "1");
    return v;
}

QList<SurveyFareRow> fares(std::initializer_list<const char*> values)
{
    QList<SurveyFareRow> rows;
    int id = 1;
    for (const char* f : values)
        rows.append({ id++, 1, QStringLiteral("2024"), QString::fromUtf8(f) });
    return rows;
}

// Four identical corner rows pass, so the checks look only at the number of rows and each value's
// format, not at the shape the rows outline.
QList<CoordRow> square(const char* x = "106.3045", const char* y = "26.5030")
{
    QList<CoordRow> rows;
    for (int i = 1; i <= 4; ++i)
        rows.append({ i, 1, 1, 1, i, QString(), QString::fromUtf8(x), QString::fromUtf8(y) });
    return rows;
}

const QString CoordLine = QStringLiteral("坐标值格式输入不正确！\r\n") + CoordFormatHelp;

} // namespace

TEST(LicenceChecksTest, ACompleteApplicationPasses)
{
    EXPECT_EQ(LicenceFaults(complete(), fares({ "30" }), square(), "050201"), QStringList());
}

TEST(LicenceChecksTest, AnEmptyFormListsEveryRequiredFieldInOrder)
{
    const QStringList expected = {
        "申请人不能为空",
        "地址不能为空",
        "电话不能为空",
        "邮编不能为空",
        "法定代表人不能为空",
        "经济类型不能为空",
        "矿山名称不能为空",
        "所在行政区不能为空",
        "勘查单位不能为空",
        "勘查资格证号不能为空",
        "地理位置不能为空",
        "总面积不能为空",
        "勘查矿种不能为空",
        "勘查阶段不能为空",
        "矿权取得方式不能为空",
        "项目性质不能为空",
        "工作任务目的不能为空",
        "工作人员配备不能为空",
        "实物工作量不能为空",
        "拐点坐标下于3不能构成面",
        "资金来源不能为空",
        "勘察费用不能小于或等于零",
    };
    // A new application has one survey-investment row with no fare; also without any row.
    EXPECT_EQ(LicenceFaults(LicenceValues(), fares({ "" }), {}, "050201"), expected);
    EXPECT_EQ(LicenceFaults(LicenceValues(), {}, {}, "050201"), expected);

    QString text;
    for (const QString& line : expected)
        text += line + "\r\n";
    // LicenceFaultText ends each of these lines with CRLF, including the last.
    EXPECT_EQ(LicenceFaultText(expected), text);
}

TEST(LicenceChecksTest, RetentionAndCancellationHaveNoFundingRules)
{
    LicenceValues v = complete();
    v.enterpriseInvest.clear();
    for (const char* busi : { "050215", "050205" }) {
        EXPECT_EQ(LicenceFaults(v, fares({ "0.2", "x" }), square(), busi), QStringList()) << busi;
        // Under these two codes the same empty form gives 20 lines: the 22 above minus the funding
        // and fare lines. A fare of "x", which is not a number, is not reported.
        EXPECT_EQ(LicenceFaults(LicenceValues(), {}, {}, busi).size(), 20) << busi;
    }
    // Any other business does check them.
    EXPECT_FALSE(LicenceFaults(v, fares({ "0.2" }), square(), "050214").isEmpty());
}

// Funding and fares are compared after rounding to whole numbers, with halves going to the even
// neighbour: 0.5 to 0, 1.5 to 2, 2.5 to 2. Any fare that rounds to zero or less gives a single
// zero-fare line, however many rows do so. An empty fare counts as 0 and an empty funding box adds
// nothing. A value that is not a number is named with its box or its 1-based row.
TEST(LicenceChecksTest, FundingAndFareRules)
{
    const struct
    {
        const char* name;
        QList<const char*> funding; // national, local, enterprise, foreign, personal, other
        QList<const char*> fareValues;
        QStringList faults;
    } cases[] = {
        { "totals 15.5", { "10", "5.5" }, { "7", "8.5" }, {} },
        { "totals differ", { "10", "5.5" }, { "7", "8" }, { "勘察费用与资金来源总数不相等" } },
        { "0.1 + 0.2 is 0.3", { "0.1", "0.2" }, { "0.3" }, { "勘察费用不能小于或等于零" } },
        { "0.5 rounds to 0", { "0.5" }, { "0.5" }, { "勘察费用不能小于或等于零" } },
        { "0.6 rounds to 1", { "0.6" }, { "0.6" }, {} },
        { "1.5 rounds to 2", { "1.5" }, { "1.5" }, {} },
        { "2.5 rounds to 2", { "2.5" }, { "2.5" }, {} },
        { "fault given once", { "0.2" }, { "0", "0.1", "0.1" }, { "勘察费用不能小于或等于零" } },
        { "empty fare is 0", { "5" }, { "5", "" }, { "勘察费用不能小于或等于零" } },
        { "trailing zeros", { "3.50", "", "0" }, { "3.5" }, {} },
        { "funding not a number", { "1..5", "2" }, { "3.5" }, { "资金来源（中央）“1..5”不是有效的数字" } },
        { "fare not a number", { "3" }, { "3", "abc" }, { "第2行勘查费用“abc”不是有效的数字" } },
    };
    for (const auto& c : cases) {
        LicenceValues v = complete();
        // The six funding boxes, filled in the order each case lists them; boxes the case does not
        // list stay empty.
        QString* boxes[] = { &v.nationalInvest, &v.localInvest, &v.enterpriseInvest, &v.foreignCompanyInvest,
            &v.personalInvest, &v.otherInvest };
        for (QString* b : boxes)
            b->clear();
        for (int i = 0; i < c.funding.size(); ++i)
            *boxes[i] = QString::fromUtf8(c.funding.at(i));
        QList<SurveyFareRow> rows;
        for (const char* f : c.fareValues)
            rows.append({ 0, 1, "2024", QString::fromUtf8(f) });
        EXPECT_EQ(LicenceFaults(v, rows, square(), "050201"), c.faults) << c.name;
    }
}

// Accepted x runs from 100 to 999.9999 and y from 10 to 99.9999; an empty, non-numeric or negative
// value fails. Only the third row is edited, and any failure gives the one coordinate line.
TEST(LicenceChecksTest, CoordinateBounds)
{
    const struct
    {
        const char* x;
        const char* y;
        bool ok;
    } cases[] = {
        { "106.3045", "26.5030", true },
        { "100", "10", true },
        { "999.9999", "99.9999", true },
        { "99.9999", "26.5", false },
        { "1000", "26.5", false },
        { "106.3", "9.9999", false },
        { "106.3", "100", false },
        { "", "26.5", false },
        { "106.3", "abc", false },
        { "-106.3", "26.5", false },
    };
    for (const auto& c : cases) {
        QList<CoordRow> rows = square();
        rows[2].x = QString::fromUtf8(c.x);
        rows[2].y = QString::fromUtf8(c.y);
        const QStringList faults = LicenceFaults(complete(), fares({ "30" }), rows, "050201");
        EXPECT_EQ(faults, c.ok ? QStringList() : QStringList { CoordLine }) << c.x << " " << c.y;
    }
    // Two bad rows: one message, the last line, with no line break after the explanation.
    QList<CoordRow> rows = square("50", "5");
    LicenceValues v = complete();
    v.proposer.clear();
    const QStringList faults = LicenceFaults(v, fares({ "30" }), rows, "050201");
    EXPECT_EQ(faults, (QStringList { "申请人不能为空", CoordLine }));
    EXPECT_EQ(LicenceFaultText(faults), "申请人不能为空\r\n" + CoordLine);
    EXPECT_TRUE(LicenceFaultText(faults).endsWith("分隔度与分秒"));
}

TEST(LicenceChecksTest, SpacesPassAndAmountDependsOnTheObtainMethod)
{
    LicenceValues v = complete();
    v.proposer = "  ";
    v.workload = " ";
    EXPECT_EQ(LicenceFaults(v, fares({ "30" }), square(), "050201"), QStringList());

    // The amount rule follows the obtain method's item index, not its text: index 1 needs an
    // amount, while index 0 does not.
    v.obtainMethod = coded("招标", 1, "2");
    EXPECT_EQ(LicenceFaults(v, fares({ "30" }), square(), "050201"), QStringList { "金额不能为空" });
    v.moneyAmount = "100";
    EXPECT_EQ(LicenceFaults(v, fares({ "30" }), square(), "050201"), QStringList());
    // A typed text that matches no item has no index: no amount needed, but it is not empty.
    v.obtainMethod = { QStringLiteral("别的"), -1, QString() };
    v.moneyAmount.clear();
    EXPECT_EQ(LicenceFaults(v, fares({ "30" }), square(), "050201"), QStringList());
}

TEST(LicenceChecksTest, PublicInstitutionsHaveNoEconomyType)
{
    LicenceValues v = complete();
    // With the organisation kind at index 1, any economy type is a fault; clearing it to an empty
    // CodedValue makes the application pass.
    v.orgKind = coded("事业", 1, "2");
    EXPECT_EQ(LicenceFaults(v, fares({ "30" }), square(), "050201"),
        QStringList { "单位性质为事业时，经济类型必须为空" });
    v.economyType = CodedValue();
    EXPECT_EQ(LicenceFaults(v, fares({ "30" }), square(), "050201"), QStringList());
    // The fault sits where the economy type's own line would be.
    v.economyType = coded("国有全资", 2, "110");
    v.proposer.clear();
    v.projetName.clear();
    EXPECT_EQ(LicenceFaults(v, fares({ "30" }), square(), "050201"),
        (QStringList { "申请人不能为空", "单位性质为事业时，经济类型必须为空", "矿山名称不能为空" }));
}
