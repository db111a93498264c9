#pragma once

#include "core/forms/LicenceValues.h"

#include <QAbstractTableModel>

namespace kq {

// The survey-investment years of one application, as the grid DBGrid1 shows them: columns
// "编号" (ID), "申请编号" (APPLY_ID), "勘查年度", "勘查费用"; the first two are hidden by the
// view. Edits, added and removed years belong to the form's unsaved input: the form's save
// writes the rows as they stand (a year added here has no key until then).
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

    // Appends an empty year for the application; returns its row.
    int appendYear(int applyId);
    void removeYear(int row);

private:
    QList<SurveyFareRow> m_rows;
    bool m_readOnly = false;
};

} // namespace kq
