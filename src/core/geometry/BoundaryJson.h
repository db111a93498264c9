#pragma once

#include "core/geometry/BoundaryReport.h"

#include <QJsonObject>

namespace kq {

// A report as the command line prints it with --json:
// {"apply", "system": "54"|"80", "area_km2", "blocks_touched", "blocks_whole",
//  "plots": [{"plot", "area_km2", "blocks_touched", "blocks_whole"}],
//  "faults": [issue], "warnings": [issue], "notes": [issue]}
// where an issue is {"kind", "plot", "ring", "corners", "message"} and, for overlaps,
// "area_km2" with "other_plot", "other_ring" or "other_apply", "other_mine_id",
// "other_project", "other_entry". Areas are km² with 4 decimals; a block count too large to
// count is null.
QJsonObject boundaryReportJson(const BoundaryReport& report);

} // namespace kq
