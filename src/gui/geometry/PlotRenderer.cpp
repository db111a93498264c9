#include "gui/geometry/PlotRenderer.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace kq {

namespace {

// Cuts the segment a–b to `r` (Liang–Barsky). At high zoom the corners lie far outside the
// surface; drawing only the visible part keeps the painter's fixed-point maths in range.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const double p[4] = { -dx, dx, -dy, dy };
    const double q[4] = { a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y() };
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPointF start = a;
    a = start + QPointF(dx, dy) * t0;
    b = start + QPointF(dx, dy) * t1;
    return true;
}

// Cuts a closed polygon to `r` (Sutherland–Hodgman), for the same reason.
QPolygonF clipPolygon(const QPolygonF& polygon, const QRectF& r)
{
    QPolygonF out = polygon;
    for (int edge = 0; edge < 4 && !out.isEmpty(); ++edge) {
        auto inside = [&](const QPointF& p) {
            switch (edge) {
            case 0:
                return p.x() >= r.left();
            case 1:
                return p.x() <= r.right();
            case 2:
                return p.y() >= r.top();
            default:
                return p.y() <= r.bottom();
            }
        };
        auto cross = [&](const QPointF& p, const QPointF& q) {
            double t;
            switch (edge) {
            case 0:
                t = (r.left() - p.x()) / (q.x() - p.x());
                break;
            case 1:
                t = (r.right() - p.x()) / (q.x() - p.x());
                break;
            case 2:
                t = (r.top() - p.y()) / (q.y() - p.y());
                break;
            default:
                t = (r.bottom() - p.y()) / (q.y() - p.y());
                break;
            }
            return p + (q - p) * t;
        };
        const QPolygonF in = out;
        out.clear();
        for (int i = 0; i < in.size(); ++i) {
            const QPointF& cur = in.at(i);
            const QPointF& prev = in.at((i + in.size() - 1) % in.size());
            if (inside(cur)) {
                if (!inside(prev))
                    out << cross(prev, cur);
                out << cur;
            } else if (inside(prev)) {
                out << cross(prev, cur);
            }
        }
    }
    return out;
}

QPolygonF screenPoints(const PlotRing& ring, const PlotView& view)
{
    QPolygonF points;
    points.reserve(ring.vertices.size());
    for (const PlotVertex& v : ring.vertices)
        points << view.toScreen(v.x, v.y);
    return points;
}

void paintLabel(QPainter& painter, const QPointF& at, int number, bool left)
{
    const QString text = QString::number(number);
    const QFontMetrics fm = painter.fontMetrics();
    const int width = fm.horizontalAdvance(text) + 2;
    const int top = int(at.y()) - plotstyle::LabelOffset;
    const int x = left ? int(at.x()) - plotstyle::LabelOffset - width : int(at.x()) + plotstyle::LabelOffset;
    const QRect box(x, top, width, fm.height());
    painter.fillRect(box, plotstyle::Background);
    painter.drawText(box, Qt::AlignCenter, text);
}

} // namespace

void paintPlots(QPainter& painter, const PlotSet& plots, const PlotView& view)
{
    const QRectF surface(QPointF(0, 0), QSizeF(view.size()));
    painter.save();
    painter.fillRect(surface, plotstyle::Background);

    // Everything that can be seen, plus room for markers and numbers of corners just outside.
    const QRectF clip = surface.adjusted(-2, -2, 2, 2);
    const QRectF near = surface.adjusted(-60, -30, 60, 30);

    QList<QList<QPolygonF>> rings; // per plot, per ring, in screen pixels
    for (const Plot& plot : plots.plots) {
        QList<QPolygonF> shown;
        for (const PlotRing& ring : plot.rings)
            shown << screenPoints(ring, view);
        rings << shown;
    }

    // A faint wash inside each plot (holes left open) makes the shape readable at a glance.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    QColor wash = plotstyle::Edge;
    wash.setAlpha(22);
    for (const QList<QPolygonF>& plot : rings) {
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        for (const QPolygonF& ring : plot) {
            if (ring.size() > 2)
                path.addPolygon(clipPolygon(ring, clip));
        }
        painter.fillPath(path, wash);
    }

    // Edges, then markers, then numbers, so no line runs over a marker or a number. Pixel
    // centres lie half a pixel in, which keeps one-pixel lines crisp.
    painter.translate(0.5, 0.5);
    painter.setPen(QPen(plotstyle::Edge, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QList<QPolygonF>& plot : rings) {
        for (const QPolygonF& ring : plot) {
            const int n = int(ring.size());
            const int edges = n > 2 ? n : n - 1; // the closing edge only for a real polygon
            for (int k = 0; k < edges; ++k) {
                QPointF a = ring.at(k);
                QPointF b = ring.at((k + 1) % n);
                if (clipSegment(a, b, clip))
                    painter.drawLine(a, b);
            }
        }
    }

    painter.setPen(QPen(plotstyle::Edge, 1));
    painter.setBrush(plotstyle::Marker);
    const double r = plotstyle::MarkerRadius;
    for (const QList<QPolygonF>& plot : rings) {
        for (const QPolygonF& ring : plot) {
            for (const QPointF& p : ring) {
                if (near.contains(p))
                    painter.drawEllipse(p, r, r);
            }
        }
    }
    painter.translate(-0.5, -0.5);

    painter.setRenderHint(QPainter::Antialiasing, false);
    QFont font = painter.font();
    font.setPointSize(plotstyle::LabelPointSize);
    painter.setFont(font);
    painter.setPen(plotstyle::Label);
    for (int i = 0; i < rings.size(); ++i) {
        const bool left = i % 2 == 1;
        const Plot& plot = plots.plots.at(i);
        for (int j = 0; j < rings.at(i).size(); ++j) {
            const QPolygonF& ring = rings.at(i).at(j);
            for (int k = 0; k < ring.size(); ++k) {
                if (near.contains(ring.at(k)))
                    paintLabel(painter, ring.at(k), plot.rings.at(j).vertices.at(k).number, left);
            }
        }
    }
    painter.restore();
}

void paintZoomBox(QPainter& painter, const QRect& box)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QColor fill = plotstyle::ZoomBox;
    fill.setAlpha(20);
    painter.fillRect(box, fill);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(plotstyle::ZoomBox, 1, Qt::DotLine));
    painter.drawRect(box);
    painter.restore();
}

} // namespace kq
