#pragma once

#include "core/print/PrintDocument.h"

#include <QFont>
#include <QRectF>

class QPagedPaintDevice;
class QPainter;

namespace kq {

// Places documents on the pages of a paged device (a PDF writer or a printer): a header with
// the document's header text, a footer "第 N 页 共 M 页", and the blocks in between. A table
// row, memo, drawing or signature block that does not fit on what is left of a page moves to
// the next page whole; a table's header row is repeated on each page it runs over.
//
// Printing takes two runs over the same documents: one without a painter counts the pages
// (M), one with a painter draws them. Both measure with the device's metrics, so they break
// pages at the same places. Each document starts on a new page.
class PageComposer
{
public:
    // `painter` null: count only. `totalPages` is what the footers show (ignored when counting).
    PageComposer(QPagedPaintDevice* device, QPainter* painter, int totalPages = 0);

    void compose(const PrintDocument& document);
    int pageCount() const { return m_page; }

    // The fonts of printed text: a CJK face whose text a PDF reader can search and copy.
    static QFont font(double pointSize, bool bold = false);
    static QString family();

private:
    struct Cell
    {
        QString text;
        double width = 0; // device units
        bool bold = false;
        bool shaded = false;
        bool alignRight = false;
        bool center = false;
    };

    double mm(double millimetres) const;
    void beginPage();
    void ensureRoom(double height);
    double textHeight(const QString& text, const QFont& font, double width) const;
    void drawText(const QString& text, const QFont& font, const QRectF& rect, int align) const;
    double rowHeight(const QList<Cell>& cells) const;
    void drawRow(const QList<Cell>& cells, double height);

    void put(const block::Title& b);
    void put(const block::Line& b);
    void put(const block::Heading& b);
    void put(const block::Fields& b);
    void put(const block::Grid& b);
    void put(const block::Drawing& b);
    void put(const block::Signature& b);
    void put(const block::PageBreak& b);

    QPagedPaintDevice* m_device;
    QPainter* m_painter;
    int m_total;
    int m_page = 0; // pages begun so far
    QString m_header;
    QRectF m_body; // the area between header and footer, device units
    double m_y = 0; // next free position in the body
    bool m_pageEmpty = true;
    QFont m_text;
    QFont m_bold;
    double m_keepWithHeading = 0; // room a heading needs below it for what follows
};

} // namespace kq
