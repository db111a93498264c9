// Project rows, project deletion, entry removal, add-entry checks and entry lists.
#include "core/data/Business.h"
#include "core/shell/EntryList.h"
#include "core/shell/ProjectCommands.h"
#include "support/TestSupport.h"

#include <QRegularExpression>

using namespace kq;
using kq::test::DatabaseTest;

namespace {

// The child tables of one application, each with its key and the column naming the application.
struct ChildTable
{
    // Table name, spliced into the SQL text by the seed and check loops.
    const char* table;
    // Column holding the application key; its spelling differs from table to table, so it is kept
    // beside the table name.
    const char* applyColumn;
};
// Used by seedProject to give each application one row per table, and by the entry-removal test to
// check that only the removed application's rows went.
const ChildTable ApplicationChildren[] = {
    { "Mine_prospect_proposer_apply", "Apply_ID" },
    { "mine_prospect_survey_fare_app", "APPLY_ID" },
    { "MINE_PROSPECT_COORD_APPLY", "APPLY_ID" },
    { "MINE_PROSPECT_COORD_APPLY80", "APPLY_ID" },
    { "MINE_prospect_changeapp_Rel", "Apply_ID" },
    { "mine_prospect_complete_apply", "Apply_ID" },
};

// Tables compared by count before and after a deletion. seedProject adds the same number of rows
// to each for every project (for example two per application table and one in Mine_Proj), so
// deleting one of two seeded projects must exactly halve each count.
const char* const ProjectTables[] = {
    "Mine_Proj",
    "mine_prospect_base_apply",
    "Mine_prospect_proposer_apply",
    "mine_prospect_survey_fare_app",
    "MINE_PROSPECT_COORD_APPLY",
    "MINE_PROSPECT_COORD_APPLY80",
    "MINE_prospect_changeapp_Rel",
    "mine_prospect_complete_apply",
    "mine_prospect_change_apply",
    "mine_prospect_transfer_apply",
    "Mine_prospect_trans_body_apply",
    "mine_prospect_transfer_appRel",
    "Mine_Prospect_Year_Inspect_App",
    "Mine_Prospect_Diggings_Size",
    "FILE_LIST",
    "FILE_SCAN",
};

// Fixture that seeds whole projects through direct SQL and snapshots row counts, so the command
// tests can compare what a deletion or removal left behind.
class ShellCommandsTest : public DatabaseTest
{
protected:
    // A project `m` with two applications (keys m*10+1, m*10+2), each with one row in every
    // child table and a transfer row linked to history `his`, a change record, an inspection
    // with a size row, a material with two pages and an opinion row.
    void seedProject(int m, int his, const QString& busiNo = Busi::Transfer)
    {
        m_db->exec(QStringLiteral("insert into Mine_Proj (Mine_ID, Proj_Name, busino) values (?, ?, ?)"),
            { m, QStringLiteral("项目%1").arg(m), busiNo });
        // The history row is added only when missing, so two projects seeded with the same his
        // share one row, as the kept-history test needs.
        if (m_db->scalar(QStringLiteral("select count(*) from mine_prospect_transfer_apphis where His_ID=?"),
                    { his })
                .toInt()
            == 0)
            m_db->exec(
                QStringLiteral("insert into mine_prospect_transfer_apphis (His_ID) values (?)"), { his });
        // The change record reuses m as its ID, which keeps IDs distinct across the seeded
        // projects.
        m_db->exec(QStringLiteral(
                       "insert into mine_prospect_change_apply (ID, Mine_ID, Apply_type) values (?, ?, '2')"),
            { m, m });
        for (int n = 1; n <= 2; ++n) {
            // Application keys are m*10+n: project 1 gets 11 and 12, and project 2 gets 21 and 22,
            // which the checks below query by number.
            const int a = m * 10 + n;
            m_db->exec(
                QStringLiteral(
                    "insert into mine_prospect_base_apply (APPLY_ID, Mine_ID, Apply_No) values (?, ?, ?)"),
                { a, m, QStringLiteral("NO%1").arg(a) });
            // Each child row takes the application key as both its ID and its application column.
            for (const ChildTable& c : ApplicationChildren)
                m_db->exec(QStringLiteral("insert into %1 (ID, %2) values (?, ?)")
                               .arg(QLatin1String(c.table), QLatin1String(c.applyColumn)),
                    { a, a });
            // apply_type is the loop counter, so application 11 is part "1" and 12 is part "2";
            // both have ATTORNTYPE '2', a partial transfer, which the entry caption test reads.
            m_db->exec(QStringLiteral(
                           "insert into mine_prospect_transfer_apply (ID, Apply_ID, ATTORNTYPE, apply_type) "
                           "values (?, ?, '2', ?)"),
                { a, a, QString::number(n) });
            m_db->exec(
                QStringLiteral("insert into Mine_prospect_trans_body_apply (ID, TRANSFER_ID) values (?, ?)"),
                { a, a });
            // Every transfer link of the project points at the same history id his.
            m_db->exec(QStringLiteral("insert into mine_prospect_transfer_appRel (ID, TRANSFER_ID, His_ID) "
                                      "values (?, ?, ?)"),
                { a, a, his });
            // These rows are keyed by the text application number; DeleteProject leaves them
            // alone, as the deletion test checks.
            m_db->exec(QStringLiteral("insert into mine_setting_instance (Apply_no) values (?)"),
                { QStringLiteral("NO%1").arg(a) });
        }
        m_db->exec(QStringLiteral("insert into Mine_Prospect_Year_Inspect_App (ID, MINE_ID) values (?, ?)"),
            { m, m });
        m_db->exec(QStringLiteral("insert into Mine_Prospect_Diggings_Size (ID, Inspect_ID) values (?, ?)"),
            { m, m });
        m_db->exec(
            QStringLiteral("insert into FILE_LIST (ID, Mine_ID, File_name) values (?, ?, 'x')"), { m, m });
        // Two scan pages per project tie to FILE_LIST through Table_Name and pk_values, the
        // project id as text. Their IDs m*10+page overlap the application keys, but in another
        // table.
        for (int page = 1; page <= 2; ++page)
            m_db->exec(QStringLiteral("insert into FILE_SCAN (ID, pk_values, Table_Name, scan_pk, page_no) "
                                      "values (?, ?, 'FILE_LIST', 'ID', ?)"),
                { m * 10 + page, QString::number(m), page });
    }

    // Snapshot of every table in ProjectTables plus the history and setting tables, which are
    // counted separately because deletion may keep their rows.
    QMap<QString, int> counts()
    {
        QMap<QString, int> c;
        for (const char* t : ProjectTables)
            c[QLatin1String(t)] = m_db->count(QLatin1String(t));
        c[QStringLiteral("mine_prospect_transfer_apphis")]
            = m_db->count(QStringLiteral("mine_prospect_transfer_apphis"));
        c[QStringLiteral("mine_setting_instance")] = m_db->count(QStringLiteral("mine_setting_instance"));
        return c;
    }
};

} // namespace

// On an empty Mine_Proj the ids come back as "1" and "2", in creation order. The name is stored
// exactly as given, spaces included. An empty remark leaves Remark null, while "2" is stored.
// System_Type is set to "4", and busino is the business passed in.
TEST_F(ShellCommandsTest, NewProjectRowHasRegistryGuidSystemTypeAndRemarkOnlyWhenSet)
{
    QString id1;
    QString id2;
    QString error;
    ASSERT_TRUE(CreateProjectRow(QStringLiteral(" 项目 "), Busi::Licence, QString(), &id1, mainDb(), &error))
        << error.toStdString();
    ASSERT_TRUE(
        CreateProjectRow(QStringLiteral("变更"), Busi::Change, QStringLiteral("2"), &id2, mainDb(), &error));
    EXPECT_EQ(id1, QStringLiteral("1"));
    EXPECT_EQ(id2, QStringLiteral("2"));

    EXPECT_EQ(m_db->scalar(QStringLiteral("select Proj_Name from Mine_Proj where Mine_ID=1")).toString(),
        QStringLiteral(" 项目 ")); // as typed, not trimmed
    EXPECT_TRUE(m_db->scalar(QStringLiteral("select Remark from Mine_Proj where Mine_ID=1")).isNull());
    EXPECT_EQ(m_db->scalar(QStringLiteral("select Remark from Mine_Proj where Mine_ID=2")).toString(),
        QStringLiteral("2"));
    EXPECT_EQ(m_db->scalar(QStringLiteral("select System_Type from Mine_Proj where Mine_ID=1")).toString(),
        QStringLiteral("4"));
    EXPECT_EQ(m_db->scalar(QStringLiteral("select busino from Mine_Proj where Mine_ID=2")).toString(),
        Busi::Change);

    // pguid must be a braced GUID of upper-case hex digits in 8-4-4-4-12 groups, and the two rows
    // must get different values.
    const QRegularExpression guid(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    const QString g1 = m_db->scalar(QStringLiteral("select pguid from Mine_Proj where Mine_ID=1")).toString();
    const QString g2 = m_db->scalar(QStringLiteral("select pguid from Mine_Proj where Mine_ID=2")).toString();
    EXPECT_TRUE(guid.match(g1).hasMatch()) << g1.toStdString();
    EXPECT_TRUE(guid.match(g2).hasMatch()) << g2.toStdString();
    EXPECT_NE(g1, g2);
}

// With two projects seeded alike, deleting project 1 halves each ProjectTables count. The queries
// below prove the removed half is project 1's own rows: its application keys 11 and 12, and its
// scan pages with pk_values '1'.
TEST_F(ShellCommandsTest, DeletingAProjectRemovesEveryChildRowAndNothingOfOthers)
{
    seedProject(1, 100);
    seedProject(2, 200);
    const QMap<QString, int> before = counts();

    QString error;
    ASSERT_TRUE(DeleteProject(QStringLiteral("1"), mainDb(), &error)) << error.toStdString();

    const QMap<QString, int> after = counts();
    for (const char* t : ProjectTables)
        EXPECT_EQ(after.value(QLatin1String(t)) * 2, before.value(QLatin1String(t))) << t;
    // Nothing of project 1 is left anywhere.
    EXPECT_EQ(
        m_db->scalar(QStringLiteral("select count(*) from mine_prospect_base_apply where Mine_ID=1")).toInt(),
        0);
    EXPECT_EQ(m_db->scalar(QStringLiteral(
                               "select count(*) from MINE_PROSPECT_COORD_APPLY80 where APPLY_ID in (11,12)"))
                  .toInt(),
        0);
    EXPECT_EQ(m_db->scalar(QStringLiteral("select count(*) from FILE_SCAN where pk_values='1'")).toInt(), 0);
    EXPECT_EQ(m_db->scalar(QStringLiteral("select count(*) from FILE_SCAN where pk_values='2'")).toInt(), 2);
    // Its own history row went; project 2's stayed. Opinion rows are not the project's.
    EXPECT_EQ(
        m_db->scalar(QStringLiteral("select count(*) from mine_prospect_transfer_apphis where His_ID=100"))
            .toInt(),
        0);
    EXPECT_EQ(
        m_db->scalar(QStringLiteral("select count(*) from mine_prospect_transfer_apphis where His_ID=200"))
            .toInt(),
        1);
    // The setting rows are keyed by application number, yet deletion leaves their count unchanged.
    EXPECT_EQ(after.value(QStringLiteral("mine_setting_instance")),
        before.value(QStringLiteral("mine_setting_instance")));
}

// Both projects link to history 100. Deleting project 1 must keep that row while project 2's links
// still reference it; only after project 2 goes does the table empty.
TEST_F(ShellCommandsTest, HistoryRowStillLinkedFromAnotherProjectIsKept)
{
    seedProject(1, 100);
    seedProject(2, 100); // both projects' links point at history 100
    ASSERT_TRUE(DeleteProject(QStringLiteral("1")));
    EXPECT_EQ(
        m_db->scalar(QStringLiteral("select count(*) from mine_prospect_transfer_apphis where His_ID=100"))
            .toInt(),
        1);
    ASSERT_TRUE(DeleteProject(QStringLiteral("2")));
    EXPECT_EQ(m_db->count(QStringLiteral("mine_prospect_transfer_apphis")), 0);
}

TEST_F(ShellCommandsTest, FailingDeletionLeavesEverythingInPlace)
{
    seedProject(1, 100);
    const QMap<QString, int> before = counts();
    // A trigger makes the last statement fail: the statements before it must be undone.
    m_db->exec(QStringLiteral("create trigger no_delete before delete on Mine_Proj begin "
                              "select raise(abort, 'refused'); end"));
    QString error;
    // The failure is reported both by the return value and by a non-empty error.
    EXPECT_FALSE(DeleteProject(QStringLiteral("1"), mainDb(), &error));
    EXPECT_FALSE(error.isEmpty());
    // Equal counts mean the child rows deleted before the trigger fired were restored, so the
    // deletion is all or nothing.
    EXPECT_EQ(counts(), before);
}

// Removing entry 11 of a transfer project deletes its base row and its row in each child table,
// while application 12 keeps all of its rows.
TEST_F(ShellCommandsTest, RemovingAnEntryDeletesOnlyThatApplication)
{
    seedProject(1, 100);
    ASSERT_TRUE(RemoveEntryRows(Busi::Transfer, QStringLiteral("11")));
    EXPECT_EQ(m_db->scalar(QStringLiteral("select count(*) from mine_prospect_base_apply where APPLY_ID=11"))
                  .toInt(),
        0);
    for (const ChildTable& c : ApplicationChildren) {
        EXPECT_EQ(m_db->scalar(QStringLiteral("select count(*) from %1 where %2=11")
                                   .arg(QLatin1String(c.table), QLatin1String(c.applyColumn)))
                      .toInt(),
            0)
            << c.table;
        EXPECT_EQ(m_db->scalar(QStringLiteral("select count(*) from %1 where %2=12")
                                   .arg(QLatin1String(c.table), QLatin1String(c.applyColumn)))
                      .toInt(),
            1)
            << c.table;
    }
    // Each of these tables held two rows, one per application. One remains, so only entry 11's
    // transfer row, link and body row were removed.
    EXPECT_EQ(m_db->count(QStringLiteral("mine_prospect_transfer_apply")), 1);
    EXPECT_EQ(m_db->count(QStringLiteral("mine_prospect_transfer_appRel")), 1);
    EXPECT_EQ(m_db->count(QStringLiteral("Mine_prospect_trans_body_apply")), 1);
    // The shared history row is still linked from the other entry.
    EXPECT_EQ(m_db->count(QStringLiteral("mine_prospect_transfer_apphis")), 1);
    // The project row and its change record are not part of an entry and survive.
    EXPECT_EQ(m_db->count(QStringLiteral("Mine_Proj")), 1);
    EXPECT_EQ(m_db->count(QStringLiteral("mine_prospect_change_apply")), 1);

    // An unsaved entry deletes nothing.
    const int rows = m_db->count(QStringLiteral("mine_prospect_base_apply"));
    // NewEntryId marks an entry not yet saved; removing it succeeds without deleting any row.
    EXPECT_TRUE(RemoveEntryRows(Busi::Transfer, NewEntryId));
    EXPECT_EQ(m_db->count(QStringLiteral("mine_prospect_base_apply")), rows);
}

// Inspection entries are keyed by inspection ID, and here that number also exists as application
// 11; removal must touch only the inspection tables.
TEST_F(ShellCommandsTest, RemovingAnInspectionEntryNeverTouchesApplicationsSharingTheNumber)
{
    seedProject(1, 100);
    // Inspection 11 shares its number with application 11.
    m_db->exec(QStringLiteral("insert into Mine_Prospect_Year_Inspect_App (ID, MINE_ID) values (11, 1)"));
    m_db->exec(QStringLiteral("insert into Mine_Prospect_Diggings_Size (ID, Inspect_ID) values (11, 11)"));
    ASSERT_TRUE(RemoveEntryRows(Busi::Inspection, QStringLiteral("11")));
    EXPECT_EQ(m_db->scalar(QStringLiteral("select count(*) from Mine_Prospect_Year_Inspect_App where ID=11"))
                  .toInt(),
        0);
    EXPECT_EQ(
        m_db->scalar(QStringLiteral("select count(*) from Mine_Prospect_Diggings_Size where Inspect_ID=11"))
            .toInt(),
        0);
    // Application 11 and its coordinate row remain, so the number was not looked up in the
    // application tables.
    EXPECT_EQ(m_db->scalar(QStringLiteral("select count(*) from mine_prospect_base_apply where APPLY_ID=11"))
                  .toInt(),
        1);
    EXPECT_EQ(m_db->scalar(QStringLiteral("select count(*) from MINE_PROSPECT_COORD_APPLY where APPLY_ID=11"))
                  .toInt(),
        1);
    // The other inspection and its size row stay.
    EXPECT_EQ(m_db->count(QStringLiteral("Mine_Prospect_Year_Inspect_App")), 1);
    EXPECT_EQ(m_db->count(QStringLiteral("Mine_Prospect_Diggings_Size")), 1);
}

// CheckAddEntry succeeds as a query in every case; whether another entry may be added comes back
// through refusal, which is empty when allowed. Only transfer and change businesses are ever
// allowed.
TEST_F(ShellCommandsTest, AddEntryChecks)
{
    m_db->exec(
        QStringLiteral("insert into Mine_Proj (Mine_ID, Proj_Name, busino) values (1, 'a', '050209')"));
    m_db->exec(QStringLiteral("insert into mine_prospect_base_apply (APPLY_ID, Mine_ID) values (5, 1)"));
    struct Case
    {
        QString busiNo;
        QString transferType; // null: no transfer row
        QString changeType; // null: no change record
        QString refusal;
    };
    // A transfer with no transfer row is allowed. A whole transfer "1" is refused, an empty type
    // asks for the first record's type, and a partial "2" is allowed. Change records follow the
    // same pattern, with "2" as the allowed kind. The business passed in decides, not the
    // project's own busino.
    const QList<Case> cases = {
        { Busi::Licence, {}, {}, QStringLiteral("只有分宗变更和部分转让才能添加多条申请信息") },
        { Busi::Cancellation, {}, {}, QStringLiteral("只有分宗变更和部分转让才能添加多条申请信息") },
        { Busi::Transfer, {}, {}, {} },
        { Busi::Transfer, QStringLiteral("1"), {}, QStringLiteral("只有部分转让才能添加多条申请信息") },
        { Busi::Transfer, QStringLiteral(""), {}, QStringLiteral("请先录入第一条记录转让类型") },
        { Busi::Transfer, QStringLiteral("2"), {}, {} },
        { Busi::Change, {}, {}, {} },
        { Busi::Change, {}, QStringLiteral("1"), QStringLiteral("只有分割变更才能添加多条申请信息") },
        { Busi::Change, {}, QStringLiteral(""), QStringLiteral("请先录入第一条记录变更类型") },
        { Busi::Change, {}, QStringLiteral("2"), {} },
    };
    for (const Case& c : cases) {
        // Each case starts with no transfer or change row, so a row left by the previous case
        // cannot sway the check.
        m_db->exec(QStringLiteral("delete from mine_prospect_transfer_apply"));
        m_db->exec(QStringLiteral("delete from mine_prospect_change_apply"));
        // isNull, not isEmpty: an empty string still inserts a row whose type is blank, which is
        // how the cases asking for the type arise.
        if (!c.transferType.isNull())
            m_db->exec(
                QStringLiteral(
                    "insert into mine_prospect_transfer_apply (ID, Apply_ID, ATTORNTYPE) values (1, 5, ?)"),
                { c.transferType });
        if (!c.changeType.isNull())
            m_db->exec(
                QStringLiteral(
                    "insert into mine_prospect_change_apply (ID, Mine_ID, Apply_type) values (1, 1, ?)"),
                { c.changeType });
        // refusal starts non-empty, so the allowed cases prove the function clears it rather than
        // leaving it untouched.
        QString refusal = QStringLiteral("unset");
        ASSERT_TRUE(CheckAddEntry(c.busiNo, QStringLiteral("1"), &refusal));
        EXPECT_EQ(refusal, c.refusal) << c.busiNo.toStdString() << " " << c.transferType.toStdString() << "/"
                                      << c.changeType.toStdString();
    }
}

// Application 11 is the transferred part and carries its own name. Application 12 is the retained
// part and, having no name, shows the placeholder 矿山名称. A scanned-material entry with id -2 and
// kind "1" follows the applications.
TEST_F(ShellCommandsTest, EntryCaptionsOfAPartialTransferCarryTheirParts)
{
    seedProject(1, 100);
    m_db->exec(QStringLiteral("update mine_prospect_base_apply set projet_name='甲矿' where APPLY_ID=11"));
    QString type = QStringLiteral("x");
    QString part = QStringLiteral("x");
    QList<EntryItem> entries;
    ASSERT_TRUE(ListEntries(Busi::Transfer, QStringLiteral("1"), &type, &part, &entries));
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].caption, QStringLiteral("（转让部分）甲矿"));
    EXPECT_EQ(entries[1].caption, QStringLiteral("（保留部分）矿山名称"));
    EXPECT_EQ(entries[2].caption, QStringLiteral("扫描材料"));
    EXPECT_EQ(entries[0].id, QStringLiteral("11"));
    EXPECT_EQ(entries[1].id, QStringLiteral("12"));
    EXPECT_EQ(entries[2].id, QStringLiteral("-2"));
    EXPECT_EQ(entries[0].kind, QStringLiteral("0"));
    EXPECT_EQ(entries[2].kind, QStringLiteral("1"));
    // The run values follow the last entry read.
    EXPECT_EQ(type, QStringLiteral("2"));
    // Both come from application 12, the last one read: ATTORNTYPE '2' and apply_type '2' replace
    // the initial "x".
    EXPECT_EQ(part, QStringLiteral("2"));
}

// With no applications, the list holds a placeholder with id -1 plus one further entry. Its
// caption takes the part from the type and part passed in, but only for a transfer business with
// type "2". The project row is a transfer in every case, so it is the business argument that
// decides.
TEST_F(ShellCommandsTest, ProjectWithoutApplicationsGetsAPlaceholderWithTheCurrentPart)
{
    m_db->exec(
        QStringLiteral("insert into Mine_Proj (Mine_ID, Proj_Name, busino) values (1, 'a', '050209')"));
    struct Case
    {
        QString busiNo, type, part, caption;
    };
    const QList<Case> cases = {
        { Busi::Transfer, QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("（转让部分）矿山名称") },
        { Busi::Transfer, QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("（保留部分）矿山名称") },
        { Busi::Transfer, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("矿山名称") },
        { Busi::Licence, QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("矿山名称") },
        { Busi::Inspection, {}, {}, QStringLiteral("矿山名称") },
    };
    for (const Case& c : cases) {
        QString type = c.type;
        QString part = c.part;
        QList<EntryItem> entries;
        ASSERT_TRUE(ListEntries(c.busiNo, QStringLiteral("1"), &type, &part, &entries));
        ASSERT_EQ(entries.size(), 2);
        EXPECT_EQ(entries[0].caption, c.caption);
        EXPECT_EQ(entries[0].id, QStringLiteral("-1"));
        // With no application read, type and part come back as they were passed.
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(part, c.part);
    }
}

// Entries follow the four inspection rows in ID order, 7 to 10, with one more entry after them.
TEST_F(ShellCommandsTest, InspectionEntriesAreTheProjectsInspectionRows)
{
    m_db->exec(
        QStringLiteral("insert into Mine_Proj (Mine_ID, Proj_Name, busino) values (3, 'a', '050204')"));
    m_db->exec(QStringLiteral("insert into mine_prospect_base_apply (APPLY_ID, Mine_ID) values (1, 3)"));
    m_db->exec(QStringLiteral(
        "insert into Mine_Prospect_Year_Inspect_App (ID, MINE_ID, PROJET_NAME) values (7, 3, '乙')"));
    m_db->exec(QStringLiteral("insert into Mine_Prospect_Year_Inspect_App (ID, MINE_ID) values (8, 3)"));
    m_db->exec(QStringLiteral(
        "insert into Mine_Prospect_Year_Inspect_App (ID, MINE_ID, PROJET_NAME) values (9, 3, '  丙矿 ')"));
    m_db->exec(QStringLiteral(
        "insert into Mine_Prospect_Year_Inspect_App (ID, MINE_ID, PROJET_NAME) values (10, 3, '   ')"));
    QString type;
    QString part;
    QList<EntryItem> entries;
    ASSERT_TRUE(ListEntries(Busi::Inspection, QStringLiteral("3"), &type, &part, &entries));
    ASSERT_EQ(entries.size(), 5);
    // Names are trimmed, so '  丙矿 ' shows as 丙矿, while a blank name (row 10) or a missing one (row
    // 8) falls back to the placeholder 矿山名称.
    EXPECT_EQ(entries[2].caption, QStringLiteral("丙矿"));
    EXPECT_EQ(entries[3].caption, QStringLiteral("矿山名称"));
    EXPECT_EQ(entries[0].caption, QStringLiteral("乙"));
    EXPECT_EQ(entries[0].id, QStringLiteral("7"));
    EXPECT_EQ(entries[1].caption, QStringLiteral("矿山名称"));
    EXPECT_EQ(entries[1].id, QStringLiteral("8"));
}
