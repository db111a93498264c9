/*
 * Keeps one application's survey-investment years as a flat list of rows behind a table view. Only
 * the year and fare columns take edits, and only while the model is not read-only. setRows
 * replaces the whole list with a model reset. setData writes trimmed text into a row in place.
 * appendYear and removeYear insert or drop single rows with the matching begin/end notifications,
 * so attached views and any change tracking connected to the model see each step.
 */
#include "gui/forms/SurveyFareModel.h"

namespace kq {

SurveyFareModel::SurveyFareModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void SurveyFareModel::setRows(const QList<SurveyFareRow>& rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int SurveyFareModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: any valid parent has no children, so tree-aware views never ask for nested
    // rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SurveyFareModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SurveyFareModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const SurveyFareRow& r = m_rows.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (index.column()) {
        case ColId:
            return r.id;
        case ColApplyId:
            return r.applyId;
        case ColYear:
            return r.year;
        case ColFare:
            return r.fare;
        }
    }
    // Year and fare (ColYear and after) align right; the two key columns keep the default
    // alignment.
    if (role == Qt::TextAlignmentRole && index.column() >= ColYear)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant SurveyFareModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColId:
        return QStringLiteral("编号");
    case ColApplyId:
        return QStringLiteral("申请编号");
    case ColYear:
        return QStringLiteral("勘查年度");
    case ColFare:
        return QStringLiteral("勘查费用");
    }
    return {};
}

Qt::ItemFlags SurveyFareModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only ColYear and ColFare can become editable; the key columns never take edits, read-only or
    // not.
    if (!m_readOnly && index.column() >= ColYear)
        f |= Qt::ItemIsEditable;
    return f;
}

bool SurveyFareModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Going through flags() means read-only mode and the key columns reject programmatic edits
    // here, as they do in the view.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    SurveyFareRow& row = m_rows[index.row()];
    const QString text = value.toString().trimmed();
    // Only the year or fare column gets past the flags check, so any column other than ColYear
    // here is the fare.
    QString& field = index.column() == ColYear ? row.year : row.fare;
    // Unchanged text, e.g. " 2021 " typed over "2021" once trimmed, reports success without
    // emitting dataChanged, so it is not counted as an edit.
    if (field == text)
        return true;
    field = text;
    Q_EMIT dataChanged(index, index, { Qt::DisplayRole, Qt::EditRole });
    return true;
}

int SurveyFareModel::appendYear(int applyId)
{
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    // Id 0 marks a year with no stored key yet; year and fare start empty.
    m_rows.append({ 0, applyId, QString(), QString() });
    endInsertRows();
    return row;
}

void SurveyFareModel::removeYear(int row)
{
    // Out-of-range rows, including -1, are ignored without notifications.
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

} // namespace kq
