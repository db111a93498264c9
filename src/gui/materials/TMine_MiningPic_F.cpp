/*
 * Builds the scanned-materials frame: an ImageViewer on the left and, on the right, a grid of a
 * mine's materials above a grid of the current material's pages, with buttons to reorder, delete,
 * import and view pages. LoadMaterials fills the material grid, and a later change of its current
 * row reloads the page grid through LoadPages. m_selected follows the page grid's current row and
 * drives updateButtons and every page action. Each change goes to the database through the store
 * functions and is followed by a reload of the page list, so the grid shows the stored order. A
 * page whose name passes isViewerPageName is copied to a temporary file and shown in the viewer;
 * any other page is copied under its own name and opened by its associated program.
 */
#include "gui/materials/TMine_MiningPic_F.h"

#include "core/data/Database.h"
#include "core/data/RunState.h"
#include "core/materials/MaterialStore.h"
#include "core/shell/Startup.h"
#include "gui/common/Dialogs.h"
#include "gui/materials/DocumentOpener.h"
#include "gui/materials/GridCellDelegate.h"
#include "gui/materials/GridNavigator.h"
#include "gui/materials/ImageViewer.h"
#include "gui/materials/MaterialListModel.h"
#include "gui/materials/PageListModel.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace kq {

namespace {

const QColor Cream(255, 251, 240);
const QColor HeaderBlue(0, 0, 160);
// The panel's minimum width, which also sets the first split at 4 × 288 = 1152 pixels for the
// viewer against 288 for the panel.
constexpr int PanelWidth = 288;

// The first filter combines all three scan types, so the dialog starts by offering all of them.
const QString ScanFilter
    = QStringLiteral("所有扫描件 (*.tif *.jpg *.pdf);;TIFF (*.tif);;JPEG (*.jpg);;PDF (*.pdf)");
const QString DocumentFilter = QStringLiteral("(*.doc *.xls *.txt *.dwf *.dwg *.dxf)");
// Used when the scan settings name no browse file.
const QString DefaultBrowseName = QStringLiteral("browse.tif");

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Keeps the button from becoming a dialog's default button and firing on Enter.
    b->setAutoDefault(false);
    return b;
}

// A grid that follows the current row up and down only: a click on a cell of a wide column
// must not scroll the numbers and names out of sight.
class RowGrid : public QTableView
{
public:
    using QTableView::QTableView;
    // Saves the horizontal scroll position, lets the base class scroll to the row, then puts the
    // horizontal position back, so only vertical movement remains.
    void scrollTo(const QModelIndex& index, ScrollHint hint) override
    {
        const int x = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        horizontalScrollBar()->setValue(x);
    }
};

QTableView* grid(QWidget* parent, const char* name, QAbstractItemModel* model)
{
    auto* view = new RowGrid(parent);
    view->setObjectName(QLatin1String(name));
    view->setModel(model);
    view->setItemDelegate(new GridCellDelegate(view));
    // Whole rows, one at a time and never edited; m_selected and the buttons depend on there being
    // at most one selected page.
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->setShowGrid(true);
    view->setGridStyle(Qt::SolidLine);
    view->verticalHeader()->hide();
    // Fixed 22-pixel rows, with the row-number header hidden.
    view->verticalHeader()->setDefaultSectionSize(22);
    view->horizontalHeader()->setStretchLastSection(false);
    view->horizontalHeader()->setHighlightSections(false);
    // Captions ignore clicks, so a click on a header never selects a column.
    view->horizontalHeader()->setSectionsClickable(false);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    return view;
}

void blueTitle(QGroupBox* box)
{
    QPalette pal = box->palette();
    pal.setColor(QPalette::WindowText, HeaderBlue);
    box->setPalette(pal);
}

// Restores the normal cursor however the work ends.
struct WaitCursor
{
    // The override lasts exactly as long as this object's scope, so each return path below
    // restores the cursor.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The folder of the last import, offered again by the next file dialog of the run.
QString& lastImportDir()
{
    // A function-local static: it is shared by both import kinds for the rest of the run and
    // starts empty.
    static QString dir;
    return dir;
}

QString faultText(int n, const QString& name, const QString& reason)
{
    // n is the file's 1-based position in the chosen list, so the second file's fault is headed
    // with the number 2.
    return QStringLiteral("第%1个文件\r\n%2\r\n%3").arg(n).arg(name, reason);
}

void cannotOpen(QWidget* parent, const QString& name, const QString& detail = {})
{
    QString text = QStringLiteral("不能打开文件：") + name;
    // A detail is added on its own line only when there is one.
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    ui::message(parent, QString(), text, ui::Icon::Critical);
}

} // namespace

TMine_MiningPic_F::TMine_MiningPic_F(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TMine_MiningPic_F"));

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Neither side can be dragged to zero width; the viewer keeps at least 200 pixels and the
    // panel PanelWidth.
    Splitter1->setChildrenCollapsible(false);
    Splitter1->setHandleWidth(5);

    ImgEdit1 = new ImageViewer(Splitter1);
    ImgEdit1->setObjectName(QStringLiteral("ImgEdit1"));
    ImgEdit1->setMinimumWidth(200);

    auto* right = new QWidget(Splitter1);
    right->setObjectName(QStringLiteral("pnlRight"));
    right->setMinimumWidth(PanelWidth);
    right->setAutoFillBackground(true);
    QPalette pal = right->palette();
    pal.setColor(QPalette::Window, Cream);
    right->setPalette(pal);

    // Parented to the frame, so Qt deletes them with it.
    m_materials = new MaterialListModel(this);
    m_pages = new PageListModel(this);

    GroupBox1 = new QGroupBox(QStringLiteral("应交材料列表："), right);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    blueTitle(GroupBox1);
    DBGridEh1 = grid(GroupBox1, "DBGridEh1", m_materials);
    // The Id column stays in the model; currentMaterialId reads it through item() rather than from
    // the view.
    DBGridEh1->hideColumn(MaterialListModel::ColId);
    // Wide enough for the caption "序号" to stay readable.
    DBGridEh1->setColumnWidth(MaterialListModel::ColNo, 34);
    DBGridEh1->setColumnWidth(MaterialListModel::ColName, 400);
    auto* box1 = new QVBoxLayout(GroupBox1);
    box1->setContentsMargins(3, 4, 3, 4);
    box1->addWidget(DBGridEh1);
    DBNavigator1 = new GridNavigator(DBGridEh1, right);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));

    GroupBox2 = new QGroupBox(QStringLiteral("应交材料内容"), right);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    blueTitle(GroupBox2);
    DBGridEh2 = grid(GroupBox2, "DBGridEh2", m_pages);
    DBGridEh2->hideColumn(PageListModel::ColId);
    DBGridEh2->setColumnWidth(PageListModel::ColTitle, 156);
    DBGridEh2->setColumnWidth(PageListModel::ColPageNo, 60);
    btnUp = button(GroupBox2, "btnUp", QStringLiteral("上移"));
    btnDown = button(GroupBox2, "btnDown", QStringLiteral("下移"));
    btnDelete = button(GroupBox2, "btnDelete", QStringLiteral("删除"));
    for (QPushButton* b : { btnUp, btnDown, btnDelete })
        b->setFixedWidth(42);
    auto* pageButtons = new QVBoxLayout;
    pageButtons->setSpacing(6);
    pageButtons->addWidget(btnUp);
    pageButtons->addWidget(btnDown);
    pageButtons->addSpacing(12);
    pageButtons->addWidget(btnDelete);
    pageButtons->addStretch();
    auto* box2 = new QHBoxLayout(GroupBox2);
    box2->setContentsMargins(3, 4, 3, 4);
    box2->setSpacing(3);
    box2->addWidget(DBGridEh2, 1);
    box2->addLayout(pageButtons);
    DBNavigator2 = new GridNavigator(DBGridEh2, right);
    DBNavigator2->setObjectName(QStringLiteral("DBNavigator2"));

    btnImportScan = button(right, "btnImportScan", QStringLiteral("导入扫描件"));
    btnImportDoc = button(right, "btnImportDoc", QStringLiteral("导入电子文档"));
    btnView = button(right, "btnView", QStringLiteral("材料查看"));
    btnImportScan->setToolTip(QStringLiteral("导入扫描的页面（TIF、JPG、PDF，每个文件不超过2M）"));
    btnImportDoc->setToolTip(QStringLiteral("导入电子文档（Word、Excel、文本、图纸文件）"));
    btnView->setToolTip(QStringLiteral("显示选中的页面，或用关联的程序打开文档"));
    auto* importRow = new QHBoxLayout;
    importRow->setSpacing(4);
    importRow->addWidget(btnImportScan);
    importRow->addWidget(btnImportDoc);
    importRow->addWidget(btnView);

    auto* panel = new QVBoxLayout(right);
    panel->setContentsMargins(5, 6, 5, 6);
    panel->setSpacing(4);
    panel->addWidget(GroupBox1, 1);
    panel->addWidget(DBNavigator1);
    panel->addSpacing(4);
    panel->addWidget(GroupBox2, 1);
    panel->addWidget(DBNavigator2);
    panel->addSpacing(4);
    panel->addLayout(importRow);

    Splitter1->addWidget(ImgEdit1);
    Splitter1->addWidget(right);
    // Extra width goes to the viewer only, and the panel keeps its width as the window grows.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    Splitter1->setSizes({ 4 * PanelWidth, PanelWidth });

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(Splitter1);

    // While LoadMaterials fills the grid, m_loading suppresses this, so the pages are read once at
    // the end rather than at each change of the row.
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current, const QModelIndex& previous) {
            if (!m_loading && current.row() != previous.row())
                LoadPages();
        });
    connect(DBGridEh2->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current) {
            // An invalid current index, as after a model reset, means that no page is selected.
            m_selected = current.isValid() ? current.row() : -1;
            updateButtons();
        });
    // A double-click on a row first makes it current; a double-click that hits no row shows the
    // page already selected.
    connect(DBGridEh2, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            selectPage(index.row());
        ShowPage();
    });
    connect(DBNavigator2, &GridNavigator::moved, this, [this] { ShowPage(); });
    connect(btnUp, &QPushButton::clicked, this, &TMine_MiningPic_F::btnUpClick);
    connect(btnDown, &QPushButton::clicked, this, &TMine_MiningPic_F::btnDownClick);
    connect(btnDelete, &QPushButton::clicked, this, &TMine_MiningPic_F::btnDeleteClick);
    connect(btnImportScan, &QPushButton::clicked, this, &TMine_MiningPic_F::btnImportScanClick);
    connect(btnImportDoc, &QPushButton::clicked, this, &TMine_MiningPic_F::btnImportDocClick);
    connect(btnView, &QPushButton::clicked, this, &TMine_MiningPic_F::btnViewClick);

    // At this point no material is current and the page grid is empty, so all six buttons start
    // disabled.
    updateButtons();
}

QString TMine_MiningPic_F::programDir() const
{
    // A non-empty m_programDir overrides the program's own folder when the settings are read.
    return m_programDir.isEmpty() ? kq::programDir() : m_programDir;
}

bool TMine_MiningPic_F::LoadMaterials(const QString& mineId)
{
    bool ok = false;
    // The id is parsed after trimming, so " 42 " becomes 42, while "abc" fails and becomes 0.
    m_mineId = mineId.trimmed().toInt(&ok);
    if (!ok)
        m_mineId = 0;
    QList<MaterialItem> items;
    QString error;
    const RunState& state = run();
    // A non-positive id skips the database entirely: both grids stay empty and no error is shown
    // (see the check on m_mineId below).
    bool loaded = m_mineId > 0;
    if (loaded)
        loaded = EnsureFileList(m_mineId, state.gBusiNo, state.gBusiRemark, nullptr, mainDb(), &error)
            && ListMaterials(m_mineId, &items, mainDb(), &error);
    // The pages are listed once below, not for every change of the current row on the way.
    m_loading = true;
    // On failure items is still empty, so the grid is cleared rather than left showing the
    // previous mine.
    m_materials->setItems(items);
    if (!items.isEmpty())
        DBGridEh1->setCurrentIndex(m_materials->index(0, MaterialListModel::ColNo));
    m_loading = false;
    LoadPages();
    // The error is reported only after both grids have been refreshed.
    if (!loaded && m_mineId > 0)
        ui::databaseError(this, error);
    return loaded;
}

int TMine_MiningPic_F::currentMaterialId() const
{
    const QModelIndex current = DBGridEh1->currentIndex();
    // 0 means that no material is current, which disables imports and skips page queries.
    return current.isValid() ? m_materials->item(current.row()).id : 0;
}

void TMine_MiningPic_F::selectPage(int index)
{
    // An index outside the rows clears the selection, and with it the current page.
    if (index < 0 || index >= m_pages->rowCount()) {
        DBGridEh2->selectionModel()->clear();
        m_selected = -1;
    } else {
        const QModelIndex cell = m_pages->index(index, PageListModel::ColTitle);
        DBGridEh2->setCurrentIndex(cell);
        DBGridEh2->scrollTo(cell);
        // Set directly because currentRowChanged does not fire when the row is already current.
        m_selected = index;
    }
    // Both button sets are refreshed here since the selection may have changed without a signal.
    DBNavigator2->updateButtons();
    updateButtons();
}

void TMine_MiningPic_F::LoadPages()
{
    // An index of -1 is bounded to row 0, so a fresh list starts at its first page.
    reloadPages(-1);
}

void TMine_MiningPic_F::reloadPages(int index)
{
    QList<PageItem> pages;
    QString error;
    const int material = currentMaterialId();
    // With no material no query runs, and the empty list counts as success.
    const bool ok = material <= 0 || ListPages(material, &pages, mainDb(), &error);
    m_pages->setPages(pages);
    // The reset has just dropped the current row; selectPage below sets it again.
    m_selected = -1;
    // Clamps the wanted row to the list: asking for row 5 of three pages selects row 2, and asking
    // for -1 selects row 0.
    if (!pages.isEmpty())
        selectPage(qBound(0, index, int(pages.size()) - 1));
    else
        selectPage(-1);
    // Reported after the grid shows the empty list.
    if (!ok)
        ui::databaseError(this, error);
}

void TMine_MiningPic_F::updateButtons()
{
    // The view-only flag disables every change, but viewing stays allowed.
    const bool edit = !run().gViewOnly;
    const bool material = currentMaterialId() > 0;
    const int rows = m_pages->rowCount();
    const bool page = m_selected >= 0 && m_selected < rows;
    btnImportScan->setEnabled(edit && material);
    btnImportDoc->setEnabled(edit && material);
    // For example, with three pages, row 0 enables only Down, row 2 enables only Up, and row 1
    // enables both.
    btnUp->setEnabled(edit && page && m_selected > 0);
    btnDown->setEnabled(edit && page && m_selected < rows - 1);
    btnDelete->setEnabled(edit && page);
    btnView->setEnabled(page);
}

void TMine_MiningPic_F::ShowPage()
{
    if (m_selected < 0 || m_selected >= m_pages->rowCount())
        return;
    const PageItem page = m_pages->page(m_selected);
    // Names the viewer does not take are handled as documents for their own program.
    if (!isViewerPageName(page.name)) {
        OpenDocument();
        return;
    }
    // The old image and its id are dropped before any step can fail, so after a failure the viewer
    // is empty and m_displayedPageId points to no page.
    if (ImgEdit1->isImageDisplayed())
        ImgEdit1->clearImage();
    m_displayedPageId = 0;

    const ScanSettings settings = readScanSettings(programDir());
    QString error;
    if (!ensureFolder(settings.path, &error)) {
        ui::warn(this, error);
        return;
    }
    const QString browseName = viewerCopyName(
        settings.browseFileName.isEmpty() ? DefaultBrowseName : settings.browseFileName, page.name);
    // An empty path means the name is refused for that folder, and nothing is written.
    const QString target = confinedPath(settings.path, browseName);
    if (target.isEmpty()) {
        ui::warn(this, QStringLiteral("临时文件名无效：") + browseName);
        return;
    }
    WaitCursor wait;
    // A page too large to show is neither read from the database nor copied.
    const qint64 bytes = PageBytes(page.id, mainDb(), &error);
    // A negative size means that the database query failed.
    if (bytes < 0) {
        ui::databaseError(this, error);
        return;
    }
    // The file-size bound of the viewer is checked here, before the page's content is fetched.
    const QString sizeFault = ImageViewer::fileSizeFault(bytes);
    if (!sizeFault.isEmpty()) {
        cannotOpen(this, page.name, sizeFault);
        return;
    }
    bool fileFailed = false;
    if (!WritePageFile(page.id, target, &fileFailed, mainDb(), &error)) {
        // fileFailed tells a failure to write the file, reported with the target path, from a
        // database failure.
        if (fileFailed)
            cannotOpen(this, QDir::toNativeSeparators(target), error);
        else
            ui::databaseError(this, error);
        return;
    }
    // The viewer names the page's file (not its temporary copy) when a later page fails.
    if (!ImgEdit1->loadFile(target, &error, page.name)) {
        cannotOpen(this, page.name, error);
        return;
    }
    // Set only after a successful load; btnDeleteClick clears the viewer when this page is
    // deleted.
    m_displayedPageId = page.id;
}

void TMine_MiningPic_F::OpenDocument()
{
    if (m_selected < 0 || m_selected >= m_pages->rowCount())
        return;
    const PageItem page = m_pages->page(m_selected);
    const ScanSettings settings = readScanSettings(programDir());
    QString error;
    if (!ensureFolder(settings.path, &error)) {
        ui::warn(this, error);
        return;
    }
    // Earlier copies of the same type go first; one still open in its program simply stays.
    DeleteFilesByExt(settings.path, lastFour(page.name));
    // A page with this name is never written or opened.
    if (page.name == QLatin1String(UnopenedDocumentName))
        return;
    const QString target = confinedPath(settings.path, page.name);
    if (target.isEmpty()) {
        cannotOpen(this, page.name);
        return;
    }
    bool fileFailed = false;
    {
        // The inner scope ends the wait cursor before any message box appears.
        WaitCursor wait;
        if (!WritePageFile(page.id, target, &fileFailed, mainDb(), &error)) {
            if (!fileFailed) {
                ui::databaseError(this, error);
                return;
            }
        }
    }
    // A file that could not be written is reported as a document that is still open in its
    // program.
    if (fileFailed) {
        ui::message(this, QString(), QStringLiteral("该电子文档已打开。"), ui::Icon::Information);
        return;
    }
    if (!openDocumentFile(target))
        cannotOpen(this, QDir::toNativeSeparators(target), QStringLiteral("没有与此类文件关联的程序。"));
}

void TMine_MiningPic_F::movePage(int delta)
{
    if (m_selected < 0 || m_selected >= m_pages->rowCount())
        return;
    const PageItem page = m_pages->page(m_selected);
    int index = m_selected;
    QString error;
    // index is the row that reloadPages selects; after a failure it goes back to the current row
    // so the same page stays selected.
    if (!MovePage(currentMaterialId(), page.id, delta, &index, mainDb(), &error)) {
        ui::databaseError(this, error);
        index = m_selected;
    }
    // The list is read again either way, so the grid shows the order actually stored.
    reloadPages(index);
}

void TMine_MiningPic_F::btnUpClick()
{
    movePage(-1);
}

void TMine_MiningPic_F::btnDownClick()
{
    movePage(+1);
}

void TMine_MiningPic_F::btnDeleteClick()
{
    if (m_pages->rowCount() == 0 || m_selected < 0)
        return;
    const int position = m_selected;
    const PageItem page = m_pages->page(position);
    // The prompt numbers the page from 1: the third row asks about page 3.
    if (!ui::confirm(this, QStringLiteral("是否删除第%1页“%2”？").arg(position + 1).arg(page.name),
            QStringLiteral("提示"), ui::Icon::Question))
        return;
    QString error;
    if (!DeletePage(currentMaterialId(), page.id, mainDb(), &error)) {
        ui::databaseError(this, error);
        // After a failure the list is reloaded with the same row kept selected.
        reloadPages(m_selected);
        return;
    }
    // The viewer is cleared only if it was showing the deleted page.
    if (page.id == m_displayedPageId) {
        ImgEdit1->clearImage();
        m_displayedPageId = 0;
    }
    // The page that took the deleted one's place is selected (the new last page after
    // deleting the last one), so a second click never deletes an unseen page.
    reloadPages(position);
}

void TMine_MiningPic_F::btnImportScanClick()
{
    importFiles(ImportKind::Scan);
}

void TMine_MiningPic_F::btnImportDocClick()
{
    importFiles(ImportKind::Document);
}

void TMine_MiningPic_F::btnViewClick()
{
    ShowPage();
}

void TMine_MiningPic_F::importFiles(ImportKind kind)
{
    const int material = currentMaterialId();
    // The same conditions that disable the import buttons in updateButtons.
    if (material <= 0 || run().gViewOnly)
        return;
    const bool scans = kind == ImportKind::Scan;
    const QStringList files
        = ui::openFileNames(this, scans ? QStringLiteral("导入扫描件") : QStringLiteral("导入电子文档"),
            scans ? ScanFilter : DocumentFilter, lastImportDir());
    // A cancelled dialog still refreshes the page list.
    if (files.isEmpty()) {
        LoadPages();
        return;
    }
    // The folder of the first chosen file becomes the starting folder of the next dialog.
    lastImportDir() = QFileInfo(files.first()).absolutePath();

    // Every file is checked before the first is stored.
    for (int i = 0; i < files.size(); ++i) {
        const QString name = pageFileName(files.at(i));
        // The first fault stops the whole import before anything is stored, and the message
        // numbers the file from 1.
        switch (checkImportFile(files.at(i), kind)) {
        case ImportFault::None:
            break;
        case ImportFault::NameTooLong:
            ui::info(this, faultText(i + 1, name, QStringLiteral("文件名太长,请重新导入")));
            return;
        case ImportFault::TooLarge:
            ui::info(this, faultText(i + 1, name, QStringLiteral("文件不能超过2M,请重新导入")));
            return;
        case ImportFault::Unreadable:
            cannotOpen(this, name);
            LoadPages();
            return;
        }
    }

    for (const QString& path : files) {
        const QString name = pageFileName(path);
        QString error;
        int existing = 0;
        // existing stays 0 when no page of this material has the title; otherwise it holds that
        // page's id.
        if (!FindPageByTitle(material, name, &existing, mainDb(), &error)) {
            cannotOpen(this, name, error);
            LoadPages();
            return;
        }
        // Declining stops the rest of the files, and the pages stored so far remain.
        if (existing > 0
            && !ui::confirm(
                this, QStringLiteral("该文件已经导入，是否覆盖？"), QString(), ui::Icon::Question)) {
            // The files stored before this one stay; show them.
            LoadPages();
            return;
        }
        StoreStatus status;
        {
            WaitCursor wait;
            // existing is passed on so that a confirmed overwrite applies to the page found above.
            status = StorePage(material, path, kind, existing, nullptr, mainDb(), &error);
        }
        // A file that cannot be read and a database failure both stop the import after a reload.
        if (status == StoreStatus::FileUnreadable) {
            cannotOpen(this, name);
            LoadPages();
            return;
        }
        if (status == StoreStatus::Failed) {
            cannotOpen(this, name, error);
            LoadPages();
            return;
        }
    }
    // After all files are stored, the list is reloaded and its first page selected.
    LoadPages();
}

} // namespace kq
