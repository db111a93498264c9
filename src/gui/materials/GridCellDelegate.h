#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace kq {

// Draws the cells of the materials and page grids: rows with an odd row number on light blue,
// even ones on light cream; the text of the selected row blue, black elsewhere; centred columns
// (the model's TextAlignmentRole) centred, other text 5 pixels from the left edge; always
// vertically centred.
class GridCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QColor rowColour(int row); // 0-based row
    static QColor textColour(bool selected);

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace kq
