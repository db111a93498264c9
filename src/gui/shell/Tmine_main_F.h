#pragma once

#include "gui/forms/FormHost.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class QFrame;
class QListView;
class QListWidget;
class QToolButton;

namespace kq {

class ProjectListModel;
class TMine_FrameBase_F;

// The program's main window: the projects of the run's business, the entries of the selected
// project (its application forms and "扫描材料"), and the docked frame of the selected entry.
// The project list is a view over the rows read in one query (each row holds its Mine_ID);
// beside the entry list the window keeps, index for index, each entry's id and kind.
class Tmine_main_F : public QMainWindow, public FormHost
{
    Q_OBJECT
public:
    explicit Tmine_main_F(QWidget* parent = nullptr);
    ~Tmine_main_F() override;

    // Sets the window up for the business (empty: ask for one; otherwise a view-only run).
    // False when the business selection was closed without a choice: the window is closed.
    bool LoadBusiness(const QString& busiNo);
    void ShowBusinessCaption();
    void FillProjectList(bool useRemark);
    void openSelectedProject();
    void openSelectedEntry();

    // Toolbar and entry commands.
    void newProject(); // 新建
    void saveCurrentEntry(); // 保存
    void deleteSelectedProject(); // 删除
    void exportSelectedProject(); // 导出
    void importPackage(); // 导入
    void closeProgram(); // 退出
    void printSelected(); // 打印: preview, then print
    void exportSelectedPdf(); // 导出PDF
    void addApplicationEntry();
    void removeApplicationEntry();

    // FormHost
    int selectedEntryIndex() const override;
    QString entryId(int index) const override;
    void setEntryId(int index, const QString& id) override;
    void setEntryCaption(int index, const QString& caption) override;

    QStringList projectIds() const; // ListBox3
    QStringList entryIds() const { return m_entryIds; } // ListBox4
    QStringList entryKinds() const { return m_entryKinds; } // ListBox5
    QStringList projectCaptions() const;
    QStringList entryCaptions() const;

    // The docked form or frame (nullptr when nothing is docked) and the form, when it is one.
    QWidget* dockedWidget() const { return m_docked; }
    TMine_FrameBase_F* dockedForm() const;

    // Asks whether to save the docked form's changed input: true when the caller may go on
    // (nothing changed, saved, or discarded), false to stay.
    bool confirmLeaveForm();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    void clearProjects();
    void clearEntries();
    void addEntry(int index, const QString& caption, const QString& id, const QString& kind);
    void removeEntry(int index);
    void destroyDocked();
    void selectProjectRow(int row);
    void selectEntryRow(int row);
    void projectRowChosen(int row, bool sameRowClicked);
    void entryRowChosen(int row, bool sameRowClicked);
    void reloadAfterListChange(bool useRemark);
    int projectRow() const; // the current row of the project list, -1 for none
    void closeConnection();
    // The project and entry (0: all entries) to print; false when there is nothing to print.
    bool printTarget(QString* mineId, int* applyId);

    QToolButton* m_btnNew = nullptr;
    QToolButton* m_btnSave = nullptr;
    QToolButton* m_btnDelete = nullptr;
    QToolButton* m_btnExport = nullptr;
    QToolButton* m_btnImport = nullptr;
    QToolButton* m_btnExit = nullptr;
    QToolButton* m_btnPrint = nullptr;
    QToolButton* m_btnPdf = nullptr;
    QToolButton* m_sbtnAdd = nullptr;
    QToolButton* m_sbtnDelete = nullptr;
    QListView* m_listBox1 = nullptr;
    ProjectListModel* m_projects = nullptr;
    QListWidget* m_listBox2 = nullptr;
    QFrame* m_mainPnl = nullptr;
    QPointer<QWidget> m_docked;

    QStringList m_entryIds;
    QStringList m_entryKinds;
    int m_shownProject = -1; // the project whose entries are listed
    int m_dockedEntry = -1; // the entry whose frame is docked
    bool m_leaveConfirmed = false;
    bool m_selectingProject = false; // the window moves the project selection itself
    int m_lastChangedProject = -1; // row of the last current-row change, to tell it from a re-click
    int m_lastChangedEntry = -1;
};

} // namespace kq
