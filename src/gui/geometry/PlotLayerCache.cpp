/*
 * Keeps the last rendered drawing in a pixmap and reuses it when only the pan has changed by whole
 * pixels. draw asks offsetFor whether the kept pixels still fit; if not, it records the new view,
 * key and ratio, renders into a fresh pixmap enlarged by the border, and draws it at zero offset.
 */
#include "gui/geometry/PlotLayerCache.h"

#include <QPainter>
#include <cmath>

namespace kq {

bool PlotLayerCache::offsetFor(
    const PlotView& view, qreal pixelRatio, quint64 contentKey, QPoint* offset) const
{
    // A change of content key, pixel ratio, size, world, zoom or base scale means the kept pixels
    // show something else.
    if (m_pixmap.isNull() || contentKey != m_contentKey || pixelRatio != m_pixelRatio
        || view.size() != m_view.size() || view.world() != m_view.world() || view.zoom() != m_view.zoom()
        || view.baseScale() != m_view.baseScale())
        return false;
    const double scale = view.baseScale() * view.zoom();
    const double dx = (view.panX() - m_view.panX()) * scale;
    // Pan in world units times pixels per unit gives the shift; y is negated because screen y
    // grows downward. At 2 pixels per unit a pan of 3.5 shifts 7 pixels and is reused, one of 3.25
    // gives 6.5 and is refused.
    const double dy = -(view.panY() - m_view.panY()) * scale;
    const double rx = std::round(dx);
    const double ry = std::round(dy);
    // Only whole pixels: anything else would draw the corners half a pixel off.
    if (std::fabs(dx - rx) > 1e-6 || std::fabs(dy - ry) > 1e-6)
        return false;
    // A shift beyond the border would expose pixels the pixmap never drew.
    if (std::fabs(rx) > m_border.x() || std::fabs(ry) > m_border.y())
        return false;
    *offset = QPoint(int(rx), int(ry));
    return true;
}

void PlotLayerCache::draw(QPainter& painter, const PlotView& view, qreal pixelRatio, quint64 contentKey,
    bool panning, const Render& render)
{
    QPoint offset;
    if (!offsetFor(view, pixelRatio, contentKey, &offset)) {
        m_view = view;
        m_contentKey = contentKey;
        m_pixelRatio = pixelRatio;
        // Only while panning: an 800×600 surface gets 400 and 300 pixels each side, a 1600×1200
        // pixmap.
        m_border = panning ? QPoint(view.size().width() / 2, view.size().height() / 2) : QPoint();
        const PlotView bordered = view.withBorder(m_border.x(), m_border.y());
        m_pixmap = QPixmap(bordered.size() * pixelRatio);
        m_pixmap.setDevicePixelRatio(pixelRatio);
        QPainter layer(&m_pixmap);
        render(layer, bordered);
        offset = QPoint();
    }
    // Subtracting the border puts the pixmap's inner area at the origin: with border 400 and rx
    // −10 the pixmap starts at x −410.
    painter.drawPixmap(offset - m_border, m_pixmap);
}

} // namespace kq
