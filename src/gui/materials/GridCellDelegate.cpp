/*
 * Paints grid cells by hand between a save and a restore of the painter: alternating row grounds,
 * text coloured by selection and cut to width, and a dotted frame on the focused cell. sizeHint
 * only raises the default height.
 */
#include "gui/materials/GridCellDelegate.h"

#include <QPainter>

namespace kq {

// Example: row 0 gives 1, which is odd, so light blue; row 1 gives 2, so cream.
QColor GridCellDelegate::rowColour(int row)
{
    // Row numbers count from 1: row 0 is row number 1, an odd one.
    return (row + 1) % 2 == 1 ? QColor(206, 217, 255) : QColor(255, 247, 239);
}

QColor GridCellDelegate::textColour(bool selected)
{
    return selected ? QColor(Qt::blue) : QColor(Qt::black);
}

void GridCellDelegate::paint(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->fillRect(option.rect, rowColour(index.row()));
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // A cell with no alignment reads as 0, which falls to left alignment.
    const int align = index.data(Qt::TextAlignmentRole).toInt();
    const bool centred = (align & Qt::AlignHCenter) != 0;
    // Centred text keeps 2 pixels on each side; left-aligned text starts 5 pixels in.
    const QRect textRect = centred ? option.rect.adjusted(2, 0, -2, 0) : option.rect.adjusted(5, 0, -2, 0);
    painter->setFont(option.font);
    painter->setPen(textColour(selected));
    // Text longer than the rectangle is cut with an ellipsis at the right.
    const QString text = option.fontMetrics.elidedText(
        index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textRect.width());
    painter->drawText(textRect, (centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter, text);
    if (selected && option.state.testFlag(QStyle::State_HasFocus)) {
        // The current cell keeps a thin frame so the keyboard position stays visible.
        painter->setPen(QPen(QColor(0, 0, 192), 1, Qt::DotLine));
        // Shrinking by one pixel at the right and bottom keeps the frame inside the cell.
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

QSize GridCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // At least the font height plus 8 pixels, so the vertically centred text keeps 4 pixels above
    // and below.
    s.setHeight(qMax(s.height(), option.fontMetrics.height() + 8));
    return s;
}

} // namespace kq
