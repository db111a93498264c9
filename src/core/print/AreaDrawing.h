#pragma once

#include "core/geometry/PlotGeometry.h"

class QPainter;
class QRectF;

namespace kq {

// The scale a drawing of `extentKm` (width, height) gets on `paperMm` (width, height) of
// paper: the smallest denominator of the series 1, 2, 2.5, 5 × 10^k at which it fits.
// 10,000 for an extent of nothing.
double fittingScale(double widthKm, double heightKm, double paperWidthMm, double paperHeightMm);

// The length of the scale bar for a scale: the largest of 1, 2, 5 × 10^k kilometres that is
// at most `maxMm` long on paper.
double scaleBarKm(double scale, double maxMm);

// Draws the plots into `rect` at a fitting scale: rings as closed outlines, every corner
// marked and numbered (on a crowded drawing only every n-th corner of a ring is numbered, so
// the numbers stay readable), the plot numbers, a scale bar with the scale, and a north
// arrow. `unitsPerMm` is the painter's device units per millimetre. Longitude and latitude are
// drawn to the same ground scale at the drawing's mean latitude.
void paintAreaDrawing(QPainter& painter, const QRectF& rect, const PlotSet& plots, double unitsPerMm);

} // namespace kq
