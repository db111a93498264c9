/*
 * A bare QWidget that hands painting to the callback its owner installs and turns each mouse,
 * wheel, leave and resize event into a matching signal, leaving all handling to whoever connects.
 */
#include "gui/geometry/PlotImage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace kq {

PlotImage::PlotImage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Image"));
    // Qt skips clearing the background; without a painter, paintEvent's white fill covers the
    // widget instead.
    setAttribute(Qt::WA_OpaquePaintEvent); // the painter fills every pixel
    // Move events arrive, and mouseMoved fires, even while no button is held.
    setMouseTracking(true);
    setCursor(Qt::OpenHandCursor);
    setFocusPolicy(Qt::WheelFocus);
}

void PlotImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_painter)
        m_painter(painter);
    else
        painter.fillRect(rect(), Qt::white);
}

void PlotImage::mousePressEvent(QMouseEvent* event)
{
    Q_EMIT mousePressed(event);
}

void PlotImage::mouseMoveEvent(QMouseEvent* event)
{
    Q_EMIT mouseMoved(event);
}

void PlotImage::mouseReleaseEvent(QMouseEvent* event)
{
    Q_EMIT mouseReleased(event);
}

void PlotImage::wheelEvent(QWheelEvent* event)
{
    Q_EMIT wheelTurned(event);
}

void PlotImage::leaveEvent(QEvent* event)
{
    // The base handler runs before listeners hear of the leave.
    QWidget::leaveEvent(event);
    Q_EMIT left();
}

void PlotImage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Q_EMIT resized();
}

} // namespace kq
