#pragma once

#include "core/geometry/CoordRow.h"
#include "core/geometry/SheetCells.h"

namespace kq {

// The coordinate sheet: a title row, then one corner point per row with the plot, ring and
// corner numbers in columns 1 to 3 (whole numbers from 1), the ring's nature in column 4
// (written, not read) and longitude and latitude in columns 5 and 6 (packed values, or
// "D-M-S" texts, see ParseCoordText). Reading stops at the first row whose column-1 cell is
// empty; beyond that only the sheet readers' bounds (SheetCells.h) apply.

// Column titles of the export, in order.
QStringList coordSheetTitles();

// Turns sheet cells (as ReadSheetCells gives them) into points. Every row is checked before
// anything is returned: on the first bad cell, false with its row and column in `error`.
bool ParseCoordSheet(const QList<QStringList>& cells, QList<CoordRow>* points, SheetError* error);

// ReadSheetCells + ParseCoordSheet.
bool ReadCoordSheet(const QString& path, QList<CoordRow>* points, SheetError* error);

// Writes the title row and the points (numbers as numeric cells) to `path` (.xls, .xlsx or .csv).
// `coordTitles` replaces the titles of columns 5 and 6 when given (rectangular coordinates).
bool WriteCoordSheet(
    const QString& path, const QList<CoordRow>& points, QString* error, const QStringList& coordTitles = {});

// The file name an export writes for the name the user chose: the name as given when it ends
// in ".xls", ".xlsx" or ".csv" (in any case), otherwise the name with ".xls" appended.
QString coordExportFileName(const QString& chosen);

// A one-line description of a sheet error for messages: "第3行第5列：…".
QString describeSheetError(const SheetError& error);

} // namespace kq
