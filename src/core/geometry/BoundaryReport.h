#pragma once

#include "core/geometry/CoordRow.h"

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QString>

namespace kq {

// A ring of corners in degrees (x longitude, y latitude), not closed by a repeated corner.
using DegreeRing = QList<QPointF>;

// What a boundary check finds. Faults make a boundary unacceptable (the authorities refuse
// it); warnings ask the user to look again; notes are information only.
enum class BoundaryIssueKind {
    // faults
    TooFewCorners,
    RepeatedCorner,
    SelfIntersection,
    RingOverlap,
    PlotOverlap,
    OutOfRange,
    // warnings
    OutsideProvince,
    DeclaredArea,
    SystemsDiffer,
    ProjectOverlap,
    // notes
    OffMinute,
};

// "too_few_corners", "self_intersection", …, "off_minute": the names the command line prints.
QString issueKindName(BoundaryIssueKind kind);

struct BoundaryIssue
{
    BoundaryIssueKind kind = BoundaryIssueKind::TooFewCorners;
    int plot = 0; // 0 when the issue is not about one plot
    int ring = 0; // 0 when not about one ring
    QList<int> corners; // corner numbers in the ring, in the order the message names them
    QString message; // Chinese, for the user

    // Overlaps: the other plot (PlotOverlap), ring (RingOverlap), or application, and the
    // overlapping area.
    int otherPlot = 0;
    int otherRing = 0;
    double overlapKm2 = 0;
    int otherApplyId = 0;
    QString otherMineId;
    QString otherProject;
    QString otherEntry;

    // Where to show it, in degrees (x longitude, y latitude): edges to mark, corners to mark,
    // and areas to hatch.
    QList<QLineF> edges;
    QList<QPointF> spots;
    QList<DegreeRing> areas;

    bool isFault() const { return kind <= BoundaryIssueKind::OutOfRange; }
};

struct PlotArea
{
    int plot = 0;
    double areaM2 = 0; // outer rings and further parts, less holes
    int blocksTouched = 0; // 1′×1′ blocks holding part of the area (-1: too many to count)
    int blocksWhole = 0; // blocks wholly inside the plot
    // The plot's polygons by the ring rule, in degrees: per polygon its outer ring, then its
    // holes (rings without a repeated closing corner). Rings with faults are left out.
    QList<QList<DegreeRing>> polygons;
    double areaKm2() const;
};

// The check of one application in one reference system.
struct BoundaryReport
{
    int applyId = 0;
    CoordSystem system = CoordSystem::Sys80;
    QList<PlotArea> plots;
    double areaM2 = 0; // sum of the plots
    int blocksTouched = 0; // blocks of all plots together, each counted once
    int blocksWhole = 0; // blocks wholly inside the plots together
    QList<BoundaryIssue> faults;
    QList<BoundaryIssue> warnings;
    QList<BoundaryIssue> notes;

    double areaKm2() const;
    bool hasFaults() const { return !faults.isEmpty(); }
    // One line per fault, then per warning (the messages as they stand).
    QStringList faultLines() const;
    QStringList warningLines() const;
};

// "第2地块第1圈" and the like, as messages name places.
QString plotRingName(int plot, int ring);

} // namespace kq
