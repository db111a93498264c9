/*
 * Exercises the licence store: new base, proposer and survey-fare rows take the next free key, an
 * application can be looked up by its key, and base and proposer values are written and read back.
 * Several cases pin how values are stored: applicant texts are trimmed on read, memos come back as
 * stored, decimals keep their trailing zeros, and empty dates and numbers become NULL. Coded
 * combos store their code; a text that matches no item keeps the stored code, while an empty or
 * blank one clears the column. Survey fares are written under their keys, and the whole write is
 * undone when a keyed row is gone.
 */
#include "core/forms/LicenceStore.h"
#include "support/TestSupport.h"

using namespace kq;
using namespace kq::test;

namespace {

// One full set of licence values. The proposer has a trailing space and the fund memo has a
// leading space and a newline, so the read rules show. The certificate and mine kind are empty.
// Coded combos are given as text, a number and a code; the number is -1 in the later cases that
// pick no item.
LicenceValues filled()
{
    LicenceValues v;
    v.proposer = "贵州地矿局 ";
    v.address = "贵阳市";
    v.linkMan = "李四";
    v.bankOfDeposit = "工商银行";
    v.telephone = "(0851)123-4567";
    v.postalcode = "550001";
    v.legalRepresentative = "张三";
    v.bankAccount = "6222.0001";
    v.economyType = { "国有全资", 1, "110" };
    v.writeTableDate = "2024-03-05";
    v.projetName = "某某金矿勘查";
    v.canton = { "贵阳市", "520100" };
    v.certificateNo = "";
    v.geographyLocation = "花溪区";
    v.totalArea = "12.50";
    v.surveyMineKind = { "", "" };
    v.surveyPhase = { "普查", 1, "2" };
    v.obtainMethod = { "招标", 1, "2" };
    v.moneyAmount = "0.50";
    v.projectProperty = { "市场项目", 0, "1" };
    v.nationalInvest = "10";
    v.localInvest = "5.5";
    v.fundManageMode = " 一次缴清\n";
    v.workTaskPurpose = "查明资源";
    v.missionaryFitout = "10人";
    v.workload = "钻探 1000 米";
    v.orgKind = { "企业", 0, "1" };
    return v;
}

} // namespace

// Adds nothing to DatabaseTest; each test seeds its own rows.
class LicenceStoreTest : public DatabaseTest
{
};

TEST_F(LicenceStoreTest, NewRowsTakeTheNextKeys)
{
    // Seeding application 41 and proposer 5 makes the next keys 42 and 6. The fare table is empty,
    // so its first key is 1.
    m_db->exec("insert into mine_prospect_base_apply (APPLY_ID, Mine_ID) values (41, 9)");
    m_db->exec("insert into Mine_prospect_proposer_apply (ID, Apply_ID) values (5, 41)");
    int applyId = 0, proposerId = 0, fareId = 0;
    QString error;
    ASSERT_TRUE(InsertBaseInfo(3, &applyId, mainDb(), &error)) << error.toStdString();
    ASSERT_TRUE(InsertProposer(applyId, &proposerId, mainDb(), &error));
    ASSERT_TRUE(InsertSurveyFare(applyId, &fareId, mainDb(), &error));
    EXPECT_EQ(applyId, 42);
    EXPECT_EQ(proposerId, 6);
    EXPECT_EQ(fareId, 1);
    EXPECT_EQ(m_db->scalar("select Mine_ID from mine_prospect_base_apply where APPLY_ID=42").toInt(), 3);
    EXPECT_EQ(m_db->scalar("select Apply_ID from Mine_prospect_proposer_apply where ID=6").toInt(), 42);
    EXPECT_EQ(m_db->scalar("select APPLY_ID from mine_prospect_survey_fare_app where ID=1").toInt(), 42);

    BaseRowInfo info;
    // FindApplication reports the base row's proposer key. A missing key is still a successful
    // call, with found left false.
    ASSERT_TRUE(FindApplication(42, &info));
    EXPECT_TRUE(info.found);
    EXPECT_EQ(info.proposerId, 6);
    ASSERT_TRUE(FindApplication(43, &info));
    EXPECT_FALSE(info.found);
}

TEST_F(LicenceStoreTest, ValuesReadBackAsTyped)
{
    int applyId = 0, proposerId = 0;
    ASSERT_TRUE(InsertBaseInfo(1, &applyId));
    ASSERT_TRUE(InsertProposer(applyId, &proposerId));
    const LicenceValues v = filled();
    QString error;
    // LicenceProjectKind is stored as project_kind "10", and the write also sets Apply_No to
    // "000000".
    ASSERT_TRUE(WriteBaseInfo(applyId, v, LicenceProjectKind, mainDb(), &error)) << error.toStdString();
    ASSERT_TRUE(WriteProposer(proposerId, v, mainDb(), &error)) << error.toStdString();
    EXPECT_EQ(m_db->scalar("select Apply_No from mine_prospect_base_apply").toString(), "000000");
    EXPECT_EQ(m_db->scalar("select project_kind from mine_prospect_base_apply").toString(), "10");
    // The amount is kept as text, so "0.50" keeps its trailing zero instead of becoming 0.5.
    EXPECT_EQ(m_db->scalar("select money_amount from mine_prospect_base_apply").toString(), "0.50");

    LicenceValues back;
    bool found = false;
    QString applyNo;
    ASSERT_TRUE(ReadBaseInfo(applyId, &back, &found, &applyNo, mainDb(), &error)) << error.toStdString();
    ASSERT_TRUE(ReadProposer(proposerId, &back, &found, mainDb(), &error));
    EXPECT_TRUE(found);
    EXPECT_EQ(applyNo, "000000");
    EXPECT_EQ(back.moneyAmount, "0.50");
    EXPECT_EQ(back.totalArea, "12.50");
    EXPECT_EQ(back.proposer, "贵州地矿局"); // applicant texts are read trimmed
    EXPECT_EQ(back.fundManageMode, " 一次缴清\n"); // memos as stored
    EXPECT_EQ(back.writeTableDate, "2024-03-05");
    EXPECT_EQ(back.canton.code, "520100");
    EXPECT_FALSE(back.canton.text.isEmpty()); // the division's name from the code table
    EXPECT_EQ(back.economyType.code, "110");
    EXPECT_EQ(back.economyType.text, "国有全资");
    EXPECT_EQ(back.obtainMethod.text, "招标");
    EXPECT_EQ(back.orgKind.text, "企业");
    EXPECT_EQ(back.telephone, "(0851)123-4567");
    EXPECT_EQ(back.bankAccount, "6222.0001");
}

// A combo typed with no matching item (number -1, empty code) leaves survey_phase at its stored
// "2". A chosen item overwrites economy_kind with "141". The emptied date and the emptied
// investment both become NULL rather than "".
TEST_F(LicenceStoreTest, UnselectedCombosKeepTheirCodeAndEmptyDatesClear)
{
    int applyId = 0;
    ASSERT_TRUE(InsertBaseInfo(1, &applyId));
    ASSERT_TRUE(WriteBaseInfo(applyId, filled()));
    LicenceValues v = filled();
    v.surveyPhase = { "随便打的字", -1, "" };
    v.economyType = { "国有联营", 5, "141" };
    v.writeTableDate.clear();
    v.nationalInvest.clear();
    ASSERT_TRUE(WriteBaseInfo(applyId, v));
    EXPECT_EQ(m_db->scalar("select survey_phase from mine_prospect_base_apply").toString(), "2");
    EXPECT_EQ(m_db->scalar("select economy_kind from mine_prospect_base_apply").toString(), "141");
    EXPECT_TRUE(m_db->scalar("select write_table_date from mine_prospect_base_apply").isNull());
    EXPECT_TRUE(m_db->scalar("select national_invest from mine_prospect_base_apply").isNull());
    // A base row that does not exist is a failure, not a silent success.
    QString error;
    EXPECT_FALSE(WriteBaseInfo(applyId + 1, v, LicenceProjectKind, mainDb(), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(LicenceStoreTest, ACodedComboWritesItsCodeClearsWhenEmptyAndKeepsUnknownText)
{
    // Each case saves over a fresh application first written with "110", so one case's result
    // cannot leak into the next.
    const struct
    {
        CodedValue economy;
        QVariant stored; // economy_kind after saving over "110"
    } cases[] = {
        { { "国有联营", 5, "141" }, "141" },
        { { "", -1, "" }, QVariant() }, // cleared: the column is cleared too
        { { "  ", -1, "" }, QVariant() },
        { { "没有这一项", -1, "" }, "110" }, // text matching no item keeps the stored code
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.economy.text.toStdString());
        int applyId = 0;
        ASSERT_TRUE(InsertBaseInfo(1, &applyId));
        ASSERT_TRUE(WriteBaseInfo(applyId, filled()));
        LicenceValues v = filled();
        v.economyType = c.economy;
        ASSERT_TRUE(WriteBaseInfo(applyId, v));
        const QVariant stored = m_db->scalar(
            QStringLiteral("select economy_kind from mine_prospect_base_apply where APPLY_ID=%1")
                .arg(applyId));
        // Nullness is compared on its own because NULL and "" both turn into the same empty
        // string.
        EXPECT_EQ(stored.isNull(), c.stored.isNull());
        EXPECT_EQ(stored.toString(), c.stored.toString());
    }
}

TEST_F(LicenceStoreTest, SurveyFaresAreWrittenUnderTheirKeys)
{
    int applyId = 0, fareId = 0;
    ASSERT_TRUE(InsertBaseInfo(1, &applyId));
    ASSERT_TRUE(InsertSurveyFare(applyId, &fareId));
    // The first row keeps the key InsertSurveyFare gave it. The second has key 0 and no
    // application, so it is inserted.
    QList<SurveyFareRow> rows = { { fareId, applyId, "2024", "7.50" }, { 0, 0, "2025", "8" } };
    QString error;
    ASSERT_TRUE(WriteSurveyFares(applyId, &rows, mainDb(), &error)) << error.toStdString();
    // The write hands the new row key 2 and the application key back through the list.
    EXPECT_EQ(rows.at(1).id, 2);
    EXPECT_EQ(rows.at(1).applyId, applyId);
    QList<SurveyFareRow> back;
    ASSERT_TRUE(ReadSurveyFares(applyId, &back));
    EXPECT_EQ(back, rows);

    // A row deleted behind the list's back makes the write fail and undoes it whole.
    ASSERT_TRUE(DeleteSurveyFare(2));
    rows[0].fare = "9";
    rows.append({ 0, 0, "2026", "1" });
    EXPECT_FALSE(WriteSurveyFares(applyId, &rows, mainDb(), &error));
    ASSERT_TRUE(ReadSurveyFares(applyId, &back));
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back.first().fare, "7.50");
}
