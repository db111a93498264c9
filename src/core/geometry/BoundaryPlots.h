#pragma once

#include "core/geometry/CoordRow.h"

#include <QList>
#include <QPointF>

namespace kq {

// A plot's boundary as polygons, for writing to GIS and CAD files: x longitude, y latitude
// in decimal degrees; every ring open (no closing repeat). Corner numbers follow the points.
struct BoundaryRing
{
    int circleId = 0;
    QList<QPointF> points;
    QList<int> numbers;
};

struct BoundaryPolygon
{
    BoundaryRing outer;
    QList<BoundaryRing> holes;
};

struct BoundaryPlot
{
    int plotId = 0;
    QList<BoundaryPolygon> parts;
    double areaKm2 = 0; // ellipsoidal, holes subtracted
};

// Groups the rows of one system (as ReadCoords gives them) into plots by the ring rule: a
// plot's first ring is its outer boundary, a later ring inside an earlier ring of the same
// plot is a hole of it, any other ring is a further part. False with the plot and ring
// named when a corner is not a readable position or a ring has fewer than 3 corners.
bool assembleBoundaryPlots(
    const QList<CoordRow>& rows, CoordSystem system, QList<BoundaryPlot>* plots, QString* error);

} // namespace kq
