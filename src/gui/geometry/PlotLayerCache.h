#pragma once

#include "core/geometry/PlotView.h"

#include <QPixmap>
#include <functional>

class QPainter;

namespace kq {

// The preview's drawing kept as pixels, so that moving it costs a copy instead of drawing every
// corner again. While panning it is drawn with a border of half the surface on each side, and
// later frames that differ only by whole pixels of pan, within that border, are copied from it.
class PlotLayerCache
{
public:
    using Render = std::function<void(QPainter& painter, const PlotView& view)>;

    // Draws the drawing of `view` at `painter`'s origin: copied from the kept pixels when they
    // were drawn for the same content (`contentKey`), scale and size and cover the surface at
    // this pan; otherwise `render` draws it afresh (with the border when `panning`) and it is
    // kept.
    void draw(QPainter& painter, const PlotView& view, qreal pixelRatio, quint64 contentKey, bool panning,
        const Render& render);

private:
    // The offset in pixels at which the kept drawing shows `view`, if it can.
    bool offsetFor(const PlotView& view, qreal pixelRatio, quint64 contentKey, QPoint* offset) const;

    QPixmap m_pixmap;
    PlotView m_view; // the view the pixels were drawn for, without the border
    QPoint m_border;
    qreal m_pixelRatio = 1;
    quint64 m_contentKey = 0;
};

} // namespace kq
