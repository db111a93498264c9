/*
 * Supplies the text forms of boundary report data: stable snake_case names for issue kinds, areas
 * in km², message lines and plot-ring labels.
 */
#include "core/geometry/BoundaryReport.h"

#include "core/geometry/BoundaryArea.h"

namespace kq {

// These names are the "kind" values in the JSON report. A value outside the listed cases gives an
// empty string.
QString issueKindName(BoundaryIssueKind kind)
{
    switch (kind) {
    case BoundaryIssueKind::TooFewCorners:
        return QStringLiteral("too_few_corners");
    case BoundaryIssueKind::RepeatedCorner:
        return QStringLiteral("repeated_corner");
    case BoundaryIssueKind::SelfIntersection:
        return QStringLiteral("self_intersection");
    case BoundaryIssueKind::RingOverlap:
        return QStringLiteral("ring_overlap");
    case BoundaryIssueKind::PlotOverlap:
        return QStringLiteral("plot_overlap");
    case BoundaryIssueKind::OutOfRange:
        return QStringLiteral("out_of_range");
    case BoundaryIssueKind::OutsideProvince:
        return QStringLiteral("outside_province");
    case BoundaryIssueKind::DeclaredArea:
        return QStringLiteral("declared_area");
    case BoundaryIssueKind::SystemsDiffer:
        return QStringLiteral("systems_differ");
    case BoundaryIssueKind::ProjectOverlap:
        return QStringLiteral("project_overlap");
    case BoundaryIssueKind::OffMinute:
        return QStringLiteral("off_minute");
    }
    return QString();
}

double PlotArea::areaKm2() const
{
    // Qualified with kq:: because the member function of the same name would otherwise hide the
    // free conversion function.
    return kq::areaKm2(areaM2);
}

double BoundaryReport::areaKm2() const
{
    return kq::areaKm2(areaM2);
}

QStringList BoundaryReport::faultLines() const
{
    QStringList lines;
    // Messages are returned in the order the issues were recorded.
    for (const BoundaryIssue& i : faults)
        lines << i.message;
    return lines;
}

QStringList BoundaryReport::warningLines() const
{
    QStringList lines;
    for (const BoundaryIssue& i : warnings)
        lines << i.message;
    return lines;
}

QString plotRingName(int plot, int ring)
{
    // Label "plot N, ring M" as used in messages; the numbers are inserted as given, without
    // checks.
    return QStringLiteral("第%1地块第%2圈").arg(plot).arg(ring);
}

} // namespace kq
