#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kq {

// Bounds of what a sheet reader accepts. Rows and columns are Excel's own limits; the byte
// bounds keep a hostile file from making the reader hold more than a few tens of MiB: a
// coordinate sheet of 10 000 corner points is well under 2 MiB in any of the three formats.
inline constexpr int MaxSheetRows = 1048576;
inline constexpr int MaxSheetColumns = 16384;
inline constexpr int MaxCellChars = 32767;
// Largest ".csv" or ".xls" file, and largest unpacked XML part of an ".xlsx" file.
inline constexpr qint64 MaxSheetBytes = 16 * 1024 * 1024;
// Largest number of cells an ".xls" worksheet may declare (its reader holds them all).
inline constexpr qint64 MaxXlsCells = 2 * 1024 * 1024;

// What went wrong with a spreadsheet file: it could not be read at all (Io: missing,
// unreadable, not writable), or its content was refused (Content: not a workbook of a known
// kind, a bad cell). `row` and `column` count from 1 and are 0 when no cell is concerned.
struct SheetError
{
    enum Kind { None, Io, Content };
    Kind kind = None;
    int row = 0;
    int column = 0;
    QString text;
};

// The cell texts of the first worksheet of an ".xls" (Excel 97-2003, read with FreeXL),
// ".xlsx" or ".csv" file (the kind by the file name's extension, without regard to case):
// one list per row from row 1, each holding columns 1 to `maxColumns` (shorter when the row
// ends earlier). Numbers are given as their shortest decimal text ("106.3045", "1"); dates
// as "yyyy-MM-dd"; texts as stored (not trimmed). Rows without any cell are empty lists.
bool ReadSheetCells(const QString& path, int maxColumns, QList<QStringList>* rows, SheetError* error);

// Receives the rows of a sheet in ascending order, each once: `number` counts from 1 and
// `cells` holds columns 1 to `maxColumns` as ReadSheetCells describes them. Rows without any
// cell may be left out. Returning false ends the reading early (not an error).
using SheetRowSink = std::function<bool(int number, const QStringList& cells)>;

// The streaming form of ReadSheetCells: rows are handed over as they are read and never
// kept, so memory stays bounded whatever the file holds. Files beyond the bounds above are
// refused with the row and column where that is known.
bool StreamSheetCells(const QString& path, int maxColumns, const SheetRowSink& sink, SheetError* error);

// The readers behind StreamSheetCells, one per format.
bool StreamXlsCells(const QString& path, int maxColumns, const SheetRowSink& sink, SheetError* error);
bool StreamXlsxCells(const QString& path, int maxColumns, const SheetRowSink& sink, SheetError* error);
bool StreamCsvCells(const QString& path, int maxColumns, const SheetRowSink& sink, SheetError* error);

// One cell to write: a number (written as a numeric cell) or a text.
struct SheetCell
{
    enum Type { Empty, Number, Text };
    Type type = Empty;
    double number = 0;
    QString text;

    static SheetCell ofNumber(double v) { return { Number, v, {} }; }
    static SheetCell ofText(const QString& t) { return t.isEmpty() ? SheetCell() : SheetCell { Text, 0, t }; }
};

// Writes one worksheet named `sheetName` as ".xls" (BIFF8 in an OLE2 container), ".xlsx" or
// ".csv" after the extension of `path`. The file appears under its name only when complete;
// an existing file of that name is replaced.
bool WriteSheetCells(
    const QString& path, const QString& sheetName, const QList<QList<SheetCell>>& rows, QString* error);

bool WriteXlsCells(
    const QString& path, const QString& sheetName, const QList<QList<SheetCell>>& rows, QString* error);
bool WriteXlsxCells(
    const QString& path, const QString& sheetName, const QList<QList<SheetCell>>& rows, QString* error);
bool WriteCsvCells(const QString& path, const QList<QList<SheetCell>>& rows, QString* error);

// The file kinds both directions know, by extension: "xls", "xlsx", "csv"; empty otherwise.
QString sheetKind(const QString& path);

} // namespace kq
