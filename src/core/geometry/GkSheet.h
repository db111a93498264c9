#pragma once

#include "core/geometry/CoordRow.h"
#include "core/geometry/SheetCells.h"

namespace kq {

// A coordinate sheet may hold Gauss-Krüger rectangular coordinates instead of packed degrees:
// column 5 X (northing) and column 6 Y (easting, led by the zone number), in metres. They are
// told apart by size: a coordinate of 1000 or more is metres, below that it is degrees.

// When the sheet's rows (as ReadSheetCells gives them, title row first) hold metres, rewrites
// columns 5 and 6 of every row to packed longitude and latitude of `system` (3° zones; the
// zone from the digits leading Y, or `zone` when Y carries none) and sets `metres`. A sheet
// mixing degrees and metres, a Y without zone when none is given, or a value that is not a
// position in the zone is refused with its row and column.
bool ConvertGkSheetCells(
    QList<QStringList>* cells, CoordSystem system, int zone, bool* metres, SheetError* error);

// Rows with X and Y replaced by rectangular coordinates (metres, two decimals) of `system` in
// `zone`, or in the zone of the boundary's central longitude when `zone` is 0; `usedZone`
// receives it. False when a corner is not a readable position.
bool PointsToGk(const QList<CoordRow>& points, CoordSystem system, int zone, QList<CoordRow>* gk,
    int* usedZone, QString* error);

// The zone of the boundary's central longitude (the middle of its extent), 0 without points.
int boundaryZone(const QList<CoordRow>& points);

} // namespace kq
