/*
 * Checks the command line's "coords check" against a temporary working database filled with three
 * applications: a sound square, an overlapping square in another project, and a self-crossing
 * ring. The tests read the JSON output and exit codes: 0 for a sound application, 1 when any
 * checked application has faults, and 2 for bad usage. The fixture closes its own connection
 * before any command runs, so each runCli call opens the file itself through --db.
 */
#include "core/data/Database.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace kq;
using namespace kq::test;

namespace {

// Project 1 holds application 5 (a 2′×2′ square in both systems) and application 7 (a
// bow-tie); project 2 holds application 6, overlapping application 5 by a quarter.
class CliBoundaryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureApp();
        m_path = m_dir.filePath("kq.mdb");
        QString error;
        ASSERT_TRUE(createDatabaseFile(m_path, DatabaseContent::Working, &error)) << error.toStdString();
        ASSERT_TRUE(openDatabaseFile(m_path, "cli_boundary", &error)) << error.toStdString();
        {
            QSqlQuery q(QSqlDatabase::database("cli_boundary"));
            const QStringList sql {
                "insert into Mine_Proj (Mine_ID, Proj_Name, busino) values (1, '甲项目', '050201')",
                "insert into Mine_Proj (Mine_ID, Proj_Name, busino) values (2, '乙项目', '050201')",
                "insert into mine_prospect_base_apply (APPLY_ID, Mine_ID, projet_name, total_area) "
                "values (5, 1, '甲勘查', '9.9999')",
                "insert into mine_prospect_base_apply (APPLY_ID, Mine_ID, projet_name) values (6, 2, "
                "'乙勘查')",
                "insert into mine_prospect_base_apply (APPLY_ID, Mine_ID, projet_name) values (7, 1, "
                "'丙勘查')",
            };
            for (const QString& s : sql)
                ASSERT_TRUE(q.exec(s)) << s.toStdString();
            int id = 0;
            // Inserts one corner row per point, numbering the corners from 1 within the ring. The
            // shared id counter keeps row ids distinct across every table and ring filled here.
            const auto ring = [&](const char* table, int apply,
                                  const QList<QPair<const char*, const char*>>& corners) {
                int n = 0;
                for (const auto& c : corners) {
                    q.prepare(QStringLiteral("insert into %1 values (?, ?, 1, 1, ?, '', ?, ?)").arg(table));
                    q.addBindValue(++id);
                    q.addBindValue(apply);
                    q.addBindValue(++n);
                    q.addBindValue(c.first);
                    q.addBindValue(c.second);
                    ASSERT_TRUE(q.exec());
                }
            };
            const QList<QPair<const char*, const char*>> square { { "106.3000", "26.3000" },
                { "106.3200", "26.3000" }, { "106.3200", "26.3200" }, { "106.3000", "26.3200" } };
            ring("MINE_PROSPECT_COORD_APPLY80", 5, square);
            // Application 5 also gets rows in this table, which lets the text run with --system 54
            // below find corners. Applications 6 and 7 have rows only in the 80 table.
            ring("MINE_PROSPECT_COORD_APPLY", 5, square);
            // Application 6 starts at 106.3100/26.3100, halfway along each side of application 5's
            // square, so the two overlap in one quarter of its area.
            ring("MINE_PROSPECT_COORD_APPLY80", 6,
                { { "106.3100", "26.3100" }, { "106.3300", "26.3100" }, { "106.3300", "26.3300" },
                    { "106.3100", "26.3300" } });
            // The corners go 1 (4000,4000), 2 (4200,4200), 3 (4200,4000), 4 (4000,4200). Edge 1–2
            // and edge 3–4 cross at the middle, which makes the bow-tie.
            ring("MINE_PROSPECT_COORD_APPLY80", 7,
                { { "106.4000", "26.4000" }, { "106.4200", "26.4200" }, { "106.4200", "26.4000" },
                    { "106.4000", "26.4200" } });
        }
        // Drops the test connection so that only the command line process works on the file.
        closeDatabase("cli_boundary");
    }

    CliResult run(const QStringList& args) { return runCli(QStringList { "--db", m_path } + args); }

    QTemporaryDir m_dir;
    QString m_path;
};

// A parse failure is reported together with the raw output, and the empty object that follows
// makes the later value checks fail too.
QJsonObject parse(const CliResult& r)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    return doc.object();
}

QStringList kindsOf(const QJsonArray& issues)
{
    QStringList out;
    for (const QJsonValue& v : issues)
        out << v.toObject().value("kind").toString();
    return out;
}

TEST_F(CliBoundaryTest, SoundApplicationPrintsAreaBlocksAndWarnings)
{
    const CliResult r = run({ "coords", "check", "--apply", "5", "--json" });
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject o = parse(r);
    EXPECT_EQ(o.value("apply").toInt(), 5);
    EXPECT_EQ(o.value("system").toString(), "80");
    // The declared total_area of 9.9999 lies far from the computed 12.2–12.35, which is why a
    // declared_area warning is expected.
    const double area = o.value("area_km2").toDouble();
    EXPECT_GT(area, 12.2); // 2′×2′ at 26.5° N: about 3.32 km × 3.69 km
    EXPECT_LT(area, 12.35);
    // The area must already be rounded to four decimal places in the output.
    EXPECT_EQ(area, std::round(area * 1e4) / 1e4);
    EXPECT_EQ(o.value("blocks_touched").toInt(), 4);
    EXPECT_EQ(o.value("blocks_whole").toInt(), 4);
    ASSERT_EQ(o.value("plots").toArray().size(), 1);
    // With a single plot, that plot's area equals the application's total exactly.
    EXPECT_EQ(o.value("plots").toArray().first().toObject().value("area_km2").toDouble(), area);
    EXPECT_TRUE(o.value("faults").toArray().isEmpty());
    const QJsonArray warnings = o.value("warnings").toArray();
    // The order is fixed: the declared-area warning comes first, so the overlap warning is read at
    // index 1.
    EXPECT_EQ(kindsOf(warnings), QStringList({ "declared_area", "project_overlap" }));
    const QJsonObject overlap = warnings.at(1).toObject();
    EXPECT_EQ(overlap.value("other_apply").toInt(), 6);
    EXPECT_EQ(overlap.value("other_project").toString(), QStringLiteral("乙项目"));
    EXPECT_NEAR(overlap.value("area_km2").toDouble(), area / 4, 0.001);
    EXPECT_TRUE(overlap.value("message").toString().contains(QStringLiteral("乙项目")));

    const CliResult text = run({ "coords", "check", "--apply", "5", "--system", "54" });
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_TRUE(text.out.contains(QStringLiteral("54坐标"))) << text.out.toStdString();
}

TEST_F(CliBoundaryTest, FaultsGiveExitOneAndNameTheCorners)
{
    const CliResult r = run({ "coords", "check", "--apply", "7", "--json" });
    EXPECT_EQ(r.exitCode, 1);
    const QJsonArray faults = parse(r).value("faults").toArray();
    ASSERT_EQ(kindsOf(faults), QStringList({ "self_intersection" }));
    const QJsonObject f = faults.first().toObject();
    EXPECT_EQ(f.value("plot").toInt(), 1);
    EXPECT_EQ(f.value("ring").toInt(), 1);
    // All four corners are named, since the crossing edges 1–2 and 3–4 between them touch every
    // corner.
    EXPECT_EQ(f.value("corners").toArray(), QJsonArray({ 1, 2, 3, 4 }));
    EXPECT_FALSE(f.value("message").toString().isEmpty());
}

TEST_F(CliBoundaryTest, AllApplicationsAndUsage)
{
    const CliResult all = run({ "coords", "check", "--all", "--json" });
    EXPECT_EQ(all.exitCode, 1); // application 7 is faulty
    const QJsonArray apps = parse(all).value("applications").toArray();
    // Three applications are checked (5, 6 and 7). Index 1 is taken to be application 6, whose
    // only warning is the overlap, because it has no declared total_area.
    ASSERT_EQ(apps.size(), 3);
    EXPECT_EQ(kindsOf(apps.at(1).toObject().value("warnings").toArray()), QStringList({ "project_overlap" }));

    // The four bad cases are: neither --apply nor --all, both together, an application that does
    // not exist, and an unsupported system. Each must exit with code 2.
    for (const QStringList& bad :
        { QStringList { "coords", "check" }, QStringList { "coords", "check", "--apply", "5", "--all" },
            QStringList { "coords", "check", "--apply", "99" },
            QStringList { "coords", "check", "--apply", "5", "--system", "84" } }) {
        const CliResult r = run(bad);
        EXPECT_EQ(r.exitCode, 2) << bad.join(' ').toStdString();
    }
}

} // namespace
