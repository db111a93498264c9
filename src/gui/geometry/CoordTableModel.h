#pragma once

#include "core/geometry/CoordRow.h"

#include <QAbstractTableModel>

namespace kq {

// The corner points of one application in one reference system, as the grid DBGridEh1 shows
// them: "序号" (ID) and "申请ID" (APPLY_ID), hidden by the view, then "地块号", "地圈号",
// "拐点号", "性质", "经度", "纬度". An edited cell belongs to the form's unsaved input (the
// form's save writes the rows as shown; hasEdits() tells whether any cell changed). Coordinates
// may be typed packed (106.3045) or as "106-30-45" (ParseCoordText); numbers must be whole
// numbers from 1. A refused edit leaves the cell as it was and emits editRefused.
// Rows are added and removed only through the page's buttons and the import.
class CoordTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ColId, ColApplyId, ColPlot, ColCircle, ColPoint, ColCharacter, ColX, ColY, ColumnCount };

    explicit CoordTableModel(QObject* parent = nullptr);

    void setRows(CoordSystem system, const QList<CoordRow>& rows);
    const QList<CoordRow>& rows() const { return m_rows; }
    CoordSystem system() const { return m_system; }
    // The row holding key `id`, -1 when none.
    int rowOfId(int id) const;
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // Whether a cell changed since the rows were set.
    bool hasEdits() const { return m_edited; }
    // The shown rows were stored by a save.
    void markStored() { m_edited = false; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

Q_SIGNALS:
    void editRefused(const QString& reason);

private:
    bool m_edited = false;
    QList<CoordRow> m_rows;
    CoordSystem m_system = CoordSystem::Sys80;
    bool m_readOnly = false;
};

} // namespace kq
