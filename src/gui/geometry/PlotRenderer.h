#pragma once

#include "core/geometry/PlotGeometry.h"
#include "core/geometry/PlotView.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPainterPath>
#include <QRect>

class QFontMetrics;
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

// `base` at the size of corner numbers.
QFont plotLabelFont(QFont base);

// Which corners get a marker and a number at one scale. Corners are taken in order (plots,
// rings, corners); a corner whose marker would overlap a marker already placed gets neither,
// and one whose number would overlap a number already placed gets no number. Where corners
// are sparse every corner keeps both. The choice depends on the scale only, not on the pan,
// so nothing comes or goes while the drawing is moved.
class CornerThinning
{
public:
    // Decides for `plots` at the scale of `view`, numbers measured with `labelMetrics` (the
    // label font on the device drawn on).
    void update(const PlotSet& plots, const PlotView& view, const QFontMetrics& labelMetrics);

    // Per plot, per ring, per corner: whether it is drawn with a marker, and with its number.
    bool hasMarker(int plot, int ring, int corner) const { return flags(plot, ring, corner) & MarkerFlag; }
    bool hasLabel(int plot, int ring, int corner) const { return flags(plot, ring, corner) & LabelFlag; }

    // The box of a corner's number relative to its marker's centre pixel (as drawn).
    QRect labelBox(int number, bool leftSide) const;

private:
    enum : quint8 { MarkerFlag = 1, LabelFlag = 2 };
    quint8 flags(int plot, int ring, int corner) const { return m_flags.at(plot).at(ring).at(corner); }

    QList<QList<QList<quint8>>> m_flags;
    int m_digitAdvance = 0;
    int m_labelHeight = 0;
};

// The rings' edges as one path in surface pixels, cut to `clip` (at high zoom the corners lie
// far outside the surface; keeping only the visible part keeps the painter's fixed-point maths
// in range). A ring of three corners or more is closed; corners that fall on the same pixel as
// the one before them, or within a fraction of a pixel of the line past them, add nothing.
// With `shortEdges`, edges shorter than a marker is wide (where corners crowd) go there instead.
QPainterPath ringEdgesPath(
    const PlotSet& plots, const PlotView& view, const QRectF& clip, QPainterPath* shortEdges = nullptr);

// Fills the view's surface with white and draws every ring of every plot: edges in red (closed
// when a ring has three corners or more), a blue marker on each corner and its number in a
// 10-point font on a white ground, leaving out markers and numbers that would overlap others
// (see CornerThinning; `thinning`, when given, is used as it stands, else it is worked out
// here). Plots in odd positions (the 2nd, 4th, …) put their numbers left of the markers, the
// others right, so neighbouring plots' numbers rarely collide.
void paintPlots(
    QPainter& painter, const PlotSet& plots, const PlotView& view, const CornerThinning* thinning = nullptr);

// The dotted green rectangle, lightly tinted, shown while a zoom box is dragged.
void paintZoomBox(QPainter& painter, const QRect& box);

} // namespace kq
