// Cancellation application: its checks, the kinds offered and the cancellation row's store.
#include "core/data/Business.h"
#include "core/forms/CancelChecks.h"
#include "core/forms/CancelStore.h"
#include "core/forms/LicenceChecks.h"
#include "support/TestSupport.h"

using namespace kq;
using namespace kq::test;

namespace {

// Fills every field the cancellation check requires but leaves all six funding boxes empty.
// CancelFaults passes it, while LicenceFaults for Busi::Licence still reports missing funding; the
// loop below relies on that contrast.
LicenceValues validLicence()
{
    LicenceValues v;
    v.proposer = "某矿业公司";
    v.address = "贵阳";
    v.telephone = "0851-1";
    v.postalcode = "550001";
    v.legalRepresentative = "王五";
    v.economyType = { "国有全资", 1, "110" };
    v.projetName = "某金矿";
    v.canton = { "南明区", "520102" };
    v.surveyUnits = "一〇一队";
    v.certificateNo = "DEMO5200000001";
    v.geographyLocation = "南明区";
    v.totalArea = "12";
    v.surveyMineKind = { "煤", "0101" };
    v.surveyPhase = { "普查", 0, "1" };
    v.obtainMethod = { "申请", 0, "1" };
    v.projectProperty = { "市场项目", 0, "1" };
    v.workTaskPurpose = "a";
    v.missionaryFitout = "b";
    v.workload = "c";
    return v;
}

// Three corner rows, the fewest that make an area, so mid(0, 2) yields the fewer-than-three
// message. QString::number(106.3) gives "106.3", inside the x range 100 to 999.9999 and the y
// range 10 to 99.9999 that CoordinateBounds accepts.
QList<CoordRow> square()
{
    QList<CoordRow> rows;
    for (const auto& p : { std::pair { 106.3, 26.5 }, { 106.4, 26.5 }, { 106.4, 26.4 } }) {
        CoordRow r;
        r.x = QString::number(p.first);
        r.y = QString::number(p.second);
        rows << r;
    }
    return rows;
}

} // namespace

// The cases show a length cap rather than an exact length. Empty text and the 10-character
// "t5200.0001" pass alongside 13 and 18 characters, while 19 characters fail. Only ASCII digits,
// '.' and 'T' in either case are allowed; any other letter, a hyphen, a space or full-width digits
// fail.
TEST(CancelChecks, PermitNumberText)
{
    struct Case
    {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        { "", true }, { "T52120080102001234", true }, // 18 characters
        { "t5200.0001", true }, { "5200000000001", true }, // 13 characters
        { "T521200801020012345", false }, // 19
        { "A5200", false }, { "52-00", false }, { "52 00", false }, { "５２", false }, // full-width digits
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPermitNoText(QString::fromUtf8(c.text)), c.ok) << c.text;
}

// Each case that CancelFaults passes is also run through LicenceFaults as a new licence, which
// must find a fault. The pair shows cancellation skips the funding and fare rules but keeps the
// field and coordinate rules.
TEST(CancelChecks, LicenceChecksWithoutFundingRules)
{
    struct Case
    {
        const char* name;
        LicenceValues values;
        QList<SurveyFareRow> fares;
        QList<CoordRow> coords;
        QStringList expected;
    };
    // Clearing workload before surveyUnits still lists the survey-unit line first, because faults
    // follow the form's order, not the order of the edits.
    LicenceValues noMemo = validLicence();
    noMemo.workload.clear();
    noMemo.surveyUnits.clear();
    LicenceValues spaces = validLicence();
    // Whitespace-only text counts as filled in; nothing is trimmed before the emptiness test.
    spaces.proposer = "  ";
    LicenceValues badFunding = validLicence();
    badFunding.nationalInvest = "10";
    QList<CoordRow> badCoords = square();
    // An x of 99.5 is below 100. This single bad row adds the one coordinate line: the format
    // message, a CRLF and CoordFormatHelp.
    badCoords[1].x = "99.5";

    const QList<Case> cases = {
        { "complete, no funding and no fares", validLicence(), {}, square(), {} },
        { "funding that does not match the fares", badFunding, { { 1, 1, "2024", "0.2" } }, square(), {} },
        { "missing fields in order", noMemo, {}, square(), { "勘查单位不能为空", "实物工作量不能为空" } },
        { "text of spaces passes", spaces, {}, square(), {} },
        { "too few points", validLicence(), {}, square().mid(0, 2), { "拐点坐标下于3不能构成面" } },
        { "bad point", validLicence(), {}, badCoords, { "坐标值格式输入不正确！\r\n" + CoordFormatHelp } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CancelFaults(c.values, c.fares, c.coords), c.expected) << c.name;
        // The same application as a new licence must account for its funding.
        if (c.expected.isEmpty()) {
            EXPECT_FALSE(LicenceFaults(c.values, c.fares, c.coords, Busi::Licence).isEmpty()) << c.name;
        }
    }

    // Everything empty: every required field, the points, and still no funding line.
    const QStringList all = CancelFaults(LicenceValues(), {}, {});
    // The licence check's empty-form list in forms_checks_test.cpp has 22 lines. Without its
    // funding-source and fare lines, 20 remain, running from the proposer line to the points line.
    EXPECT_EQ(all.size(), 20);
    EXPECT_EQ(all.first(), QStringLiteral("申请人不能为空"));
    EXPECT_EQ(all.last(), QStringLiteral("拐点坐标下于3不能构成面"));
    for (const QString& line : all) {
        EXPECT_FALSE(line.contains(QStringLiteral("资金来源"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("勘察费用"))) << line.toStdString();
    }
}

// Seeds base application 8 for mine 3 with project_kind '10', and completion row 4 tied to
// application 99. Application 8 therefore starts with no completion row, and the highest existing
// key is 4.
class CancelStoreTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        m_db->exec(
            "insert into mine_prospect_base_apply (APPLY_ID, Mine_ID, project_kind) values (8, 3, '10')");
        m_db->exec("insert into mine_prospect_complete_apply (ID, Apply_ID) values (4, 99)");
    }
};

// Only dictionary kind 11 entries with a code strictly above 70 are offered: 30 and 70 drop out,
// and kind 12's 90 is ignored. The 71 to 74 and 79 entries come from the test database itself.
// Codes sort as numbers, which puts 105 after 79 rather than before 71.
TEST_F(CancelStoreTest, OffersOnlyKindsAboveSeventy)
{
    m_db->exec("insert into mine_integrate_words (kind, code, Name) values (11, 30, '旧类型')");
    m_db->exec("insert into mine_integrate_words (kind, code, Name) values (11, 70, '边界')");
    m_db->exec("insert into mine_integrate_words (kind, code, Name) values (11, 105, '新类型')");
    m_db->exec("insert into mine_integrate_words (kind, code, Name) values (12, 90, '别的字典')");
    QList<WordEntry> kinds;
    QString error;
    ASSERT_TRUE(ReadLogoutKinds(&kinds, m_db->db(), &error)) << error.toStdString();
    QStringList codes;
    for (const WordEntry& k : kinds)
        codes << k.code;
    EXPECT_EQ(codes, QStringList({ "71", "72", "73", "74", "79", "105" }));
    EXPECT_EQ(kinds.first().name, QStringLiteral("勘查许可证有效期届满，不办理延续登记或不申请保留探矿权"));
}

// Application 8 has no completion row, so the first call adds one under the highest key plus one
// (4 + 1 = 5), pointing back at 8. The second call finds that row, reports created as false and
// returns 5 again, leaving two rows.
TEST_F(CancelStoreTest, CompletionRowIsCreatedOnceUnderTheNextKey)
{
    int id = 0;
    bool created = false;
    ASSERT_TRUE(FindOrAddCompletion(8, &id, &created, m_db->db()));
    EXPECT_TRUE(created);
    EXPECT_EQ(id, 5);
    EXPECT_EQ(m_db->scalar("select Apply_ID from mine_prospect_complete_apply where ID=5").toInt(), 8);
    ASSERT_TRUE(FindOrAddCompletion(8, &id, &created, m_db->db()));
    EXPECT_FALSE(created);
    EXPECT_EQ(id, 5);
    EXPECT_EQ(m_db->count("mine_prospect_complete_apply"), 2);
}

TEST_F(CancelStoreTest, WriteAndReadBack)
{
    int id = 0;
    ASSERT_TRUE(FindOrAddCompletion(8, &id, nullptr, m_db->db()));
    CancelValues v;
    v.permitNo = "T52120080102001234";
    v.oldEffectStart = "2008-01-02";
    v.oldEffectStop = "2011-01-01";
    v.totalMineCharge = " 1.5 ";
    v.logoutKind = { "申请采矿权", 1, "72" };
    v.completeArea = " 3.2";
    v.completeDate = "2006-06-22";
    v.requestLogoutReason = "理由\r\n第二行";
    v.projectComplateInfo = "完成";
    v.checkAndAcceptIdea = "同意";
    v.remark = " 备注 ";
    v.firstTimeSetup = "2001-05-06";
    v.projectRecordNo = "5200000000001";
    QString error;
    ASSERT_TRUE(WriteCompletion(id, v, m_db->db(), &error)) << error.toStdString();
    // WriteCompletion fills the completion row and WriteArchiveInfo fills the base application
    // row. The latter changes project_kind from '10' to "70", and the logout kind is stored as its
    // code alone.
    ASSERT_TRUE(WriteArchiveInfo(8, v, m_db->db(), &error)) << error.toStdString();
    EXPECT_EQ(
        m_db->scalar("select project_kind from mine_prospect_base_apply where APPLY_ID=8").toString(), "70");
    EXPECT_EQ(
        m_db->scalar("select logout_kind from mine_prospect_complete_apply where ID=?", { id }).toString(),
        "72");

    CancelValues back;
    bool found = false;
    // Each reader fills its own part of the same CancelValues, so both calls must run before the
    // whole struct is compared.
    ASSERT_TRUE(ReadCompletion(id, &back, &found, m_db->db()));
    ASSERT_TRUE(ReadArchiveInfo(8, &back, &found, m_db->db()));
    ASSERT_TRUE(found);
    CancelValues expected = v;
    expected.totalMineCharge = "1.5"; // trimmed; the area and memos come back as stored
    expected.logoutKind.index = -1; // the GUI finds the item
    EXPECT_EQ(back, expected);

    // Empty validity dates keep the stored ones; no selected kind keeps the stored code;
    // an empty first set-up date keeps it too.
    CancelValues cleared = v;
    cleared.oldEffectStart.clear();
    cleared.oldEffectStop.clear();
    cleared.logoutKind = { "", -1, "" };
    cleared.firstTimeSetup.clear();
    // Unlike the dates and the kind, an empty archive number is written, so it reads back as an
    // empty string.
    cleared.projectRecordNo.clear();
    ASSERT_TRUE(WriteCompletion(id, cleared, m_db->db()));
    ASSERT_TRUE(WriteArchiveInfo(8, cleared, m_db->db()));
    ASSERT_TRUE(ReadCompletion(id, &back, &found, m_db->db()));
    ASSERT_TRUE(ReadArchiveInfo(8, &back, &found, m_db->db()));
    EXPECT_EQ(back.oldEffectStart, "2008-01-02");
    EXPECT_EQ(back.oldEffectStop, "2011-01-01");
    EXPECT_EQ(back.logoutKind.code, "72");
    EXPECT_EQ(back.firstTimeSetup, "2001-05-06");
    EXPECT_EQ(back.projectRecordNo, "");
}

// Stored dates are read back as yyyy-MM-dd. '2007-3-5 14:30:00' loses its time and gains zero
// padding, the slash form '2008/01/02' is reformatted, and text that is not a date becomes an
// empty string instead of failing the read.
TEST_F(CancelStoreTest, StoredDatesComeBackAsTheirDay)
{
    m_db->exec("update mine_prospect_complete_apply set complete_date='2007-3-5 14:30:00', "
               "OldEffect_Date_Start='2008/01/02', OldEffect_Date_Stop='不是日期' where ID=4");
    CancelValues v;
    bool found = false;
    ASSERT_TRUE(ReadCompletion(4, &v, &found, m_db->db()));
    ASSERT_TRUE(found);
    EXPECT_EQ(v.completeDate, "2007-03-05");
    EXPECT_EQ(v.oldEffectStart, "2008-01-02");
    EXPECT_EQ(v.oldEffectStop, "");
}

// Writers treat a missing row as a failure and set error text. ReadCompletion treats it as a
// normal outcome: it succeeds and sets found to false.
TEST_F(CancelStoreTest, WritingAMissingRowFails)
{
    QString error;
    EXPECT_FALSE(WriteCompletion(77, CancelValues(), m_db->db(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(WriteArchiveInfo(77, CancelValues(), m_db->db(), &error));
    // found starts as true so the test proves the reader clears it.
    bool found = true;
    CancelValues v;
    ASSERT_TRUE(ReadCompletion(77, &v, &found, m_db->db()));
    EXPECT_FALSE(found);
}
