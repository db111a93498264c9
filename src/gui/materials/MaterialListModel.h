/*
 * Declares the read-only material grid model, whose column order is fixed by the Column enum.
 */
#pragma once

#include "core/materials/MaterialStore.h"

#include <QAbstractTableModel>

namespace kq {

// The material grid: hidden "Id", "序号" (the row number) and "应交材料名称". Read-only.
class MaterialListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // ColumnCount is not a column; as the last enumerator it equals the number of columns, 3.
    enum Column { ColId, ColNo, ColName, ColumnCount };

    explicit MaterialListModel(QObject* parent = nullptr);

    void setItems(const QList<MaterialItem>& items);
    const QList<MaterialItem>& items() const { return m_items; }
    // QList::value gives a default-constructed MaterialItem for a row outside the list, so a stale
    // row never indexes out of range.
    MaterialItem item(int row) const { return m_items.value(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<MaterialItem> m_items;
};

} // namespace kq
