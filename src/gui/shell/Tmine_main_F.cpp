/*
 * Runs the main window: a project list, the entry list of the shown project, and a panel that
 * docks one frame for the current entry. User selections flow from the list signals into
 * projectRowChosen and entryRowChosen. These ask confirmLeaveForm before openSelectedProject or
 * openSelectedEntry rebuild the entries and the docked frame. m_entryIds and m_entryKinds mirror
 * the rows of the entry list. m_shownProject and m_dockedEntry record what is actually shown,
 * which can differ from the current list row while leaving is being confirmed. Toolbar actions
 * call the core commands and then refill the lists from the database.
 */
#include "gui/shell/Tmine_main_F.h"

#include "core/data/Business.h"
#include "core/data/RunState.h"
#include "core/shell/EntryList.h"
#include "core/shell/ProjectCommands.h"
#include "core/shell/ProjectList.h"
#include "gui/common/Dialogs.h"
#include "gui/exchange/TMine_InOut_F.h"
#include "gui/forms/FormFactory.h"
#include "gui/forms/TMine_FrameBase_F.h"
#include "gui/materials/MaterialsFrame.h"
#include "gui/print/ApplicationPrinting.h"
#include "gui/shell/ProjectListModel.h"
#include "gui/shell/TMine_AttornApplyType_F.h"
#include "gui/shell/TMine_Unavailable_F.h"
#include "gui/shell/Tmine_busisel_F.h"
#include "gui/shell/Tmine_proj_F.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace kq {

namespace {

QLabel* header(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("QLabel { color: #0000C0; font-weight: bold; padding: 4px 6px;"
                                        " background: #E6ECF7; border-bottom: 1px solid #B8C4DC; }"));
    return label;
}

} // namespace

Tmine_main_F::Tmine_main_F(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Tmine_main_F"));
    setWindowTitle(QStringLiteral("探矿权主模块"));
    buildUi();
    resize(1280, 720);
}

Tmine_main_F::~Tmine_main_F()
{
    // The docked frame is deleted here, before the window's child widgets are torn down.
    destroyDocked();
}

void Tmine_main_F::buildUi()
{
    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar->setIconSize(QSize(24, 24));
    addToolBar(Qt::TopToolBarArea, toolBar);

    // Each tool button is followed by a separator and wired straight to its handler member. The
    // button is returned so the caller can keep it for enabling and icons.
    auto addTool = [&](const char* name, const QString& caption, QStyle::StandardPixmap icon,
                       void (Tmine_main_F::*handler)()) {
        auto* b = new QToolButton(toolBar);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setMinimumWidth(56);
        toolBar->addWidget(b);
        toolBar->addSeparator();
        connect(b, &QToolButton::clicked, this, handler);
        return b;
    };
    m_btnNew = addTool("ToolButton1", QStringLiteral("新建"), QStyle::SP_FileIcon, &Tmine_main_F::newProject);
    m_btnSave = addTool(
        "ToolButton2", QStringLiteral("保存"), QStyle::SP_DialogSaveButton, &Tmine_main_F::saveCurrentEntry);
    m_btnDelete = addTool(
        "ToolButton4", QStringLiteral("删除"), QStyle::SP_TrashIcon, &Tmine_main_F::deleteSelectedProject);
    m_btnExport = addTool(
        "ToolButton8", QStringLiteral("导出"), QStyle::SP_ArrowUp, &Tmine_main_F::exportSelectedProject);
    m_btnImport
        = addTool("ToolButton9", QStringLiteral("导入"), QStyle::SP_ArrowDown, &Tmine_main_F::importPackage);
    m_btnPrint = addTool("ToolButtonPrint", QStringLiteral("打印"), QStyle::SP_FileDialogContentsView,
        &Tmine_main_F::printSelected);
    m_btnPrint->setIcon(QIcon::fromTheme(QStringLiteral("document-print"), m_btnPrint->icon()));
    // Ctrl+P as a window action: it runs at once, where a button's own shortcut clicks later.
    auto* printAction = new QAction(m_btnPrint->icon(), QStringLiteral("打印"), this);
    printAction->setObjectName(QStringLiteral("ActPrint"));
    printAction->setShortcut(QKeySequence::Print);
    addAction(printAction);
    connect(printAction, &QAction::triggered, this, &Tmine_main_F::printSelected);
    m_btnPrint->setToolTip(QStringLiteral("打印预览（Ctrl+P）"));
    m_btnPdf = addTool("ToolButtonPdf", QStringLiteral("导出PDF"), QStyle::SP_FileDialogDetailedView,
        &Tmine_main_F::exportSelectedPdf);
    m_btnPdf->setIcon(QIcon::fromTheme(QStringLiteral("application-pdf"), m_btnPdf->icon()));
    m_btnExit = addTool(
        "ToolButton3", QStringLiteral("退出"), QStyle::SP_DialogCloseButton, &Tmine_main_F::closeProgram);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->setChildrenCollapsible(false);

    auto* left = new QWidget(splitter);
    left->setObjectName(QStringLiteral("LeftPnl"));
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    leftLayout->addWidget(header(QStringLiteral("项目信息"), left));
    // Thousands of projects list at once: rows are sized once (by the widest caption), not
    // each text measured, and the captions stay in the model's rows instead of item objects.
    m_listBox1 = new QListView(left);
    m_listBox1->setObjectName(QStringLiteral("ListBox1"));
    m_listBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listBox1->setUniformItemSizes(true);
    // The list view owns both the model and the delegate. The delegate reads the model's widest
    // caption to size every row.
    m_projects = new ProjectListModel(m_listBox1);
    m_listBox1->setModel(m_projects);
    m_listBox1->setItemDelegate(new ProjectListDelegate(m_projects, m_listBox1));
    leftLayout->addWidget(m_listBox1, 1);
    leftLayout->addWidget(header(QStringLiteral("表单信息"), left));

    auto* entryBar = new QWidget(left);
    auto* entryBarLayout = new QHBoxLayout(entryBar);
    entryBarLayout->setContentsMargins(4, 2, 4, 2);
    m_sbtnAdd = new QToolButton(entryBar);
    m_sbtnAdd->setObjectName(QStringLiteral("SbtnAddCoord"));
    m_sbtnAdd->setText(QStringLiteral("添加"));
    m_sbtnAdd->setToolTip(QStringLiteral("添加申请表单"));
    m_sbtnAdd->setAutoRaise(true);
    m_sbtnDelete = new QToolButton(entryBar);
    m_sbtnDelete->setObjectName(QStringLiteral("SbtnDeleteCoord"));
    m_sbtnDelete->setText(QStringLiteral("删除"));
    m_sbtnDelete->setToolTip(QStringLiteral("删除申请表单"));
    m_sbtnDelete->setAutoRaise(true);
    entryBarLayout->addWidget(m_sbtnAdd);
    entryBarLayout->addWidget(m_sbtnDelete);
    entryBarLayout->addStretch(1);
    leftLayout->addWidget(entryBar);
    connect(m_sbtnAdd, &QToolButton::clicked, this, &Tmine_main_F::addApplicationEntry);
    connect(m_sbtnDelete, &QToolButton::clicked, this, &Tmine_main_F::removeApplicationEntry);

    m_listBox2 = new QListWidget(left);
    m_listBox2->setObjectName(QStringLiteral("ListBox2"));
    leftLayout->addWidget(m_listBox2, 2);

    auto* right = new QWidget(splitter);
    right->setObjectName(QStringLiteral("RightPnl"));
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    rightLayout->addWidget(header(QStringLiteral("表单详细信息"), right));
    m_mainPnl = new QFrame(right);
    m_mainPnl->setObjectName(QStringLiteral("MainPnl"));
    m_mainPnl->setAutoFillBackground(true);
    QPalette pal = m_mainPnl->palette();
    pal.setColor(QPalette::Window, QColor(255, 251, 240));
    m_mainPnl->setPalette(pal);
    auto* hostLayout = new QVBoxLayout(m_mainPnl);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(m_mainPnl, 1);

    splitter->addWidget(left);
    splitter->addWidget(right);
    // Only the right side takes extra width when the window grows; the left side starts at 260
    // pixels.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ 260, 1000 });
    setCentralWidget(splitter);

    // A row changed by the user (mouse or keyboard) chooses it; a click on the row already
    // chosen chooses it again (a fresh frame), as every selection does.
    connect(m_listBox1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current) {
            // Selection changes made by code set m_selectingProject, so they never reach
            // projectRowChosen.
            if (m_selectingProject)
                return;
            // Remembers the row this press changed to, so that the clicked signal from the same
            // press is skipped. Clicking row 3 while on row 1 fires currentRowChanged(3) and then
            // clicked(3), and only the first opens the project.
            m_lastChangedProject = current.row();
            projectRowChosen(current.row(), false);
        });
    connect(m_listBox1, &QListView::clicked, this, [this](const QModelIndex& index) {
        const int row = index.row();
        // A click on a row that did not just change is a click on the current row, which reopens
        // it with sameRowClicked set.
        if (row == m_lastChangedProject) {
            m_lastChangedProject = -1;
            return;
        }
        projectRowChosen(row, true);
    });
    // This list has no flag guard: code that changes its row goes through selectEntryRow, which
    // blocks its signals instead.
    connect(m_listBox2, &QListWidget::currentRowChanged, this, [this](int row) {
        m_lastChangedEntry = row;
        entryRowChosen(row, false);
    });
    connect(m_listBox2, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = m_listBox2->row(item);
        if (row == m_lastChangedEntry) {
            m_lastChangedEntry = -1;
            return;
        }
        entryRowChosen(row, true);
    });
}

// ---- lists ---------------------------------------------------------------------------------

QStringList Tmine_main_F::projectIds() const
{
    return m_projects->mineIds();
}

QStringList Tmine_main_F::projectCaptions() const
{
    return m_projects->captions();
}

int Tmine_main_F::projectRow() const
{
    const QModelIndex current = m_listBox1->currentIndex();
    return current.isValid() ? current.row() : -1;
}

QStringList Tmine_main_F::entryCaptions() const
{
    QStringList captions;
    for (int i = 0; i < m_listBox2->count(); ++i)
        captions << m_listBox2->item(i)->text();
    return captions;
}

void Tmine_main_F::clearProjects()
{
    {
        // Resetting the model moves the current index; the flag keeps that from counting as a user
        // choice.
        const QScopedValueRollback quiet(m_selectingProject, true);
        m_projects->clear();
    }
    m_shownProject = -1;
    clearEntries();
}

void Tmine_main_F::clearEntries()
{
    {
        const QSignalBlocker blocker(m_listBox2);
        m_listBox2->clear();
    }
    m_entryIds.clear();
    m_entryKinds.clear();
    // The docked frame stays until the next entry is chosen, but it no longer has a row.
    m_dockedEntry = -1;
}

void Tmine_main_F::addEntry(int index, const QString& caption, const QString& id, const QString& kind)
{
    // Signals are blocked so inserting a row never reaches entryRowChosen.
    const QSignalBlocker blocker(m_listBox2);
    m_listBox2->insertItem(index, caption);
    m_entryIds.insert(index, id);
    m_entryKinds.insert(index, kind);
    // Keeps m_dockedEntry on the same entry when a row is inserted at or before it. For example,
    // if entry 2 is docked and a row goes in at 1, the docked entry becomes 3.
    if (m_dockedEntry >= index)
        ++m_dockedEntry;
}

void Tmine_main_F::removeEntry(int index)
{
    const QSignalBlocker blocker(m_listBox2);
    delete m_listBox2->takeItem(index);
    m_entryIds.removeAt(index);
    m_entryKinds.removeAt(index);
    // Removing the docked row leaves the frame without a row. Later rows shift up by one, and so
    // does m_dockedEntry if it pointed past the removed row.
    if (m_dockedEntry == index)
        m_dockedEntry = -1;
    else if (m_dockedEntry > index)
        --m_dockedEntry;
}

void Tmine_main_F::selectProjectRow(int row)
{
    // The row may be m_shownProject at -1, which passes an invalid index; the flag keeps the
    // change quiet either way.
    const QScopedValueRollback quiet(m_selectingProject, true);
    m_listBox1->selectionModel()->setCurrentIndex(
        m_projects->index(row), QItemSelectionModel::ClearAndSelect);
}

void Tmine_main_F::selectEntryRow(int row)
{
    const QSignalBlocker blocker(m_listBox2);
    m_listBox2->setCurrentRow(row);
}

void Tmine_main_F::destroyDocked()
{
    // m_docked is cleared before the delete, so code that runs while the frame is being destroyed
    // does not find it still docked.
    if (m_docked) {
        QWidget* w = m_docked;
        m_docked = nullptr;
        delete w;
    }
    m_dockedEntry = -1;
}

TMine_FrameBase_F* Tmine_main_F::dockedForm() const
{
    // Null when nothing is docked or when the docked widget is not a TMine_FrameBase_F.
    return qobject_cast<TMine_FrameBase_F*>(m_docked.data());
}

// ---- FormHost ------------------------------------------------------------------------------

int Tmine_main_F::selectedEntryIndex() const
{
    return m_listBox2->currentRow();
}

QString Tmine_main_F::entryId(int index) const
{
    // value() gives an empty id for an index out of range.
    return m_entryIds.value(index);
}

void Tmine_main_F::setEntryId(int index, const QString& id)
{
    // Indexes out of range are ignored rather than growing the list.
    if (index >= 0 && index < m_entryIds.size())
        m_entryIds[index] = id;
}

void Tmine_main_F::setEntryCaption(int index, const QString& caption)
{
    if (QListWidgetItem* item = m_listBox2->item(index))
        item->setText(caption);
}

// ---- unsaved input -------------------------------------------------------------------------

bool Tmine_main_F::confirmLeaveForm()
{
    TMine_FrameBase_F* form = dockedForm();
    // A view-only run cannot save (its Save is disabled), so there is nothing to offer.
    if (!form || !form->isModified() || run().gViewOnly)
        return true;
    const auto answer
        = ui::message(this, QStringLiteral("提示"), QStringLiteral("是否保存对当前表单的修改？"),
            ui::Icon::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::No)
        return true;
    // Anything other than Yes or No, meaning Cancel or the close box, keeps the user on the
    // current form.
    if (answer != QMessageBox::Yes)
        return false;
    // A click has already moved the selection to the entry being chosen; the form saves and
    // renames its own entry, so point the list back at it first.
    if (m_dockedEntry >= 0)
        selectEntryRow(m_dockedEntry);
    // A failed save leaves the modified flag set and refuses to leave, so the caller restores the
    // old selection.
    if (!form->SaveData())
        return false;
    form->setModified(false);
    return true;
}

void Tmine_main_F::projectRowChosen(int row, bool sameRowClicked)
{
    if (row < 0)
        return;
    // A row change to the row already shown does nothing; only a click (sameRowClicked) reopens
    // it.
    if (!sameRowClicked && row == m_shownProject)
        return;
    if (!confirmLeaveForm()) {
        selectProjectRow(m_shownProject);
        // A mouse press selects the row it hit after this handler returns: select again then.
        QTimer::singleShot(0, this, [this] { selectProjectRow(m_shownProject); });
        return;
    }
    selectProjectRow(row);
    openSelectedProject();
}

void Tmine_main_F::entryRowChosen(int row, bool sameRowClicked)
{
    if (row < 0)
        return;
    if (!sameRowClicked && row == m_dockedEntry)
        return;
    if (!confirmLeaveForm()) {
        selectEntryRow(m_dockedEntry);
        // A mouse press selects the row it hit after this handler returns: select again then.
        QTimer::singleShot(0, this, [this] { selectEntryRow(m_dockedEntry); });
        return;
    }
    selectEntryRow(row);
    openSelectedEntry();
}

// ---- business and lists --------------------------------------------------------------------

bool Tmine_main_F::LoadBusiness(const QString& busiNo)
{
    RunState& state = run();
    showMaximized();
    state.gBusiNo = busiNo;
    // A business passed in makes this a view-only run. New, Save, Exit, Delete, Export and Import
    // are disabled, and Print and PDF stay available.
    if (!state.gBusiNo.isEmpty()) {
        state.gViewOnly = true;
        for (QToolButton* b : { m_btnNew, m_btnSave, m_btnExit, m_btnDelete, m_btnExport, m_btnImport })
            b->setEnabled(false);
    }
    destroyDocked();
    clearProjects();
    if (state.gBusiNo.isEmpty()) {
        Tmine_busisel_F dialog(this);
        // Cancelling, or accepting without any business set, closes the window. m_leaveConfirmed
        // makes closeEvent skip the unsaved-input question; nothing is docked at this point
        // anyway.
        if (ui::execDialog(&dialog) != QDialog::Accepted || state.gBusiNo.isEmpty()) {
            m_leaveConfirmed = true;
            close();
            return false;
        }
    }
    ShowBusinessCaption();
    FillProjectList(true);
    // The first project, if there is one, is shown at once.
    if (m_projects->rowCount() > 0) {
        selectProjectRow(0);
        openSelectedProject();
    }
    return true;
}

void Tmine_main_F::ShowBusinessCaption()
{
    if (const BusinessInfo* b = findBusiness(run().gBusiNo))
        setWindowTitle(windowTitle() + b->captionSuffix);
}

void Tmine_main_F::FillProjectList(bool useRemark)
{
    RunState& state = run();
    QList<ProjectItem> items;
    QString error;
    // With useRemark false an empty remark is passed instead of gBusiRemark, as
    // deleteSelectedProject does. On failure the list keeps its current rows.
    if (!ListProjects(state.gBusiNo, useRemark ? state.gBusiRemark : QString(), &items, mainDb(), &error)) {
        ui::databaseError(this, error);
        return;
    }
    // The last listed project's transfer or change type becomes the run's current one. An empty
    // list leaves both as they were.
    if (!items.isEmpty()) {
        if (state.gBusiNo == Busi::Transfer)
            state.gAttornType = items.last().attornType;
        else if (state.gBusiNo == Busi::Change)
            state.gChangeType = items.last().changeType;
    }
    const QScopedValueRollback quiet(m_selectingProject, true);
    m_projects->setProjects(std::move(items));
}

void Tmine_main_F::openSelectedProject()
{
    // Entries are cleared first, so a failure below leaves an empty entry list with nothing
    // docked.
    clearEntries();
    const int row = projectRow();
    if (row < 0) {
        destroyDocked();
        m_shownProject = -1;
        return;
    }
    m_shownProject = row;
    RunState& state = run();
    state.gMineId = m_projects->mineId(row);
    QList<EntryItem> entries;
    QString error;
    // ListEntries receives pointers to gAttornType and gAttornPart, so the run state can change
    // here along with the entries.
    if (!ListEntries(state.gBusiNo, state.gMineId, &state.gAttornType, &state.gAttornPart, &entries, mainDb(),
            &error)) {
        destroyDocked();
        ui::databaseError(this, error);
        return;
    }
    for (const EntryItem& e : entries)
        addEntry(m_entryIds.size(), e.caption, e.id, e.kind);
    // Row 0 is selected with signals blocked and then opened directly. With no entries the current
    // row stays -1, and openSelectedEntry only removes the docked frame.
    selectEntryRow(0);
    openSelectedEntry();
}

void Tmine_main_F::openSelectedEntry()
{
    // The previous frame is always destroyed first, even when no row is current.
    destroyDocked();
    const int row = m_listBox2->currentRow();
    if (row < 0 || row >= m_entryIds.size())
        return;
    QWidget* frame = nullptr;
    TMine_FrameBase_F* form = nullptr;
    // The materials entry gets a frame for the shown project. Every other entry gets the
    // business's form, or the unavailable notice when no form of that class is made.
    if (m_entryKinds.at(row) == MaterialsEntryKind) {
        frame = createMaterialsFrame(m_projects->mineId(m_shownProject), m_mainPnl);
    } else {
        const BusinessInfo* business = findBusiness(run().gBusiNo);
        const QString formClass = business ? business->formClass : QString();
        form = createForm(formClass, m_mainPnl);
        if (!form)
            form = new TMine_Unavailable_F(formClass, m_mainPnl);
        // setHost gives the form the FormHost side of this window, such as entryId, setEntryId and
        // setEntryCaption.
        form->setHost(this);
        frame = form;
    }
    m_mainPnl->layout()->addWidget(frame);
    m_docked = frame;
    m_dockedEntry = row;
    if (form) {
        // m_docked is checked again after loading, so only a form that is still docked is marked
        // unmodified.
        form->LoadData(m_entryIds.at(row));
        // Whatever loading put into the controls is the starting point, not a change.
        if (m_docked == form)
            form->setModified(false);
    }
    // The frame is shown only when something is still docked after loading.
    if (m_docked)
        frame->show();
}

// ---- toolbar -------------------------------------------------------------------------------

void Tmine_main_F::newProject()
{
    if (!confirmLeaveForm())
        return;
    QString name;
    QString mineId;
    // ExecNewProject fills name and mineId; if it is cancelled, the lists stay as they were.
    if (!ExecNewProject(name, mineId, this))
        return;
    clearEntries();
    const RunState& state = run();
    ProjectItem item;
    item.mineId = mineId;
    item.name = name;
    item.attornType = state.gAttornType;
    item.changeType = state.gChangeType;
    // The caption is the prefix for the business and the run's transfer and change types, followed
    // by the name.
    item.caption = projectCaptionPrefix(state.gBusiNo, state.gAttornType, state.gChangeType) + name;
    {
        const QScopedValueRollback quiet(m_selectingProject, true);
        // The append is kept quiet so only the explicit selection below opens the new project.
        m_projects->appendProject(std::move(item));
    }
    selectProjectRow(m_projects->rowCount() - 1);
    openSelectedProject();
}

void Tmine_main_F::saveCurrentEntry()
{
    const int row = m_listBox2->currentRow();
    // Only form entries save; with the materials entry or no selection the button does nothing.
    if (row < 0 || m_entryKinds.value(row) != FormEntryKind)
        return;
    TMine_FrameBase_F* form = dockedForm();
    if (!form)
        return;
    if (form->SaveData()) {
        form->setModified(false);
        // Only success is announced here.
        ui::info(this, QStringLiteral("保存成功！"));
    }
}

void Tmine_main_F::deleteSelectedProject()
{
    const int row = projectRow();
    if (row < 0)
        return;
    if (!confirmLeaveForm())
        return;
    if (!ui::confirm(this, QStringLiteral("确认删除吗？"), QStringLiteral("警告"), ui::Icon::Warning))
        return;
    QString error;
    // The project is removed by its Mine_ID. A database error keeps both the lists and the docked
    // frame as they were.
    if (!DeleteProject(m_projects->mineId(row), mainDb(), &error)) {
        ui::databaseError(this, error);
        return;
    }
    destroyDocked();
    ui::info(this, QStringLiteral("删除成功！"));
    clearProjects();
    // After a delete the list is filled without the remark, then the first project is reopened.
    FillProjectList(false);
    if (m_projects->rowCount() > 0) {
        selectProjectRow(0);
        openSelectedProject();
    }
}

void Tmine_main_F::exportSelectedProject()
{
    const int row = projectRow();
    if (row < 0)
        return;
    // The package holds what is stored: unsaved input would silently be left out.
    if (!confirmLeaveForm())
        return;
    auto dialog = std::make_unique<TMine_InOut_F>(this);
    dialog->prepareExport(m_projects->caption(row), m_projects->mineId(row));
    ui::execDialog(dialog.get());
}

void Tmine_main_F::importPackage()
{
    if (!confirmLeaveForm())
        return;
    QString imported;
    {
        // The dialog is scoped so it is deleted before the lists refresh; NewMineId is read while
        // it still exists.
        auto dialog = std::make_unique<TMine_InOut_F>(this);
        dialog->prepareImport();
        ui::execDialog(dialog.get());
        imported = dialog->NewMineId;
    }
    destroyDocked();
    // The lists are refilled even when the import was cancelled or imported nothing.
    clearProjects();
    FillProjectList(true);
    if (m_projects->rowCount() > 0) {
        // The imported project when this run lists it, otherwise the first.
        selectProjectRow(qMax(0, m_projects->rowOfMineId(imported)));
        openSelectedProject();
    }
}

bool Tmine_main_F::printTarget(QString* mineId, int* applyId)
{
    const int row = projectRow();
    if (row < 0) {
        ui::info(this, QStringLiteral("请先选择项目！"));
        return false;
    }
    // Printing reads what is stored: offer to save the input first.
    if (!confirmLeaveForm())
        return false;
    *mineId = m_projects->mineId(row);
    // A saved application entry prints alone; the materials entry prints the whole project.
    const int entry = m_listBox2->currentRow();
    *applyId = 0;
    // Only a form entry sets applyId. toInt gives 0 for text that is not a number, and std::max
    // turns negatives into 0; either way the whole project prints.
    if (entry >= 0 && entry < m_entryIds.size() && m_entryKinds.value(entry) == FormEntryKind)
        *applyId = std::max(0, m_entryIds.at(entry).toInt());
    return true;
}

void Tmine_main_F::printSelected()
{
    QString mineId;
    int applyId = 0;
    if (printTarget(&mineId, &applyId))
        PreviewApplicationPrint(this, mineId, applyId);
}

void Tmine_main_F::exportSelectedPdf()
{
    QString mineId;
    int applyId = 0;
    if (printTarget(&mineId, &applyId))
        ExportApplicationPdf(this, mineId, applyId, m_projects->caption(projectRow()));
}

void Tmine_main_F::closeProgram()
{
    if (!confirmLeaveForm())
        return;
    // Set before close() so that closeEvent does not ask again.
    m_leaveConfirmed = true;
    destroyDocked();
    closeConnection();
    close();
}

void Tmine_main_F::closeEvent(QCloseEvent* event)
{
    // Closing from the window's close box asks here. After closeProgram or a cancelled business
    // choice the answer is already settled.
    if (!m_leaveConfirmed && !confirmLeaveForm()) {
        event->ignore();
        return;
    }
    m_leaveConfirmed = true;
    destroyDocked();
    closeConnection();
    event->accept();
}

void Tmine_main_F::closeConnection()
{
    // The connection closes after the docked frame, which may use it, has been destroyed.
    QSqlDatabase db = mainDb();
    if (db.isOpen())
        db.close();
}

// ---- entries -------------------------------------------------------------------------------

void Tmine_main_F::addApplicationEntry()
{
    RunState& state = run();
    QString refusal;
    QString error;
    // A database failure and a refusal from CheckAddEntry are reported separately; only an empty
    // refusal lets the add go on.
    if (!CheckAddEntry(state.gBusiNo, state.gMineId, &refusal, mainDb(), &error)) {
        ui::databaseError(this, error);
        return;
    }
    if (!refusal.isEmpty()) {
        ui::info(this, refusal);
        return;
    }
    // The part is chosen on a copy and stored in the run state only after leaving the current form
    // is confirmed.
    QString part = state.gAttornPart;
    if (state.gBusiNo == Busi::Transfer && !ShowAttornApplyType(part, this))
        return;
    // Checked after the dialog, so nothing is added when no project is shown.
    if (projectRow() < 0 || m_shownProject < 0)
        return;
    // The new entry is docked in place of the current form.
    if (!confirmLeaveForm())
        return;
    state.gAttornPart = part;
    QString caption = PlaceholderEntryName;
    if (state.gBusiNo == Busi::Transfer) {
        if (part == QLatin1String("1"))
            caption = QStringLiteral("（转让部分）") + PlaceholderEntryName;
        else if (part == QLatin1String("2"))
            caption = QStringLiteral("（保留部分）") + PlaceholderEntryName;
    }
    // A new entry goes before the last materials entry, so materials stays at the end; without one
    // the entry is appended.
    int index = m_entryKinds.lastIndexOf(MaterialsEntryKind);
    if (index < 0)
        index = m_entryKinds.size();
    addEntry(index, caption, NewEntryId, FormEntryKind);
    selectEntryRow(index);
    openSelectedEntry();
}

void Tmine_main_F::removeApplicationEntry()
{
    const int row = m_listBox2->currentRow();
    if (row < 0 || row >= m_entryIds.size())
        return;
    // A list of exactly two rows refuses any removal.
    if (m_listBox2->count() == 2) {
        ui::info(this, QStringLiteral("已只有一条记录，不能删除！"));
        return;
    }
    if (m_entryKinds.at(row) == MaterialsEntryKind) {
        ui::info(this, QStringLiteral("扫描材料不能删除！"));
        return;
    }
    // The entry's stored rows go at once: ask first.
    if (!ui::confirm(this, QStringLiteral("是否删除申请表单“%1”？").arg(m_listBox2->item(row)->text()),
            QStringLiteral("提示"), ui::Icon::Question))
        return;
    // Another entry's unsaved input is not lost silently; the removed entry's own is meant to go.
    if (m_dockedEntry != row && !confirmLeaveForm())
        return;
    QString error;
    // The stored rows are removed by the entry's id under the current business, before the list is
    // touched.
    if (!RemoveEntryRows(run().gBusiNo, m_entryIds.at(row), mainDb(), &error)) {
        ui::databaseError(this, error);
        return;
    }
    // The docked frame goes before the row is removed, so no form stays docked for a deleted
    // entry; the list then reopens at row 0.
    destroyDocked();
    ui::info(this, QStringLiteral("删除成功！"));
    removeEntry(row);
    selectEntryRow(0);
    openSelectedEntry();
}

} // namespace kq
