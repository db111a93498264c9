/*
 * A read-only table model over the PageItem list of one material. setPages replaces all rows in a
 * model reset, and rowOfId finds the row of a page by its id. data() shows each page's name, id
 * and stored page number, and repeats the name as a tooltip. Alignment puts the page number in the
 * middle and the other columns at the left, as the header captions also are.
 */
#include "gui/materials/PageListModel.h"

namespace kq {

PageListModel::PageListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void PageListModel::setPages(const QList<PageItem>& pages)
{
    // After the reset, views have no current row; callers must select one again.
    beginResetModel();
    m_pages = pages;
    endResetModel();
}

// A linear scan that returns the first row whose id matches, or -1 when no page has that id, for
// example when the list is empty.
int PageListModel::rowOfId(int id) const
{
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages.at(i).id == id)
            return i;
    }
    return -1;
}

int PageListModel::rowCount(const QModelIndex& parent) const
{
    // Only the root has rows, which keeps the model flat.
    return parent.isValid() ? 0 : int(m_pages.size());
}

int PageListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PageListModel::data(const QModelIndex& index, int role) const
{
    // Rejects an index that points past the end of the current list.
    if (!index.isValid() || index.row() >= m_pages.size())
        return {};
    const PageItem& p = m_pages.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == ColTitle)
            return p.name;
        if (index.column() == ColId)
            return p.id;
        // Unlike the material grid's row number, this value comes from the item and not from the
        // row's position.
        if (index.column() == ColPageNo)
            return p.pageNo;
        break;
    case Qt::ToolTipRole:
        if (index.column() == ColTitle)
            return p.name;
        break;
    case Qt::TextAlignmentRole:
        // Applies to every column whatever the row.
        return int(index.column() == ColPageNo ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    default:
        break;
    }
    return {};
}

QVariant PageListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Name captions start at the left like the names below them; the others are centred.
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return int(section == ColTitle ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    // Vertical headers and any other role are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColTitle:
        return QStringLiteral("标题");
    case ColId:
        return QStringLiteral("id");
    case ColPageNo:
        return QStringLiteral("页码");
    // Sections past the last column have no caption.
    default:
        return {};
    }
}

} // namespace kq
