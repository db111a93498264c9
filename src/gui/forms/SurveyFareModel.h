#pragma once

#include "core/forms/LicenceValues.h"

#include <QAbstractTableModel>

namespace kq {

// The survey-investment years of one application, as the grid DBGrid1 shows them: columns
// "编号" (ID), "申请编号" (APPLY_ID), "勘查年度", "勘查费用"; the first two are hidden by the
// view. An edited cell is written to its row at once (the rows always have their key), as
// the typed text; a failed write leaves the cell as it was and emits writeFailed.
class SurveyFareModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ColId, ColApplyId, ColYear, ColFare, ColumnCount };

    explicit SurveyFareModel(QObject* parent = nullptr);

    void setRows(const QList<SurveyFareRow>& rows);
    const QList<SurveyFareRow>& rows() const { return m_rows; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

Q_SIGNALS:
    void writeFailed(const QString& error);

private:
    QList<SurveyFareRow> m_rows;
    bool m_readOnly = false;
};

} // namespace kq
