// The county and city bureaus' rows of a handled application, found by its application number.
#include "core/data/Database.h"
#include "core/forms/OpinionStore.h"
#include "support/TestSupport.h"

using namespace kq;
using namespace kq::test;

namespace {

// Seeds setting-instance and opinion rows that differ in one field at a time, so each filter
// shows. System type 1 is another system, Area "1" is the county and "2" the city. The rows also
// cover another application number, an empty number and a NULL economy code. The first nonzero
// kind-1 code of the word table, and its name, serve as a known economy type.
class OpinionStoreTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Ordering by rowid keeps the chosen code the same on every run.
        const QString code = m_db->scalar("select Code from mine_integrate_words where kind=1 and Code<>'0' "
                                          "order by rowid limit 1")
                                 .toString();
        // Without any kind-1 code in the dictionary the name lookup below cannot be tested, so the
        // setup stops.
        ASSERT_FALSE(code.isEmpty());
        m_economyCode = code;
        m_economyName
            = m_db->scalar("select NAME from mine_integrate_words where kind=1 and Code=?", { code })
                  .toString();
        const QString insert = QStringLiteral("insert into mine_setting_instance (system_type, Area, "
                                              "Apply_no, mine_name, permit_no, Economy_Tpye) "
                                              "values (?, ?, ?, ?, ?, ?)");
        // The quote in "A'01" means the number must reach the query intact. The passing reads show
        // that it does.
        m_db->exec(insert, { "2", "1", "A'01", "县一", "P1", code });
        m_db->exec(insert, { "2", "2", "A'01", "市一", "P2", "no-such-code" });
        m_db->exec(insert, { "1", "1", "A'01", "他系统", "P3", code });
        m_db->exec(insert, { "2", "1", "A02", "他申请", "P4", code });
        m_db->exec(insert, { "2", "1", "", "无编号", "P5", code });
        m_db->exec(insert, { "2", "1", "A'01", "县二", "P6", QVariant() });
        const QString idea = QStringLiteral("insert into Mine_Setting_Idea (System_type, Area, apply_no, "
                                            "Transact_Idea, Transact_person, Transact_date, Approve_organ) "
                                            "values (?, ?, ?, ?, ?, ?, ?)");
        m_db->exec(idea, { "2", "1", "A'01", "同意", "张三", "2024-01-02", "某县国土局" });
        m_db->exec(idea, { "2", "2", "A'01", "市意见", "李四", "2024-02-03", "某市国土局" });
        m_db->exec(idea, { "2", "1", "", "无编号", "x", "x", "x" });
    }
    QString m_economyCode;
    QString m_economyName;
};

// The county read returns only 县一 and 县二, in insert order. The NULL economy code of 县二 gives an
// empty name.
TEST_F(OpinionStoreTest, RowsOfOneBureauAndApplication)
{
    QList<SettingInstanceRow> rows;
    QString error;
    ASSERT_TRUE(ReadSettingInstances("A'01", Bureau::County, &rows, mainDb(), &error)) << error.toStdString();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).mineName, "县一");
    EXPECT_EQ(rows.at(0).economyCode, m_economyCode);
    EXPECT_EQ(rows.at(0).economyName, m_economyName);
    EXPECT_EQ(rows.at(1).mineName, "县二");
    EXPECT_TRUE(rows.at(1).economyName.isEmpty());

    // The same list is refilled, not appended to. Only the city row P2 matches, and its code
    // outside the dictionary gives no name.
    ASSERT_TRUE(ReadSettingInstances("A'01", Bureau::City, &rows, mainDb(), &error));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).permitNo, "P2");
    EXPECT_TRUE(rows.at(0).economyName.isEmpty()); // a code outside the dictionary

    QList<SettingIdeaRow> ideas;
    ASSERT_TRUE(ReadSettingIdeas("A'01", Bureau::County, &ideas, mainDb(), &error));
    ASSERT_EQ(ideas.size(), 1);
    EXPECT_EQ(ideas.at(0).idea, "同意");
    EXPECT_EQ(ideas.at(0).person, "张三");
    EXPECT_EQ(ideas.at(0).date, "2024-01-02");
    EXPECT_EQ(ideas.at(0).organ, "某县国土局");
    ASSERT_TRUE(ReadSettingIdeas("A'01", Bureau::City, &ideas, mainDb(), &error));
    ASSERT_EQ(ideas.size(), 1);
    EXPECT_EQ(ideas.at(0).organ, "某市国土局");
}

// Both lists start with one row so that the test shows the read empties them. The seeded rows with
// an empty application number are not matched by an empty number.
TEST_F(OpinionStoreTest, AnEmptyApplicationNumberFindsNothing)
{
    QList<SettingInstanceRow> rows { SettingInstanceRow() };
    QList<SettingIdeaRow> ideas { SettingIdeaRow() };
    QString error;
    ASSERT_TRUE(ReadSettingInstances(QString(), Bureau::County, &rows, mainDb(), &error));
    ASSERT_TRUE(ReadSettingIdeas(QString(), Bureau::County, &ideas, mainDb(), &error));
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_TRUE(ideas.isEmpty());
}

} // namespace
