// Change, continuation and retention applications: the page checks, the permit-number input,
// what the change type decides, and the change record and relation rows in the database.
#include "core/data/Database.h"
#include "core/forms/ChangeChecks.h"
#include "core/forms/ChangeStore.h"
#include "core/forms/ChangeValues.h"
#include "support/TestSupport.h"

using namespace kq;
using namespace kq::test;

namespace {

// Passes ChangeFaults with nothing to spare: a 13-character archive number, a change reason, a
// first set-up date and one 18-character permit number. Each fault case edits a copy of it.
ChangeValues validValues()
{
    ChangeValues v;
    v.firstTimeSetup = QStringLiteral("2003-05-01");
    v.projectRecordNo = QStringLiteral("1234567890123");
    v.changeReason = QStringLiteral("扩大范围");
    v.permitNumbers = { QStringLiteral("T12345678901234567") };
    return v;
}

// Each case holds a captureless lambda, converted to a plain function pointer, that edits a fresh
// copy of validValues before the faults are compared.
struct FaultCase
{
    const char* name;
    void (*edit)(ChangeValues&);
    QStringList faults;
};

// Faults come in a fixed order: reason, permit list, first set-up date, archive number, then
// archive-number length. An empty archive number yields both of the last two lines, since a length
// of zero is neither 13 nor 18. Lengths 12 and 14 yield only the length line.
TEST(ChangeChecks, FaultsInTheFormsOrder)
{
    const FaultCase cases[] = {
        { "valid 13", [](ChangeValues&) {}, {} },
        { "valid 18", [](ChangeValues& v) { v.projectRecordNo = QStringLiteral("T2003.123456789012"); }, {} },
        { "empty archive number", [](ChangeValues& v) { v.projectRecordNo.clear(); },
            { QStringLiteral("项目档案号不能为空"), QStringLiteral("项目档案号长度只能为13位或者18位") } },
        { "14 characters", [](ChangeValues& v) { v.projectRecordNo = QStringLiteral("12345678901234"); },
            { QStringLiteral("项目档案号长度只能为13位或者18位") } },
        { "12 characters", [](ChangeValues& v) { v.projectRecordNo = QStringLiteral("123456789012"); },
            { QStringLiteral("项目档案号长度只能为13位或者18位") } },
        { "reason and list",
            [](ChangeValues& v) {
                v.changeReason.clear();
                v.permitNumbers.clear();
            },
            { QStringLiteral("变更原因不能为空"), QStringLiteral("变更证号列表不能为空") } },
        { "everything empty", [](ChangeValues& v) { v = ChangeValues(); },
            { QStringLiteral("变更原因不能为空"), QStringLiteral("变更证号列表不能为空"),
                QStringLiteral("首次设立时间不能为空"), QStringLiteral("项目档案号不能为空"),
                QStringLiteral("项目档案号长度只能为13位或者18位") } },
    };
    for (const FaultCase& c : cases) {
        ChangeValues v = validValues();
        c.edit(v);
        EXPECT_EQ(ChangeFaults(v), c.faults) << c.name;
    }
    // ChangeFaultText ends every line with CRLF, including the last.
    EXPECT_EQ(ChangeFaultText({ QStringLiteral("a"), QStringLiteral("b") }), QStringLiteral("a\r\nb\r\n"));
}

// The input is trimmed first, so surrounding spaces neither fail the format nor hide a duplicate:
// " 1100000310001" still matches the listed number. After trimming, empty text gives the prompt.
// Otherwise the text must be exactly 13 or 18 ASCII digits, '.' or 'T' in either case, or the
// format message is returned.
TEST(ChangeChecks, PermitNumberInput)
{
    const QString listed = QStringLiteral("1100000310001");
    const QString notNumber = QStringLiteral("许可证号只能为13位或者18位，由数字、\".\"和\"T\"组成");
    const struct
    {
        QString text;
        QString fault;
    } cases[] = {
        { QStringLiteral("1234567890123"), {} },
        { QStringLiteral("T11000003100012345"), {} },
        { QStringLiteral("t1100000310001234."), {} },
        { QStringLiteral("  1234567890123  "), {} }, // trimmed
        { QString(), QStringLiteral("请输入许可证号") },
        { QStringLiteral("   "), QStringLiteral("请输入许可证号") },
        { QStringLiteral("12345678901234"), notNumber },
        { QStringLiteral("123456789012"), notNumber },
        { QStringLiteral("A234567890123"), notNumber },
        { QStringLiteral("12345678901x3"), notNumber },
        { QStringLiteral("1234567 90123"), notNumber },
        { QStringLiteral("１２３４５６７８９０１２３"), notNumber }, // full-width digits
        { listed, QStringLiteral("该证号已经加入列表,请重新输入其他许可证号再行添加!") },
        { QStringLiteral(" ") + listed,
            QStringLiteral("该证号已经加入列表,请重新输入其他许可证号再行添加!") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PermitInputFault(c.text, { listed }), c.fault) << c.text.toStdString();
}

// Types 1 to 5 each get their own title and project kind. Empty and unknown types such as "9" take
// type 2's title but project kind "10". Only type 3 allows several permits, and only types 4 and 5
// turn the change-kind boxes off.
TEST(ChangeValues, WhatTheChangeTypeDecides)
{
    const struct
    {
        QString type;
        QString title;
        QString kind;
        bool boxes;
        bool several;
    } cases[] = {
        { "1", "一般变更", "20", true, false },
        { "2", "分宗变更", "20", true, false },
        { "3", "合并变更", "20", true, true },
        { "4", "矿权延续", "30", false, false },
        { "5", "矿权保留", "40", false, false },
        { "", "分宗变更", "10", true, false },
        { "9", "分宗变更", "10", true, false },
    };
    for (const auto& c : cases) {
        const ChangeTypeInfo info = changeTypeInfo(c.type);
        EXPECT_EQ(info.title, c.title) << c.type.toStdString();
        EXPECT_EQ(info.projectKind, c.kind) << c.type.toStdString();
        EXPECT_EQ(info.changeKindEnabled, c.boxes) << c.type.toStdString();
        EXPECT_EQ(info.severalPermits, c.several) << c.type.toStdString();
    }
}

// changeKindText writes one digit per flag in the order proposer, mine kind, diggings, so proposer
// plus diggings gives "101". With the boxes disabled, every digit is 0 whatever the flags say.
TEST(ChangeValues, ChangeKindText)
{
    ChangeValues v;
    v.proposerChange = true;
    v.diggingsChange = true;
    EXPECT_EQ(changeKindText(v), QStringLiteral("101"));
    v.changeKindEnabled = false; // continuation and retention
    EXPECT_EQ(changeKindText(v), QStringLiteral("000"));

    ChangeValues read;
    // applyChangeKind reads characters by position: "0111" clears proposer and sets the next two
    // flags, and the fourth character is ignored.
    applyChangeKind(QStringLiteral("0111"), &read);
    EXPECT_FALSE(read.proposerChange);
    EXPECT_TRUE(read.mineKindChange);
    EXPECT_TRUE(read.diggingsChange);
    ChangeValues odd;
    odd.proposerChange = true; // other characters change nothing
    // In "x1", the 'x' leaves proposer as it was and '1' sets mine kind. The missing third
    // character leaves diggings at its default.
    applyChangeKind(QStringLiteral("x1"), &odd);
    EXPECT_TRUE(odd.proposerChange);
    EXPECT_TRUE(odd.mineKindChange);
    EXPECT_FALSE(odd.diggingsChange);
}

class ChangeStoreTest : public DatabaseTest
{
protected:
    // Reads an application's permit list, records a failed read as a test error and returns the
    // numbers that were read.
    QStringList permits(int applyId)
    {
        QStringList numbers;
        QString error;
        EXPECT_TRUE(ReadPermitList(applyId, &numbers, mainDb(), &error)) << error.toStdString();
        return numbers;
    }
};

// Row 7 belongs to mine 99, so mine 3 has no change record and one is added under key 7 + 1 = 8
// with the given apply type. The second call finds that record and keeps apply type "4" rather
// than the "1" passed in, which ReadChangeRecord confirms.
TEST_F(ChangeStoreTest, ChangeRecordIsCreatedOncePerProjectUnderAFreshKey)
{
    m_db->exec("insert into mine_prospect_change_apply (ID, Mine_ID, Apply_type) values (7, 99, '1')");
    int id = 0;
    bool created = false;
    QString error;
    ASSERT_TRUE(FindOrAddChangeRecord(3, QStringLiteral("4"), &id, &created, mainDb(), &error))
        << error.toStdString();
    EXPECT_TRUE(created);
    EXPECT_EQ(id, 8);
    EXPECT_EQ(m_db->scalar("select Apply_type from mine_prospect_change_apply where ID=8").toString(), "4");
    EXPECT_EQ(m_db->scalar("select Mine_ID from mine_prospect_change_apply where ID=8").toInt(), 3);

    int again = 0;
    ASSERT_TRUE(FindOrAddChangeRecord(3, QStringLiteral("1"), &again, &created, mainDb(), &error));
    EXPECT_FALSE(created);
    EXPECT_EQ(again, 8);
    EXPECT_EQ(m_db->count("mine_prospect_change_apply"), 2);

    ChangeRecord record;
    ASSERT_TRUE(ReadChangeRecord(3, &record, mainDb(), &error));
    EXPECT_TRUE(record.found);
    EXPECT_EQ(record.applyType, QStringLiteral("4"));
}

TEST_F(ChangeStoreTest, PermitsReplaceAppendAndRemovePerApplication)
{
    QString error;
    // The number is trimmed before it is stored, and the first row in the empty relation table
    // gets key 1.
    ASSERT_TRUE(AddPermit(10, 1, QStringLiteral(" 1234567890123 "), true, mainDb(), &error))
        << error.toStdString();
    EXPECT_EQ(permits(10), QStringList { "1234567890123" });
    const int firstKey = m_db->scalar("select ID from MINE_prospect_changeapp_Rel").toInt();
    EXPECT_EQ(firstKey, 1);

    // Replace: the entry's one row takes the new number.
    ASSERT_TRUE(AddPermit(10, 1, QStringLiteral("9999999999999"), true, mainDb(), &error));
    EXPECT_EQ(permits(10), QStringList { "9999999999999" });
    EXPECT_EQ(m_db->count("MINE_prospect_changeapp_Rel"), 1);

    // Append (merge change), and the same number in another application.
    ASSERT_TRUE(AddPermit(10, 1, QStringLiteral("1111111111111"), false, mainDb(), &error));
    ASSERT_TRUE(AddPermit(11, 1, QStringLiteral("1111111111111"), false, mainDb(), &error));
    EXPECT_EQ(permits(10), (QStringList { "9999999999999", "1111111111111" }));

    // Removal is scoped by application: application 11's row with the same number survives.
    ASSERT_TRUE(RemovePermit(10, QStringLiteral("1111111111111"), mainDb(), &error));
    EXPECT_EQ(permits(10), QStringList { "9999999999999" });
    EXPECT_EQ(permits(11), QStringList { "1111111111111" });
}

// CopyFirstPermit looks up the mine's change record and copies the first of its relation rows into
// the new application. With no record for mine 3, it succeeds and adds nothing.
TEST_F(ChangeStoreTest, NewEntryCopiesTheProjectsFirstPermit)
{
    QString error;
    // No change record yet: nothing to copy.
    ASSERT_TRUE(CopyFirstPermit(3, 20, mainDb(), &error)) << error.toStdString();
    EXPECT_EQ(m_db->count("MINE_prospect_changeapp_Rel"), 0);

    m_db->exec("insert into mine_prospect_change_apply (ID, Mine_ID, Apply_type) values (5, 3, '2'), "
               "(6, 4, '2')");
    m_db->exec("insert into MINE_prospect_changeapp_Rel (ID, Apply_ID, CHANG_ID, Old_Permit_No) values "
               "(1, 30, 6, 'OTHER'), (2, 20, 5, 'FIRST '), (3, 20, 5, 'SECOND')");
    // Change record 5 belongs to mine 3, so row 1 under record 6 is skipped. Of rows 2 and 3, the
    // ID 2 entry is copied: it comes back as "FIRST", keeps CHANG_ID 5 and takes key 3 + 1 = 4.
    ASSERT_TRUE(CopyFirstPermit(3, 21, mainDb(), &error)) << error.toStdString();
    EXPECT_EQ(permits(21), QStringList { "FIRST" });
    EXPECT_EQ(m_db->scalar("select CHANG_ID from MINE_prospect_changeapp_Rel where Apply_ID=21").toInt(), 5);
    EXPECT_EQ(m_db->scalar("select ID from MINE_prospect_changeapp_Rel where Apply_ID=21").toInt(), 4);
}

TEST_F(ChangeStoreTest, WritersNeedTheirRows)
{
    m_db->exec("insert into mine_prospect_change_apply (ID, Mine_ID, Apply_type) values (2, 3, '4')");
    m_db->exec("insert into mine_prospect_base_apply (APPLY_ID, Mine_ID, first_time_setup) "
               "values (8, 3, '2001-02-03')");
    ChangeValues v = validValues();
    v.proposerChange = true;
    v.changeKindEnabled = false;
    QString error;
    // With changeKindEnabled false, the stored change_kind is "000" even though proposerChange is
    // set. The reason is stored as given.
    ASSERT_TRUE(WriteChangeRecord(2, v, mainDb(), &error)) << error.toStdString();
    EXPECT_EQ(
        m_db->scalar("select change_kind from mine_prospect_change_apply where ID=2").toString(), "000");
    EXPECT_EQ(m_db->scalar("select change_reason from mine_prospect_change_apply where ID=2").toString(),
        v.changeReason);
    // No change record has ID 3, so the write fails.
    EXPECT_FALSE(WriteChangeRecord(3, v, mainDb(), &error));

    v.firstTimeSetup.clear(); // an empty date leaves the stored one
    v.projectRecordNo = QStringLiteral(" 12 ");
    // WriteChangeInfo neither checks nor trims the archive number: " 12 " is stored and read back
    // with its spaces.
    ASSERT_TRUE(WriteChangeInfo(8, v, mainDb(), &error)) << error.toStdString();
    QString first;
    QString recordNo;
    bool found = false;
    ASSERT_TRUE(ReadChangeInfo(8, &first, &recordNo, &found, mainDb(), &error));
    EXPECT_TRUE(found);
    EXPECT_EQ(first, QStringLiteral("2001-02-03"));
    EXPECT_EQ(recordNo, QStringLiteral(" 12 "));
    // Base application 9 does not exist, so this write fails too.
    EXPECT_FALSE(WriteChangeInfo(9, v, mainDb(), &error));
}

} // namespace
