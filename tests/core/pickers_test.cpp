// Picker trees and the survey unit search on small fixtures.
#include "core/pickers/PickerData.h"
#include "support/TestSupport.h"

using namespace kq;
using kq::test::DatabaseTest;

namespace {

// Fixture that empties the four picker tables before each test, so every tree and search sees only
// the rows that test inserts.
class PickersTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The table names are joined into the SQL text rather than bound, because SQL parameters
        // cannot name a table; they come only from this fixed list.
        for (const char* t :
            { "mine_canton_code", "mine_kind_table", "mine_code_table", "mine_survey_qualification" })
            m_db->exec(QStringLiteral("delete from ") + QLatin1String(t));
    }
    void canton(const char* code, const char* name)
    {
        m_db->exec(QStringLiteral("insert into mine_canton_code (Code, NAME) values (?, ?)"),
            { QString::fromUtf8(code), QString::fromUtf8(name) });
    }
    // The name is a QVariant so a test can store a null name, which makes an unnamed unit.
    void unit(const char* cert, const QVariant& name)
    {
        m_db->exec(QStringLiteral(
                       "insert into mine_survey_qualification (certificate_no, survey_units) values (?, ?)"),
            { QString::fromUtf8(cert), name });
    }
    // Keeps the rows' order, so comparing the result also checks the order the list or search
    // returned.
    static QStringList certs(const QList<SurveyUnitRow>& rows)
    {
        QStringList c;
        for (const SurveyUnitRow& r : rows)
            c << r.certificateNo.toString();
        return c;
    }
};

} // namespace

// Rows go in out of code order, and each level comes back sorted by code. Counties sit under the
// prefecture sharing their first four digits, and the province gets parent code 100000. 530100
// belongs to another province and shows up neither as a root nor as a child, so there is exactly
// one root.
TEST_F(PickersTest, CantonTreeGroupsCountiesUnderTheirPrefecture)
{
    canton("520200", "六盘水市");
    canton("520000", "贵州省");
    canton("520103", "云岩区");
    canton("520100", "贵阳市");
    canton("520102", "南明区");
    canton("520221", "水城县");
    canton("530100", "昆明市"); // another province: nowhere
    QList<PickerNode> roots;
    ASSERT_TRUE(BuildCantonTree(&roots));
    ASSERT_EQ(roots.size(), 1);
    const PickerNode& root = roots[0];
    EXPECT_EQ(root.data.Code, QStringLiteral("520000"));
    EXPECT_EQ(root.data.Name, QStringLiteral("贵州省"));
    EXPECT_EQ(root.data.ParentCode, QStringLiteral("100000"));
    ASSERT_EQ(root.children.size(), 2);
    EXPECT_EQ(root.children[0].data.Code, QStringLiteral("520100"));
    EXPECT_EQ(root.children[1].data.Code, QStringLiteral("520200"));
    EXPECT_EQ(root.children[0].data.ParentCode, QStringLiteral("520000"));
    ASSERT_EQ(root.children[0].children.size(), 2);
    EXPECT_EQ(root.children[0].children[0].data.Code, QStringLiteral("520102"));
    EXPECT_EQ(root.children[0].children[1].data.Code, QStringLiteral("520103"));
    EXPECT_EQ(root.children[0].children[1].data.ParentCode, QStringLiteral("520100"));
    // Each county must share its parent's four-digit prefix without being the parent's own code;
    // 520100 is a prefecture, not a county of itself.
    for (const PickerNode& prefecture : root.children) {
        for (const PickerNode& county : prefecture.children) {
            EXPECT_EQ(county.data.Code.left(4), prefecture.data.Code.left(4));
            EXPECT_NE(county.data.Code, prefecture.data.Code);
        }
    }
    ASSERT_EQ(root.children[1].children.size(), 1);
    EXPECT_EQ(root.children[1].children[0].data.Name, QStringLiteral("水城县"));
}

// With no 520000 row, the tree still has exactly one root, with empty code and name, and the
// prefecture hangs under it.
TEST_F(PickersTest, CantonTreeWithoutProvinceRowStillHasOneRoot)
{
    canton("520100", "贵阳市");
    QList<PickerNode> roots;
    ASSERT_TRUE(BuildCantonTree(&roots));
    ASSERT_EQ(roots.size(), 1);
    EXPECT_TRUE(roots[0].data.Code.isEmpty());
    EXPECT_TRUE(roots[0].data.Name.isEmpty());
    EXPECT_EQ(roots[0].children.size(), 1);
}

// Classes come back sorted by code (01, 02, 09), and class 09 is kept although no mineral names
// it. Minerals sort by code too, so 0101 comes before 0102 although it was inserted later. Extra
// carries design_size and ParentCode the class code.
TEST_F(PickersTest, MineralTreeHasClassesWithTheirMineralsAndChildlessClasses)
{
    m_db->exec(QStringLiteral("insert into mine_kind_table (code, mine_kind_name) values ('02', '金属矿产'), "
                              "('01', '能源矿产'), ('09', '空类')"));
    m_db->exec(
        QStringLiteral("insert into mine_code_table (mine_code, mine_name, design_size, mine_kind) values "
                       "('0102', '煤成气', '', '01'), ('0101', '煤', '原煤(亿吨)', '01'), "
                       "('0201', '铁', '矿石(亿吨)', '02')"));
    QList<PickerNode> roots;
    ASSERT_TRUE(BuildMineKindTree(&roots));
    ASSERT_EQ(roots.size(), 3);
    EXPECT_EQ(roots[0].data.Code, QStringLiteral("01"));
    EXPECT_EQ(roots[2].data.Code, QStringLiteral("09"));
    EXPECT_TRUE(roots[2].children.isEmpty());
    ASSERT_EQ(roots[0].children.size(), 2);
    EXPECT_EQ(roots[0].children[0].data.Code, QStringLiteral("0101"));
    EXPECT_EQ(roots[0].children[0].data.Extra, QStringLiteral("原煤(亿吨)"));
    EXPECT_EQ(roots[0].children[0].data.ParentCode, QStringLiteral("01"));
    EXPECT_EQ(roots[1].children[0].data.Name, QStringLiteral("铁"));
}

// C2's name is a null string, so the list drops it while a certificate search can still find it;
// X9's name holds a literal percent sign.
TEST_F(PickersTest, SurveyUnitListAndSearch)
{
    unit("C3", QStringLiteral("乙队"));
    unit("C1", QStringLiteral("甲's 队"));
    unit("C2", QVariant(QMetaType(QMetaType::QString)));
    unit("X9", QStringLiteral("丙 100% 队"));

    QList<SurveyUnitRow> rows;
    ASSERT_TRUE(ListSurveyUnits(&rows));
    // Named units only, by name in pinyin order (丙 bing < 甲 jia < 乙 yi), not by code point
    // (丙 U+4E19 < 乙 U+4E59 < 甲 U+7532).
    EXPECT_EQ(
        certs(rows), (QStringList { QStringLiteral("X9"), QStringLiteral("C1"), QStringLiteral("C3") }));

    struct Case
    {
        QString unit, cert;
        QStringList expected;
    };
    // In these fixtures, search results follow insertion order (C3, C1, C2, X9), not the list's
    // pinyin order. An empty unit filter puts no condition on the name, so unnamed C2 matches "C".
    // "%" acts as a wildcard and returns every named unit, not only X9. Both filters apply
    // together, as "队" with "3" shows.
    const QList<Case> cases = {
        { QStringLiteral("'"), {}, { QStringLiteral("C1") } }, // a quote searches for a quote
        { QStringLiteral("甲'"), {}, { QStringLiteral("C1") } },
        { QStringLiteral("队"), {}, { QStringLiteral("C3"), QStringLiteral("C1"), QStringLiteral("X9") } },
        { {}, QStringLiteral("C"),
            { QStringLiteral("C3"), QStringLiteral("C1"), QStringLiteral("C2") } }, // also unnamed
        { QStringLiteral("队"), QStringLiteral("3"), { QStringLiteral("C3") } },
        { QStringLiteral("%"), {},
            { QStringLiteral("C3"), QStringLiteral("C1"), QStringLiteral("X9") } }, // wildcard
        { QStringLiteral("无此单位"), {}, {} },
    };
    // rows is reused across cases; the empty last expectation shows that a search replaces the
    // list's contents rather than appending.
    for (const Case& c : cases) {
        QString error;
        ASSERT_TRUE(SearchSurveyUnits(c.unit, c.cert, &rows, mainDb(), &error)) << error.toStdString();
        EXPECT_EQ(certs(rows), c.expected) << c.unit.toStdString() << "/" << c.cert.toStdString();
    }
    // With both filters empty, the search fails instead of returning every unit.
    EXPECT_FALSE(SearchSurveyUnits({}, {}, &rows));
}
