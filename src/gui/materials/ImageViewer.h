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
class ImageViewer : public QWidget
{
    Q_OBJECT
public:
    explicit ImageViewer(QWidget* parent = nullptr);
    ~ImageViewer() override;

    // Loads the file and shows its first page. On failure nothing is displayed afterwards.
    bool loadFile(const QString& path, QString* error = nullptr);
    bool loadData(const QByteArray& data, QString* error = nullptr);

    bool isImageDisplayed() const { return !m_image.isNull(); }
    // Discards the displayed image (and the file's content).
    void clearImage();

    int pageCount() const { return m_pageCount; }
    int currentPage() const { return m_page; } // 0-based, -1 without an image
    bool showPage(int index);
    bool nextPage() { return showPage(m_page + 1); }
    bool previousPage() { return showPage(m_page - 1); }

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
    QImage readPage(int index);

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
    int m_pageCount = 0;
    int m_page = -1;
    bool m_fit = true;
    QPoint m_dragFrom; // last mouse position while a page at its own size is dragged
    bool m_dragging = false;
};

} // namespace kq
