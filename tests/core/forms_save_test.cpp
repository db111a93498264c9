// The forms' core saves: everything in one transaction, the failing step named.
#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "core/forms/FormSave.h"
#include "core/forms/LicenceFields.h"
#include "support/TestSupport.h"

#include <functional>

using namespace kq;
using namespace kq::test;

namespace {

class FormSaveTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        m_db->exec("insert into Mine_Proj (Mine_ID, Proj_Name, busino) values (1, 'p', '050214')");
        m_db->exec(
            "insert into mine_prospect_base_apply (APPLY_ID, Mine_ID, projet_name) values (10, 1, '旧')");
        m_db->exec("insert into Mine_prospect_proposer_apply (ID, Apply_ID) values (20, 10)");
        m_db->exec(
            "insert into mine_prospect_survey_fare_app (ID, APPLY_ID, SURVEY_YEAR) values (30, 10, '2023')");
        m_db->exec(
            "insert into mine_prospect_survey_fare_app (ID, APPLY_ID, SURVEY_YEAR) values (31, 10, '2024')");
        for (int i = 1; i <= 3; ++i)
            m_db->exec("insert into MINE_PROSPECT_COORD_APPLY80 (ID, APPLY_ID, PLOT_ID, CIRCLE_ID, POINT_ID, "
                       "X_COORD, Y_COORD) values (?, 10, 1, 1, ?, '106.3045', '26.3045')",
                { i, i });
        m_db->exec("insert into mine_prospect_change_apply (ID, Mine_ID, Apply_type) values (5, 1, '1')");
        m_db->exec("insert into mine_prospect_complete_apply (ID, Apply_ID) values (7, 10)");
    }

    // The form as a user left it: a new name, year 2023 removed, 2024 changed, 2025 added,
    // the first point moved.
    LicenceSaveInput edited() const
    {
        LicenceSaveInput in;
        in.applyId = 10;
        in.proposerId = 20;
        in.values.projetName = QStringLiteral("新");
        in.values.proposer = QStringLiteral("某公司");
        in.fares = { { 31, 10, "2024", "7" }, { 0, 10, "2025", "8" } };
        in.coords = { { 1, 10, 1, 1, 1, "", "107.3045", "26.3045" } };
        return in;
    }
};

TEST_F(FormSaveTest, ALicenceSaveWritesTheFormAsShown)
{
    LicenceSaveInput in = edited();
    const SaveResult r = SaveLicence(&in, m_db->db());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(m_db->scalar("select projet_name from mine_prospect_base_apply").toString(), "新");
    EXPECT_EQ(m_db->scalar("select Proposer from Mine_prospect_proposer_apply").toString(), "某公司");
    EXPECT_EQ(m_db->scalar("select group_concat(ID || ':' || SURVEY_YEAR || '/' || SURVEY_FARE) from "
                           "(select * from mine_prospect_survey_fare_app order by ID)")
                  .toString(),
        "31:2024/7,32:2025/8");
    EXPECT_EQ(in.fares.at(1).id, 32);
    EXPECT_EQ(
        m_db->scalar("select X_COORD from MINE_PROSPECT_COORD_APPLY80 where ID=1").toString(), "107.3045");
}

TEST_F(FormSaveTest, AFailingStepIsNamedAndNothingOfTheSaveStays)
{
    const ChangeValues change;
    const CancelValues cancel;
    const struct
    {
        const char* table;
        const char* message;
        std::function<SaveResult(LicenceSaveInput*, QSqlDatabase)> save;
    } cases[] = {
        { "mine_prospect_base_apply", "保存基本信息失败！",
            [](auto* in, auto db) { return SaveLicence(in, db); } },
        { "Mine_prospect_proposer_apply", "保存探矿权人信息失败！",
            [](auto* in, auto db) { return SaveLicence(in, db); } },
        { "mine_prospect_survey_fare_app", "保存勘查投入失败！",
            [](auto* in, auto db) { return SaveLicence(in, db); } },
        { "MINE_PROSPECT_COORD_APPLY80", "保存勘查范围失败！",
            [](auto* in, auto db) { return SaveLicence(in, db); } },
        { "mine_prospect_change_apply", "保存变更信息失败！",
            [&](auto* in, auto db) { return SaveChange(in, 5, change, db); } },
        { "mine_prospect_complete_apply", "保存注销信息失败",
            [&](auto* in, auto db) { return SaveCancellation(in, 7, cancel, db); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        m_db->exec(QStringLiteral("create trigger locked before update on %1 begin select raise(abort, "
                                  "'locked'); end")
                       .arg(QLatin1String(c.table)));
        LicenceSaveInput in = edited();
        const SaveResult r = c.save(&in, m_db->db());
        m_db->exec("drop trigger locked");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_TRUE(r.error.contains("locked")) << r.error.toStdString();
        EXPECT_EQ(m_db->scalar("select projet_name from mine_prospect_base_apply").toString(), "旧");
        EXPECT_EQ(m_db->count("mine_prospect_survey_fare_app"), 2);
        EXPECT_EQ(m_db->scalar("select X_COORD from MINE_PROSPECT_COORD_APPLY80 where ID=1").toString(),
            "106.3045");
    }
}

// Every field of the licence table reaches its column and comes back: texts trimmed, memos
// as typed.
TEST_F(FormSaveTest, EveryLicenceFieldRoundTripsThroughItsColumn)
{
    LicenceSaveInput in = edited();
    for (const FormField& f : LicenceTextFields()) {
        SCOPED_TRACE(f.objectName);
        const TableDef* table
            = findTable(f.row == FieldRow::Base ? QStringLiteral("mine_prospect_base_apply")
                                                : QStringLiteral("Mine_prospect_proposer_apply"));
        EXPECT_NE(findColumn(*table, QLatin1String(f.column)), nullptr);
        in.values.*f.value = QStringLiteral(" %1 ").arg(QLatin1String(f.objectName).left(f.maxLength - 2));
    }
    ASSERT_TRUE(SaveLicence(&in, m_db->db()).ok);
    LicenceValues back;
    bool found = false;
    ASSERT_TRUE(ReadBaseInfo(10, &back, &found, nullptr, m_db->db()));
    ASSERT_TRUE(ReadProposer(20, &back, &found, m_db->db()));
    for (const FormField& f : LicenceTextFields()) {
        SCOPED_TRACE(f.objectName);
        const QString typed = in.values.*f.value;
        EXPECT_EQ(back.*f.value, f.trimmedOnRead ? typed.trimmed() : typed);
    }
}

} // namespace
