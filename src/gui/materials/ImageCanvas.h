#pragma once

#include <QPixmap>
#include <QWidget>

class QImage;

namespace kq {

// The drawing surface of ImageViewer: the image centred on a grey ground, either scaled down
// to fit the surface (never enlarged beyond its own size) or at its own size. The scaled copy
// is kept until the size or the image changes, so repainting a large scan stays cheap.
class ImageCanvas : public QWidget
{
public:
    explicit ImageCanvas(QWidget* parent = nullptr);

    // The image is owned by the viewer; nullptr or a null image shows the empty surface.
    void setImage(const QImage* image);
    void setFit(bool fit);

    // Where the image is drawn, in canvas coordinates (empty without an image).
    QRect imageRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int Margin = 8;

    const QImage* m_image = nullptr;
    bool m_fit = true;
    QPixmap m_scaled;
};

} // namespace kq
