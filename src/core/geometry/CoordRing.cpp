/*
 * Keeps corner numbers consecutive within a ring when a point is inserted into or removed from a
 * list sorted by plot, ring and corner. Each function walks forward from the changed position only
 * while the rows stay in the same ring, and records the indexes of rows whose number actually
 * changed.
 */
#include "core/geometry/CoordRing.h"

namespace kq {

int insertPointAfter(QList<CoordRow>& rows, int current, CoordRow point, QList<int>* renumbered)
{
    if (rows.isEmpty()) {
        point.plotId = 1;
        point.circleId = 1;
        point.pointId = 1;
        rows.append(point);
        return 0;
    }
    // Out-of-range positions are clamped: -1 becomes 0, and a position past the end becomes the
    // last row.
    current = qBound(0, current, int(rows.size()) - 1);
    const CoordRow& at = rows.at(current);
    point.plotId = at.plotId;
    point.circleId = at.circleId;
    int number = at.pointId + 1;
    point.pointId = number;
    const int index = current + 1;
    rows.insert(index, point);
    // Example: ring corners 1, 2, 3, inserting after index 0. The new row gets 2, the old 2
    // becomes 3 and the old 3 becomes 4, and indexes 2 and 3 are reported.
    for (int i = index + 1; i < rows.size() && rows.at(i).sameRing(point); ++i) {
        ++number;
        if (rows[i].pointId != number) {
            rows[i].pointId = number;
            if (renumbered)
                renumbered->append(i);
        }
    }
    return index;
}

void removePoint(QList<CoordRow>& rows, int index, QList<int>* renumbered)
{
    if (index < 0 || index >= rows.size())
        return;
    const CoordRow gone = rows.takeAt(index);
    int last = gone.pointId - 1;
    // Example: corners 1, 2, 3, 4, removing 2. `last` starts at 1, the old 3 becomes 2 and the old
    // 4 becomes 3.
    for (int i = index; i < rows.size() && rows.at(i).sameRing(gone) && rows.at(i).pointId > last; ++i) {
        ++last;
        if (rows[i].pointId != last) {
            rows[i].pointId = last;
            if (renumbered)
                renumbered->append(i);
        }
    }
}

} // namespace kq
