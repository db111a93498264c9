#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <variant>

class QPainter;
class QRectF;

namespace kq {

// One printed field: the group it sits in on screen, its caption and its value (with its
// unit). `wide` fields (memos) take a whole table row; the others go two to a row.
struct PrintField
{
    QString group;
    QString caption;
    QString value;
    bool wide = false;
};

// The blocks a printed document is made of, in reading order. The engine that places them on
// pages (PageComposer) never splits a table row, a memo or a drawing across two pages.
namespace block {
struct Title
{
    QString text;
};
struct Line // a line of plain text (names, notes)
{
    QString text;
    bool bold = false;
};
struct Heading // a section heading
{
    QString text;
};
struct Fields // caption/value table; a shaded row starts each group
{
    QList<PrintField> fields;
};
struct Grid // a bordered table with a header row repeated on every page it runs over
{
    QStringList headers;
    QList<double> widths; // relative column widths
    QList<QStringList> rows;
    QList<int> alignRight; // columns aligned right (numbers)
};
struct Drawing // a picture of fixed height painted by `paint` into the rectangle it gets
{
    double heightMm = 0;
    std::function<void(QPainter&, const QRectF&)> paint;
};
struct Signature
{
};
struct PageBreak
{
};
} // namespace block

using PrintBlock = std::variant<block::Title, block::Line, block::Heading, block::Fields, block::Grid,
    block::Drawing, block::Signature, block::PageBreak>;

// A printed document: one or more parts (one per application entry), each starting on a new
// page. The header of every page names the project.
struct PrintDocument
{
    QString headerText;
    QList<PrintBlock> blocks;

    void title(const QString& text) { blocks.append(block::Title { text }); }
    void line(const QString& text, bool bold = false) { blocks.append(block::Line { text, bold }); }
    void heading(const QString& text) { blocks.append(block::Heading { text }); }
    void fields(const QList<PrintField>& list) { blocks.append(block::Fields { list }); }
    void grid(block::Grid grid) { blocks.append(std::move(grid)); }
    void drawing(double heightMm, std::function<void(QPainter&, const QRectF&)> paint)
    {
        blocks.append(block::Drawing { heightMm, std::move(paint) });
    }
    void signature() { blocks.append(block::Signature {}); }
    void pageBreak() { blocks.append(block::PageBreak {}); }
};

} // namespace kq
