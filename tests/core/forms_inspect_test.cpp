// Annual inspection: its checks, the size grid's key rule and the store of the inspection
// and size rows.
#include "core/forms/InspectChecks.h"
#include "core/forms/InspectStore.h"
#include "support/TestSupport.h"

#include <QSqlQuery>

using namespace kq;
using namespace kq::test;

namespace {

InspectValues complete()
{
    InspectValues v;
    // Texts are keyed by their column name, and InspectFaults looks them up there.
    v.texts = { { "PROJET_NAME", "某矿年检" }, { "PROPOSER", "某公司" }, { "SURVEY_UNITS", "一〇一队" },
        { "Certificate_no", "DEMO5200000001" }, { "TOTAL_AREA", "12" }, { "Year", "2024" },
        { "Permit_No", "T52120080102001234" } };
    v.surveyMineKind = { "煤", "0101" };
    v.economyType = { "国有全资", 1, "110" };
    v.effectDateStart = "2008-01-02";
    v.effectDateStop = "2011-01-01";
    return v;
}

} // namespace

// An empty form yields all eleven messages in this fixed order. Emptying any one required field of
// a complete form yields exactly that field's message.
TEST(InspectChecks, EveryMissingFieldInOrder)
{
    const QStringList all = InspectFaults(InspectValues());
    EXPECT_EQ(all,
        QStringList({ "项目名称不能为空", "探矿权人不能为空", "勘查单位不能为空", "勘查资格证号不能为空",
            "勘查矿种不能为空", "经济类型不能为空", "有效期期不能为空", "有效期止不能为空", "面积不能为空",
            "年检年度不能为空", "许可证号不能为空" }));
    EXPECT_TRUE(InspectFaults(complete()).isEmpty());

    struct Case
    {
        const char* column; // emptied text column, or nullptr for the special fields below
        void (*clear)(InspectValues&);
        const char* fault;
    };
    // The two text columns are dropped from the map rather than set to "", so a missing key counts
    // as empty. The other three fields are cleared through the captureless lambdas, which convert
    // to the plain function pointer.
    const Case cases[] = {
        { "Year", nullptr, "年检年度不能为空" },
        { "Permit_No", nullptr, "许可证号不能为空" },
        { nullptr, [](InspectValues& v) { v.effectDateStop.clear(); }, "有效期止不能为空" },
        { nullptr, [](InspectValues& v) { v.economyType = {}; }, "经济类型不能为空" },
        { nullptr, [](InspectValues& v) { v.surveyMineKind = {}; }, "勘查矿种不能为空" },
    };
    for (const Case& c : cases) {
        InspectValues v = complete();
        if (c.column)
            v.texts.remove(QLatin1String(c.column));
        else
            c.clear(v);
        // The fault is streamed after the check so that a failing case names itself.
        EXPECT_EQ(InspectFaults(v), QStringList({ QString::fromUtf8(c.fault) })) << c.fault;
    }
    // A text of spaces is not empty; the second page is never checked.
    InspectValues spaces = complete();
    spaces.texts["PROPOSER"] = "  ";
    EXPECT_TRUE(InspectFaults(spaces).isEmpty());
}

// The key filter decides by the field of the clicked column, whatever its case. The MINE_KIND
// column takes no key at all, not even backspace. The two size columns take numeric text plus
// backspace and return, but not letters or other characters. Any other column, or none, takes
// everything.
TEST(InspectChecks, SizeGridKeysByClickedColumn)
{
    struct Case
    {
        const char* field;
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        { "MINE_KIND", "a", false },
        { "mine_kind", "1", false },
        { "MINE_KIND", "\b", false },
        { "CORTROL_SIZE", "12.5", true },
        { "cortrol_size", "x", false },
        { "FORECAST_SIZE", "\b", true },
        { "FORECAST_SIZE", "\r", true },
        { "FORECAST_SIZE", "大", false },
        { "", "x", true },
        { "ID", "x", true },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SizeGridAcceptsKey(QString::fromUtf8(c.field), QString::fromUtf8(c.text)), c.accepted)
            << c.field << " " << c.text;
    }
}

// Seeds inspection 6 for mine 1 and size row 9 under it. The keys expected later (7, then 10, 11
// and 12) are each one past the largest key so far.
class InspectStoreTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        m_db->exec("insert into Mine_Prospect_Year_Inspect_App (ID, MINE_ID) values (6, 1)");
        m_db->exec("insert into Mine_Prospect_Diggings_Size (ID, Inspect_ID) values (9, 6)");
    }
};

// Each text box and memo must name a real column of the inspection table: 38 names in all, none
// repeated.
TEST_F(InspectStoreTest, EveryFieldHasItsColumn)
{
    QStringList columns;
    for (const InspectTextField& f : InspectTextFields())
        columns << QLatin1String(f.column);
    for (const InspectMemoField& f : InspectMemoFields())
        columns << QLatin1String(f.column);
    EXPECT_EQ(columns.size(), 38); // 35 boxes and 3 memos
    // removeDuplicates returns how many it removed, so zero means every column is named once.
    EXPECT_EQ(columns.removeDuplicates(), 0);
    for (const QString& c : columns) {
        // Each column is selected on its own so that a failing one is named.
        QSqlQuery q(m_db->db());
        EXPECT_TRUE(q.exec(QStringLiteral("select %1 from Mine_Prospect_Year_Inspect_App").arg(c)))
            << c.toStdString();
    }
}

TEST_F(InspectStoreTest, InspectionRoundTrip)
{
    int id = 0;
    // The new inspection takes key 7, one past the seeded 6, and carries mine 3.
    ASSERT_TRUE(InsertInspection(3, &id, m_db->db()));
    EXPECT_EQ(id, 7);
    EXPECT_EQ(m_db->scalar("select MINE_ID from Mine_Prospect_Year_Inspect_App where ID=7").toInt(), 3);

    InspectValues v = complete();
    // The padded project name is stored trimmed, the permit number is stored with its spaces, and
    // the memo's newlines and spaces are trimmed off ("成果").
    v.texts["PROJET_NAME"] = "  某矿年检  ";
    v.texts["Permit_No"] = " T5212 ";
    v.texts["Res_Survey_Cost"] = "12.5";
    v.texts["Other_Technician"] = " 3 ";
    v.texts["Perambulate_Production"] = "\n 成果 \n";
    v.fillInFormDate = "2024-03-05";
    QString error;
    ASSERT_TRUE(WriteInspection(id, v, m_db->db(), &error)) << error.toStdString();
    EXPECT_EQ(m_db->scalar("select PROJET_NAME from Mine_Prospect_Year_Inspect_App where ID=7").toString(),
        QStringLiteral("某矿年检"));
    EXPECT_EQ(m_db->scalar("select Permit_No from Mine_Prospect_Year_Inspect_App where ID=7").toString(),
        " T5212 ");
    EXPECT_EQ(m_db->scalar("select Perambulate_Production from Mine_Prospect_Year_Inspect_App where ID=7")
                  .toString(),
        QStringLiteral("成果"));
    // Coded combos store only their code: "110" for the economy type and "0101" for the mine kind.
    EXPECT_EQ(
        m_db->scalar("select economy_kind from Mine_Prospect_Year_Inspect_App where ID=7").toString(), "110");
    EXPECT_EQ(
        m_db->scalar("select SURVEY_MINE_KIND from Mine_Prospect_Year_Inspect_App where ID=7").toString(),
        "0101");

    InspectValues back;
    bool found = false;
    ASSERT_TRUE(ReadInspection(id, &back, &found, m_db->db()));
    ASSERT_TRUE(found);
    EXPECT_EQ(back.text("PROJET_NAME"), QStringLiteral("某矿年检"));
    EXPECT_EQ(back.text("Permit_No"), " T5212 ");
    EXPECT_EQ(back.text("Res_Survey_Cost"), "12.5");
    // " 3 " comes back as "3", while the permit number keeps its spaces.
    EXPECT_EQ(back.text("Other_Technician"), "3");
    // A column never written reads back as an empty string.
    EXPECT_EQ(back.text("Exist_Mostly_Problem"), "");
    EXPECT_EQ(back.economyType.text, QStringLiteral("国有全资"));
    EXPECT_EQ(back.economyType.code, "110");
    EXPECT_EQ(back.surveyMineKind.text, QStringLiteral("煤"));
    EXPECT_EQ(back.surveyMineKind.code, "0101");
    EXPECT_EQ(back.effectDateStart, "2008-01-02");
    EXPECT_EQ(back.fillInFormDate, "2024-03-05");

    // An empty fill-in date keeps the stored one, empty validity dates clear theirs, and no
    // selected economy type keeps its code.
    InspectValues cleared = v;
    cleared.fillInFormDate.clear();
    cleared.effectDateStart.clear();
    cleared.economyType = { "不在列表", -1, "" };
    ASSERT_TRUE(WriteInspection(id, cleared, m_db->db()));
    ASSERT_TRUE(ReadInspection(id, &back, &found, m_db->db()));
    EXPECT_EQ(back.fillInFormDate, "2024-03-05");
    EXPECT_EQ(back.effectDateStart, "");
    // The stop date is still set in the cleared values, so it stays.
    EXPECT_EQ(back.effectDateStop, "2011-01-01");
    EXPECT_EQ(back.economyType.code, "110");

    // Writing a key with no row fails. Reading one succeeds but reports found as false.
    EXPECT_FALSE(WriteInspection(99, v, m_db->db(), &error));
    ASSERT_TRUE(ReadInspection(99, &back, &found, m_db->db()));
    EXPECT_FALSE(found);
}

TEST_F(InspectStoreTest, SizeRows)
{
    int first = 0;
    int second = 0;
    // New size keys follow the largest key in the table, whatever the inspection: 10 for
    // inspection 6, then 11 for inspection 5.
    ASSERT_TRUE(InsertDiggingsSize(6, &first, m_db->db()));
    ASSERT_TRUE(InsertDiggingsSize(5, &second, m_db->db()));
    EXPECT_EQ(first, 10);
    EXPECT_EQ(second, 11);

    QList<DiggingsSizeRow> rows;
    // Only rows of inspection 6 are read, in key order: the seeded 9 and the new 10.
    ASSERT_TRUE(ReadDiggingsSizes(6, &rows, m_db->db()));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).id, 9);
    EXPECT_EQ(rows.at(1).id, 10);

    rows[0].mineKind = "0101";
    rows[0].controlSize = "大型";
    rows[1].forecastSize = "12.5";
    rows.append({ 0, 0, "0101", "1", "2" }); // a row without key or inspection
    QString error;
    // The list is passed by pointer so the write can fill in the appended row's key (12) and
    // inspection (6).
    ASSERT_TRUE(WriteDiggingsSizes(6, &rows, m_db->db(), &error)) << error.toStdString();
    EXPECT_EQ(rows.at(2).id, 12);
    EXPECT_EQ(rows.at(2).inspectId, 6);

    QList<DiggingsSizeRow> back;
    ASSERT_TRUE(ReadDiggingsSizes(6, &back, m_db->db()));
    EXPECT_EQ(back, rows);

    // Deleting row 10 leaves rows 9 and 12 under inspection 6.
    ASSERT_TRUE(DeleteDiggingsSize(10, m_db->db()));
    ASSERT_TRUE(ReadDiggingsSizes(6, &back, m_db->db()));
    EXPECT_EQ(back.size(), 2);

    // A keyed row that is gone fails the write, and nothing of it stays.
    rows[0].controlSize = "小型";
    // The list still holds the deleted row 10, so the write fails. Row 9's CORTROL_SIZE stays
    // "大型", so its own update in the same write was undone too.
    EXPECT_FALSE(WriteDiggingsSizes(6, &rows, m_db->db(), &error));
    EXPECT_EQ(m_db->scalar("select CORTROL_SIZE from Mine_Prospect_Diggings_Size where ID=9").toString(),
        QStringLiteral("大型"));
}
