/*
 * Paints map overlays onto a PlotView's surface: a grid at every whole minute of arc, other plots
 * as faint dashes, boundary faults in red, and a scale bar. World points are in degrees, and every
 * function converts them with view.toScreen. Each painter saves its state and restores it
 * afterwards, so these calls can be made in any order on one QPainter. scaleBarMetres computes the
 * bar's length in metres and in pixels, and paintScaleBar draws what it returns.
 */
#include "gui/geometry/BoundaryRenderer.h"

#include "core/geometry/BoundaryArea.h"
#include "gui/geometry/PlotRenderer.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <cmath>

namespace kq {

namespace {

const QColor FaultColour(200, 0, 0);
const QColor OtherColour(40, 90, 200, 110);
const QColor GridColour(120, 120, 120, 70);
constexpr int MinGridSpacing = 6; // pixels

// Maps the surface's corners back to world coordinates. normalized() makes the rectangle positive
// even when the view flips an axis.
QRectF visibleWorld(const PlotView& view)
{
    const QPointF a = view.toWorld(QPointF(0, 0));
    const QPointF b = view.toWorld(QPointF(view.size().width(), view.size().height()));
    return QRectF(a, b).normalized();
}

} // namespace

void paintBlockGrid(QPainter& painter, const PlotView& view)
{
    const QRectF world = visibleWorld(view);
    const double minute = 1.0 / 60.0;
    // Pixel width of one minute of longitude. For example, if a minute covers only 4 pixels, lines
    // would be closer than MinGridSpacing and no grid is drawn.
    const double spacing = view.toScreen(world.left() + minute, world.top()).x()
        - view.toScreen(world.left(), world.top()).x();
    if (world.isEmpty() || std::fabs(spacing) < MinGridSpacing)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(GridColour, 1));
    const double w = view.size().width();
    const double h = view.size().height();
    // Starts at the first whole minute inside the view. For example, left = 116.51° gives 6990.6
    // minutes, rounded up to 6991, which is 116.5167°.
    for (double m = std::ceil(world.left() * 60.0); m <= world.right() * 60.0; m += 1) {
        // A meridian's x is taken at mid height of the view, then drawn across the full height of
        // the surface.
        const double x = view.toScreen(m / 60.0, world.center().y()).x();
        painter.drawLine(QPointF(x, 0), QPointF(x, h));
    }
    for (double m = std::ceil(world.top() * 60.0); m <= world.bottom() * 60.0; m += 1) {
        const double y = view.toScreen(world.center().x(), m / 60.0).y();
        painter.drawLine(QPointF(0, y), QPointF(w, y));
    }
    painter.restore();
}

void paintFaintPlots(QPainter& painter, const PlotSet& plots, const PlotView& view)
{
    // Cut far outside the surface only: a dash pattern starts again wherever the path is cut,
    // and a cut that moves with the pan would make the dashes crawl. For the same reason the
    // dashes are laid out here rather than by the painter, which lays them out differently
    // when the path leaves the device. Where corners crowd, edges are shorter than a dash:
    // a thin solid line there.
    const QRectF surface(QPointF(0, 0), QSizeF(view.size()));
    // Extends the clip 8192 pixels beyond each side of the surface.
    const double far = 8192;
    QPainterPath crowded;
    const QPainterPath edges = ringEdgesPath(plots, view, surface.adjusted(-far, -far, far, far), &crowded);
    // The stroker turns the dashed pen into a filled outline, so the dash layout is fixed here
    // rather than by the painter.
    const QPainterPath dashes = QPainterPathStroker(QPen(OtherColour, 1.5, Qt::DashLine)).createStroke(edges);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(dashes, OtherColour);
    painter.strokePath(crowded, QPen(OtherColour, 1));
    painter.restore();
}

// Each issue's areas are hatched and outlined, its edges drawn 4 pixels wide with round caps, and
// each spot circled with an 8-pixel radius.
void paintBoundaryFaults(QPainter& painter, const QList<BoundaryIssue>& faults, const PlotView& view)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const BoundaryIssue& issue : faults) {
        for (const DegreeRing& area : issue.areas) {
            QPainterPath path;
            QPolygonF points;
            for (const QPointF& p : area)
                points << view.toScreen(p);
            path.addPolygon(points);
            path.closeSubpath();
            painter.fillPath(path, QBrush(FaultColour, Qt::BDiagPattern));
            painter.strokePath(path, QPen(FaultColour, 1.5));
        }
        painter.setPen(QPen(FaultColour, 4, Qt::SolidLine, Qt::RoundCap));
        for (const QLineF& edge : issue.edges)
            painter.drawLine(view.toScreen(edge.p1()), view.toScreen(edge.p2()));
        painter.setPen(QPen(FaultColour, 2));
        painter.setBrush(Qt::NoBrush);
        for (const QPointF& spot : issue.spots)
            painter.drawEllipse(view.toScreen(spot), 8, 8);
    }
    painter.restore();
}

double scaleBarMetres(const PlotView& view, CoordSystem system, double* pixels)
{
    const QSize size = view.size();
    // An empty surface, a null world, or a distance that is not positive and finite returns 0, and
    // paintScaleBar then draws nothing.
    if (size.isEmpty() || view.world().isNull())
        return 0;
    const QPointF mid(size.width() / 2.0, size.height() / 2.0);
    const double span = 100.0;
    // Geodesic length of 100 pixels measured across the view's centre.
    const double metres = geodesicDistance(view.toWorld(mid), view.toWorld(mid + QPointF(span, 0)), system);
    if (!(metres > 0) || !std::isfinite(metres))
        return 0;
    // Rounds down to 1, 2 or 5 times a power of ten. For example, 347 m gives power 100: 200 fits
    // but 500 does not, so the bar is 200 m and 100 × 200 / 347 ≈ 57.6 pixels long.
    const double power = std::pow(10.0, std::floor(std::log10(metres)));
    double nice = power;
    for (double step : { 2.0, 5.0, 10.0 }) {
        if (step * power <= metres)
            nice = step * power;
    }
    if (pixels)
        *pixels = span * nice / metres;
    return nice;
}

void paintScaleBar(QPainter& painter, const PlotView& view, CoordSystem system)
{
    double pixels = 0;
    const double metres = scaleBarMetres(view, system, &pixels);
    if (metres <= 0)
        return;
    // Distances of 1000 m or more are shown in 千米. For example, 2000 is shown as "2 千米".
    const QString text = metres >= 1000 ? QStringLiteral("%1 千米").arg(metres / 1000.0)
                                        : QStringLiteral("%1 米").arg(metres);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int x = 14;
    const int y = view.size().height() - 16;
    const QFontMetrics fm = painter.fontMetrics();
    // A translucent white box behind both the bar and its text, padded by 4 to 8 pixels.
    painter.fillRect(
        QRect(x - 4, y - fm.height() - 6, int(pixels) + 8 + fm.horizontalAdvance(text) + 8, fm.height() + 12),
        QColor(255, 255, 255, 200));
    painter.setPen(QPen(Qt::black, 2));
    // The bar starts 14 pixels from the left and 16 pixels from the bottom, with 5-pixel ticks at
    // each end.
    painter.drawLine(x, y, x + int(pixels), y);
    painter.drawLine(x, y - 5, x, y);
    painter.drawLine(x + int(pixels), y - 5, x + int(pixels), y);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(x + int(pixels) + 8, y + 1), text);
    painter.restore();
}

} // namespace kq
