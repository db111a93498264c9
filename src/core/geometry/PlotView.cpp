#include "core/geometry/PlotView.h"

#include <algorithm>
#include <cmath>

namespace kq {

namespace {

// Nearest whole number, halves to even.
double roundHalfEven(double v)
{
    if (std::fabs(v - std::trunc(v)) == 0.5)
        return 2.0 * std::round(v / 2.0);
    return std::round(v);
}

} // namespace

void PlotView::setWorld(const QRectF& bounds)
{
    m_world = bounds;
    fit();
}

void PlotView::setSize(const QSize& size)
{
    m_size = size;
    fit();
}

void PlotView::setZoomAndPan(double zoom, double panX, double panY)
{
    m_zoom = std::clamp(zoom, MinZoom, MaxZoom);
    m_panX = panX;
    m_panY = panY;
}

void PlotView::reset()
{
    m_zoom = 1.0;
    m_panX = 0;
    m_panY = 0;
}

PlotView PlotView::withBorder(int dx, int dy) const
{
    PlotView bordered = *this;
    bordered.m_size = m_size + QSize(2 * dx, 2 * dy);
    bordered.m_originX = m_originX - dx / scale();
    bordered.m_originY = m_originY - dy / scale();
    return bordered;
}

void PlotView::fit()
{
    // The drawing area is the surface less 10 pixels left, right and top and 40 at the bottom;
    // a further 10 keeps the farthest point inside it once the margin is added. A surface too
    // small for that still gets a positive scale.
    const double spanX = std::max(1.0, double(m_size.width() - 2 * Margin - Margin));
    const double spanY = std::max(1.0, double(m_size.height() - Margin - BottomMargin - Margin));
    const double extentX = m_world.width();
    const double extentY = m_world.height();
    if (extentX > 0 && extentY > 0)
        m_baseScale = std::min(spanX / extentX, spanY / extentY);
    else if (extentX > 0)
        m_baseScale = spanX / extentX;
    else if (extentY > 0)
        m_baseScale = spanY / extentY;
    else
        m_baseScale = std::min(spanX, spanY) * 60.0; // a single spot: one minute of arc across
    // Centre the world along the axis it does not fill.
    m_originX = m_world.left() - (spanX / m_baseScale - extentX) / 2.0;
    m_originY = m_world.top() - (spanY / m_baseScale - extentY) / 2.0;
}

QPointF PlotView::toScreen(const QPointF& degrees) const
{
    const double x = roundHalfEven((degrees.x() + m_panX - m_originX) * scale()) + Margin;
    const double y = m_size.height() - (roundHalfEven((degrees.y() + m_panY - m_originY) * scale()) + Margin);
    return QPointF(x, y);
}

QPointF PlotView::toWorld(const QPointF& pixel) const
{
    const double x = (pixel.x() - Margin) / scale() - m_panX + m_originX;
    const double y = (m_size.height() - pixel.y() - Margin) / scale() - m_panY + m_originY;
    return QPointF(x, y);
}

PlotView::ZoomResult PlotView::zoomAt(const QPointF& at, double factor)
{
    const double old = m_zoom;
    const double next = old * factor;
    if (next < MinZoom)
        return ZoomResult::BelowMinimum;
    if (next > MaxZoom)
        return ZoomResult::AboveMaximum;
    m_zoom = next;
    const double w = m_size.width();
    const double h = m_size.height();
    m_panX += (w / 2 - at.x() * m_zoom / old) / scale();
    m_panY += (h / 2 - (h - at.y()) * m_zoom / old) / scale();
    return ZoomResult::Zoomed;
}

PlotView::ZoomResult PlotView::zoomAbout(const QPointF& at, double factor)
{
    const double next = m_zoom * factor;
    if (next < MinZoom)
        return ZoomResult::BelowMinimum;
    if (next > MaxZoom)
        return ZoomResult::AboveMaximum;
    const QPointF w = toWorld(at);
    m_zoom = next;
    m_panX = (at.x() - Margin) / scale() - w.x() + m_originX;
    m_panY = (m_size.height() - at.y() - Margin) / scale() - w.y() + m_originY;
    return ZoomResult::Zoomed;
}

bool PlotView::zoomToRect(const QPointF& a, const QPointF& b)
{
    const double dx = std::fabs(b.x() - a.x());
    const double dy = std::fabs(b.y() - a.y());
    if (dx == 0 && dy == 0)
        return false;
    const double w = m_size.width();
    const double h = m_size.height();
    const double old = m_zoom;
    double factor;
    if (dx == 0)
        factor = h / dy;
    else if (dy == 0)
        factor = w / dx;
    else
        factor = std::min(w / dx, h / dy);
    // The box's centre goes to the very middle: the margin term of the click zoom would move it
    // by 10 × (1 − factor) pixels, far off for the large factors a small box gives.
    const QPointF centre = toWorld(QPointF(std::min(a.x(), b.x()) + dx / 2, std::min(a.y(), b.y()) + dy / 2));
    m_zoom = std::clamp(old * factor, MinZoom, MaxZoom);
    m_panX = (w / 2 - Margin) / scale() - centre.x() + m_originX;
    m_panY = (h / 2 - Margin) / scale() - centre.y() + m_originY;
    return true;
}

void PlotView::pan(const QPointF& from, const QPointF& to)
{
    m_panX += (to.x() - from.x()) / scale();
    m_panY += (from.y() - to.y()) / scale();
}

QString zoomPercentText(double zoom)
{
    const double percent = zoom * 100.0;
    const int decimals = percent >= 100.0 ? 0 : percent >= 10.0 ? 1 : 2;
    QString text = QString::number(percent, 'f', decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text + QLatin1Char('%');
}

} // namespace kq
