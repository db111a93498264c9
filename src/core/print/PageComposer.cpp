/*
 * Lays the blocks of a PrintDocument onto the pages of a paged device, with a header band, a
 * footer band and a body area between them. compose opens a page and hands each block to the
 * matching put overload. Each put measures its height with textHeight or rowHeight and asks
 * ensureRoom for that much space, which opens a new page unless the current one is still empty. It
 * then draws and advances m_y. With a null painter every drawing step is skipped but m_y, m_page
 * and m_pageEmpty still move, so the same pass counts pages. compose sets m_keepWithHeading before
 * each block, and only the Heading overload reads it.
 */
#include "core/print/PageComposer.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

namespace kq {

namespace {

constexpr double HeaderMm = 12; // header band at the top of each page
constexpr double FooterMm = 10; // footer band at the bottom
constexpr double PadXMm = 1.5; // cell padding
constexpr double PadYMm = 1.0;
constexpr double CaptionShare = 0.19; // a caption column's share of a field table's width

// Captions on screen are spread with blanks to line up ("申   请   人"); on paper the table
// cells line them up, so the blanks go.
QString printedCaption(const QString& caption)
{
    // Every whitespace character is dropped, so "申   请   人" prints as "申请人".
    QString out;
    for (QChar c : caption)
        if (!c.isSpace())
            out += c;
    return out;
}

// Every line-break form becomes QChar::LineSeparator, so QTextLayout breaks there within a single
// paragraph. "\r\n" is replaced first; otherwise it would turn into two separators and leave an
// empty line.
QString layoutText(QString text)
{
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return text;
}

} // namespace

PageComposer::PageComposer(QPagedPaintDevice* device, QPainter* painter, int totalPages)
    : m_device(device)
    , m_painter(painter)
    , m_total(totalPages)
    , m_text(font(10.5))
    , m_bold(font(10.5, true))
{
    const double w = m_device->width();
    const double h = m_device->height();
    // The body spans the full width and the height left after the 12 mm header and the 10 mm
    // footer. All later positions are in device units.
    m_body = QRectF(0, mm(HeaderMm), w, h - mm(HeaderMm) - mm(FooterMm));
}

QString PageComposer::family()
{
    // Qt's PDF writer names each embedded glyph after the lowest code point the font maps to
    // it. Fonts that give a Kangxi radical (U+2F00…) the glyph of the ideograph it resembles
    // ("⽬" and "目") therefore make the PDF's text read as radicals, which no search finds.
    // The first installed face without such shared glyphs is used.
    static const QString chosen = [] {
        const QStringList candidates { QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Zen Hei"),
            QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC") };
        const QStringList installed = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
        for (const QString& name : candidates) {
            if (!installed.contains(name))
                continue;
            // A face counts as sharing glyphs when a radical and its NFKC form (the ideograph) map
            // to the same glyph index other than 0. A face lacking both maps them to glyph 0, so
            // it does not count.
            const QRawFont raw = QRawFont::fromFont(QFont(name), QFontDatabase::SimplifiedChinese);
            bool shared = false;
            for (char16_t radical = 0x2F00; radical <= 0x2FD5 && !shared; ++radical) {
                const QString r(QChar { radical });
                const QList<quint32> a = raw.glyphIndexesForString(r);
                const QList<quint32> b
                    = raw.glyphIndexesForString(r.normalized(QString::NormalizationForm_KC));
                shared = !a.isEmpty() && a == b && a.first() != 0;
            }
            if (!shared)
                return name;
        }
        // When no candidate passes, the last candidate is returned even if it is not installed,
        // and the family list in font() falls back further.
        return candidates.last();
    }();
    return chosen;
}

QFont PageComposer::font(double pointSize, bool bold)
{
    QFont f;
    f.setFamilies({ family(), QStringLiteral("Noto Serif CJK SC"), QStringLiteral("serif") });
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double PageComposer::mm(double millimetres) const
{
    // Converts millimetres to device units at the device's vertical DPI. At 72 dpi, 25.4 mm gives
    // 72 units and 12 mm gives about 34.
    return millimetres * m_device->logicalDpiY() / 25.4;
}

void PageComposer::beginPage()
{
    // Only a painting run calls newPage, and never for the first page. A counting run only
    // increments m_page.
    if (m_painter && m_page > 0)
        m_device->newPage();
    ++m_page;
    m_y = m_body.top();
    m_pageEmpty = true;
    if (!m_painter)
        return;
    const double w = m_device->width();
    const QFont small = font(9);
    // The header rule sits 9 mm from the top. The header text is bottom-aligned 1 mm above the
    // rule.
    const double line = mm(HeaderMm - 3);
    drawText(m_header, small, QRectF(0, 0, w, line - mm(1)), Qt::AlignLeft | Qt::AlignBottom);
    m_painter->setPen(QPen(Qt::black, mm(0.3)));
    m_painter->drawLine(QPointF(0, line), QPointF(w, line));
    // In a counting run m_total is 0, but nothing is drawn there, so the footer text is never
    // seen.
    const QString footer = QStringLiteral("第 %1 页 共 %2 页").arg(m_page).arg(m_total);
    drawText(footer, small, QRectF(0, m_body.bottom() + mm(2), w, mm(FooterMm - 2)),
        Qt::AlignHCenter | Qt::AlignTop);
}

void PageComposer::ensureRoom(double height)
{
    // The !m_pageEmpty test stops an endless run of new pages. An item taller than the body is
    // placed on an empty page and overflows it.
    if (m_y + height > m_body.bottom() && !m_pageEmpty)
        beginPage();
}

double PageComposer::textHeight(const QString& text, const QFont& font, double width) const
{
    const QFontMetricsF fm(font, m_device);
    const QString t = layoutText(text);
    // Fast path: text without line breaks that fits the width takes exactly one line height,
    // matching the single-line branch of drawText.
    if (!t.contains(QChar::LineSeparator) && fm.horizontalAdvance(t) <= width)
        return fm.height();
    QTextLayout layout(t, font, m_device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    double h = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, h));
        h += line.height();
    }
    layout.endLayout();
    // Empty text still reserves one line height, so empty cells and rows keep their size.
    return std::max(h, fm.height());
}

void PageComposer::drawText(const QString& text, const QFont& font, const QRectF& rect, int align) const
{
    if (!m_painter || text.isEmpty())
        return;
    m_painter->setPen(Qt::black);
    const QFontMetricsF fm(font, m_device);
    const QString t = layoutText(text);
    // Uses the same fit test as textHeight, so text measured as one line is drawn as one line.
    if (!t.contains(QChar::LineSeparator) && fm.horizontalAdvance(t) <= rect.width()) {
        m_painter->setFont(font);
        m_painter->drawText(rect, align | Qt::TextSingleLine, t);
        return;
    }
    QTextLayout layout(t, font, m_device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Only the horizontal part of the alignment goes to QTextOption. Vertical centring is applied
    // by hand below.
    option.setAlignment(Qt::Alignment(align & Qt::AlignHorizontal_Mask));
    layout.setTextOption(option);
    double h = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(rect.width());
        line.setPosition(QPointF(0, h));
        h += line.height();
    }
    layout.endLayout();
    double top = rect.top();
    if (align & Qt::AlignVCenter)
        top += std::max(0.0, (rect.height() - h) / 2);
    layout.draw(m_painter, QPointF(rect.left(), top));
}

double PageComposer::rowHeight(const QList<Cell>& cells) const
{
    double h = 0;
    for (const Cell& c : cells)
        h = std::max(h, textHeight(c.text, c.bold ? m_bold : m_text, c.width - 2 * mm(PadXMm)));
    return h + 2 * mm(PadYMm);
}

void PageComposer::drawRow(const QList<Cell>& cells, double height)
{
    if (m_painter) {
        double x = m_body.left();
        for (const Cell& c : cells) {
            const QRectF r(x, m_y, c.width, height);
            m_painter->setPen(QPen(Qt::black, mm(0.25)));
            m_painter->setBrush(c.shaded ? QBrush(QColor(235, 235, 235)) : QBrush(Qt::NoBrush));
            m_painter->drawRect(r);
            int align = Qt::AlignVCenter;
            align |= c.center ? Qt::AlignHCenter : c.alignRight ? Qt::AlignRight : Qt::AlignLeft;
            drawText(c.text, c.bold ? m_bold : m_text,
                r.adjusted(mm(PadXMm), mm(PadYMm), -mm(PadXMm), -mm(PadYMm)), align);
            x += c.width;
        }
    }
    // m_y advances even when counting, so both runs break pages at the same rows.
    m_y += height;
    m_pageEmpty = false;
}

void PageComposer::compose(const PrintDocument& document)
{
    m_header = document.headerText;
    beginPage();
    for (qsizetype i = 0; i < document.blocks.size(); ++i) {
        // A heading stays on the page of what it introduces: a whole drawing, or a few rows.
        m_keepWithHeading = mm(12);
        if (i + 1 < document.blocks.size())
            if (const auto* drawing = std::get_if<block::Drawing>(&document.blocks[i + 1]))
                m_keepWithHeading = std::min(mm(drawing->heightMm), m_body.height() - mm(20));
        std::visit([this](const auto& item) { put(item); }, document.blocks[i]);
    }
}

void PageComposer::put(const block::Title& b)
{
    const QFont f = font(16, true);
    // The title gets 6 mm of extra height. It is drawn 2 mm below m_y in a rectangle 4 mm shorter,
    // leaving 2 mm below the text.
    const double h = textHeight(b.text, f, m_body.width()) + mm(6);
    ensureRoom(h);
    drawText(b.text, f, QRectF(m_body.left(), m_y + mm(2), m_body.width(), h - mm(4)), Qt::AlignCenter);
    m_y += h;
    m_pageEmpty = false;
}

void PageComposer::put(const block::Line& b)
{
    const QFont& f = b.bold ? m_bold : m_text;
    const double h = textHeight(b.text, f, m_body.width()) + mm(1.5);
    ensureRoom(h);
    drawText(b.text, f, QRectF(m_body.left(), m_y, m_body.width(), h), Qt::AlignLeft | Qt::AlignTop);
    m_y += h;
    m_pageEmpty = false;
}

void PageComposer::put(const block::Heading& b)
{
    const QFont f = font(12, true);
    const double h = textHeight(b.text, f, m_body.width()) + mm(5);
    ensureRoom(h + m_keepWithHeading);
    drawText(b.text, f, QRectF(m_body.left(), m_y + mm(3), m_body.width(), h - mm(3)),
        Qt::AlignLeft | Qt::AlignTop);
    m_y += h;
    m_pageEmpty = false;
}

void PageComposer::put(const block::Fields& b)
{
    const double w = m_body.width();
    const double cap = w * CaptionShare;
    // With a 180 mm body the caption column is 34.2 mm and each value is 55.8 mm, so a paired row
    // (caption, value, caption, value) adds up to exactly the body width.
    const double half = w / 2 - cap;
    QString group;
    bool first = true;
    // Fields go two to a row; a wide field, or a narrow one left over, takes a whole row.
    QList<QList<Cell>> rows;
    QList<bool> groupRow;
    // A leftover narrow field gets a full-width row: its caption, then its value across the
    // remaining width w - cap.
    auto flush = [&](const PrintField* pending) {
        if (pending) {
            rows.append({ Cell { printedCaption(pending->caption), cap, true, true },
                Cell { pending->value, w - cap } });
            groupRow.append(false);
        }
    };
    const PrintField* pending = nullptr;
    for (const PrintField& f : b.fields) {
        // A change of group first flushes the half-filled row, so no row mixes two groups. An
        // empty group name adds no title row.
        if (first || f.group != group) {
            flush(pending);
            pending = nullptr;
            group = f.group;
            first = false;
            if (!group.isEmpty()) {
                // The group title is one full-width cell that is bold, shaded and centred.
                rows.append({ Cell { group, w, true, true, false, true } });
                groupRow.append(true);
            }
        }
        // A wide field first flushes the pending field, so order is kept. Fields A, B, C (wide), D
        // give rows [A|B], [C], [D].
        if (f.wide) {
            flush(pending);
            pending = nullptr;
            flush(&f);
        } else if (pending) {
            rows.append(
                { Cell { printedCaption(pending->caption), cap, true, true }, Cell { pending->value, half },
                    Cell { printedCaption(f.caption), cap, true, true }, Cell { f.value, half } });
            groupRow.append(false);
            pending = nullptr;
        } else {
            pending = &f;
        }
    }
    flush(pending);

    for (int i = 0; i < rows.size(); ++i) {
        double h = rowHeight(rows[i]);
        // A group's title row stays with the group's first row.
        double need = h;
        // groupRow runs parallel to rows. A title row asks for room for itself plus the next row,
        // so it never ends a page alone.
        if (groupRow[i] && i + 1 < rows.size())
            need += rowHeight(rows[i + 1]);
        ensureRoom(need);
        drawRow(rows[i], h);
    }
    m_y += mm(2);
}

void PageComposer::put(const block::Grid& b)
{
    double total = 0;
    for (double x : b.widths)
        total += x;
    QList<double> widths;
    for (double x : b.widths)
        widths.append(m_body.width() * x / total);
    QList<Cell> header;
    for (int c = 0; c < b.headers.size(); ++c)
        header.append(Cell { b.headers[c], widths.value(c), true, true, false, true });
    const double headerH = rowHeight(header);

    QList<Cell> cells;
    for (int c = 0; c < b.headers.size(); ++c)
        cells.append(Cell { QString(), widths.value(c), false, false, b.alignRight.contains(c), false });

    auto fill = [&](const QStringList& row) {
        for (int c = 0; c < cells.size(); ++c)
            cells[c].text = row.value(c);
    };
    if (!b.rows.isEmpty())
        fill(b.rows.first());
    // The header row is kept with the first data row. An empty grid asks room for the header only.
    ensureRoom(headerH + (b.rows.isEmpty() ? 0 : rowHeight(cells)));
    drawRow(header, headerH);
    for (const QStringList& row : b.rows) {
        fill(row);
        const double h = rowHeight(cells);
        // Grid rows skip ensureRoom: an overflowing row opens a page itself and repeats the header
        // above it.
        if (m_y + h > m_body.bottom()) {
            beginPage();
            drawRow(header, headerH);
        }
        drawRow(cells, h);
    }
    m_y += mm(2);
}

void PageComposer::put(const block::Drawing& b)
{
    // The drawing height is capped at the body height, so one drawing always fits a page.
    const double h = std::min(mm(b.heightMm), m_body.height());
    ensureRoom(h);
    if (m_painter && b.paint) {
        const QRectF r(m_body.left(), m_y, m_body.width(), h);
        // save and restore keep the clip and any pen or brush set by paint inside the drawing. The
        // border is drawn afterwards, on top.
        m_painter->save();
        m_painter->setClipRect(r);
        b.paint(*m_painter, r);
        m_painter->restore();
        m_painter->setPen(QPen(Qt::black, mm(0.3)));
        m_painter->setBrush(Qt::NoBrush);
        m_painter->drawRect(r);
    }
    m_y += h + mm(2);
    m_pageEmpty = false;
}

void PageComposer::put(const block::Signature&)
{
    const double lineH = QFontMetricsF(m_text, m_device).height();
    // The block reserves 8 mm plus three label lines, each followed by 8 mm. The first label
    // starts 10 mm below m_y in the right half of the body.
    const double h = mm(8) + 3 * (lineH + mm(8));
    ensureRoom(h);
    const double w = m_body.width();
    const double left = m_body.left() + w * 0.5;
    double y = m_y + mm(10);
    const QStringList labels { QStringLiteral("申请人（盖章）："), QStringLiteral("法定代表人（签字）："),
        QStringLiteral("日期：") };
    for (const QString& label : labels) {
        const QRectF r(left, y, w * 0.5, lineH);
        drawText(label, m_text, r, Qt::AlignLeft | Qt::AlignBottom);
        if (m_painter) {
            // x0 is where the label text ends. Signing lines run from there to the body's right
            // edge. The date label instead gets "年 月 日", placed 12 mm further right.
            const double x0 = left + QFontMetricsF(m_text, m_device).horizontalAdvance(label);
            if (label == labels.last()) {
                drawText(QStringLiteral("年        月        日"), m_text,
                    QRectF(x0 + mm(12), y, w * 0.5 - (x0 - left) - mm(12), lineH),
                    Qt::AlignLeft | Qt::AlignBottom);
            } else {
                m_painter->setPen(QPen(Qt::black, mm(0.25)));
                m_painter->drawLine(QPointF(x0, y + lineH), QPointF(m_body.right(), y + lineH));
            }
        }
        y += lineH + mm(8);
    }
    m_y += h;
    m_pageEmpty = false;
}

void PageComposer::put(const block::PageBreak&)
{
    // A break on a page with nothing on it yet is dropped, so two breaks in a row never leave a
    // blank page.
    if (!m_pageEmpty)
        beginPage();
}

} // namespace kq
