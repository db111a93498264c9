#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace kq {

// The new project dialog ("新建项目"): the project name and, for a change or a transfer, its
// type. 确定 (CreateProject) checks the input, inserts the Mine_Proj row and sets the run
// state the forms read when they create their rows.
class Tmine_proj_F : public QDialog
{
    Q_OBJECT
public:
    explicit Tmine_proj_F(QWidget* parent = nullptr);

    // Shows the type group of the current business.
    void ShowTypeGroups();
    void CreateProject();

    QString projectName() const { return m_projectName; }
    QString mineId() const { return m_mineId; }

private:
    QLineEdit* m_edtPrj;
    QGroupBox* m_gbxChange;
    QRadioButton* m_rdbtnComnChange;
    QRadioButton* m_rdbtnDivisionChange;
    QRadioButton* m_rdbtnUniteChange;
    QGroupBox* m_gbxAttorn;
    QRadioButton* m_rdbtntype1;
    QRadioButton* m_rdbtntype2;
    QString m_projectName;
    QString m_mineId;
};

// Runs the dialog; true (with the name and the new Mine_ID) only when a project was created.
bool ExecNewProject(QString& projName, QString& mineId, QWidget* parent = nullptr);

} // namespace kq
