#pragma once

#include "core/geometry/BoundaryReport.h"
#include "core/geometry/CoordRow.h"

#include <QRectF>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace kq {

// Settings of the boundary checks. The program reads them from section [Boundary] of
// mdb.ini (see loadBoundarySettings); every value has a default.
struct BoundarySettings
{
    // Two sets of one boundary, in the 54 and the 80 system, differ at a corner by the shift
    // between the two datums: some tens of metres, about 150 m at most across the country.
    // A corner farther apart than this in the two sets is a typing slip in one of them (a
    // slip of ten seconds moves a corner some 300 m, one of a minute 1.7 km or more).
    double systemsToleranceM = 200.0;
    // The province's extent in degrees (x longitude, y latitude): 103°36′–109°35′ E,
    // 24°37′–29°13′ N. A corner outside it is probably a slip or swapped values.
    QRectF province = QRectF(
        QPointF(103.0 + 36.0 / 60.0, 24.0 + 37.0 / 60.0), QPointF(109.0 + 35.0 / 60.0, 29.0 + 13.0 / 60.0));
};

// Reads [Boundary] SystemsTolerance (metres) from an INI file; missing or unreadable values
// keep their defaults.
BoundarySettings loadBoundarySettings(const QString& iniPath);

// Checks the corner points of one application in one system (rows ordered by plot, ring and
// corner, as ReadCoords gives them) and measures the area.
//
// Ring rule: within a plot, the rings are read in ring-number order. The first ring is the
// plot's outer boundary. A later ring that lies inside an earlier ring is a hole of the
// innermost such ring when that ring is an outer boundary or a further part; a ring that
// lies inside a hole (an island in it), or inside no earlier ring, is a further part of the
// plot. Rings that overlap without one containing the other are a fault. The ring's nature
// (性质, free text) is kept as typed and not used to decide the roles: it is often empty or
// worded differently, while containment is unambiguous. A last corner equal to the first
// only closes the ring and is not counted twice.
//
// Areas are ellipsoidal with rhumb-line edges on the system's ellipsoid: per plot the outer
// boundaries and further parts less the holes. A ring with a fault of its own (too few
// corners, crossing or touching itself) has no area and no role. Blocks are the 1′×1′ cells of whole minutes
// of longitude and latitude; a cell counts as touched when it shares area with the plot, not
// only an edge or a corner. Corners off whole minutes are listed as notes. Faults: too few
// corners, repeated consecutive corners, self-crossing or self-touching rings, overlapping
// rings of a plot, overlapping plots, values that are no coordinate. Warnings: corners
// outside the province.
BoundaryReport checkBoundary(
    const QList<CoordRow>& rows, CoordSystem system, const BoundarySettings& settings = {});

// The faults checkBoundary finds, in the same order, without measuring anything else: what
// an export refuses.
QList<BoundaryIssue> boundaryFaults(
    const QList<CoordRow>& rows, CoordSystem system, const BoundarySettings& settings = {});
// boundaryFaults over rows given one at a time, as a database query streams them: it holds the
// corners of one plot (as numbers, not texts) and the polygons of the plots checked so far,
// never every row.
class BoundaryFaultScan
{
public:
    explicit BoundaryFaultScan(CoordSystem system, const BoundarySettings& settings = {});
    ~BoundaryFaultScan();
    BoundaryFaultScan(const BoundaryFaultScan&) = delete;
    BoundaryFaultScan& operator=(const BoundaryFaultScan&) = delete;

    // The next row: its plot and ring numbers and its longitude and latitude texts as
    // packedTextValue reads them. `texts` gives the texts themselves (longitude, latitude); it is
    // called only for a row whose values are no coordinate. Rows come ordered by plot, ring
    // and corner; a row whose plot, or ring within the same plot, is lower than the previous
    // row's is not taken (false): such rows must be checked as a whole with boundaryFaults.
    bool add(int plotId, int circleId, const QPointF& packed,
        const std::function<std::pair<QString, QString>()>& texts);
    // The faults, as boundaryFaults gives them for the same rows.
    QList<BoundaryIssue> finish();

private:
    struct Work;
    std::unique_ptr<Work> m_work;
};

// The plots' polygons and areas by the ring rule alone (no blocks, no overlaps): what an
// export or a print needs of a boundary already checked.
QList<PlotArea> plotShapes(const QList<CoordRow>& rows, CoordSystem system);
// The same polygons without measuring their areas (left 0).
QList<PlotArea> plotOutlines(const QList<CoordRow>& rows, CoordSystem system);

// Whether the 54 and 80 sets describe the same ground: the same plots, rings and number of
// corners, and corresponding corners no farther apart than the tolerance. One warning per
// difference found (kind SystemsDiffer); none when either set is empty.
QList<BoundaryIssue> compareSystems(
    const QList<CoordRow>& rows54, const QList<CoordRow>& rows80, const BoundarySettings& settings = {});

// The declared total area (text as stored, square kilometres) against the computed 80-system
// area, at 4 decimals. Nothing when they agree or nothing was declared.
std::optional<BoundaryIssue> declaredAreaIssue(const QString& declared, double computedM2);

// The total area as 总面积 takes it: square kilometres with 4 decimals.
QString areaText(double squareMetres);

} // namespace kq
