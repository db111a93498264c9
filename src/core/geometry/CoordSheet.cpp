/*
 * Turns coordinate sheets into corner points and points back into sheets. parseCoordRow checks one
 * row cell by cell: the three numbers with wholeNumber, and the coordinates with ParseCoordText.
 * ParseCoordSheet works on cells already read, while ReadCoordSheet parses rows as they stream in.
 * Both stop at the first row without a plot number and hand back points only when every row before
 * it is sound. Writing puts the title row first and writes numeric-looking coordinates as numbers.
 */
#include "core/geometry/CoordSheet.h"

#include "core/data/FailureAdvice.h"
#include "core/geometry/CoordText.h"

#include <cmath>

namespace kq {

namespace {

constexpr int SheetColumns = 6;

QString cellAt(const QStringList& row, int column)
{
    // Columns count from 1. A missing cell gives a null string, which counts as empty.
    return column - 1 < row.size() ? row.at(column - 1).trimmed() : QString();
}

// Plot, ring and corner numbers: whole numbers from 1 ("3" or, from a numeric cell, "3.0").
bool wholeNumber(const QString& text, int* value)
{
    double v = 0;
    // Example: "3.0" gives 3, while "2.5", "0" and "-1" are refused. The 1e9 bound keeps the cast
    // inside int.
    if (!parseDecimalText(text, &v) || v != std::floor(v) || v < 1 || v > 1e9)
        return false;
    *value = int(v);
    return true;
}

} // namespace

QStringList coordSheetTitles()
{
    return { QStringLiteral("地块号"), QStringLiteral("地圈号"), QStringLiteral("拐点号"),
        QStringLiteral("性质"), QStringLiteral("经度"), QStringLiteral("纬度") };
}

namespace {

// One point row (sheet row `sheetRow`) into `point`; false with the bad cell in `error`.
bool parseCoordRow(const QStringList& row, int sheetRow, CoordRow* point, SheetError* error)
{
    const QStringList titles = coordSheetTitles();
    // The pointers let one loop fill the three numbers. Column c goes to numbers[c - 1] and is
    // named by titles[c - 1], and a bad text is cut to 40 characters in the message.
    int* numbers[3] = { &point->plotId, &point->circleId, &point->pointId };
    for (int c = 1; c <= 3; ++c) {
        const QString text = cellAt(row, c);
        if (!wholeNumber(text, numbers[c - 1])) {
            *error = { SheetError::Content, sheetRow, c,
                QStringLiteral("%1应为从1起的整数，而不是“%2”").arg(titles.at(c - 1), text.left(40)) };
            return false;
        }
    }
    QString* coords[2] = { &point->x, &point->y };
    // Column 4, the ring's nature, is not read, so `character` stays empty on import.
    for (int c = 5; c <= 6; ++c) {
        QString reason;
        if (!ParseCoordText(cellAt(row, c), coords[c - 5], &reason)) {
            *error = { SheetError::Content, sheetRow, c,
                QStringLiteral("%1不正确：%2").arg(titles.at(c - 1), reason) };
            return false;
        }
    }
    return true;
}

} // namespace

bool ParseCoordSheet(const QList<QStringList>& cells, QList<CoordRow>* points, SheetError* error)
{
    points->clear();
    QList<CoordRow> result;
    // r starts at 1 to skip the title row. The sheet row number reported is r + 1, because sheet
    // rows count from 1.
    for (int r = 1; r < cells.size(); ++r) {
        const QStringList& row = cells.at(r);
        if (cellAt(row, 1).isEmpty())
            break;
        CoordRow point;
        if (!parseCoordRow(row, r + 1, &point, error))
            return false;
        result.append(point);
    }
    *points = result;
    return true;
}

bool ReadCoordSheet(const QString& path, QList<CoordRow>* points, SheetError* error)
{
    points->clear();
    // Rows are parsed as they are read and only the points are kept; reading ends at the
    // first row without a plot number, including a row the file leaves out.
    QList<CoordRow> result;
    // The row number expected next. A jump in the numbers, meaning a row the file leaves out, ends
    // reading just as an empty plot cell does.
    int expected = 2;
    bool failed = false;
    const bool read = StreamSheetCells(
        path, SheetColumns,
        [&](int number, const QStringList& row) {
            // Row 1 is the title row and is skipped.
            if (number == 1)
                return true;
            if (number != expected || cellAt(row, 1).isEmpty())
                return false;
            ++expected;
            CoordRow point;
            // `failed` tells a stop on a bad cell apart from the normal end of the points.
            if (!parseCoordRow(row, number, &point, error)) {
                failed = true;
                return false;
            }
            result.append(point);
            return true;
        },
        error);
    if (!read || failed)
        return false;
    *points = result;
    return true;
}

bool WriteCoordSheet(
    const QString& path, const QList<CoordRow>& points, QString* error, const QStringList& coordTitles)
{
    QList<QList<SheetCell>> rows;
    QList<SheetCell> title;
    QStringList titles = coordSheetTitles();
    // Replacement titles are used only when exactly two are given; otherwise the default titles
    // stay.
    if (coordTitles.size() == 2)
        titles = titles.mid(0, 4) + coordTitles;
    for (const QString& t : titles)
        title << SheetCell::ofText(t);
    rows << title;
    // A coordinate that parses as a decimal becomes a numeric cell; any other text is written as
    // typed.
    const auto coordCell = [](const QString& text) {
        double v = 0;
        return parseDecimalText(text.trimmed(), &v) ? SheetCell::ofNumber(v) : SheetCell::ofText(text);
    };
    for (const CoordRow& p : points) {
        rows << QList<SheetCell> { SheetCell::ofNumber(p.plotId), SheetCell::ofNumber(p.circleId),
            SheetCell::ofNumber(p.pointId), SheetCell::ofText(p.character), coordCell(p.x), coordCell(p.y) };
    }
    return WriteSheetCells(path, QStringLiteral("坐标"), rows, error);
}

QString coordExportFileName(const QString& chosen)
{
    // An empty name, or one with an extension sheetKind recognises, is returned unchanged.
    if (chosen.isEmpty() || !sheetKind(chosen).isEmpty())
        return chosen;
    return chosen + QStringLiteral(".xls");
}

QString describeSheetError(const SheetError& error)
{
    // I/O errors get failure advice. Content errors get a row and column prefix when both are
    // known, for example "第3行第5列：…".
    if (error.kind == SheetError::Io)
        return withFailureAdvice(error.text);
    if (error.row > 0 && error.column > 0)
        return QStringLiteral("第%1行第%2列：%3").arg(error.row).arg(error.column).arg(error.text);
    if (error.row > 0)
        return QStringLiteral("第%1行：%2").arg(error.row).arg(error.text);
    return error.text;
}

} // namespace kq
