#include "gui/geometry/PlotRenderer.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <cmath>
#include <unordered_map>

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

// Screen pixels of a ring's corners.
QPolygonF screenPoints(const PlotRing& ring, const PlotView& view)
{
    QPolygonF points;
    points.reserve(ring.vertices.size());
    for (const PlotVertex& v : ring.vertices)
        points << view.toScreen(v.x, v.y);
    return points;
}

// The same without corners that fall on the pixel of the corner before them: the shape is the
// same, and a crowded ring shrinks to the pixels it passes through.
QPolygonF distinctPoints(const QPolygonF& points)
{
    QPolygonF out;
    out.reserve(points.size());
    for (const QPointF& p : points) {
        if (out.isEmpty() || out.constLast() != p)
            out << p;
    }
    if (out.size() > 1 && out.constFirst() == out.constLast())
        out.removeLast();
    return out;
}

// Leaves out points that lie within a fraction of a pixel of the straight line through the
// points kept around them (Douglas–Peucker): the line drawn is the same to the eye, but a ring
// of thousands of corners on a few hundred pixels is stroked as a few hundred edges.
QPolygonF simplified(const QPolygonF& points)
{
    constexpr double tolerance = 0.4; // pixels
    const qsizetype n = points.size();
    if (n < 3)
        return points;
    QList<bool> keep(n, false);
    keep[0] = keep[n - 1] = true;
    QList<std::pair<qsizetype, qsizetype>> stack { { 0, n - 1 } };
    while (!stack.isEmpty()) {
        const auto [first, last] = stack.takeLast();
        const QPointF a = points.at(first);
        const QPointF d = points.at(last) - a;
        const double length = std::hypot(d.x(), d.y());
        double worst = -1;
        qsizetype at = -1;
        for (qsizetype i = first + 1; i < last; ++i) {
            const QPointF v = points.at(i) - a;
            const double distance
                = length > 0 ? std::fabs(v.x() * d.y() - v.y() * d.x()) / length : std::hypot(v.x(), v.y());
            if (distance > worst) {
                worst = distance;
                at = i;
            }
        }
        if (at >= 0 && worst > tolerance) {
            keep[at] = true;
            stack.append({ first, at });
            stack.append({ at, last });
        }
    }
    QPolygonF out;
    for (qsizetype i = 0; i < n; ++i) {
        if (keep.at(i))
            out << points.at(i);
    }
    return out;
}

// The pixels a ring's outline passes through, as few as draw the same line. A closed ring
// keeps its first corner, where the outline starts and ends.
QPolygonF outlinePoints(const PlotRing& ring, const PlotView& view)
{
    QPolygonF points = distinctPoints(screenPoints(ring, view));
    if (points.size() < 4)
        return points;
    points << points.constFirst();
    points = simplified(points);
    points.removeLast();
    return points;
}

int decimalDigits(int n)
{
    int digits = n < 0 ? 2 : 1;
    for (unsigned v = unsigned(std::abs(n)); v >= 10; v /= 10)
        ++digits;
    return digits;
}

// Pixels claimed by markers or numbers already placed, in tiles of 64 × 16 made as needed, so
// a drawing millions of pixels wide at high zoom costs only the tiles its corners touch.
class Occupancy
{
public:
    // Claims the box unless one of its pixels is taken; false (nothing claimed) if one is.
    bool claim(const QRect& box)
    {
        if (!isFree(box))
            return false;
        forEachRow(box, [](quint64& row, quint64 mask) {
            row |= mask;
            return true;
        });
        return true;
    }

private:
    static constexpr int TileRows = 16; // small tiles: each lone corner at high zoom costs little
    using Tile = std::array<quint64, TileRows>;

    bool isFree(const QRect& box)
    {
        return forEachRow(box, [](quint64& row, quint64 mask) { return (row & mask) == 0; });
    }

    // Calls f(row bits, mask of the box's columns) for every tile row the box covers; stops
    // and returns false when f does.
    template <typename F> bool forEachRow(const QRect& box, F f)
    {
        for (int ty = box.top() >> 4; ty <= box.bottom() >> 4; ++ty) {
            for (int tx = box.left() >> 6; tx <= box.right() >> 6; ++tx) {
                Tile& tile = tileAt(tx, ty);
                const int x0 = std::max(box.left(), tx * 64) - tx * 64;
                const int x1 = std::min(box.right(), tx * 64 + 63) - tx * 64;
                const quint64 mask
                    = (x1 == 63 ? ~quint64(0) : (quint64(1) << (x1 + 1)) - 1) & ~((quint64(1) << x0) - 1);
                const int y0 = std::max(box.top(), ty * TileRows) - ty * TileRows;
                const int y1 = std::min(box.bottom(), ty * TileRows + TileRows - 1) - ty * TileRows;
                for (int y = y0; y <= y1; ++y) {
                    if (!f(tile[size_t(y)], mask))
                        return false;
                }
            }
        }
        return true;
    }

    Tile& tileAt(int tx, int ty)
    {
        const quint64 key = (quint64(quint32(tx)) << 32) | quint32(ty);
        if (key == m_lastKey && m_last)
            return *m_last;
        auto it = m_tiles.find(key);
        if (it == m_tiles.end())
            it = m_tiles.emplace(key, Tile {}).first;
        m_lastKey = key;
        m_last = &it->second;
        return *m_last;
    }

    std::unordered_map<quint64, Tile> m_tiles;
    quint64 m_lastKey = 0;
    Tile* m_last = nullptr;
};

} // namespace

QRect CornerThinning::labelBox(int number, bool leftSide) const
{
    const int width = decimalDigits(number) * m_digitAdvance + 2;
    const int x = leftSide ? -plotstyle::LabelOffset - width : plotstyle::LabelOffset;
    return QRect(x, -plotstyle::LabelOffset, width, m_labelHeight);
}

QFont plotLabelFont(QFont base)
{
    base.setPointSize(plotstyle::LabelPointSize);
    return base;
}

void CornerThinning::update(const PlotSet& plots, const PlotView& view, const QFontMetrics& fm)
{
    // Digits share one advance in the fonts in use; the widest one bounds the number's box, so
    // no number is measured on its own.
    m_digitAdvance = 0;
    for (char c = '0'; c <= '9'; ++c)
        m_digitAdvance = std::max(m_digitAdvance, fm.horizontalAdvance(QLatin1Char(c)));
    m_labelHeight = fm.height();

    // Positions at this scale from a fixed reference, so panning changes none of them.
    const double scale = view.baseScale() * view.zoom();
    const QRectF world = view.world();
    const int r = plotstyle::MarkerRadius;
    const QRect marker(-r, -r, 2 * r + 1, 2 * r + 1);
    Occupancy markers;
    Occupancy labels;
    m_flags.clear();
    m_flags.reserve(plots.plots.size());
    for (int i = 0; i < plots.plots.size(); ++i) {
        const bool left = i % 2 == 1;
        QList<QList<quint8>> plotFlags;
        for (const PlotRing& ring : plots.plots.at(i).rings) {
            QList<quint8> ringFlags(ring.vertices.size(), 0);
            QPoint previous;
            for (int k = 0; k < ring.vertices.size(); ++k) {
                const PlotVertex& v = ring.vertices.at(k);
                const QPoint at(int(std::lround((v.x - world.left()) * scale)),
                    int(std::lround((world.bottom() - v.y) * scale)));
                // The commonest crowding: on the pixel of the corner before.
                if ((k > 0 && at == previous) || !markers.claim(marker.translated(at))) {
                    previous = at;
                    continue;
                }
                previous = at;
                ringFlags[k] = MarkerFlag;
                // A pixel of white either side, so neighbouring numbers never read as one.
                if (labels.claim(labelBox(v.number, left).translated(at).adjusted(-1, 0, 1, 0)))
                    ringFlags[k] |= LabelFlag;
            }
            plotFlags << ringFlags;
        }
        m_flags << plotFlags;
    }
}

QPainterPath ringEdgesPath(
    const PlotSet& plots, const PlotView& view, const QRectF& clip, QPainterPath* shortEdges)
{
    QPainterPath path;
    // Where each path ends, so an edge that continues it adds a line instead of a new start.
    QPointF pathEnd, shortEnd;
    bool pathOpen = false, shortOpen = false;
    const double shortLength = 2.0 * plotstyle::MarkerRadius + 1;
    for (const Plot& plot : plots.plots) {
        for (const PlotRing& ring : plot.rings) {
            pathOpen = shortOpen = false;
            const int corners = int(ring.vertices.size());
            const QPolygonF points = outlinePoints(ring, view);
            const int n = int(points.size());
            if (n < 2)
                continue;
            const int edges = corners > 2 && n > 2 ? n : n - 1; // the closing edge only for a real polygon
            for (int k = 0; k < edges; ++k) {
                QPointF a = points.at(k);
                QPointF b = points.at((k + 1) % n);
                const bool isShort = shortEdges && QLineF(a, b).length() < shortLength;
                if (!clipSegment(a, b, clip))
                    continue;
                QPainterPath& into = isShort ? *shortEdges : path;
                bool& open = isShort ? shortOpen : pathOpen;
                QPointF& end = isShort ? shortEnd : pathEnd;
                if (!open || a != end)
                    into.moveTo(a);
                into.lineTo(b);
                open = true;
                end = b;
            }
        }
    }
    return path;
}

void paintPlots(QPainter& painter, const PlotSet& plots, const PlotView& view, const CornerThinning* thinning)
{
    const QRectF surface(QPointF(0, 0), QSizeF(view.size()));
    painter.save();
    painter.fillRect(surface, plotstyle::Background);

    // Everything that can be seen, plus room for markers and numbers of corners just outside.
    const QRectF clip = surface.adjusted(-2, -2, 2, 2);
    const QRectF near = surface.adjusted(-60, -30, 60, 30);

    painter.setFont(plotLabelFont(painter.font()));
    CornerThinning own;
    if (!thinning) {
        own.update(plots, view, painter.fontMetrics());
        thinning = &own;
    }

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
    for (const Plot& plot : plots.plots) {
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        for (const PlotRing& ring : plot.rings) {
            if (ring.vertices.size() > 2)
                path.addPolygon(clipPolygon(outlinePoints(ring, view), clip));
        }
        painter.fillPath(path, wash);
    }

    // Edges, then markers, then numbers, so no line runs over a marker or a number. Pixel
    // centres lie half a pixel in, which keeps one-pixel lines crisp.
    painter.translate(0.5, 0.5);
    QPainterPath crowded;
    const QPainterPath edges = ringEdgesPath(plots, view, clip, &crowded);
    painter.strokePath(edges, QPen(plotstyle::Edge, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Edges between corners closer than a marker is wide: the painter's quick one-pixel line.
    // A wider pen there costs several milliseconds for a ring of thousands of corners and shows
    // nothing more in a tangle that fine.
    painter.strokePath(crowded, QPen(plotstyle::Edge, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    painter.setPen(QPen(plotstyle::Edge, 1));
    painter.setBrush(plotstyle::Marker);
    const double r = plotstyle::MarkerRadius;
    for (int i = 0; i < rings.size(); ++i) {
        for (int j = 0; j < rings.at(i).size(); ++j) {
            const QPolygonF& ring = rings.at(i).at(j);
            for (int k = 0; k < ring.size(); ++k) {
                if (thinning->hasMarker(i, j, k) && near.contains(ring.at(k)))
                    painter.drawEllipse(ring.at(k), r, r);
            }
        }
    }
    painter.translate(-0.5, -0.5);

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(plotstyle::Label);
    for (int i = 0; i < rings.size(); ++i) {
        const bool left = i % 2 == 1;
        const Plot& plot = plots.plots.at(i);
        for (int j = 0; j < rings.at(i).size(); ++j) {
            const QPolygonF& ring = rings.at(i).at(j);
            for (int k = 0; k < ring.size(); ++k) {
                const QPointF& p = ring.at(k);
                if (!thinning->hasLabel(i, j, k) || !near.contains(p))
                    continue;
                const int number = plot.rings.at(j).vertices.at(k).number;
                const QRect box = thinning->labelBox(number, left).translated(int(p.x()), int(p.y()));
                painter.fillRect(box, plotstyle::Background);
                painter.drawText(box, Qt::AlignCenter, QString::number(number));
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
