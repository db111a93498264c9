#pragma once

#include "core/forms/InspectValues.h"

#include <QAbstractTableModel>
#include <QHash>

namespace kq {

// The mining-area size rows of one inspection, as the grid DBGrid1 shows them: columns "ID",
// "INSPECT_ID" (hidden by the view), "勘查矿种", "控制规模", "预测规模". The kind column shows
// the mineral-kind name of the stored code and is not typed into. Edits stay in the rows until
// the form's save writes them (SaveInspection), like every other unsaved input.
class InspectSizeModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ColId, ColInspectId, ColKind, ColControl, ColForecast, ColumnCount };

    explicit InspectSizeModel(QObject* parent = nullptr);

    // Replaces the rows; the kind names are looked up afresh.
    void setRows(const QList<DiggingsSizeRow>& rows);
    const QList<DiggingsSizeRow>& rows() const { return m_rows; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

    // Sets a picked mineral kind in row `row` and shows its name. False for a read-only grid
    // or a row it does not have.
    bool setKind(int row, const QString& code, const QString& name);
    // The field name of a column ("MINE_KIND" and so on).
    static QString fieldName(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    QString kindName(const QString& code) const;

    QList<DiggingsSizeRow> m_rows;
    mutable QHash<QString, QString> m_kindNames;
    bool m_readOnly = false;
};

} // namespace kq
