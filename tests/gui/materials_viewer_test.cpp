// The image viewer of the materials frame: multi-page TIFF, fitting, discarding.
#include "gui/materials/ImageCanvas.h"
#include "gui/materials/ImageViewer.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kq;
using namespace kq::test;

namespace {

QRgb centre(const QImage& image)
{
    return image.pixel(image.width() / 2, image.height() / 2);
}

} // namespace

TEST(ImageViewer, StepsThroughTheImagesOfAMultiPageTiff)
{
    ImageViewer viewer;
    viewer.resize(400, 300);
    EXPECT_FALSE(viewer.isImageDisplayed());
    QString error;
    ASSERT_TRUE(viewer.loadFile(fixturePath(QStringLiteral("materials/three_pages.tif")), &error))
        << error.toStdString();
    EXPECT_TRUE(viewer.isImageDisplayed());
    EXPECT_EQ(viewer.pageCount(), 3);
    EXPECT_EQ(viewer.currentPage(), 0);

    struct Page
    {
        QSize size;
        QRgb colour;
    };
    const QList<Page> pages = {
        { QSize(60, 40), qRgb(255, 0, 0) },
        { QSize(60, 40), qRgb(0, 255, 0) },
        { QSize(30, 50), qRgb(0, 0, 255) },
    };
    auto* next = viewer.findChild<QToolButton*>(QStringLiteral("btnNextImagePage"));
    auto* prev = viewer.findChild<QToolButton*>(QStringLiteral("btnPrevImagePage"));
    auto* label = viewer.findChild<QLabel*>(QStringLiteral("lblImagePage"));
    ASSERT_TRUE(next && prev && label);
    for (int i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(viewer.currentPage(), i);
        EXPECT_EQ(viewer.image().size(), pages[i].size);
        EXPECT_EQ(centre(viewer.image()) & 0xFFFFFF, pages[i].colour & 0xFFFFFF);
        EXPECT_EQ(label->text(), QStringLiteral("第 %1/3 页").arg(i + 1));
        EXPECT_EQ(prev->isEnabled(), i > 0);
        EXPECT_EQ(next->isEnabled(), i < 2);
        next->click();
    }
    EXPECT_EQ(viewer.currentPage(), 2); // no page after the last
    EXPECT_FALSE(viewer.nextPage());
    prev->click();
    EXPECT_EQ(viewer.currentPage(), 1);
    EXPECT_FALSE(viewer.showPage(3));
    EXPECT_FALSE(viewer.showPage(-1));

    viewer.clearImage();
    EXPECT_FALSE(viewer.isImageDisplayed());
    EXPECT_EQ(viewer.pageCount(), 0);
    EXPECT_EQ(viewer.currentPage(), -1);
    EXPECT_TRUE(label->text().isEmpty());
}

TEST(ImageViewer, FitsALargePageIntoTheWindowAndShowsItsOwnSizeOnRequest)
{
    ImageViewer viewer;
    viewer.resize(160, 140);
    viewer.show();
    ASSERT_TRUE(viewer.loadFile(fixturePath(QStringLiteral("materials/bilevel.tif"))));
    EXPECT_EQ(viewer.pageCount(), 1);
    EXPECT_EQ(viewer.image().size(), QSize(200, 100));
    auto* canvas = viewer.findChild<ImageCanvas*>(QStringLiteral("ImageCanvas"));
    ASSERT_NE(canvas, nullptr);
    const QRect fitted = canvas->imageRect();
    EXPECT_TRUE(canvas->rect().contains(fitted));
    EXPECT_LT(fitted.width(), 200);
    EXPECT_NEAR(double(fitted.width()) / fitted.height(), 2.0, 0.05);

    viewer.setFitToWindow(false);
    EXPECT_EQ(canvas->imageRect().size(), QSize(200, 100));
    EXPECT_GE(canvas->width(), 200);
    // The scanned rectangle is drawn: the centre of the painted canvas is black.
    const QImage shot = canvas->grab().toImage();
    EXPECT_EQ(shot.pixelColor(canvas->imageRect().center()), QColor(Qt::black));
}

TEST(ImageViewer, KeepsTheImageWhenItsFileChangesAndRefusesNonImages)
{
    QTemporaryDir tmp;
    const QString copy = tmp.filePath(QStringLiteral("browse.tif"));
    ASSERT_TRUE(QFile::copy(fixturePath(QStringLiteral("materials/three_pages.tif")), copy));
    ImageViewer viewer;
    ASSERT_TRUE(viewer.loadFile(copy));
    // The file is closed after loading: it can be rewritten while its image is shown.
    writeFile(copy, "not an image any more");
    EXPECT_TRUE(viewer.showPage(2));
    EXPECT_EQ(viewer.image().size(), QSize(30, 50));

    QString error;
    EXPECT_FALSE(viewer.loadFile(copy, &error));
    EXPECT_FALSE(viewer.isImageDisplayed());
    EXPECT_FALSE(viewer.loadFile(tmp.filePath(QStringLiteral("missing.tif")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(viewer.isImageDisplayed());
}

TEST(ImageViewer, APageAtItsOwnSizeIsMovedByDragging)
{
    ImageViewer viewer;
    viewer.resize(150, 120);
    viewer.show();
    ASSERT_TRUE(viewer.loadFile(fixturePath(QStringLiteral("materials/bilevel.tif"))));
    viewer.setFitToWindow(false);
    auto* scroll = viewer.findChild<QScrollArea*>(QStringLiteral("ImageScroll"));
    auto* canvas = viewer.findChild<ImageCanvas*>(QStringLiteral("ImageCanvas"));
    ASSERT_TRUE(scroll && canvas);
    QScrollBar* h = scroll->horizontalScrollBar();
    ASSERT_GT(h->maximum(), 20);
    h->setValue(0);

    const auto send = [canvas](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
        const QPointF local = canvas->mapFromGlobal(global);
        QMouseEvent e(type, local, QPointF(global), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
            buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &e);
    };
    send(QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(80, 100), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(80, 100), Qt::NoButton);
    EXPECT_EQ(h->value(), 20);
    send(QEvent::MouseMove, QPoint(60, 100), Qt::LeftButton); // released: no move
    EXPECT_EQ(h->value(), 20);
}
