/*
 * Tests renumbering of points within a ring, first on an in-memory list and then through the
 * database store. insertPointAfter and removePoint shift the point numbers of the rest of that
 * ring only, and report the list indexes they renumbered. AppendCoordAfter, DeleteCoord and
 * UpdateCoordRows do the same on the table chosen by coordinate system and application, taking new
 * keys from that whole table's maximum. The database tests also check that other applications and
 * the other system's table stay as they were, and that a failing write leaves every row unchanged.
 */
#include "core/geometry/CoordRing.h"
#include "core/geometry/CoordStore.h"
#include "support/TestSupport.h"

using namespace kq;
using namespace kq::test;

namespace {

// Plot 1: ring 1 with points 1-5, ring 2 with points 1-3; plot 2 ring 1 with points 1-3.
QList<CoordRow> fixtureRing()
{
    // Builds eleven rows with keys 1 to 11 in order, all for application 7 with a null nature;
    // within each ring the x texts run 106.301, 106.302 and so on.
    QList<CoordRow> rows;
    int id = 1;
    const auto ring = [&](int plot, int circle, int count) {
        for (int n = 1; n <= count; ++n)
            rows.append({ id++, 7, plot, circle, n, QString(), QStringLiteral("106.30%1").arg(n),
                QStringLiteral("26.50") });
    };
    ring(1, 1, 5);
    ring(1, 2, 3);
    ring(2, 1, 3);
    return rows;
}

// Encodes each row's place as plot × 100 + ring × 10 + point, so point 3 of ring 2 of plot 1 is
// 123; this holds only while ring and point stay below 10.
QList<int> numbers(const QList<CoordRow>& rows)
{
    QList<int> n;
    for (const CoordRow& r : rows)
        n << r.plotId * 100 + r.circleId * 10 + r.pointId;
    return n;
}

} // namespace

// Only the key is set; the insert fills in plot, ring and point.
static CoordRow pointWithId(int id)
{
    CoordRow row;
    row.id = id;
    return row;
}

// Index 2 is point 3 of ring 1. The new point goes right after it at index 3 as number 4, old
// points 4 and 5 become 5 and 6, and renumbered lists their new indexes, 4 and 5. Ring 2 and plot
// 2 keep their numbers.
TEST(CoordRingTest, InsertAfterMovesTheRestOfTheRingUp)
{
    QList<CoordRow> rows = fixtureRing();
    QList<int> renumbered;
    const int at = insertPointAfter(rows, 2, pointWithId(99), &renumbered); // after point 3 of ring 1
    EXPECT_EQ(at, 3);
    EXPECT_EQ(rows.at(at).id, 99);
    EXPECT_EQ(numbers(rows), (QList<int> { 111, 112, 113, 114, 115, 116, 121, 122, 123, 211, 212, 213 }));
    EXPECT_EQ(renumbered, (QList<int> { 4, 5 })); // the old points 4 and 5, now 5 and 6
    EXPECT_EQ(rows.at(4).id, 4);
    EXPECT_EQ(rows.at(5).id, 5);
}

TEST(CoordRingTest, InsertAtTheEndOfARingAndIntoAnEmptySet)
{
    QList<CoordRow> rows = fixtureRing();
    // Index 7 is point 3 of ring 2; the new point becomes 124 and plot 2 is untouched.
    insertPointAfter(rows, 7, pointWithId(99)); // last point of ring 2
    EXPECT_EQ(numbers(rows), (QList<int> { 111, 112, 113, 114, 115, 121, 122, 123, 124, 211, 212, 213 }));

    QList<CoordRow> empty;
    // On an empty list the index is ignored: the point goes to index 0 as point 1 of ring 1 of
    // plot 1.
    EXPECT_EQ(insertPointAfter(empty, 5, pointWithId(1)), 0);
    EXPECT_EQ(numbers(empty), QList<int> { 111 });
}

TEST(CoordRingTest, RemoveMovesTheRestOfTheRingDown)
{
    QList<CoordRow> rows = fixtureRing();
    QList<int> renumbered;
    // Removing index 1, point 2 of ring 1, moves old points 3 to 5 down to 2 to 4, which now sit
    // at indexes 1 to 3.
    removePoint(rows, 1, &renumbered); // point 2 of ring 1
    EXPECT_EQ(numbers(rows), (QList<int> { 111, 112, 113, 114, 121, 122, 123, 211, 212, 213 }));
    EXPECT_EQ(renumbered, (QList<int> { 1, 2, 3 }));

    // The last point of a ring: nothing else moves.
    rows = fixtureRing();
    renumbered.clear();
    // Index 4 is point 5, the last of ring 1.
    removePoint(rows, 4, &renumbered);
    EXPECT_EQ(numbers(rows), (QList<int> { 111, 112, 113, 114, 121, 122, 123, 211, 212, 213 }));
    EXPECT_TRUE(renumbered.isEmpty());
}

class CoordStoreTest : public DatabaseTest
{
protected:
    // Application 7 gets the eleven fixture rows in the Sys80 table. Key 50 for application 8 in
    // that table and key 3 in the other system's table, both at point 4, show whether a change
    // spills over.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        m_db->exec("insert into mine_prospect_base_apply (APPLY_ID, Mine_ID) values (7, 1)");
        // The other application and the other system must never be touched.
        m_db->exec("insert into mine_prospect_base_apply (APPLY_ID, Mine_ID) values (8, 1)");
        for (const CoordRow& r : fixtureRing()) {
            m_db->exec("insert into MINE_PROSPECT_COORD_APPLY80 values (?, ?, ?, ?, ?, ?, ?, ?)",
                { r.id, r.applyId, r.plotId, r.circleId, r.pointId, r.character, r.x, r.y });
        }
        m_db->exec("insert into MINE_PROSPECT_COORD_APPLY80 values (50, 8, 1, 1, 4, '', '106', '26')");
        m_db->exec("insert into MINE_PROSPECT_COORD_APPLY values (3, 7, 1, 1, 4, '', '106', '26')");
    }

    // Reads one application's rows in one system and fails the test on a read error; the defaults
    // are Sys80 and application 7.
    QList<CoordRow> read(CoordSystem system = CoordSystem::Sys80, int applyId = 7)
    {
        QList<CoordRow> rows;
        QString error;
        EXPECT_TRUE(ReadCoords(system, applyId, &rows, mainDb(), &error)) << error.toStdString();
        return rows;
    }
};

// Row key 3 is point 3 of ring 1. The new key is 51, one more than application 8's key 50, so keys
// come from the whole table. In the other system's table the largest key is 3, so the new one
// there is 4.
TEST_F(CoordStoreTest, AppendAfterAPointRenumbersItsRingInTheDatabase)
{
    int newId = 0;
    QString error;
    ASSERT_TRUE(AppendCoordAfter(CoordSystem::Sys80, 7, 3, &newId, mainDb(), &error)) << error.toStdString();
    EXPECT_EQ(newId, 51); // maximum plus one over the whole table
    const QList<CoordRow> rows = read();
    EXPECT_EQ(numbers(rows), (QList<int> { 111, 112, 113, 114, 115, 116, 121, 122, 123, 211, 212, 213 }));
    EXPECT_EQ(rows.at(3).id, 51);
    EXPECT_EQ(rows.at(3).applyId, 7);
    EXPECT_EQ(rows.at(4).id, 4);
    EXPECT_EQ(read(CoordSystem::Sys80, 8).first().pointId, 4);
    EXPECT_EQ(read(CoordSystem::Sys54).first().pointId, 4);
    // Keys of one table do not move the other's.
    int id54 = 0;
    ASSERT_TRUE(AppendCoordAfter(CoordSystem::Sys54, 7, 3, &id54, mainDb(), &error));
    EXPECT_EQ(id54, 4);
}

// Application 8 has no rows in the Sys54 table, and appending after key 0 there makes point 1 of
// ring 1 of plot 1.
TEST_F(CoordStoreTest, AppendOnAnEmptySetStartsAtPointOne)
{
    int newId = 0;
    ASSERT_TRUE(AppendCoordAfter(CoordSystem::Sys54, 8, 0, &newId));
    const QList<CoordRow> rows = read(CoordSystem::Sys54, 8);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(numbers(rows), QList<int> { 111 });
}

// Deleting key 2, point 2 of ring 1, renumbers the rest as removePoint does, so key 3 now sits at
// index 1. With rows 50, 60 and 61, application 8 has exactly three points, so a delete is refused
// as TooFew and nothing is removed; an unknown key gives Failed.
TEST_F(CoordStoreTest, DeleteRenumbersAndKeepsAtLeastThreePoints)
{
    QString error;
    EXPECT_EQ(DeleteCoord(CoordSystem::Sys80, 7, 2, mainDb(), &error), CoordDeleteResult::Deleted);
    const QList<CoordRow> rows = read();
    EXPECT_EQ(numbers(rows), (QList<int> { 111, 112, 113, 114, 121, 122, 123, 211, 212, 213 }));
    EXPECT_EQ(rows.at(1).id, 3);

    // Application 8 has one point: refused, nothing changed.
    m_db->exec("insert into MINE_PROSPECT_COORD_APPLY80 values (60, 8, 1, 1, 5, '', '106', '26')");
    m_db->exec("insert into MINE_PROSPECT_COORD_APPLY80 values (61, 8, 1, 1, 6, '', '106', '26')");
    EXPECT_EQ(DeleteCoord(CoordSystem::Sys80, 8, 60), CoordDeleteResult::TooFew);
    EXPECT_EQ(read(CoordSystem::Sys80, 8).size(), 3);
    EXPECT_EQ(DeleteCoord(CoordSystem::Sys80, 7, 999, mainDb(), &error), CoordDeleteResult::Failed);
}

// The trigger aborts any update that writes key 4, the second row renumbered after key 2 goes.
// DeleteCoord must pass on the trigger's message, and the whole ring, the deleted row included,
// must read back as before.
TEST_F(CoordStoreTest, AFailingRenumberLeavesTheRingAsItWas)
{
    // A trigger makes the second renumbering write fail: the delete must be undone too.
    m_db->exec("create trigger fail_renumber before update on MINE_PROSPECT_COORD_APPLY80 "
               "when new.ID = 4 begin select raise(abort, 'blocked'); end");
    const QList<CoordRow> before = read();
    QString error;
    EXPECT_EQ(DeleteCoord(CoordSystem::Sys80, 7, 2, mainDb(), &error), CoordDeleteResult::Failed);
    EXPECT_TRUE(error.contains("blocked")) << error.toStdString();
    EXPECT_EQ(read(), before);
}

// Saving the grid writes only the points that differ from their rows; a point whose row is
// gone fails the save and leaves every row as it was.
TEST_F(CoordStoreTest, SavingPointsWritesOnlyTheChangedRows)
{
    // The written table logs the key of every updated row. Only keys 2 and 5, the two rows edited
    // here, may appear.
    m_db->exec("create table written (ID)");
    m_db->exec("create trigger log_write after update on MINE_PROSPECT_COORD_APPLY80 "
               "begin insert into written values (new.ID); end");
    QList<CoordRow> rows = read();
    rows[1].x = QStringLiteral("107.1");
    rows[4].character = QStringLiteral("+");
    QString error;
    ASSERT_TRUE(UpdateCoordRows(CoordSystem::Sys80, rows, mainDb(), &error)) << error.toStdString();
    EXPECT_EQ(read(), rows);
    EXPECT_EQ(m_db->scalar("select group_concat(ID) from (select ID from written order by ID)").toString(),
        QStringLiteral("%1,%2").arg(rows[1].id).arg(rows[4].id));

    // A row key that no longer exists (999) fails the whole save, the error names it, and the edit
    // to row 0 is not kept either.
    const QList<CoordRow> before = read();
    rows[0].y = QStringLiteral("27");
    rows[2].id = 999;
    EXPECT_FALSE(UpdateCoordRows(CoordSystem::Sys80, rows, mainDb(), &error));
    EXPECT_TRUE(error.contains("999")) << error.toStdString();
    EXPECT_EQ(read(), before);
}
