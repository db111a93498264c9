/*
 * Shows a raster image or a PDF held entirely in memory, one page at a time, in a scroll area with
 * a bar for paging and fitting. loadFile bounds and reads the file. loadData keeps the bytes in
 * m_data and chooses PDF or image reading. showPage decodes a page through readPage and hands it
 * to the canvas. Every load starts with clearImage and clears again on failure, so a failed load
 * leaves the viewer empty; a failed page change keeps the page already shown. Size bounds are
 * checked before pixels are allocated.
 */
#include "gui/materials/ImageViewer.h"

#include "gui/common/Dialogs.h"
#include "gui/materials/ImageCanvas.h"

#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace kq {

namespace {

// Page sizes come in points, 72 per inch. At 150 dots per inch, an A4 page of 595 by 842 points
// becomes about 1240 by 1754 pixels.
constexpr double PdfDotsPerInch = 150.0;

QToolButton* barButton(QWidget* parent, const char* name, const QString& text, const QString& hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

ImageViewer::ImageViewer(QWidget* parent)
    : QWidget(parent)
{
    setToolTip(QStringLiteral("图片显示区域"));
    // Strong focus lets the viewer receive PgUp and PgDn. The scroll area and buttons take no
    // focus, so those keys stay here.
    setFocusPolicy(Qt::StrongFocus);

    m_canvas = new ImageCanvas;
    m_canvas->setObjectName(QStringLiteral("ImageCanvas"));
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("ImageScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_canvas);
    m_scroll->setFocusPolicy(Qt::NoFocus);

    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("ImageBar"));
    m_bar->setAutoFillBackground(true);
    m_prev = barButton(m_bar, "btnPrevImagePage", QStringLiteral("上一页"), QStringLiteral("上一页（PgUp）"));
    m_next = barButton(m_bar, "btnNextImagePage", QStringLiteral("下一页"), QStringLiteral("下一页（PgDn）"));
    m_pageLabel = new QLabel(m_bar);
    m_pageLabel->setObjectName(QStringLiteral("lblImagePage"));
    m_pageLabel->setMinimumWidth(80);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_sizeLabel = new QLabel(m_bar);
    m_sizeLabel->setObjectName(QStringLiteral("lblImageSize"));
    m_sizeLabel->setStyleSheet(QStringLiteral("color: #606060;"));
    m_fitButton = barButton(m_bar, "btnFitImage", QStringLiteral("适应窗口"),
        QStringLiteral("按窗口大小显示整页；取消则按原始大小显示"));
    m_fitButton->setCheckable(true);
    m_fitButton->setChecked(true);

    auto* bar = new QHBoxLayout(m_bar);
    bar->setContentsMargins(6, 2, 6, 2);
    bar->setSpacing(4);
    bar->addWidget(m_prev);
    bar->addWidget(m_pageLabel);
    bar->addWidget(m_next);
    bar->addSpacing(12);
    bar->addWidget(m_sizeLabel);
    bar->addStretch();
    bar->addWidget(m_fitButton);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_scroll, 1);
    outer->addWidget(m_bar);

    // The canvas is watched so that drags on it scroll the area while a page is shown at its own
    // size.
    m_canvas->installEventFilter(this);

    connect(m_prev, &QToolButton::clicked, this, [this] { previousPage(); });
    connect(m_next, &QToolButton::clicked, this, [this] { nextPage(); });
    connect(m_fitButton, &QToolButton::toggled, this, &ImageViewer::setFitToWindow);

    layoutCanvas();
    updateBar();
}

ImageViewer::~ImageViewer() = default;

QString ImageViewer::fileSizeFault(qint64 bytes)
{
    if (bytes <= MaxFileBytes)
        return {};
    // Sizes are shown in whole megabytes, truncated: 157286400 bytes reads as 150 MB.
    return QStringLiteral("文件太大（%1 MB），只能显示 %2 MB 以内的文件")
        .arg(bytes / (1024 * 1024))
        .arg(MaxFileBytes / (1024 * 1024));
}

bool ImageViewer::loadFile(const QString& path, QString* error, const QString& shownName)
{
    // Cleared first, so any failure below leaves an empty viewer.
    clearImage();
    const QString name = shownName.isEmpty() ? QFileInfo(path).fileName() : shownName;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("文件不能读取（%1）").arg(f.errorString());
        return false;
    }
    // The whole file is kept in memory while it is shown: refuse one beyond the bound before
    // reading it.
    const QString sizeFault = fileSizeFault(f.size());
    if (!sizeFault.isEmpty()) {
        if (error)
            *error = sizeFault;
        return false;
    }
    // Reading one byte past the bound catches a file that grew after its size was checked.
    const QByteArray data = f.read(MaxFileBytes + 1);
    if (f.error() != QFileDevice::NoError || data.size() > MaxFileBytes) {
        if (error)
            *error = QStringLiteral("文件不能读取（%1）").arg(f.errorString());
        return false;
    }
    f.close();
    return loadData(data, error, name);
}

bool ImageViewer::loadData(const QByteArray& data, QString* error, const QString& shownName)
{
    clearImage();
    m_name = shownName;
    m_data = data;
    // A leading %PDF marks a PDF; anything else goes to the image readers.
    if (m_data.startsWith("%PDF"))
        return loadPdf(error);
    // This reader only checks the format and counts pages. Each page is decoded later by a fresh
    // reader in readPage.
    QBuffer buffer(&m_data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead()) {
        if (error)
            *error = QStringLiteral("不是可以显示的图片");
        clearImage();
        return false;
    }
    // Readers that cannot count their images report 0: one page.
    m_pageCount = qMax(1, reader.imageCount());
    if (!showPage(0)) {
        if (error)
            *error = m_lastError;
        clearImage();
        return false;
    }
    return true;
}

bool ImageViewer::loadPdf(QString* error)
{
    // The buffer is a member because the document reads from it for as long as it is loaded.
    m_pdfBuffer = std::make_unique<QBuffer>(&m_data);
    m_pdfBuffer->open(QIODevice::ReadOnly);
    m_pdf = std::make_unique<QPdfDocument>();
    // A local event loop waits for the load to leave the Loading state; the lambda quits it on the
    // first other status.
    QEventLoop loop;
    connect(m_pdf.get(), &QPdfDocument::statusChanged, &loop, [&loop](QPdfDocument::Status status) {
        if (status != QPdfDocument::Status::Loading)
            loop.quit();
    });
    m_pdf->load(m_pdfBuffer.get());
    // The whole file is in memory: a load that is still running finishes without waiting
    // for anything outside.
    if (m_pdf->status() == QPdfDocument::Status::Loading)
        loop.exec();
    // Any status other than Ready counts as zero pages.
    m_pageCount = m_pdf->status() == QPdfDocument::Status::Ready ? m_pdf->pageCount() : 0;
    if (m_pageCount < 1) {
        if (error)
            *error = QStringLiteral("不能读取PDF文件");
        clearImage();
        return false;
    }
    if (!showPage(0)) {
        if (error)
            *error = m_lastError;
        clearImage();
        return false;
    }
    return true;
}

QImage ImageViewer::renderPdfPage(int index)
{
    const QSizeF points = m_pdf->pagePointSize(index);
    QSizeF pixels = points * PdfDotsPerInch / 72.0;
    // Rejects sizes under one pixel and areas that are not finite. The test is negated so that
    // NaN, which fails every comparison, is rejected too.
    if (!(pixels.width() >= 1.0 && pixels.height() >= 1.0 && qIsFinite(pixels.width() * pixels.height()))) {
        m_lastError = QStringLiteral("页面大小无效");
        return {};
    }
    // A page larger than the bound is rendered at a lower resolution, not refused.
    const double area = pixels.width() * pixels.height();
    // Scaling both sides by the square root of the ratio brings the area down to the bound; for an
    // area four times the bound the scale is 0.5. The side bound may lower the scale further.
    double scale = area > double(MaxPdfPagePixels) ? std::sqrt(double(MaxPdfPagePixels) / area) : 1.0;
    scale = qMin(scale, double(MaxPageSide) / qMax(pixels.width(), pixels.height()));
    // Scaled down, the size is rounded down so that it stays within the bound.
    const QSize size = scale < 1.0
        ? QSize(qMax(1, int(pixels.width() * scale)), qMax(1, int(pixels.height() * scale)))
        : pixels.toSize();
    QImage page = m_pdf->render(index, size);
    if (page.isNull()) {
        m_lastError = QStringLiteral("PDF页面不能显示");
        return {};
    }
    // Pages render on transparency; paper is white.
    QImage paper(page.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.drawImage(0, 0, page);
    return paper;
}

QImage ImageViewer::readPage(int index)
{
    m_lastError.clear();
    if (m_pdf)
        return renderPdfPage(index);
    // Qt's own bound on one decoded image, for readers that cannot tell the size first.
    constexpr int limitMb = int(MaxPageBytes / (1024 * 1024));
    // The allocation limit is process-wide. It is only lowered to this bound, never raised, and a
    // setting of zero or less is replaced.
    if (QImageReader::allocationLimit() <= 0 || QImageReader::allocationLimit() > limitMb)
        QImageReader::setAllocationLimit(limitMb);
    QBuffer buffer(&m_data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Page N is reached through its directory entry; earlier pages are not decoded.
    if (index > 0 && !reader.jumpToImage(index)) {
        m_lastError = QStringLiteral("找不到该页");
        return {};
    }
    // The size the header claims, checked before any pixel is allocated.
    const QSize claimed = reader.size();
    if (claimed.isValid()) {
        const QImage::Format format = reader.imageFormat();
        // An unknown format is counted as 32 bits per pixel. Example: 10000 by 10000 pixels at 32
        // bits comes to 400000000 bytes.
        const int depth
            = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
        const qint64 bytes = qint64(claimed.width()) * claimed.height() * qMax(1, depth) / 8;
        if (bytes > MaxPageBytes || claimed.width() > MaxPageSide || claimed.height() > MaxPageSide) {
            m_lastError = QStringLiteral("图像为 %1 × %2 像素，超过可显示的大小")
                              .arg(claimed.width())
                              .arg(claimed.height());
            return {};
        }
    }
    // Without a valid claimed size, the read is bounded only by the allocation limit set above.
    QImage image = reader.read();
    if (image.isNull())
        m_lastError = QStringLiteral("图像数据不完整或已损坏");
    return image;
}

void ImageViewer::clearImage()
{
    // The document is destroyed before the buffer it reads from.
    m_pdf.reset();
    m_pdfBuffer.reset();
    m_data.clear();
    m_image = QImage();
    m_name.clear();
    m_pageCount = 0;
    // Page -1 with a count of 0 marks the empty state that updateBar and showPage test.
    m_page = -1;
    m_canvas->setImage(nullptr);
    layoutCanvas();
    updateBar();
}

bool ImageViewer::showPage(int index)
{
    // The range is checked before decoding; the message numbers pages from 1.
    if (m_data.isEmpty() || index < 0 || index >= m_pageCount) {
        m_lastError = QStringLiteral("没有第 %1 页").arg(index + 1);
        return false;
    }
    QImage image = readPage(index);
    if (image.isNull()) {
        // The reader's reason is wrapped with the page number. m_image and m_page stay unchanged,
        // so the previous page remains shown.
        m_lastError = QStringLiteral("第 %1 页不能显示：%2").arg(index + 1).arg(m_lastError);
        return false;
    }
    m_image = std::move(image);
    m_page = index;
    m_canvas->setImage(&m_image);
    layoutCanvas();
    updateBar();
    // Emitted only after the canvas and bar show the new page.
    Q_EMIT pageChanged(m_page, m_pageCount);
    return true;
}

bool ImageViewer::stepTo(int index)
{
    // Past the first or last page there is nothing to step to (and nothing to report).
    if (!isImageDisplayed() || index < 0 || index >= m_pageCount)
        return false;
    // A failed page change is reported to the user here, naming the file; loads report through
    // their error argument instead.
    if (showPage(index))
        return true;
    ui::warn(this, QStringLiteral("文件“%1”的%2").arg(m_name, m_lastError));
    return false;
}

void ImageViewer::setFitToWindow(bool fit)
{
    // The early return and the checked-state test stop the loop between the button's toggled
    // signal and this slot.
    if (m_fit == fit)
        return;
    m_fit = fit;
    if (m_fitButton->isChecked() != fit)
        m_fitButton->setChecked(fit);
    layoutCanvas();
}

void ImageViewer::layoutCanvas()
{
    // Fitting follows the scroll area's size; the own size scrolls.
    m_canvas->setFit(m_fit);
    // When fitting or empty, the scroll area sizes the canvas to its viewport. At own size the
    // canvas takes its size hint and the area scrolls.
    m_scroll->setWidgetResizable(m_fit || m_image.isNull());
    if (!m_fit && !m_image.isNull()) {
        // This relies on setFit above, because the canvas's size hint depends on the fit flag.
        m_canvas->resize(m_canvas->sizeHint());
        m_canvas->setCursor(Qt::OpenHandCursor);
    } else {
        m_canvas->unsetCursor();
    }
}

void ImageViewer::updateBar()
{
    const bool shown = isImageDisplayed();
    m_prev->setEnabled(shown && m_page > 0);
    m_next->setEnabled(shown && m_page + 1 < m_pageCount);
    // Paging buttons are hidden for a single page and disabled at either end.
    m_prev->setVisible(m_pageCount > 1);
    m_next->setVisible(m_pageCount > 1);
    m_pageLabel->setText(shown ? QStringLiteral("第 %1/%2 页").arg(m_page + 1).arg(m_pageCount) : QString());
    m_sizeLabel->setText(
        shown ? QStringLiteral("%1 × %2").arg(m_image.width()).arg(m_image.height()) : QString());
    m_fitButton->setEnabled(shown);
}

bool ImageViewer::eventFilter(QObject* watched, QEvent* event)
{
    // A page shown at its own size is moved by dragging it.
    if (watched != m_canvas || m_fit || m_image.isNull())
        return QWidget::eventFilter(watched, event);
    // Events are consumed only during a left-button drag; all others pass on.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton)
            break;
        m_dragging = true;
        // Global positions are used because scrolling moves the canvas under the pointer, and
        // local coordinates would shift with the scroll itself.
        m_dragFrom = e->globalPosition().toPoint();
        m_canvas->setCursor(Qt::ClosedHandCursor);
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_dragging)
            break;
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint now = e->globalPosition().toPoint();
        const QPoint delta = now - m_dragFrom;
        m_dragFrom = now;
        // Each scroll value falls by the pointer's movement, so the page follows the pointer.
        m_scroll->horizontalScrollBar()->setValue(m_scroll->horizontalScrollBar()->value() - delta.x());
        m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->value() - delta.y());
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!m_dragging)
            break;
        m_dragging = false;
        m_canvas->setCursor(Qt::OpenHandCursor);
        return true;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ImageViewer::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        nextPage();
        return;
    case Qt::Key_PageUp:
        previousPage();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace kq
