#pragma once

#include "core/materials/ScanFiles.h"

#include <QWidget>

class QGroupBox;
class QPushButton;
class QSplitter;
class QTableView;

namespace kq {

class GridNavigator;
class ImageViewer;
class MaterialListModel;
class PageListModel;

// The frame docked for a project's "扫描材料" entry: the required materials of the project,
// the pages and documents of the selected material, importing, ordering, deleting and viewing
// them. Every change is written to the database at once; the frame has nothing to save.
class TMine_MiningPic_F : public QWidget
{
    Q_OBJECT
public:
    explicit TMine_MiningPic_F(QWidget* parent = nullptr);

    // Opens the project's materials, creating them from the business's template the first
    // time, and lists the pages of the first material. False after a database error (shown).
    bool LoadMaterials(const QString& mineId);
    // Lists the pages of the current material and selects the first; the viewer is left as is.
    void LoadPages();
    // Shows the selected page: a TIFF page in the viewer, anything else through OpenDocument.
    void ShowPage();
    // Writes the selected page to the temporary folder under its name and opens it.
    void OpenDocument();

    // The folder holding "ScanSet.INI"; the program folder unless a test points elsewhere.
    void setProgramDir(const QString& dir) { m_programDir = dir; }

    int currentMaterialId() const;
    // Index of the selected page in the page list, -1 when none.
    int selectedPage() const { return m_selected; }
    void selectPage(int index);

    ImageViewer* ImgEdit1;
    QSplitter* Splitter1;
    QGroupBox* GroupBox1;
    QTableView* DBGridEh1; // materials
    GridNavigator* DBNavigator1;
    QGroupBox* GroupBox2;
    QTableView* DBGridEh2; // pages
    GridNavigator* DBNavigator2;
    QPushButton* btnUp;
    QPushButton* btnDown;
    QPushButton* btnDelete;
    QPushButton* btnImportScan;
    QPushButton* btnImportDoc;
    QPushButton* btnView;

public Q_SLOTS:
    void btnUpClick();
    void btnDownClick();
    void btnDeleteClick();
    void btnImportScanClick();
    void btnImportDocClick();
    void btnViewClick();

private:
    void importFiles(ImportKind kind);
    void movePage(int delta);
    // Lists the pages again and selects `index` (clamped; the first page when -1).
    void reloadPages(int index);
    void updateButtons();
    QString programDir() const;

    MaterialListModel* m_materials;
    PageListModel* m_pages;
    int m_mineId = 0;
    int m_selected = -1;
    bool m_loading = false;
    int m_displayedPageId = 0; // page shown in the viewer, 0 when none
    QString m_programDir;
};

} // namespace kq
