#pragma once

#include "core/pickers/PickerData.h"

#include <QDialog>

class QLineEdit;
class QTableWidget;

namespace kq {

// Picks a survey unit from the register of qualified units ("选择勘察单位"): the full list
// sorted by name, a search by unit name and/or certificate number, 确定 or a double-click
// takes the current row. 增加, 修改, 删除 and 导入 keep the register itself.
class TMine_SelSurveyUnit_F : public QDialog
{
    Q_OBJECT
public:
    explicit TMine_SelSurveyUnit_F(QWidget* parent = nullptr);

    QString SelectedCode; // certificate_no
    QString SelectedName; // survey_units

    bool OpenUnitList(QString* error = nullptr);
    void Query();
    void AcceptSelection();
    void AddUnit();
    void EditUnit();
    void RemoveUnit();
    void ImportUnits();

    QTableWidget* grid() const { return m_grid; }
    QLineEdit* unitEdit() const { return m_edit1; }
    QLineEdit* certificateEdit() const { return m_edit2; }

private:
    void showRows(const QList<SurveyUnitRow>& rows);
    // The grid's current row, or -1 after telling the user to choose one.
    int currentUnitRow();
    // Lists every unit again and moves to `certificateNo` when it is listed.
    void reload(const QString& certificateNo);

    QLineEdit* m_edit1 = nullptr;
    QLineEdit* m_edit2 = nullptr;
    QTableWidget* m_grid = nullptr;
    QList<SurveyUnitRow> m_rows;
};

} // namespace kq
