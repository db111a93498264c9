#pragma once

#include "core/geometry/PlotGeometry.h"
#include "core/geometry/PlotView.h"

#include <QColor>
#include <QRect>

class QPainter;

namespace kq {

// Draws plots on any QPainter (the preview window's image, or a QImage in a test).
namespace plotstyle {
inline const QColor Background = Qt::white;
inline const QColor Edge = Qt::red; // ring outlines and marker outlines
inline const QColor Marker = Qt::blue; // corner markers
inline const QColor Label = Qt::black; // corner numbers, on white
inline const QColor ZoomBox = QColor(0, 160, 0);
constexpr int MarkerRadius = 3;
constexpr int LabelOffset = 6;
constexpr int LabelPointSize = 10;
} // namespace plotstyle

// Fills `area` (the view's surface) with white and draws every ring of every plot: edges in
// red (closed when a ring has three corners or more), a blue marker on each corner and its
// number in a 10-point font on a white ground. Plots in odd positions (the 2nd, 4th, …) put
// their numbers left of the markers, the others right, so neighbouring plots' numbers rarely
// collide.
void paintPlots(QPainter& painter, const PlotSet& plots, const PlotView& view);

// The dotted green rectangle, lightly tinted, shown while a zoom box is dragged.
void paintZoomBox(QPainter& painter, const QRect& box);

} // namespace kq
