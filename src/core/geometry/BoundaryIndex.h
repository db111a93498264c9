#pragma once

#include "core/geometry/BoundaryReport.h"
#include "core/geometry/CoordRow.h"

#include <QString>
#include <memory>

namespace kq {

// Who an indexed boundary belongs to, as an overlap warning names it.
struct BoundaryOwner
{
    int applyId = 0;
    QString mineId; // the project
    QString project; // the project's name
    QString entry; // the application's name in the project
};

// The boundaries of many applications in one system, held in a spatial index (a GEOS STRtree
// over the plots), so that one application is checked against thousands of others at once.
// Build it once (add, then query); it reads nothing itself and is not shared between threads.
class BoundaryIndex
{
public:
    explicit BoundaryIndex(CoordSystem system = CoordSystem::Sys80);
    ~BoundaryIndex();
    BoundaryIndex(const BoundaryIndex&) = delete;
    BoundaryIndex& operator=(const BoundaryIndex&) = delete;

    CoordSystem system() const;
    // Adds an application's plots (rows ordered as ReadCoords gives them). Rings with faults
    // are left out. Adding after the first query is ignored: the index is then fixed.
    void add(const BoundaryOwner& owner, const QList<CoordRow>& rows);
    int applicationCount() const;

    // Overlaps (kind ProjectOverlap) of an application with indexed applications of other
    // projects than `mineId`: one warning per other application, with the overlap's area.
    QList<BoundaryIssue> overlaps(const QList<CoordRow>& rows, const QString& mineId) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kq
