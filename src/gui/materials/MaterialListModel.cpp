/*
 * A read-only table model over a list of MaterialItem values for the material grid. setItems swaps
 * the whole list inside a model reset, and data() gives each row its id, its 1-based position and
 * its file name. ToolTipRole repeats the name so a name cut off by a narrow column can still be
 * read. Alignment puts the row number in the middle and the other columns at the left, and
 * headerData does the same for the captions.
 */
#include "gui/materials/MaterialListModel.h"

namespace kq {

MaterialListModel::MaterialListModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void MaterialListModel::setItems(const QList<MaterialItem>& items)
{
    // The reset makes attached views drop their current index and selection, so a caller that
    // wants a current row must set it again afterwards.
    beginResetModel();
    m_items = items;
    endResetModel();
}

int MaterialListModel::rowCount(const QModelIndex& parent) const
{
    // The model is a flat table: only the invisible root has rows, and any valid parent gets none
    // so that no view treats a row as a tree node.
    return parent.isValid() ? 0 : int(m_items.size());
}

int MaterialListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MaterialListModel::data(const QModelIndex& index, int role) const
{
    // Guards against an index kept from before the last reset that points past the end of the
    // list.
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const MaterialItem& it = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == ColId)
            return it.id;
        if (index.column() == ColNo)
            return index.row() + 1;
        if (index.column() == ColName)
            return it.fileName;
        break;
    case Qt::ToolTipRole:
        if (index.column() == ColName)
            return it.fileName;
        break;
    case Qt::TextAlignmentRole:
        // Given for every column, not only the displayed ones.
        return int(index.column() == ColNo ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    default:
        break;
    }
    return {};
}

QVariant MaterialListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Name captions start at the left like the names below them; the others are centred.
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return int(section == ColName ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    // The vertical header and any other role are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColId:
        return QStringLiteral("Id");
    case ColNo:
        return QStringLiteral("序号");
    case ColName:
        return QStringLiteral("应交材料名称");
    default:
        return {};
    }
}

} // namespace kq
