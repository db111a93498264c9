/*
 * Table model over the corner rows of one reference system. setRows replaces all rows and clears
 * the edited flag. setData checks a typed value, changes one field of a copy of the row, and
 * stores the copy only if it differs, setting the edited flag and emitting dataChanged. Refused
 * input emits editRefused with a reason and leaves the row unchanged.
 */
#include "gui/geometry/CoordTableModel.h"

#include "core/geometry/CoordText.h"

namespace kq {

CoordTableModel::CoordTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void CoordTableModel::setRows(CoordSystem system, const QList<CoordRow>& rows)
{
    // The reset signals make attached views drop their current index and selection, as well as the
    // old rows.
    beginResetModel();
    m_system = system;
    m_rows = rows;
    m_edited = false;
    endResetModel();
}

int CoordTableModel::rowOfId(int id) const
{
    // Linear search that returns the first row with that key, or -1 when no row has it.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).id == id)
            return i;
    }
    return -1;
}

int CoordTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CoordTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CoordTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const CoordRow& r = m_rows.at(index.row());
    // Display and edit roles give the same raw values; X and Y are the packed text that setData
    // stores.
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
        case ColId:
            return r.id;
        case ColApplyId:
            return r.applyId;
        case ColPlot:
            return r.plotId;
        case ColCircle:
            return r.circleId;
        case ColPoint:
            return r.pointId;
        case ColCharacter:
            return r.character;
        case ColX:
            return r.x;
        case ColY:
            return r.y;
        }
    }
    if (role == Qt::TextAlignmentRole && index.column() != ColCharacter)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant CoordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const titles[]
        = { "序号", "申请ID", "地块号", "地圈号", "拐点号", "性质", "经度", "纬度" };
    // Titles follow the column enum order; a section outside 0..ColumnCount-1 gives an empty
    // variant.
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(titles[section]) : QVariant();
}

Qt::ItemFlags CoordTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Key and application columns are never editable, and read-only mode makes every column
    // non-editable.
    if (!m_readOnly && index.column() >= ColPlot)
        f |= Qt::ItemIsEditable;
    return f;
}

bool CoordTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // Works on a copy so that a refused value or an unchanged row leaves m_rows and the edited
    // flag untouched.
    CoordRow row = m_rows.at(index.row());
    const QString text = value.toString().trimmed();
    switch (index.column()) {
    case ColPlot:
    case ColCircle:
    case ColPoint: {
        bool ok = false;
        const int n = text.toInt(&ok);
        // Only whole numbers from 1 are accepted after trimming: " 3 " becomes 3, while "0" or
        // "abc" is refused.
        if (!ok || n < 1) {
            Q_EMIT editRefused(QStringLiteral("地块号、地圈号和拐点号应为从1起的整数：“%1”").arg(text));
            return false;
        }
        (index.column() == ColPlot            ? row.plotId
                : index.column() == ColCircle ? row.circleId
                                              : row.pointId)
            = n;
        break;
    }
    case ColCharacter:
        // The character field keeps the untrimmed value.
        row.character = value.toString();
        break;
    case ColX:
    case ColY: {
        QString packed;
        QString reason;
        // Empty text clears the coordinate, since packed stays empty; any other text must pass
        // ParseCoordText.
        if (!text.isEmpty() && !ParseCoordText(text, &packed, &reason)) {
            Q_EMIT editRefused(reason);
            return false;
        }
        (index.column() == ColX ? row.x : row.y) = packed;
        break;
    }
    default:
        return false;
    }
    // Retyping the same value counts as accepted but is not an edit, so hasEdits and pointsChanged
    // do not fire.
    if (row == m_rows.at(index.row()))
        return true;
    m_rows[index.row()] = row;
    m_edited = true;
    Q_EMIT dataChanged(index, index, { Qt::DisplayRole, Qt::EditRole });
    return true;
}

} // namespace kq
