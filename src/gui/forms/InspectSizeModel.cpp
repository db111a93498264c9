/*
 * Table model over a list of DiggingsSizeRow for the inspection's deposit sizes. The mine-kind
 * column shows a name looked up from the stored code and cached, while Qt::UserRole gives the raw
 * code. Only the control and forecast size columns can be edited, and only while m_readOnly is
 * false. setKind changes a row's kind together with a name supplied by the caller.
 */
#include "gui/forms/InspectSizeModel.h"

#include "core/data/DataHelpers.h"

namespace kq {

InspectSizeModel::InspectSizeModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void InspectSizeModel::setRows(const QList<DiggingsSizeRow>& rows)
{
    beginResetModel();
    m_rows = rows;
    // The name cache is dropped along with the rows, so names are looked up afresh for the new
    // data.
    m_kindNames.clear();
    endResetModel();
}

// Database column name for each model column; any other number gives an empty string.
QString InspectSizeModel::fieldName(int column)
{
    switch (column) {
    case ColId:
        return QStringLiteral("ID");
    case ColInspectId:
        return QStringLiteral("INSPECT_ID");
    case ColKind:
        return QStringLiteral("MINE_KIND");
    case ColControl:
        return QStringLiteral("CORTROL_SIZE");
    case ColForecast:
        return QStringLiteral("FORECAST_SIZE");
    default:
        return {};
    }
}

QString InspectSizeModel::kindName(const QString& code) const
{
    const QString key = code.trimmed();
    if (key.isEmpty())
        return {};
    // Codes are cached trimmed, and a failed lookup is cached as an empty name, so GetMineCodeInfo
    // runs at most once per code until the next setRows.
    if (const auto it = m_kindNames.constFind(key); it != m_kindNames.constEnd())
        return it.value();
    QString name;
    QString designSize;
    if (!GetMineCodeInfo(key, &name, &designSize))
        name.clear();
    m_kindNames.insert(key, name);
    return name;
}

int InspectSizeModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int InspectSizeModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant InspectSizeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const DiggingsSizeRow& r = m_rows.at(index.row());
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    // The kind column's code, for callers that need it rather than the displayed name.
    if (role == Qt::UserRole && index.column() == ColKind)
        return r.mineKind;
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case ColId:
        return r.id;
    case ColInspectId:
        return r.inspectId;
    case ColKind:
        return kindName(r.mineKind);
    case ColControl:
        return r.controlSize;
    case ColForecast:
        return r.forecastSize;
    default:
        return {};
    }
}

QVariant InspectSizeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColId:
        return QStringLiteral("ID");
    case ColInspectId:
        return QStringLiteral("INSPECT_ID");
    case ColKind:
        return QStringLiteral("勘查矿种");
    case ColControl:
        return QStringLiteral("控制规模");
    case ColForecast:
        return QStringLiteral("预测规模");
    default:
        return {};
    }
}

Qt::ItemFlags InspectSizeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!m_readOnly && (index.column() == ColControl || index.column() == ColForecast))
        f |= Qt::ItemIsEditable;
    return f;
}

bool InspectSizeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (m_readOnly || role != Qt::EditRole || !index.isValid() || index.row() >= m_rows.size())
        return false;
    // Works on a copy so that an unchanged value returns true without emitting dataChanged; only a
    // real change is written back and signalled.
    DiggingsSizeRow row = m_rows.at(index.row());
    if (index.column() == ColControl)
        row.controlSize = value.toString();
    else if (index.column() == ColForecast)
        row.forecastSize = value.toString();
    else
        return false;
    if (row == m_rows.at(index.row()))
        return true;
    m_rows[index.row()] = row;
    Q_EMIT dataChanged(index, index);
    return true;
}

bool InspectSizeModel::setKind(int row, const QString& code, const QString& name)
{
    if (m_readOnly || row < 0 || row >= m_rows.size())
        return false;
    m_rows[row].mineKind = code;
    // Caching the caller's name lets the display show it without looking up the new code;
    // dataChanged is emitted even when the code is unchanged.
    m_kindNames.insert(code.trimmed(), name);
    const QModelIndex i = index(row, ColKind);
    Q_EMIT dataChanged(i, i);
    return true;
}

} // namespace kq
