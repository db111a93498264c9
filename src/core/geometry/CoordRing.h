#pragma once

#include "core/geometry/CoordRow.h"

namespace kq {

// Point numbering within rings, on rows ordered by plot, ring and corner number. Both
// functions change the list in place and report the indexes (in the changed list) of the old
// rows whose corner number changed, so the caller writes only those.

// Inserts `point` after row `current` (any index when the list is empty): on an empty list it
// becomes point 1 of ring 1 of plot 1; otherwise it takes the current row's plot and ring
// and corner number n + 1, and the later points of that ring move up by one (numbered
// n + 2, n + 3, … in turn). Returns the index of the new row.
int insertPointAfter(QList<CoordRow>& rows, int current, CoordRow point, QList<int>* renumbered = nullptr);

// Removes row `index`; the later points of its ring move down by one. A row that already
// has a number at or below the last one given stops the renumbering.
void removePoint(QList<CoordRow>& rows, int index, QList<int>* renumbered = nullptr);

} // namespace kq
