#pragma once

#include "gui/forms/TMine_FrameBase_F.h"

class QModelIndex;
class QPlainTextEdit;
class QTableView;
class QToolButton;

namespace kq {

class InspectInfoPanel;
class InspectSizeModel;

// The annual inspection of an exploration licence (business "050204"), hosted for a database
// whose reportflag names that business. One inspection is one Mine_Prospect_Year_Inspect_App
// row with its mining-area size rows (Mine_Prospect_Diggings_Size); pages "年检信息一" (the
// licence, the year's funding, drilling work and staff) and "年检信息二" (sizes, results,
// problems, fees).
//
// Size rows are added and deleted at once and grid edits are written at once; everything
// else is written by Save, in one transaction. In a view-only run the size rows cannot be
// changed, so the received inspection is never written behind the disabled Save.
class TMine_ProspectYearInspectApp_F : public TMine_FrameBase_F
{
    Q_OBJECT
public:
    explicit TMine_ProspectYearInspectApp_F(QWidget* parent = nullptr);
    ~TMine_ProspectYearInspectApp_F() override;

    void LoadData(const QString& inspectId) override;
    void ReadData() override;
    bool NewData() override;
    bool WriteData() override;
    bool CheckData() override;
    bool SaveData() override;

    // Inserted under fresh keys inside a transaction; false with the reason in lastError().
    virtual bool AddInspectInfo();
    virtual bool AddDiggingsSize();

    int InspectId() const { return m_inspectId; }
    int DiggingsSizeId() const { return m_diggingsSizeId; }
    QString lastError() const { return m_lastError; }
    // Field name of the grid column last clicked.
    QString clickedColumn() const { return m_clickedColumn; }
    QStringList inspectFaults() const;

    InspectInfoPanel* infoPanel() const { return m_info; }
    InspectSizeModel* sizeModel() const { return m_sizes; }

    QTableView* DBGrid1 = nullptr;
    QToolButton* sbtn_Add = nullptr;
    QToolButton* sbtn_Delete = nullptr;
    QPlainTextEdit* mmoPerambulate_Production = nullptr;
    QPlainTextEdit* mmoExist_Mostly_Problem = nullptr;
    QPlainTextEdit* mmoUse_Cost_Pay_Instance = nullptr;

public Q_SLOTS:
    void sbtnSelMineKindClick();
    void sbtn_SelUnitClick();
    void sbtn_AddClick();
    void sbtn_DeleteClick();
    void DBGrid1CellClick(const QModelIndex& index);
    void DBGrid1EditButtonClick();
    // Whether a key typing `text` is let into the grid, by the column last clicked.
    bool DBGrid1KeyPress(const QString& text) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReadInspectInfo();
    void OpenDiggingsSizes();
    void reloadSizes();
    QPlainTextEdit* memo(QWidget* parent, const char* name);
    void commitGridEdits();

    int m_inspectId = -1;
    int m_diggingsSizeId = 0;
    QString m_lastError;
    QString m_clickedColumn;

    InspectInfoPanel* m_info = nullptr;
    InspectSizeModel* m_sizes = nullptr;
};

} // namespace kq
