// The image viewer of the materials frame: multi-page TIFF, fitting, discarding, and scans
// whose headers claim more than can be shown.
#include "gui/common/Dialogs.h"
#include "gui/materials/ImageCanvas.h"
#include "gui/materials/ImageViewer.h"
#include "support/TestSupport.h"
#include "support_gui/HostileScans.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace kq;
using namespace kq::test;

namespace {

// Samples the pixel at half the width and half the height, rounded down, so a 60×40 page is read
// at (30, 20), inside each single-colour fixture page.
QRgb centre(const QImage& image)
{
    return image.pixel(image.width() / 2, image.height() / 2);
}

} // namespace

TEST(ImageViewer, StepsThroughTheImagesOfAMultiPageTiff)
{
    ImageViewer viewer;
    viewer.resize(400, 300);
    // A new viewer shows nothing until a file loads.
    EXPECT_FALSE(viewer.isImageDisplayed());
    QString error;
    // The error text is filled only when a load fails, and it is streamed into the assertion
    // message so that a missing fixture names its own cause.
    ASSERT_TRUE(viewer.loadFile(fixturePath(QStringLiteral("materials/three_pages.tif")), &error))
        << error.toStdString();
    EXPECT_TRUE(viewer.isImageDisplayed());
    EXPECT_EQ(viewer.pageCount(), 3);
    EXPECT_EQ(viewer.currentPage(), 0);

    // Holds the expected look of each fixture page: its size, and the colour its centre must have.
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
    // Walks forward by clicking the next button once per page. On the last page the button is
    // disabled, so the final click leaves the index at 2.
    for (int i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(viewer.currentPage(), i);
        EXPECT_EQ(viewer.image().size(), pages[i].size);
        // Masks off the alpha byte so that only red, green and blue are compared, whatever alpha
        // the decoded format carries.
        EXPECT_EQ(centre(viewer.image()) & 0xFFFFFF, pages[i].colour & 0xFFFFFF);
        // The label counts from one, so page index 0 reads as page 1 of 3.
        EXPECT_EQ(label->text(), QStringLiteral("第 %1/3 页").arg(i + 1));
        // Back is enabled from the second page on, and forward up to the second-to-last page, so
        // with three pages next is off only at index 2.
        EXPECT_EQ(prev->isEnabled(), i > 0);
        EXPECT_EQ(next->isEnabled(), i < 2);
        next->click();
    }
    EXPECT_EQ(viewer.currentPage(), 2); // no page after the last
    EXPECT_FALSE(viewer.nextPage());
    prev->click();
    EXPECT_EQ(viewer.currentPage(), 1);
    // Out-of-range indices are refused, whether one past the end or negative.
    EXPECT_FALSE(viewer.showPage(3));
    EXPECT_FALSE(viewer.showPage(-1));

    // Clearing sets the page index to -1 rather than 0, and it empties the label.
    viewer.clearImage();
    EXPECT_FALSE(viewer.isImageDisplayed());
    EXPECT_EQ(viewer.pageCount(), 0);
    EXPECT_EQ(viewer.currentPage(), -1);
    EXPECT_TRUE(label->text().isEmpty());
}

TEST(ImageViewer, FitsALargePageIntoTheWindowAndShowsItsOwnSizeOnRequest)
{
    ImageViewer viewer;
    // The window is smaller than the 200×100 page, so fitting must shrink the page.
    viewer.resize(160, 140);
    viewer.show();
    ASSERT_TRUE(viewer.loadFile(fixturePath(QStringLiteral("materials/bilevel.tif"))));
    EXPECT_EQ(viewer.pageCount(), 1);
    EXPECT_EQ(viewer.image().size(), QSize(200, 100));
    auto* canvas = viewer.findChild<ImageCanvas*>(QStringLiteral("ImageCanvas"));
    ASSERT_NE(canvas, nullptr);
    // imageRect is where the canvas paints the page. When fitted, it lies inside the canvas, is
    // narrower than 200 pixels, and keeps the 2:1 shape within 0.05.
    const QRect fitted = canvas->imageRect();
    EXPECT_TRUE(canvas->rect().contains(fitted));
    EXPECT_LT(fitted.width(), 200);
    EXPECT_NEAR(double(fitted.width()) / fitted.height(), 2.0, 0.05);

    // With fitting off, the page is painted at 200×100 and the canvas grows at least that wide,
    // which leaves the scrolling to the scroll area.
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
    // The third page's 30×50 size is still served after the file is rewritten, so pages come from
    // what was read at load.
    EXPECT_TRUE(viewer.showPage(2));
    EXPECT_EQ(viewer.image().size(), QSize(30, 50));

    QString error;
    // Reloading the file, now plain text, fails and drops the image that was shown before.
    EXPECT_FALSE(viewer.loadFile(copy, &error));
    EXPECT_FALSE(viewer.isImageDisplayed());
    // A missing path fails the same way and fills the error text.
    EXPECT_FALSE(viewer.loadFile(tmp.filePath(QStringLiteral("missing.tif")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(viewer.isImageDisplayed());
}

TEST(ImageViewer, APageAtItsOwnSizeIsMovedByDragging)
{
    ImageViewer viewer;
    // The 150-pixel window cannot show the 200-pixel page at its own size, so the horizontal bar
    // has a range. Requiring a maximum above 20 keeps a 20-pixel drag from being cut short.
    viewer.resize(150, 120);
    viewer.show();
    ASSERT_TRUE(viewer.loadFile(fixturePath(QStringLiteral("materials/bilevel.tif"))));
    viewer.setFitToWindow(false);
    auto* scroll = viewer.findChild<QScrollArea*>(QStringLiteral("ImageScroll"));
    auto* canvas = viewer.findChild<ImageCanvas*>(QStringLiteral("ImageCanvas"));
    ASSERT_TRUE(scroll && canvas);
    QScrollBar* h = scroll->horizontalScrollBar();
    ASSERT_GT(h->maximum(), 20);
    // Starting from 0 makes the value after the drag equal to the drag distance.
    h->setValue(0);

    // Maps a screen point into the canvas and sends the event straight to it. The button that
    // changed is Left for a press or release and none for a move, while buttons gives what is held
    // after the event.
    const auto send = [canvas](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
        const QPointF local = canvas->mapFromGlobal(global);
        QMouseEvent e(type, local, QPointF(global), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
            buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &e);
    };
    send(QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(80, 100), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(80, 100), Qt::NoButton);
    // Dragging 20 pixels left, from x 100 to 80, scrolls the view 20 pixels right, so the page
    // follows the pointer.
    EXPECT_EQ(h->value(), 20);
    // This move still reports the left button held, yet nothing scrolls, so dragging depends on
    // the canvas's own press and release, not on the buttons a move reports.
    send(QEvent::MouseMove, QPoint(60, 100), Qt::LeftButton); // released: no move
    EXPECT_EQ(h->value(), 20);
}

TEST(ImageViewer, RefusesPagesClaimingMoreThanCanBeShownBeforeDecodingThem)
{
    // Dialog messages are captured rather than shown, so the check at the end can confirm that
    // none were raised.
    ui::DialogScript::enable();
    QTemporaryDir tmp;
    struct Case
    {
        const char* name;
        QByteArray content;
        QString error; // what the refusal says
    };
    // Each case's header claims a size, and the refusal quotes those claimed pixels, so the
    // decision is made from the header alone.
    const QList<Case> cases = {
        { "huge.tif", tiffFile({ { QSize(100000, 100000) } }),
            QStringLiteral("第 1 页不能显示：图像为 100000 × 100000 像素，超过可显示的大小") },
        // Under Qt's own allocation limit but far beyond any scan: still refused unread.
        { "wide.tif", tiffFile({ { QSize(40000, 2000) } }),
            QStringLiteral("第 1 页不能显示：图像为 40000 × 2000 像素，超过可显示的大小") },
        { "huge.jpg", jpegClaiming(QSize(60000, 60000)),
            QStringLiteral("第 1 页不能显示：图像为 60000 × 60000 像素，超过可显示的大小") },
        { "cut.tif", tiffFile({ { QSize(300, 200), 0x80, true } }),
            QStringLiteral("第 1 页不能显示：图像数据不完整或已损坏") },
    };
    // Each case gets a new viewer, so no earlier page can remain shown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = tmp.filePath(QLatin1String(c.name));
        writeFile(path, c.content);
        ImageViewer viewer;
        QString error;
        EXPECT_FALSE(viewer.loadFile(path, &error));
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(viewer.isImageDisplayed());
        EXPECT_EQ(viewer.pageCount(), 0);
    }

    // A file beyond the size bound is refused without being read.
    const QString big = tmp.filePath(QStringLiteral("big.tif"));
    writeFile(big, tiffFile({ { QSize(4, 4) } }));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // One byte over MaxFileBytes is enough for the file to be refused.
        ASSERT_TRUE(f.resize(ImageViewer::MaxFileBytes + 1)); // sparse: no 64 MB written
    }
    ImageViewer viewer;
    QString error;
    EXPECT_FALSE(viewer.loadFile(big, &error));
    EXPECT_EQ(error, QStringLiteral("文件太大（64 MB），只能显示 64 MB 以内的文件"));
    // Both refusals go only to the error string; loadFile raises no dialog of its own.
    EXPECT_TRUE(ui::DialogScript::messages().isEmpty());
}

TEST(ImageViewer, APageThatCannotBeShownIsReportedByFileAndPageAndTheLastPageStays)
{
    ui::DialogScript::enable();
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("browse.tif"));
    // Page 2 claims more pixels than the file holds; page 3 is fine.
    writeFile(path,
        tiffFile({ { QSize(40, 30), 0x20 }, { QSize(300, 200), 0x80, true }, { QSize(20, 50), 0xE0 } }));
    ImageViewer viewer;
    viewer.resize(300, 200);
    viewer.show();
    QString error;
    // The third argument is the name used in messages, so the report names 申请书.tif instead of the
    // temporary browse.tif.
    ASSERT_TRUE(viewer.loadFile(path, &error, QStringLiteral("申请书.tif"))) << error.toStdString();
    EXPECT_EQ(viewer.pageCount(), 3);
    auto* next = viewer.findChild<QToolButton*>(QStringLiteral("btnNextImagePage"));
    ASSERT_NE(next, nullptr);
    // Next tries page 2, whose data is cut short. The failure is reported by a dialog naming the
    // file and the page, and the viewer stays on page 1 with its 40×30 image.
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(ui::DialogScript::messageTexts(),
        QStringList { QStringLiteral("文件“申请书.tif”的第 2 页不能显示：图像数据不完整或已损坏") });
    EXPECT_EQ(viewer.currentPage(), 0);
    EXPECT_EQ(viewer.image().size(), QSize(40, 30));

    // Page 3 is reached without page 2 being decoded.
    ui::DialogScript::clearMessages();
    ASSERT_TRUE(viewer.showPage(2));
    EXPECT_EQ(viewer.image().size(), QSize(20, 50));
    // The third page was written with grey 0xE0, and its centre reads back as that grey.
    EXPECT_EQ(qGray(centre(viewer.image())), 0xE0);
    // Stepping past the last page is no fault.
    QTest::keyClick(&viewer, Qt::Key_PageDown);
    EXPECT_EQ(viewer.currentPage(), 2);
    EXPECT_TRUE(ui::DialogScript::messages().isEmpty());
}

TEST(ImageViewer, APdfPageOfHugePaperIsRenderedAtABoundedSize)
{
    struct Case
    {
        QSizeF points;
        bool bounded; // larger than the bound at 150 dots per inch
    };
    const QList<Case> cases = {
        { QSizeF(595, 842), false }, // A4
        { QSizeF(3000, 3000), true },
        { QSizeF(14400, 14400), true }, // the largest page a PDF may declare
        { QSizeF(14400, 1000), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points.width());
        ImageViewer viewer;
        QString error;
        // loadData takes the bytes of a generated PDF instead of a path.
        ASSERT_TRUE(viewer.loadData(pdfWithPage(c.points), &error)) << error.toStdString();
        const QSize shown = viewer.image().size();
        // Gives the full render size at 150 dpi, points × 150 / 72: A4's 595×842 points become
        // 1239.6×1754.2, which rounds to 1240×1754.
        const QSizeF full = c.points * 150.0 / 72.0;
        // Every page's pixel count stays within MaxPdfPagePixels, and its width-to-height ratio
        // stays within 2 percent of the full size.
        EXPECT_LE(qint64(shown.width()) * shown.height(), ImageViewer::MaxPdfPagePixels);
        EXPECT_NEAR(double(shown.width()) / shown.height(), full.width() / full.height(),
            0.02 * full.width() / full.height());
        // Pages under the bound render at exactly their full size. Larger ones are shrunk, but
        // still use over 90 percent of the bound.
        if (!c.bounded)
            EXPECT_EQ(shown, full.toSize());
        else
            EXPECT_GT(shown.width() * 1.0 * shown.height(), ImageViewer::MaxPdfPagePixels * 0.9);
        // The centre must render white once alpha is masked off.
        EXPECT_EQ(viewer.image().pixel(shown.width() / 2, shown.height() / 2) & 0xFFFFFF, 0xFFFFFFu);
    }
}
