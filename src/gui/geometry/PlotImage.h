#pragma once

#include <QWidget>
#include <functional>

namespace kq {

// The drawing surface of the plot preview. It holds no state of its own: painting goes to the
// painter function its owner installs, and mouse, wheel and size changes are passed on as
// signals.
class PlotImage : public QWidget
{
    Q_OBJECT
public:
    using Painter = std::function<void(QPainter& painter)>;

    explicit PlotImage(QWidget* parent = nullptr);

    void setPainter(Painter painter) { m_painter = std::move(painter); }

Q_SIGNALS:
    void mousePressed(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);
    void wheelTurned(QWheelEvent* event);
    void left();
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Painter m_painter;
};

} // namespace kq
