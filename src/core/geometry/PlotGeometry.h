#pragma once

#include "core/geometry/CoordRow.h"

#include <QList>
#include <QRectF>
#include <string_view>

namespace kq {

// Turns a packed degrees-minutes-seconds value (ddd.mmss) into decimal degrees. Fractions of
// a second are rounded away; a value a hair below a whole minute (30.9999999 after the
// decimal point, from binary floating point) counts as that minute. 106.3045 gives 106.5125.
// Minutes or seconds of 60 and more are taken as they are (106.3075 is 30′75″); negative
// values mirror positive ones.
double PackedToDegrees(double packed);

// Reads a stored packed coordinate text: a finite decimal number whose degrees lie within
// ±`limit` (180 for a longitude, 90 for a latitude). False for anything else.
bool packedTextToDegrees(const QString& text, double limit, double* degrees);
// The two steps of packedTextToDegrees, for callers that read each text once: the text as a
// number (NaN when it is none), then that number as degrees within ±`limit`.
double packedTextValue(const QString& text);
// packedTextValue of a plain decimal text in ASCII ("106.3045", "-26.5", "0.75": an optional
// minus, a whole part without leading zeros, at most one point with digits after it; at most
// 40 characters), read without building a string; false for any other text, which
// packedTextValue must read.
bool plainDecimalValue(std::string_view text, double* value);
bool packedValueToDegrees(double packed, double limit, double* degrees);

// One drawable corner: decimal degrees, and the corner's place in its ring (1, 2, …, counting
// every row of the ring, so a corner whose values cannot be read leaves a gap in the numbers).
struct PlotVertex
{
    double x = 0; // longitude
    double y = 0; // latitude
    int number = 0;
    bool operator==(const PlotVertex&) const = default;
};

struct PlotRing
{
    int circleId = 0;
    QList<PlotVertex> vertices;
};

struct Plot
{
    int plotId = 0;
    QList<PlotRing> rings;
};

// The plots of one application in one reference system, ready to draw.
struct PlotSet
{
    QList<Plot> plots; // by plot number; rings by ring number; corners in row order
    int rowCount = 0; // rows read, drawable or not
    int skippedCount = 0; // rows whose longitude or latitude could not be read
    QRectF bounds; // bounding box of the drawable corners in degrees (x longitude, y latitude)

    int vertexCount() const { return rowCount - skippedCount; }
    bool hasVertices() const { return vertexCount() > 0; }
};

// Groups rows (ordered by plot, ring and corner number, as ReadCoords gives them) into plots
// and rings and converts their coordinates. Rows whose values are not numbers or lie outside
// the globe are counted in skippedCount and left out; everything else is kept.
PlotSet buildPlotSet(const QList<CoordRow>& rows);
// The same with the rows' texts already read by packedTextValue (x longitude, y latitude).
PlotSet buildPlotSet(const QList<CoordRow>& rows, const QList<QPointF>& packed);

// Decimal degrees as degrees, minutes and whole seconds: "106°30′45″" (a leading "-" for
// negative values).
QString degreesText(double degrees);

} // namespace kq
