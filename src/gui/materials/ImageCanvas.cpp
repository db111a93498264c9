/*
 * Paints an image on a grey ground inside an 8-pixel margin, either scaled down to fit the widget
 * or at its own size, and keeps the scaled pixmap between paints. setImage and setFit drop that
 * pixmap and request new geometry and a repaint. imageRect decides where the image goes and how
 * large it is. paintEvent draws the image there with a thin dark frame, or draws a placeholder
 * text when there is no image.
 */
#include "gui/materials/ImageCanvas.h"

#include <QImage>
#include <QPainter>

namespace kq {

namespace {

const QColor Ground(112, 112, 112);
const QColor EmptyText(224, 224, 224);

} // namespace

ImageCanvas::ImageCanvas(QWidget* parent)
    : QWidget(parent)
{
    // The paint fills every pixel with the ground, so Qt does not need to clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageCanvas::setImage(const QImage* image)
{
    m_image = image;
    m_scaled = QPixmap();
    updateGeometry();
    update();
}

void ImageCanvas::setFit(bool fit)
{
    m_fit = fit;
    m_scaled = QPixmap();
    updateGeometry();
    update();
}

QRect ImageCanvas::imageRect() const
{
    if (!m_image || m_image->isNull())
        return {};
    QSize size = m_image->size();
    const QRect area = rect().adjusted(Margin, Margin, -Margin, -Margin);
    // Fitting only shrinks, so a smaller image keeps its own size, and expandedTo keeps the target
    // at least 1 by 1. Example: canvas 400 by 300 and image 800 by 400 give an area of 384 by 284,
    // so the image is scaled to 384 by 192 and placed at x 8, y 8 + (284 - 192) / 2 = 54.
    if (m_fit && (size.width() > area.width() || size.height() > area.height()))
        size.scale(area.size().expandedTo(QSize(1, 1)), Qt::KeepAspectRatio);
    // qMax keeps an image larger than the area at the top-left margin instead of a negative
    // offset, so it scrolls from its corner.
    const int x = qMax(Margin, area.x() + (area.width() - size.width()) / 2);
    const int y = qMax(Margin, area.y() + (area.height() - size.height()) / 2);
    return QRect(QPoint(x, y), size);
}

QSize ImageCanvas::sizeHint() const
{
    // While fitting, the hint stays small and the scroll area decides the size; at own size it
    // asks for the image plus both margins.
    if (m_fit || !m_image || m_image->isNull())
        return QSize(200, 200);
    return m_image->size() + QSize(2 * Margin, 2 * Margin);
}

void ImageCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Ground);
    const QRect target = imageRect();
    if (target.isEmpty()) {
        p.setPen(EmptyText);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("图片显示区域"));
        return;
    }
    if (target.size() == m_image->size()) {
        p.drawImage(target.topLeft(), *m_image);
    } else {
        // The scaled copy is rebuilt only when the target size changes, so smooth scaling runs
        // once and not on every paint.
        if (m_scaled.size() != target.size())
            m_scaled = QPixmap::fromImage(
                m_image->scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        p.drawPixmap(target.topLeft(), m_scaled);
    }
    p.setPen(QColor(64, 64, 64));
    p.drawRect(target.adjusted(-1, -1, 0, 0));
}

} // namespace kq
