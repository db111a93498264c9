/*
 * Checks how project captions get their prefix from the business number and the transfer or change
 * type, and how ListProjects and FindProject read Mine_Proj rows and attach those captions. The
 * two prefix functions are string rules tested on their own. The listing tests seed projects,
 * applications, transfer rows and change records, then compare the resulting items.
 */
#include "core/shell/ProjectList.h"
#include "support/TestSupport.h"

using namespace kq;
using kq::test::DatabaseTest;

class ProjectListTest : public DatabaseTest
{
protected:
    // remark defaults to a null QVariant, so Remark stays null unless a test sets it; every row
    // gets System_Type '4'.
    void addProject(int id, const QString& name, const QString& busi, const QVariant& remark = {})
    {
        m_db->exec(
            "insert into Mine_Proj(Mine_ID, Proj_Name, busino, Remark, System_Type) values(?,?,?,?,'4')",
            { id, name, busi, remark });
    }
};

// 050209 reads the transfer type: "1" is a whole transfer, and "2" or empty is a partial one.
// 050214 reads the change type, and empty falls back to the merge caption, like "4". Any other
// business gets no prefix, whatever the types.
TEST_F(ProjectListTest, PrefixesFollowTransferAndChangeTypes)
{
    struct Case
    {
        QString busi, attorn, change, prefix;
    };
    const QList<Case> cases = {
        { "050209", "1", "", "（整体转让）" },
        { "050209", "2", "", "（部分转让）" },
        { "050209", "", "", "（部分转让）" },
        { "050214", "", "1", "（一般变更）" },
        { "050214", "", "2", "（分宗变更）" },
        { "050214", "", "4", "（合并变更）" },
        { "050214", "", "", "（合并变更）" },
        { "050201", "1", "1", "" },
        { "050216", "", "4", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(projectCaptionPrefix(c.busi, c.attorn, c.change), c.prefix) << c.busi.toStdString();

    // An entry prefix appears only for a partial 050209 transfer (type "2", or empty as in the
    // second check) with a part of "1" or "2". A whole transfer, an empty part or another business
    // gives none.
    EXPECT_EQ(entryCaptionPrefix("050209", "2", "1"), "（转让部分）");
    EXPECT_EQ(entryCaptionPrefix("050209", "", "2"), "（保留部分）");
    EXPECT_EQ(entryCaptionPrefix("050209", "1", "2"), "");
    EXPECT_EQ(entryCaptionPrefix("050209", "2", ""), "");
    EXPECT_EQ(entryCaptionPrefix("050201", "2", "1"), "");
}

// Project 3 belongs to another business and is left out. Project 5 is listed before 2, as
// inserted, not by id. Both of project 5's applications carry type '2', so its caption is a
// partial transfer; project 2's single '1' row makes it a whole transfer and sets attornType.
TEST_F(ProjectListTest, ListsProjectsOfTheBusinessInTableOrderWithCaptions)
{
    addProject(5, "乙", "050209");
    addProject(2, "甲", "050209");
    addProject(3, "other", "050201");
    // Project 5 is a partial transfer; its first application decides.
    m_db->exec("insert into mine_prospect_base_apply(APPLY_ID, Mine_ID) values(10, 5)");
    m_db->exec("insert into mine_prospect_base_apply(APPLY_ID, Mine_ID) values(11, 5)");
    m_db->exec("insert into mine_prospect_transfer_apply(ID, Apply_ID, ATTORNTYPE, apply_type) values(1, 10, "
               "'2', '1')");
    m_db->exec("insert into mine_prospect_transfer_apply(ID, Apply_ID, ATTORNTYPE, apply_type) values(2, 11, "
               "'2', '2')");
    m_db->exec("insert into mine_prospect_base_apply(APPLY_ID, Mine_ID) values(12, 2)");
    m_db->exec("insert into mine_prospect_transfer_apply(ID, Apply_ID, ATTORNTYPE, apply_type) values(3, 12, "
               "'1', '1')");

    QList<ProjectItem> items;
    ASSERT_TRUE(ListProjects("050209", {}, &items));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].mineId, "5");
    EXPECT_EQ(items[0].caption, "（部分转让）乙");
    EXPECT_EQ(items[1].caption, "（整体转让）甲");
    EXPECT_EQ(items[1].attornType, "1");
}

// Remark "2" keeps only project b, whose change record of type '2' gives the split caption. With
// no remark, all three return, and the same list is refilled rather than appended to.
TEST_F(ProjectListTest, RemarkFiltersChangeSubKinds)
{
    addProject(1, "a", "050214", "1");
    addProject(2, "b", "050214", "2");
    addProject(3, "c", "050214");
    m_db->exec("insert into mine_prospect_change_apply(ID, Mine_ID, Apply_type) values(1, 2, '2')");
    QList<ProjectItem> items;
    ASSERT_TRUE(ListProjects("050214", "2", &items));
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].caption, "（分宗变更）b");
    ASSERT_TRUE(ListProjects("050214", {}, &items));
    EXPECT_EQ(items.size(), 3);
    // A quote in the filter is just a value.
    ASSERT_TRUE(ListProjects("050214' or '1'='1", {}, &items));
    EXPECT_TRUE(items.isEmpty());

    ProjectItem item;
    bool found = false;
    ASSERT_TRUE(FindProject("2", &item, &found));
    EXPECT_TRUE(found);
    EXPECT_EQ(item.caption, "（分宗变更）b");
    // An unknown id is not an error: the call succeeds and only found turns false.
    ASSERT_TRUE(FindProject("99", &item, &found));
    EXPECT_FALSE(found);
}
