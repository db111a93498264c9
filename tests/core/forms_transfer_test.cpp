// The transfer application's checks and rows: transfer row, transferor, history link and the
// history row shared by the applications of a project.
#include "core/data/Business.h"
#include "core/exchange/CompletenessCheck.h"
#include "core/forms/LicenceStore.h"
#include "core/forms/TransferChecks.h"
#include "core/forms/TransferStore.h"
#include "core/geometry/CoordRow.h"
#include "core/geometry/CoordStore.h"
#include "support/TestSupport.h"

using namespace kq;
using namespace kq::test;

namespace {

// A fully filled transfer page, so a round trip compares every field. The memos keep a trailing
// newline and a leading blank to show they are stored untrimmed. The old permit number has an
// accepted length, and each combo is a {text, index, code} triple.
TransferValues transferValues()
{
    TransferValues v;
    v.prepareLayOutSize = "120.5";
    v.fundCondition = "自有资金充足\n";
    v.technologyCondition = " 技术人员齐备";
    v.equipmentCondition = "钻机两台";
    v.proposer = "贵州某矿业有限公司";
    v.legalRepresentative = "王五";
    v.address = "贵阳市南明区";
    v.telephone = "0851-5551234";
    v.postalcode = "550001";
    v.linkMan = "李四";
    v.bankOfDeposit = "工商银行";
    v.bankAccount = "6222.0001";
    v.economyType = { "国有全资", 0, "110" };
    v.oldApplyNo = "520000041000100001"; // 18 characters
    v.oldEffectDateStart = "2020-01-01";
    v.oldEffectDateStop = "2023-12-31";
    v.acceptAim = { "继续勘查", 0, "1" };
    v.awardCertificateUnits = "贵州省国土资源厅";
    v.transferPrice = "300";
    v.evaluateValue = "280.5";
    v.rightDisputed = "无";
    v.evaluateUnitsName = "某评估公司";
    v.evaluateUnitsNo = "PG0001";
    v.fundSource = "自筹";
    v.obtainDate = "2019-06-01";
    v.complatedLayOut = "80";
    v.obtainMode = "申请在先";
    v.transferReasonMode = "企业改制，协议转让";
    v.surveyEvolveInfo = "已完成普查";
    v.superiorIdea = "同意";
    v.superiorSignDate = "2024-02-01";
    v.firstTimeSetup = "2010-05-06";
    v.projectRecordNo = "5200001001234";
    return v;
}

// The fields of the licence page that the export's completeness check asks for.
LicenceValues licenceValues()
{
    LicenceValues v;
    v.proposer = "受让公司";
    v.address = "贵阳市";
    v.linkMan = "李四";
    v.bankOfDeposit = "工商银行";
    v.telephone = "0851-1234567";
    v.postalcode = "550001";
    v.legalRepresentative = "张三";
    v.bankAccount = "6222.0001";
    v.economyType = { "国有全资", 0, "110" };
    v.writeTableDate = "2024-03-05";
    v.projetName = "某某金矿勘查";
    v.canton = { "南明区", "520102" };
    v.certificateNo = "DEMO5200000001";
    v.geographyLocation = "南明区";
    v.totalArea = "12.50";
    v.surveyMineKind = { "煤", "0101" };
    v.surveyPhase = { "普查", 0, "2" };
    v.obtainMethod = { "招标", 1, "2" };
    v.moneyAmount = "0.50";
    v.projectProperty = { "市场项目", 0, "1" };
    v.nationalInvest = "10";
    v.fundManageMode = "一次缴清";
    v.workTaskPurpose = "查明资源";
    v.missionaryFitout = "10人";
    v.workload = "钻探1000米";
    v.orgKind = { "企业", 0, "1" };
    return v;
}

// The fixture's SetUp seeds project 4 with application 41, transfer 7, transferor row 4 and link
// 2, and leaves the history table empty. The first rows made for project 3 are therefore transfer
// 8, transferor 5, link 3 and history 1, which the tests assert.
class TransferStoreTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        m_db->exec("insert into Mine_Proj (Mine_ID, Proj_Name, busino) values (3, '转让项目', '050209')");
        // Keys in use by another project: the new rows take the next ones.
        m_db->exec("insert into Mine_Proj (Mine_ID, Proj_Name, busino) values (4, '别的', '050209')");
        m_db->exec("insert into mine_prospect_base_apply (APPLY_ID, Mine_ID) values (41, 4)");
        m_db->exec("insert into mine_prospect_transfer_apply (ID, Apply_ID, ATTORNTYPE, apply_type) "
                   "values (7, 41, '1', '1')");
        m_db->exec(
            "insert into Mine_prospect_trans_body_apply (ID, TRANSFER_ID, Proposer) values (4, 7, '别人')");
        // This link has no His_ID; the tests check that it stays null, so a save of project 3 must
        // not touch it.
        m_db->exec("insert into mine_prospect_transfer_appRel (ID, TRANSFER_ID) values (2, 7)");
    }

    // A new application of project 3 with its licence rows, as the licence form creates them.
    int newApplication()
    {
        // Application 41 is taken, so the first call returns 42. The proposer and survey-fare rows
        // are created against that id, so the base row must come first.
        int applyId = 0, proposerId = 0, fareId = 0;
        EXPECT_TRUE(InsertBaseInfo(3, &applyId));
        EXPECT_TRUE(InsertProposer(applyId, &proposerId));
        EXPECT_TRUE(InsertSurveyFare(applyId, &fareId));
        return applyId;
    }

    // The type and part are the page's codes ("1" whole or "2" partial, and part "1" or "2"). A
    // failing open reports its error text through the expectation and returns empty keys.
    TransferKeys open(int applyId, const QString& type, const QString& part)
    {
        TransferKeys keys;
        QString error;
        EXPECT_TRUE(OpenTransferEntry(applyId, type, part, &keys, mainDb(), &error)) << error.toStdString();
        return keys;
    }

    // Both out parameters are optional, so cases that only need success can pass null. The step
    // starts at None, which is what a successful write leaves.
    bool save(int applyId, const TransferKeys& keys, const TransferValues& v, int* hisId = nullptr,
        TransferWriteStep* failed = nullptr)
    {
        int his = 0;
        TransferWriteStep step = TransferWriteStep::None;
        QString error;
        const bool ok = WriteTransferData(applyId, keys, v, &his, &step, mainDb(), &error);
        if (hisId)
            *hisId = his;
        if (failed)
            *failed = step;
        return ok;
    }

    // Fills one TransferValues in three passes: the transfer row by its id (which also gives type
    // and part), then the transferor row, then the history fields found through the entry's link
    // and application. Only the first two must find a row; the history read must only succeed.
    TransferValues read(
        int applyId, const TransferKeys& keys, QString* type = nullptr, QString* part = nullptr)
    {
        TransferValues v;
        QString t, p, error;
        bool found = false;
        int bodyId = 0;
        EXPECT_TRUE(ReadTransfer(keys.transferId, &v, &t, &p, &found, mainDb(), &error))
            << error.toStdString();
        EXPECT_TRUE(found);
        EXPECT_TRUE(ReadTransferBody(keys.transferId, &v, &bodyId, &found, mainDb(), &error));
        EXPECT_TRUE(found);
        EXPECT_TRUE(ReadHistory(keys.transferId, applyId, &v, &found, mainDb(), &error));
        if (type)
            *type = t;
        if (part)
            *part = p;
        return v;
    }

    // Everything the transfer rows and base rows of project 3 hold, for before/after comparisons.
    QString snapshot() const
    {
        // Each query folds one table into a single string of key columns. ifnull makes nulls
        // visible, with '-' for an unlinked His_ID, so setting or clearing a link changes the
        // text. Equal strings before and after therefore mean no row was added, removed or changed
        // in these columns. An empty table yields an empty part.
        QStringList parts;
        for (const char* sql : {
                 "select group_concat(ID || ':' || Apply_ID || ':' || ifnull(prepare_layOut_size,'')) from "
                 "mine_prospect_transfer_apply",
                 "select group_concat(ID || ':' || TRANSFER_ID || ':' || ifnull(Proposer,'')) from "
                 "Mine_prospect_trans_body_apply",
                 "select group_concat(ID || ':' || TRANSFER_ID || ':' || ifnull(His_ID,'-')) from "
                 "mine_prospect_transfer_appRel",
                 "select group_concat(His_ID || ':' || ifnull(Old_Apply_No,'')) from "
                 "mine_prospect_transfer_apphis",
                 "select group_concat(APPLY_ID || ':' || ifnull(project_kind,'') || ':' || "
                 "ifnull(project_record_no,'')) from mine_prospect_base_apply",
             })
            parts << m_db->scalar(QString::fromLatin1(sql)).toString();
        return parts.join(" | ");
    }
};

} // namespace

// Expected fault order is empty number, transferor, legal representative, then length. The length
// rule accepts only 18 or 13 characters: "5" (1) and the 14-character number both fail it. An
// empty number gives only the empty fault, and blanks count as filled.
TEST(TransferChecks, FaultsInOrder)
{
    struct Case
    {
        const char* oldApplyNo;
        const char* proposer;
        const char* legal;
        QStringList faults;
    };
    const QString empty = QStringLiteral("原许可证号不能为空");
    const QString noProposer = QStringLiteral("转让申请人不能为空");
    const QString noLegal = QStringLiteral("转让法定代表人不能为空");
    const QString length = QStringLiteral("原许可证号长度不为18位或者13位");
    const QList<Case> cases = {
        { "", "", "", { empty, noProposer, noLegal } },
        { "", "甲", "乙", { empty } }, // an empty number is not also a length fault
        { "52000004100010000", "甲", "乙", { length } }, // 17 characters
        { "520000041000100001", "甲", "乙", {} }, // 18
        { "5200000410001", "甲", "乙", {} }, // 13
        { "5200000410001T", "", "乙", { noProposer, length } }, // 14
        { "520000041000T", " ", " ", {} }, // blanks are not empty
        { "5", "甲", "", { noLegal, length } },
    };
    for (const Case& c : cases) {
        TransferValues v;
        v.oldApplyNo = QString::fromUtf8(c.oldApplyNo);
        v.proposer = QString::fromUtf8(c.proposer);
        v.legalRepresentative = QString::fromUtf8(c.legal);
        EXPECT_EQ(TransferFaults(v), c.faults) << c.oldApplyNo << "/" << c.proposer << "/" << c.legal;
    }
    // Each fault is followed by "\r\n", including the last one.
    EXPECT_EQ(TransferFaultText({ empty, noLegal }), empty + "\r\n" + noLegal + "\r\n");
}

// Type "1" never gets a part title. Otherwise part "1" gives the transferred-part title and part
// "2" the retained-part title, even with an empty type. An empty part gives no title.
TEST(TransferChecks, PageTitleByTypeAndPart)
{
    const struct
    {
        const char* type;
        const char* part;
        QString title;
    } cases[] = {
        { "1", "1", QString() }, // a whole transfer has no part title
        { "1", "2", QString() },
        { "2", "1", QStringLiteral("转让部分") },
        { "2", "2", QStringLiteral("保留部分") },
        { "", "2", QStringLiteral("保留部分") },
        { "2", "", QString() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TransferPageTitle(c.type, c.part), c.title) << c.type << "/" << c.part;
}

TEST_F(TransferStoreTest, WholeTransferRoundTrip)
{
    const int applyId = newApplication();
    // 42 is the first free application id after the seeded 41.
    ASSERT_EQ(applyId, 42);
    const TransferKeys keys = open(applyId, "1", "1");
    EXPECT_EQ(keys.transferId, 8);
    EXPECT_EQ(keys.bodyId, 5);
    EXPECT_EQ(keys.relId, 3);
    EXPECT_EQ(keys.hisId, 0);
    // The stored type and part codes, concatenated: "11" for a whole transfer.
    EXPECT_EQ(m_db->scalar("select ATTORNTYPE || apply_type from mine_prospect_transfer_apply where ID=8")
                  .toString(),
        "11");
    EXPECT_TRUE(m_db->scalar("select His_ID from mine_prospect_transfer_appRel where ID=3").isNull());
    EXPECT_EQ(m_db->count("mine_prospect_transfer_apphis"), 0);

    // Opening it again finds the same rows.
    const TransferKeys again = open(applyId, "2", "2");
    EXPECT_EQ(again.transferId, 8);
    EXPECT_EQ(again.relId, 3);
    EXPECT_EQ(m_db->count("mine_prospect_transfer_apply"), 2);

    const TransferValues v = transferValues();
    int hisId = 0;
    ASSERT_TRUE(save(applyId, keys, v, &hisId));
    EXPECT_EQ(hisId, 1); // the first history row of an empty table
    EXPECT_EQ(m_db->scalar("select His_ID from mine_prospect_transfer_appRel where ID=3").toInt(), 1);
    // A save also marks the application's base row with the transfer project kind.
    EXPECT_EQ(m_db->scalar("select project_kind from mine_prospect_base_apply where APPLY_ID=42").toString(),
        TransferProjectKind);
    // The other project's rows are untouched.
    EXPECT_EQ(
        m_db->scalar("select Proposer from Mine_prospect_trans_body_apply where ID=4").toString(), "别人");
    EXPECT_TRUE(m_db->scalar("select His_ID from mine_prospect_transfer_appRel where ID=2").isNull());

    QString type, part;
    TransferValues back = read(applyId, keys, &type, &part);
    EXPECT_EQ(type, "1");
    EXPECT_EQ(part, "1");
    EXPECT_EQ(back.economyType.text, "国有全资");
    EXPECT_EQ(back.acceptAim.text, "继续勘查");
    EXPECT_EQ(back.fundCondition, "自有资金充足\n"); // memos as stored
    EXPECT_EQ(back.technologyCondition, " 技术人员齐备");
    // Combo indexes are the GUI's business; everything else reads back as written.
    back.economyType.index = v.economyType.index;
    back.acceptAim.index = v.acceptAim.index;
    EXPECT_EQ(back, v);

    // A second save keeps the one history row; cleared dates clear their columns.
    TransferValues changed = v;
    changed.firstTimeSetup.clear();
    changed.superiorSignDate.clear();
    // A combo text outside the list, with index -1 and no code, leaves the stored Accept_Aim at
    // the earlier code "1", as the last check shows.
    changed.acceptAim = { "不在列表", -1, "" };
    ASSERT_TRUE(save(applyId, keys, changed, &hisId));
    EXPECT_EQ(hisId, 1);
    EXPECT_EQ(m_db->count("mine_prospect_transfer_apphis"), 1);
    EXPECT_TRUE(
        m_db->scalar("select first_time_setup from mine_prospect_base_apply where APPLY_ID=42").isNull());
    EXPECT_TRUE(m_db->scalar("select superior_sign_date from mine_prospect_transfer_apphis").isNull());
    EXPECT_EQ(m_db->scalar("select Accept_Aim from mine_prospect_transfer_apphis").toString(), "1");
}

// Two applications of project 3 form one partial transfer, with part 1 and part 2. The second
// entry is opened after the first was saved, so opening links it to the existing history row. It
// then reads the shared base, transferor and history values while its own transfer row is still
// empty.
TEST_F(TransferStoreTest, PartialTransferPartsShareOneHistory)
{
    const int first = newApplication();
    const TransferKeys k1 = open(first, "2", "1");
    const TransferValues v = transferValues();
    int hisId = 0;
    ASSERT_TRUE(save(first, k1, v, &hisId));

    // The retained part, added after the first entry was saved.
    const int second = newApplication();
    const TransferKeys k2 = open(second, "2", "2");
    EXPECT_EQ(k2.hisId, hisId);
    EXPECT_EQ(
        m_db->scalar("select His_ID from mine_prospect_transfer_appRel where ID=?", { k2.relId }).toInt(),
        hisId);
    QString type, part;
    const TransferValues shared = read(second, k2, &type, &part);
    EXPECT_EQ(type, "2");
    EXPECT_EQ(part, "2");
    EXPECT_EQ(shared.projectRecordNo, v.projectRecordNo);
    EXPECT_EQ(shared.firstTimeSetup, v.firstTimeSetup);
    EXPECT_EQ(shared.proposer, v.proposer);
    EXPECT_EQ(shared.economyType.code, "110");
    EXPECT_EQ(shared.oldApplyNo, v.oldApplyNo);
    EXPECT_EQ(shared.transferReasonMode, v.transferReasonMode);
    // The transfer row itself is the entry's own.
    EXPECT_TRUE(shared.prepareLayOutSize.isEmpty());
    EXPECT_TRUE(shared.fundCondition.isEmpty());

    // Saving the second entry with a new transferor changes it for both entries.
    TransferValues changed = shared;
    changed.proposer = "新转让人";
    changed.oldApplyNo = "5200000410002";
    ASSERT_TRUE(save(second, k2, changed, &hisId));
    // Still one history row. The first entry now reads the new transferor and permit number, so
    // the save also wrote the first entry's transferor row, while its own transfer field
    // (prepareLayOutSize) stays as it was.
    EXPECT_EQ(m_db->count("mine_prospect_transfer_apphis"), 1);
    const TransferValues firstBack = read(first, k1);
    EXPECT_EQ(firstBack.proposer, "新转让人");
    EXPECT_EQ(firstBack.oldApplyNo, "5200000410002");
    EXPECT_EQ(firstBack.prepareLayOutSize, v.prepareLayOutSize);
    // Both entries' links point at one history id.
    EXPECT_EQ(
        m_db->scalar("select count(distinct His_ID) from mine_prospect_transfer_appRel where TRANSFER_ID "
                     "in (?, ?)",
                { k1.transferId, k2.transferId })
            .toInt(),
        1);
}

TEST_F(TransferStoreTest, EntriesWithoutTheirRowsAreCompletedAndStrayHistoriesGo)
{
    const int first = newApplication();
    const TransferKeys k1 = open(first, "2", "1");
    ASSERT_TRUE(save(first, k1, transferValues()));
    // A first entry linked to history but without a transferor row: the new entry still gets one.
    m_db->exec("delete from Mine_prospect_trans_body_apply where TRANSFER_ID=?", { k1.transferId });
    const int second = newApplication();
    const TransferKeys k2 = open(second, "2", "2");
    // Opening creates a transferor row for the new entry and links it to the project's existing
    // history 1.
    EXPECT_GT(k2.bodyId, 0);
    EXPECT_EQ(k2.hisId, 1);
    // Opened without a transfer type, a further entry takes the project's.
    const TransferKeys k3 = open(newApplication(), "", "2");
    // "22": the partial type taken from the project, and the part "2" given to open.
    EXPECT_EQ(m_db->scalar("select ATTORNTYPE || apply_type from mine_prospect_transfer_apply where ID=?",
                      { k3.transferId })
                  .toString(),
        "22");
    // A second history row, as a mixed-up import might leave it, linked to the second entry.
    m_db->exec("insert into mine_prospect_transfer_apphis (His_ID, Old_Apply_No) values (9, 'x')");
    m_db->exec("update mine_prospect_transfer_appRel set His_ID=9 where TRANSFER_ID=?", { k2.transferId });

    // Saving the first entry drops the stray history 9 and keeps history 1. Three transferor rows
    // then carry the proposer, one per entry, so the first entry, whose transferor row was
    // deleted, has one again.
    int hisId = 0;
    ASSERT_TRUE(save(first, k1, transferValues(), &hisId));
    EXPECT_EQ(hisId, 1);
    EXPECT_EQ(m_db->scalar("select group_concat(His_ID) from mine_prospect_transfer_apphis").toString(), "1");
    EXPECT_EQ(m_db->scalar("select count(*) from Mine_prospect_trans_body_apply where Proposer=?",
                      { transferValues().proposer })
                  .toInt(),
        3); // all three entries
}

// Two unsaved entries of a partial transfer. Each case installs a trigger that aborts any update
// of one table, expects the save to fail and to name that table's step, and requires the snapshot
// to equal the one taken before. So nothing written by steps before the failing one remains. Every
// trigger is named t and dropped after its case, so only one is active at a time.
TEST_F(TransferStoreTest, AFailingStepLeavesTheDatabaseAsBefore)
{
    const int first = newApplication();
    const TransferKeys k1 = open(first, "2", "1");
    const int second = newApplication();
    const TransferKeys k2 = open(second, "2", "2");
    const QString before = snapshot();

    const struct
    {
        const char* trigger;
        TransferWriteStep step;
    } cases[] = {
        { "create trigger t before update on mine_prospect_transfer_apply begin select raise(abort, 'x'); "
          "end",
            TransferWriteStep::Transfer },
        { "create trigger t before update on Mine_prospect_trans_body_apply begin select raise(abort, 'x'); "
          "end",
            TransferWriteStep::Bodies },
        { "create trigger t before update on mine_prospect_transfer_apphis begin select raise(abort, 'x'); "
          "end",
            TransferWriteStep::History },
        { "create trigger t before update on mine_prospect_transfer_appRel begin select raise(abort, 'x'); "
          "end",
            TransferWriteStep::Link },
        { "create trigger t before update on mine_prospect_base_apply begin select raise(abort, 'x'); end",
            TransferWriteStep::Base },
    };
    for (const auto& c : cases) {
        m_db->exec(QString::fromLatin1(c.trigger));
        TransferWriteStep failed = TransferWriteStep::None;
        EXPECT_FALSE(save(second, k2, transferValues(), nullptr, &failed));
        EXPECT_EQ(failed, c.step) << c.trigger;
        EXPECT_EQ(snapshot(), before) << c.trigger;
        m_db->exec("drop trigger t");
    }
    // After the failures the history row is created once, as on a first save.
    int hisId = 0;
    // History id 1 again shows that none of the failed attempts left a history row. The first
    // entry's link gets it too, because a save links every entry of the project.
    ASSERT_TRUE(save(second, k2, transferValues(), &hisId));
    EXPECT_EQ(hisId, 1);
    EXPECT_EQ(m_db->scalar("select His_ID from mine_prospect_transfer_appRel where TRANSFER_ID=?",
                      { k1.transferId })
                  .toInt(),
        1);
}

// Builds a complete project 3: base and proposer rows from the licence values, and three corners
// in the 1980 system. It then runs the transfer export check on it.
TEST_F(TransferStoreTest, AFilledProjectPassesTheExportCheck)
{
    const int applyId = newApplication();
    const TransferKeys keys = open(applyId, "1", "1");
    const LicenceValues lv = licenceValues();
    BaseRowInfo info;
    ASSERT_TRUE(FindApplication(applyId, &info));
    ASSERT_TRUE(WriteBaseInfo(applyId, lv, TransferProjectKind));
    ASSERT_TRUE(WriteProposer(info.proposerId, lv));
    // Each corner is written as "x,y" and split at the comma.
    for (const char* xy : { "106.3045,26.5030", "106.4000,26.5030", "106.4000,26.4005" }) {
        CoordRow row;
        row.x = QString::fromLatin1(xy).section(',', 0, 0);
        row.y = QString::fromLatin1(xy).section(',', 1, 1);
        QString error;
        ASSERT_TRUE(InsertCoordRow(CoordSystem::Sys80, applyId, &row, mainDb(), &error))
            << error.toStdString();
    }

    // Before the transfer data is saved the project has no history.
    QStringList faults;
    QString error;
    ASSERT_TRUE(CheckBeforeExport("3", Busi::Transfer, &faults, mainDb(), &error)) << error.toStdString();
    // The project record number arrives only with the transfer save, so before it the check asks
    // for it.
    EXPECT_TRUE(faults.contains(QStringLiteral("项目档案号不能为空"))) << faults.join('|').toStdString();

    ASSERT_TRUE(save(applyId, keys, transferValues()));
    ASSERT_TRUE(CheckBeforeExport("3", Busi::Transfer, &faults, mainDb(), &error)) << error.toStdString();
    // The same list is passed again; the test expects it to hold only this run's faults.
    EXPECT_TRUE(faults.isEmpty()) << faults.join('|').toStdString();

    // Without its old permit number the history is incomplete.
    TransferValues noPermit = transferValues();
    noPermit.oldApplyNo.clear();
    // The save still succeeds with an empty permit number; only the export check objects.
    ASSERT_TRUE(save(applyId, keys, noPermit));
    ASSERT_TRUE(CheckBeforeExport("3", Busi::Transfer, &faults, mainDb(), &error));
    EXPECT_EQ(faults, QStringList { QStringLiteral("原许可证号不能为空") });
}
