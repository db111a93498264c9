/*
 * Turns a boundary report into the JSON object the command line prints. The report's own fields
 * come first, then one object per plot. The faults, warnings and notes are three lists built by
 * the same issue converter, which adds fields for each overlap kind.
 */
#include "core/geometry/BoundaryJson.h"

#include <QJsonArray>

namespace kq {

namespace {

// Negative block counts become JSON null; zero and positive counts are kept as numbers.
QJsonValue count(int blocks)
{
    return blocks < 0 ? QJsonValue() : QJsonValue(blocks);
}

QJsonArray issues(const QList<BoundaryIssue>& list)
{
    QJsonArray out;
    for (const BoundaryIssue& i : list) {
        QJsonObject o;
        o.insert(QStringLiteral("kind"), issueKindName(i.kind));
        // Plot and ring are omitted when not positive, whereas "corners" is always present and may
        // be an empty array.
        if (i.plot > 0)
            o.insert(QStringLiteral("plot"), i.plot);
        if (i.ring > 0)
            o.insert(QStringLiteral("ring"), i.ring);
        QJsonArray corners;
        for (int c : i.corners)
            corners.append(c);
        o.insert(QStringLiteral("corners"), corners);
        o.insert(QStringLiteral("message"), i.message);
        // Only the three overlap kinds carry an area and the other side's identity; every other
        // kind has just the common fields.
        switch (i.kind) {
        case BoundaryIssueKind::PlotOverlap:
            o.insert(QStringLiteral("other_plot"), i.otherPlot);
            o.insert(QStringLiteral("area_km2"), i.overlapKm2);
            break;
        case BoundaryIssueKind::RingOverlap:
            o.insert(QStringLiteral("other_ring"), i.otherRing);
            o.insert(QStringLiteral("area_km2"), i.overlapKm2);
            break;
        case BoundaryIssueKind::ProjectOverlap:
            o.insert(QStringLiteral("other_apply"), i.otherApplyId);
            o.insert(QStringLiteral("other_mine_id"), i.otherMineId);
            o.insert(QStringLiteral("other_project"), i.otherProject);
            o.insert(QStringLiteral("other_entry"), i.otherEntry);
            o.insert(QStringLiteral("area_km2"), i.overlapKm2);
            break;
        default:
            break;
        }
        out.append(o);
    }
    return out;
}

} // namespace

QJsonObject boundaryReportJson(const BoundaryReport& report)
{
    QJsonObject o;
    o.insert(QStringLiteral("apply"), report.applyId);
    o.insert(QStringLiteral("system"),
        report.system == CoordSystem::Sys54 ? QStringLiteral("54") : QStringLiteral("80"));
    o.insert(QStringLiteral("area_km2"), report.areaKm2());
    o.insert(QStringLiteral("blocks_touched"), count(report.blocksTouched));
    o.insert(QStringLiteral("blocks_whole"), count(report.blocksWhole));
    QJsonArray plots;
    for (const PlotArea& p : report.plots) {
        QJsonObject po;
        po.insert(QStringLiteral("plot"), p.plot);
        po.insert(QStringLiteral("area_km2"), p.areaKm2());
        po.insert(QStringLiteral("blocks_touched"), count(p.blocksTouched));
        po.insert(QStringLiteral("blocks_whole"), count(p.blocksWhole));
        plots.append(po);
    }
    o.insert(QStringLiteral("plots"), plots);
    o.insert(QStringLiteral("faults"), issues(report.faults));
    o.insert(QStringLiteral("warnings"), issues(report.warnings));
    o.insert(QStringLiteral("notes"), issues(report.notes));
    return o;
}

} // namespace kq
