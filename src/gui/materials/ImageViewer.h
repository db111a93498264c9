#pragma once

#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <memory>

class QBuffer;
class QLabel;
class QPdfDocument;
class QScrollArea;
class QToolButton;

namespace kq {

class ImageCanvas;

// Shows a scanned page: an image file (TIFF first of all, JPEG, any format Qt reads) or a PDF
// file, scaled to fit the window or at its own size, with a bar to step through the pages of
// a multi-page TIFF or PDF. The file is read into memory when it is loaded and closed at
// once, so the file can be rewritten while its image is shown; only the page being shown is
// decoded (a PDF page is rendered at 150 dots per inch).
//
// Files come from outside (imported packages), so what a page may cost is bounded: a file
// larger than MaxFileBytes is not read, an image page is refused when its header claims a
// size that decodes to more than MaxPageBytes (checked before anything is decoded), and a PDF
// page is rendered at most MaxPdfPagePixels (a larger page is shown at a lower resolution).
class ImageViewer : public QWidget
{
    Q_OBJECT
public:
    static constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;
    static constexpr qint64 MaxPageBytes = 256 * 1024 * 1024;
    static constexpr qint64 MaxPdfPagePixels = 16 * 1024 * 1024;
    static constexpr int MaxPageSide = 32767;

    explicit ImageViewer(QWidget* parent = nullptr);

    // Why a file of `bytes` is not shown, or empty when its size is within the bound.
    static QString fileSizeFault(qint64 bytes);
    ~ImageViewer() override;

    // Loads the file and shows its first page. On failure nothing is displayed afterwards and
    // `error` says why (for a page that cannot be shown, which page), in words for a message
    // that names the file. `shownName` names the file in the viewer's own messages (the file
    // name of `path` when empty).
    bool loadFile(const QString& path, QString* error = nullptr, const QString& shownName = {});
    bool loadData(const QByteArray& data, QString* error = nullptr, const QString& shownName = {});

    bool isImageDisplayed() const { return !m_image.isNull(); }
    // Discards the displayed image (and the file's content).
    void clearImage();

    int pageCount() const { return m_pageCount; }
    int currentPage() const { return m_page; } // 0-based, -1 without an image
    // Shows page `index`; on failure the page shown before stays and lastError() says which
    // page failed and why.
    bool showPage(int index);
    // The user's page steps (bar buttons, PgUp/PgDn): a page that cannot be shown is reported
    // in a message box naming the file and the page.
    bool nextPage() { return stepTo(m_page + 1); }
    bool previousPage() { return stepTo(m_page - 1); }
    QString lastError() const { return m_lastError; }

    const QImage& image() const { return m_image; }

    bool fitToWindow() const { return m_fit; }
    void setFitToWindow(bool fit);

Q_SIGNALS:
    void pageChanged(int index, int count);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateBar();
    void layoutCanvas();
    bool loadPdf(QString* error);
    bool stepTo(int index);
    // The page decoded within the bounds above; a null image with m_lastError set otherwise.
    QImage readPage(int index);
    QImage renderPdfPage(int index);

    QScrollArea* m_scroll = nullptr;
    ImageCanvas* m_canvas = nullptr;
    QWidget* m_bar = nullptr;
    QToolButton* m_prev = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_fitButton = nullptr;
    QLabel* m_pageLabel = nullptr;
    QLabel* m_sizeLabel = nullptr;

    QByteArray m_data;
    std::unique_ptr<QBuffer> m_pdfBuffer; // over m_data while a PDF is shown
    std::unique_ptr<QPdfDocument> m_pdf;
    QImage m_image;
    QString m_name;
    QString m_lastError;
    int m_pageCount = 0;
    int m_page = -1;
    bool m_fit = true;
    QPoint m_dragFrom; // last mouse position while a page at its own size is dragged
    bool m_dragging = false;
};

} // namespace kq
