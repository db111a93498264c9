/*
 * Tests the coordinate sheet reader and writer and the database import and export built on them.
 * ReadCoordSheet must give the same rows from .xls, .xlsx and .csv files, stop at the first empty
 * row and report content errors by row and column. WriteCoordSheet and WriteXlsCells must write
 * files that the reader reads back unchanged. ImportCoordFile and ReplaceCoords replace one
 * application's rows in one coordinate system only, and a bad sheet or a failing insert leaves the
 * table as it was.
 */
#include "core/geometry/CoordSheet.h"
#include "core/geometry/CoordStore.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace kq;
using namespace kq::test;

namespace {

// Fixture sheets live under sheets/ in the test fixture directory.
QString sheet(const char* name)
{
    return fixturePath(QStringLiteral("sheets/") + QLatin1String(name));
}

struct Point
{
    int plot, circle, point;
    const char* x;
    const char* y;
};

// The points that every ring fixture holds, compared as text. The reader must keep cell texts as
// written, so "26.503" and "26.0503" stay distinct and "106.4" gets no trailing zeros.
const Point RingPoints[] = {
    { 1, 1, 1, "106.3045", "26.503" },
    { 1, 1, 2, "106.3045", "26.0503" },
    { 1, 1, 3, "106.4", "26.4" },
    { 1, 1, 4, "106.35", "26.3" },
    { 1, 2, 1, "106.35", "26.45" },
    { 1, 2, 2, "106.36", "26.45" },
    { 1, 2, 3, "106.36", "26.46" },
};

// ASSERT_EQ here returns only from this helper, so a wrong row count skips the row checks but does
// not end the calling test.
void expectRing(const QList<CoordRow>& rows, const char* file)
{
    ASSERT_EQ(rows.size(), 7) << file;
    for (int i = 0; i < 7; ++i) {
        const Point& p = RingPoints[i];
        EXPECT_EQ(rows.at(i).plotId, p.plot) << file << " row " << i;
        EXPECT_EQ(rows.at(i).circleId, p.circle) << file << " row " << i;
        EXPECT_EQ(rows.at(i).pointId, p.point) << file << " row " << i;
        EXPECT_EQ(rows.at(i).x.toStdString(), p.x) << file << " row " << i;
        EXPECT_EQ(rows.at(i).y.toStdString(), p.y) << file << " row " << i;
    }
}

// Builds count points of ring 1 in plot 1 + i / 100, with x and y cycling through i % 60: point 5
// is "106.3005", "26.5005". Keys and applications are 0.
QList<CoordRow> someRing(int count, const QString& character = {})
{
    QList<CoordRow> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({ 0, 0, 1 + i / 100, 1, i, character, QStringLiteral("106.%1").arg(3000 + i % 60),
            QStringLiteral("26.%1").arg(5000 + i % 60) });
    return rows;
}

} // namespace

TEST(CoordSheetTest, ReadsSheetsWrittenByAnotherProgram)
{
    ensureApp();
    for (const char* name : { "ring.xls", "ring.xlsx", "ring.csv" }) {
        QList<CoordRow> rows;
        SheetError error;
        ASSERT_TRUE(ReadCoordSheet(sheet(name), &rows, &error))
            << name << ": " << describeSheetError(error).toStdString();
        expectRing(rows, name);
    }
}

// All 300 rows of long.xls are read, the last being point 300. A sheet whose first data row is
// empty reads successfully as no rows.
TEST(CoordSheetTest, EveryRowUpToTheFirstEmptyOneIsRead)
{
    ensureApp();
    QList<CoordRow> rows;
    SheetError error;
    ASSERT_TRUE(ReadCoordSheet(sheet("long.xls"), &rows, &error)) << error.text.toStdString();
    ASSERT_EQ(rows.size(), 300);
    EXPECT_EQ(rows.last().pointId, 300);

    ASSERT_TRUE(ReadCoordSheet(sheet("empty_first.xlsx"), &rows, &error));
    EXPECT_TRUE(rows.isEmpty());
}

// Every failure gives a kind, a row and a column, a non-empty text and an empty row list. The row
// and column are 4 and 5 for the bad cell, and 0 and 0 where no cell is to blame. A missing file
// is an Io error, and a file that is not a workbook is a Content error.
TEST(CoordSheetTest, BadFilesNameTheirRowAndColumn)
{
    ensureApp();
    const struct
    {
        const char* file;
        SheetError::Kind kind;
        int row;
        int column;
    } cases[] = {
        { "bad_cell.xls", SheetError::Content, 4, 5 },
        { "bad_cell.xlsx", SheetError::Content, 4, 5 },
        { "bad_plot.csv", SheetError::Content, 3, 1 },
        { "not_a_workbook.xls", SheetError::Content, 0, 0 },
        { "no_such_file.xls", SheetError::Io, 0, 0 },
    };
    for (const auto& c : cases) {
        QList<CoordRow> rows;
        SheetError error;
        EXPECT_FALSE(ReadCoordSheet(sheet(c.file), &rows, &error)) << c.file;
        EXPECT_EQ(error.kind, c.kind) << c.file;
        EXPECT_EQ(error.row, c.row) << c.file;
        EXPECT_EQ(error.column, c.column) << c.file;
        EXPECT_FALSE(error.text.isEmpty()) << c.file;
        EXPECT_TRUE(rows.isEmpty()) << c.file;
    }
    // A description names the cell.
    SheetError error;
    QList<CoordRow> rows;
    ReadCoordSheet(sheet("bad_cell.xlsx"), &rows, &error);
    // The description begins with the cell in Chinese, "row 4, column 5".
    EXPECT_TRUE(describeSheetError(error).startsWith(QStringLiteral("第4行第5列")))
        << describeSheetError(error).toStdString();
}

// Each format, an upper-case extension included, must read back the same plot, point and
// coordinates, with coordinates compared as numbers rather than texts. ReadSheetCells then reads
// six raw columns to see the title row and the nature in column 3 of the first point.
TEST(CoordSheetTest, ExportedSheetsReadBackTheSamePoints)
{
    ensureApp();
    QTemporaryDir dir;
    QList<CoordRow> points = someRing(40, QStringLiteral("外圈"));
    points[3].x = QStringLiteral("106.3045");
    points[4].y = QStringLiteral("26.05");
    for (const char* ext : { "xls", "xlsx", "csv", "XLS" }) {
        const QString path = dir.filePath(QStringLiteral("out.") + QLatin1String(ext));
        QString error;
        ASSERT_TRUE(WriteCoordSheet(path, points, &error)) << ext << ": " << error.toStdString();
        QList<CoordRow> back;
        SheetError sheetError;
        ASSERT_TRUE(ReadCoordSheet(path, &back, &sheetError))
            << ext << ": " << describeSheetError(sheetError).toStdString();
        ASSERT_EQ(back.size(), points.size()) << ext;
        for (int i = 0; i < points.size(); ++i) {
            EXPECT_EQ(back.at(i).pointId, points.at(i).pointId) << ext;
            EXPECT_EQ(back.at(i).plotId, points.at(i).plotId) << ext;
            EXPECT_EQ(back.at(i).x.toDouble(), points.at(i).x.toDouble()) << ext << " " << i;
            EXPECT_EQ(back.at(i).y.toDouble(), points.at(i).y.toDouble()) << ext << " " << i;
        }
        // The title row and the nature column (which the import does not read) are there.
        QList<QStringList> cells;
        ASSERT_TRUE(ReadSheetCells(path, 6, &cells, &sheetError));
        EXPECT_EQ(cells.first(), coordSheetTitles()) << ext;
        EXPECT_EQ(cells.at(1).at(3), QStringLiteral("外圈")) << ext;
    }
}

// Every seventh of the 400 rows carries 900 repeated characters after its label, and the others
// carry 13, each drawn from a run of 40 consecutive characters. The number cells read back as
// their plain text, "0" to "399".
TEST(CoordSheetTest, XlsKeepsLongAndManyTexts)
{
    // Enough text to need CONTINUE records in the shared string table, with one string
    // crossing a record boundary.
    ensureApp();
    QTemporaryDir dir;
    QList<QList<SheetCell>> rows;
    QStringList expected;
    for (int i = 0; i < 400; ++i) {
        const QString text
            = QStringLiteral("第%1行说明").arg(i) + QString(i % 7 == 0 ? 900 : 13, QChar(0x5730 + i % 40));
        expected << text;
        rows << QList<SheetCell> { SheetCell::ofNumber(i), SheetCell::ofText(text) };
    }
    const QString path = dir.filePath("long.xls");
    QString error;
    ASSERT_TRUE(WriteXlsCells(path, QStringLiteral("说明"), rows, &error)) << error.toStdString();
    QList<QStringList> cells;
    SheetError sheetError;
    ASSERT_TRUE(ReadSheetCells(path, 2, &cells, &sheetError)) << sheetError.text.toStdString();
    ASSERT_EQ(cells.size(), 400);
    for (int i = 0; i < 400; ++i) {
        ASSERT_EQ(cells.at(i).value(0), QString::number(i));
        ASSERT_EQ(cells.at(i).value(1), expected.at(i)) << "row " << i;
    }
}

// coordExportFileName keeps a path ending in .xls, .xlsx or .csv in any case and otherwise appends
// .xls; a dot in a directory name does not count as an extension.
TEST(CoordSheetTest, ExportNameIsUsedAsGiven)
{
    EXPECT_EQ(coordExportFileName("a.xls"), "a.xls");
    EXPECT_EQ(coordExportFileName("/tmp/d.x/a.XLSX"), "/tmp/d.x/a.XLSX");
    EXPECT_EQ(coordExportFileName("b.csv"), "b.csv");
    EXPECT_EQ(coordExportFileName("/tmp/d.x/a"), "/tmp/d.x/a.xls");
    EXPECT_EQ(coordExportFileName("a.txt"), "a.txt.xls");
}

class CoordImportTest : public DatabaseTest
{
protected:
    // Application 3 has three Sys80 rows with keys 10 to 12, and one row with key 10 in the other
    // system's table.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        m_db->exec("insert into mine_prospect_base_apply (APPLY_ID, Mine_ID) values (3, 1)");
        m_db->exec("insert into MINE_PROSPECT_COORD_APPLY80 values (10, 3, 1, 1, 1, '', '106.1', '26.1')");
        m_db->exec("insert into MINE_PROSPECT_COORD_APPLY80 values (11, 3, 1, 1, 2, '', '106.2', '26.1')");
        m_db->exec("insert into MINE_PROSPECT_COORD_APPLY80 values (12, 3, 1, 1, 3, '', '106.2', '26.2')");
        m_db->exec("insert into MINE_PROSPECT_COORD_APPLY values (10, 3, 1, 1, 1, '', '106.1', '26.1')");
    }

    QList<CoordRow> read(CoordSystem system)
    {
        QList<CoordRow> rows;
        EXPECT_TRUE(ReadCoords(system, 3, &rows));
        return rows;
    }
};

// The import deletes application 3's old Sys80 rows before inserting, which empties that table, so
// the seven new keys run 1 to 7. The other system's single row survives.
TEST_F(CoordImportTest, ImportReplacesOnlyTheChosenSystem)
{
    int count = 0;
    SheetError error;
    ASSERT_TRUE(ImportCoordFile(CoordSystem::Sys80, 3, sheet("ring.xlsx"), &count, {}, mainDb(), &error))
        << error.text.toStdString();
    EXPECT_EQ(count, 7);
    const QList<CoordRow> rows = read(CoordSystem::Sys80);
    expectRing(rows, "ring.xlsx");
    // The old points go first, so the new keys start again from the emptied table's maximum.
    EXPECT_EQ(rows.first().id, 1);
    EXPECT_EQ(rows.last().id, 7);
    EXPECT_EQ(rows.first().applyId, 3);
    EXPECT_EQ(read(CoordSystem::Sys54).size(), 1);
}

// Each bad file, nothing.xls included, must fail with the Sys80 rows exactly as read before; a
// null count pointer is accepted.
TEST_F(CoordImportTest, ABadSheetChangesNothing)
{
    const QList<CoordRow> before = read(CoordSystem::Sys80);
    for (const char* file :
        { "bad_cell.xls", "bad_cell.xlsx", "bad_plot.csv", "not_a_workbook.xls", "nothing.xls" }) {
        SheetError error;
        EXPECT_FALSE(ImportCoordFile(CoordSystem::Sys80, 3, sheet(file), nullptr, {}, mainDb(), &error))
            << file;
        EXPECT_EQ(read(CoordSystem::Sys80), before) << file;
    }
}

// The appender replaces the normal insert for each sheet row: rows 1 to 4 go through
// InsertCoordRow and the fifth fails. Its text comes back as an Io error, and the deletion and all
// four inserts are undone.
TEST_F(CoordImportTest, AFailingInsertUndoesTheWholeImport)
{
    const QList<CoordRow> before = read(CoordSystem::Sys80);
    int calls = 0;
    const CoordAppender failOnFifth = [&](CoordRow& row, QString* error) {
        if (++calls == 5) {
            *error = QStringLiteral("disk full");
            return false;
        }
        return InsertCoordRow(CoordSystem::Sys80, 3, &row, mainDb(), error);
    };
    SheetError error;
    EXPECT_FALSE(
        ImportCoordFile(CoordSystem::Sys80, 3, sheet("ring.xls"), nullptr, failOnFifth, mainDb(), &error));
    EXPECT_EQ(error.kind, SheetError::Io);
    EXPECT_EQ(error.text, QStringLiteral("disk full"));
    EXPECT_EQ(read(CoordSystem::Sys80), before);
}

// Three points differ only in nature: a null QString, an empty one and a text. Concatenating with
// typeof yields NULL for a NULL column, which coalesce turns into 'null', so "null|text:|text:外圈"
// shows the null kept apart from the empty text.
TEST_F(CoordImportTest, ReplacedRowsKeepNullAndEmptyTextsApart)
{
    QList<CoordRow> points;
    for (const QString& nature : { QString(), QStringLiteral(""), QStringLiteral("外圈") })
        points << CoordRow { 0, 3, 1, 1, int(points.size()) + 1, nature, QStringLiteral("106.3045"),
            QStringLiteral("26.0503") };
    QString error;
    ASSERT_TRUE(ReplaceCoords(CoordSystem::Sys80, 3, points, {}, mainDb(), &error)) << error.toStdString();
    // The old rows go first, then keys follow the table's largest (none is left here); a null
    // nature stays NULL, an empty one is text.
    EXPECT_EQ(
        m_db->scalar("select group_concat(ID) from MINE_PROSPECT_COORD_APPLY80 where APPLY_ID=3").toString(),
        QStringLiteral("1,2,3"));
    EXPECT_EQ(
        m_db->scalar("select group_concat(coalesce(typeof(CIRCLE_CHARACTER) || ':' || CIRCLE_CHARACTER, "
                     "'null'), '|') from MINE_PROSPECT_COORD_APPLY80 where APPLY_ID=3")
            .toString(),
        QStringLiteral("null|text:|text:外圈"));
    EXPECT_EQ(m_db->scalar("select count(*) from MINE_PROSPECT_COORD_APPLY80 where X_COORD='106.3045' "
                           "and Y_COORD='26.0503' and PLOT_ID=1 and CIRCLE_ID=1")
                  .toInt(),
        3);
}

// Each pass exports application 3's Sys80 points and imports the file into Sys54, replacing that
// table's rows for the application. Point numbers and the x and y texts must match exactly, so
// "106.1" survives both formats.
TEST_F(CoordImportTest, ExportThenImportRoundTrip)
{
    QTemporaryDir dir;
    for (const char* ext : { "xls", "xlsx" }) {
        const QString path = dir.filePath(QStringLiteral("r.") + QLatin1String(ext));
        int exported = 0;
        QString error;
        ASSERT_TRUE(ExportCoordFile(CoordSystem::Sys80, 3, path, &exported, mainDb(), &error))
            << error.toStdString();
        EXPECT_EQ(exported, 3);
        SheetError sheetError;
        ASSERT_TRUE(ImportCoordFile(CoordSystem::Sys54, 3, path, nullptr, {}, mainDb(), &sheetError));
        const QList<CoordRow> a = read(CoordSystem::Sys80);
        const QList<CoordRow> b = read(CoordSystem::Sys54);
        ASSERT_EQ(a.size(), b.size()) << ext;
        for (int i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a.at(i).pointId, b.at(i).pointId);
            EXPECT_EQ(a.at(i).x, b.at(i).x);
            EXPECT_EQ(a.at(i).y, b.at(i).y);
        }
    }
}
