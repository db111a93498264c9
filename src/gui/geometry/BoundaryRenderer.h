#pragma once

#include "core/geometry/BoundaryReport.h"
#include "core/geometry/PlotGeometry.h"
#include "core/geometry/PlotView.h"

class QPainter;

namespace kq {

// Drawings over the plots of the preview, each on any QPainter.

// Thin grey lines on every whole minute of longitude and latitude (the 1′ blocks); nothing
// when the lines would lie closer than a few pixels.
void paintBlockGrid(QPainter& painter, const PlotView& view);

// The other reference system's rings, faint and dashed, to compare the two at a glance.
void paintFaintPlots(QPainter& painter, const PlotSet& plots, const PlotView& view);

// Faults where they are: crossing edges and repeated corners in red, overlaps hatched.
void paintBoundaryFaults(QPainter& painter, const QList<BoundaryIssue>& faults, const PlotView& view);

// A scale bar at the bottom left: a round length (1, 2 or 5 times a power of ten metres)
// about a hundred pixels long, measured on the system's ellipsoid in the middle of the view.
void paintScaleBar(QPainter& painter, const PlotView& view, CoordSystem system);

// The length the scale bar shows, in metres, for a view (0 when the view shows nothing).
double scaleBarMetres(const PlotView& view, CoordSystem system, double* pixels = nullptr);

} // namespace kq
