/*
 * Builds the annual inspection form directly on TMine_FrameBase_F: page one is a scrolled
 * InspectInfoPanel, and page two is a grid of mining-area size rows with add and delete buttons,
 * followed by three memos. LoadData parses the inspection id and reads the inspection; when none
 * is found, NewData inserts one (except in a view-only run) and gives its id to the host. The size
 * buttons insert or delete rows in the database at once and then reload the grid, keeping unsaved
 * edits. WriteData saves the info panel, the memos and the grid rows together through
 * SaveInspection. Key presses in the grid and its editors pass through eventFilter, which asks
 * SizeGridAcceptsKey about the column last clicked.
 */
#include "gui/forms/TMine_ProspectYearInspectApp_F.h"

#include "core/data/RunState.h"
#include "core/forms/FormSave.h"
#include "core/forms/InspectChecks.h"
#include "core/forms/InspectStore.h"
#include "gui/common/Dialogs.h"
#include "gui/forms/FieldFaults.h"
#include "gui/forms/FormHost.h"
#include "gui/forms/InspectInfoPanel.h"
#include "gui/forms/InspectSizeModel.h"
#include "gui/forms/LicenceBaseInfoPanel.h"
#include "gui/pickers/Launchers.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kq {

namespace {

// The width in pixels of the ellipsis button; painting and hit testing both use it, so the drawn
// button and the clickable area match.
constexpr int EllipsisWidth = 22;

// The size grid's cells: the kind column draws an ellipsis button that opens the mineral
// picker; editors of the other columns pass their keys through the form's filter.
class SizeDelegate : public QStyledItemDelegate
{
public:
    // m_form is not owned; the delegate is parented to DBGrid1, which lives inside the form.
    SizeDelegate(TMine_ProspectYearInspectApp_F* form, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_form(form)
    {
    }

    static QRect buttonRect(const QRect& cell)
    {
        // Example: for a cell with right edge 249, top 10 and height 22, the button is x 228, y
        // 11, width 21, height 20, one pixel inside the cell's right, top and bottom edges.
        return QRect(cell.right() - EllipsisWidth + 1, cell.top() + 1, EllipsisWidth - 1, cell.height() - 2);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The normal cell is drawn first, and the button is drawn over its right end.
        QStyledItemDelegate::paint(painter, option, index);
        if (index.column() != InspectSizeModel::ColKind)
            return;
        QStyleOptionButton button;
        button.rect = buttonRect(option.rect);
        button.text = QStringLiteral("…");
        button.state = QStyle::State_Raised;
        // Without State_Enabled the button is drawn greyed, which matches the slots ignoring
        // clicks on a read-only model.
        if (!m_form->sizeModel()->isReadOnly())
            button.state |= QStyle::State_Enabled;
        // drawControl takes a non-const widget; without one the application style is used.
        QWidget* w = const_cast<QWidget*>(option.widget);
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_PushButton, &button, painter, w);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override
    {
        // Only the release is handled here; the press still reaches the view, whose pressed signal
        // calls DBGrid1CellClick.
        if (index.column() == InspectSizeModel::ColKind && event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (buttonRect(option.rect).contains(mouse->position().toPoint())) {
                // The current index is set first because DBGrid1EditButtonClick acts on the
                // current row. Returning true keeps this click from also opening the cell's
                // editor.
                m_form->DBGrid1->setCurrentIndex(index);
                m_form->DBGrid1CellClick(index);
                m_form->DBGrid1EditButtonClick();
                return true;
            }
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

    QWidget* createEditor(
        QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Editors are created inside the grid's viewport, so eventFilter sees their keys through
        // its isAncestorOf test. With input methods off, typed text arrives as key presses that
        // the filter can check.
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor) {
            editor->installEventFilter(m_form);
            editor->setAttribute(Qt::WA_InputMethodEnabled, false);
            if (auto* line = qobject_cast<QLineEdit*>(editor))
                line->setAlignment(Qt::AlignCenter);
        }
        return editor;
    }

private:
    TMine_ProspectYearInspectApp_F* m_form;
};

} // namespace

TMine_ProspectYearInspectApp_F::TMine_ProspectYearInspectApp_F(QWidget* parent)
    : TMine_FrameBase_F(parent)
{
    setObjectName(QStringLiteral("TMine_ProspectYearInspectApp_F"));

    // Page "年检信息一" scrolls: it is taller than the work panel of a small screen.
    QWidget* page1 = page(1);
    // The scroll area keeps the tall info panel usable on a small screen; the backgrounds stay
    // transparent.
    auto* scroll = new QScrollArea(page1);
    scroll->setObjectName(QStringLiteral("scrInspectInfo"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_info = new InspectInfoPanel;
    scroll->setWidget(m_info);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* l1 = new QVBoxLayout(page1);
    l1->setContentsMargins(1, 1, 1, 1);
    l1->addWidget(scroll);

    // Page "年检信息二": the size grid with its buttons, then the three memos.
    QWidget* page2 = page(2);
    auto* content = new QWidget(page2);
    content->setObjectName(QStringLiteral("InspectResultPanel"));
    // The model is parented to the form and holds the rows that the grid, the delegate and the
    // slots read.
    m_sizes = new InspectSizeModel(this);
    DBGrid1 = new QTableView(content);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_sizes);
    DBGrid1->setItemDelegate(new SizeDelegate(this, DBGrid1));
    // The id columns stay in the model, where reloadSizes and the delete button use them; they are
    // only hidden from view.
    DBGrid1->hideColumn(InspectSizeModel::ColId);
    DBGrid1->hideColumn(InspectSizeModel::ColInspectId);
    DBGrid1->setColumnWidth(InspectSizeModel::ColKind, 150);
    DBGrid1->setColumnWidth(InspectSizeModel::ColControl, 150);
    DBGrid1->setColumnWidth(InspectSizeModel::ColForecast, 130);
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    DBGrid1->verticalHeader()->setFixedWidth(18);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any trigger, including a single click or typing, opens the editor.
    DBGrid1->setEditTriggers(QAbstractItemView::AllEditTriggers);
    DBGrid1->setMinimumHeight(110);
    // The filter on the grid itself checks keys typed before an editor is open.
    DBGrid1->installEventFilter(this);
    sbtn_Add = new QToolButton(content);
    sbtn_Add->setObjectName(QStringLiteral("sbtn_Add"));
    sbtn_Add->setText(QStringLiteral("增加"));
    sbtn_Add->setToolTip(QStringLiteral("增加勘查投入"));
    sbtn_Delete = new QToolButton(content);
    sbtn_Delete->setObjectName(QStringLiteral("sbtn_Delete"));
    sbtn_Delete->setText(QStringLiteral("删除"));
    sbtn_Delete->setToolTip(QStringLiteral("删除勘查投入"));
    for (QToolButton* b : { sbtn_Add, sbtn_Delete })
        b->setMinimumWidth(48);
    mmoPerambulate_Production = memo(content, "mmoPerambulate_Production");
    mmoExist_Mostly_Problem = memo(content, "mmoExist_Mostly_Problem");
    mmoUse_Cost_Pay_Instance = memo(content, "mmoUse_Cost_Pay_Instance");

    auto* g = new QGridLayout(content);
    g->setContentsMargins(12, 12, 12, 12);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);
    g->setColumnStretch(1, 1);
    g->setColumnMinimumWidth(0, 110);
    // The captions are right- and top-aligned, so each lines up with the first line of the tall
    // widget beside it.
    const auto caption = [content](const QString& text) {
        auto* l = new QLabel(text, content);
        l->setAlignment(Qt::AlignRight | Qt::AlignTop);
        return l;
    };
    auto* results = new QWidget(content);
    auto* rv = new QVBoxLayout(results);
    rv->setContentsMargins(0, 0, 0, 0);
    rv->setSpacing(4);
    auto* heading = new QLabel(QStringLiteral("矿区规模"), results);
    rv->addWidget(heading);
    auto* gridRow = new QHBoxLayout;
    gridRow->setSpacing(4);
    gridRow->addWidget(DBGrid1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(sbtn_Add);
    buttons->addWidget(sbtn_Delete);
    buttons->addStretch();
    gridRow->addLayout(buttons);
    rv->addLayout(gridRow);
    rv->addWidget(mmoPerambulate_Production);
    g->addWidget(caption(QStringLiteral("主要勘查成果")), 0, 0);
    g->addWidget(results, 0, 1);
    g->addWidget(caption(QStringLiteral("存在主要问题")), 1, 0);
    g->addWidget(mmoExist_Mostly_Problem, 1, 1);
    g->addWidget(caption(QStringLiteral("使用费缴纳情况")), 2, 0);
    g->addWidget(mmoUse_Cost_Pay_Instance, 2, 1);
    // The empty stretching row keeps the three rows at the top of the page.
    g->setRowStretch(3, 1);
    auto* l2 = new QVBoxLayout(page2);
    l2->setContentsMargins(1, 1, 1, 1);
    l2->addWidget(content);

    // Tab indexes count from zero, so these name page(1) and page(2).
    pages()->setTabText(0, QStringLiteral("年检信息一"));
    pages()->setTabText(1, QStringLiteral("年检信息二"));

    connect(m_info->sbtnSelMineKind, &QPushButton::clicked, this,
        &TMine_ProspectYearInspectApp_F::sbtnSelMineKindClick);
    connect(m_info->sbtn_SelUnit, &QPushButton::clicked, this,
        &TMine_ProspectYearInspectApp_F::sbtn_SelUnitClick);
    connect(sbtn_Add, &QToolButton::clicked, this, &TMine_ProspectYearInspectApp_F::sbtn_AddClick);
    connect(sbtn_Delete, &QToolButton::clicked, this, &TMine_ProspectYearInspectApp_F::sbtn_DeleteClick);
    // Each press records the column, so later key filtering follows the column last pressed.
    connect(DBGrid1, &QTableView::pressed, this, &TMine_ProspectYearInspectApp_F::DBGrid1CellClick);

    ApplyPageRule();
}

TMine_ProspectYearInspectApp_F::~TMine_ProspectYearInspectApp_F() = default;

// Tab moves focus on to the next control instead of typing a tab character into the memo.
QPlainTextEdit* TMine_ProspectYearInspectApp_F::memo(QWidget* parent, const char* name)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    m->setFrameShape(QFrame::NoFrame);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setTabChangesFocus(true);
    m->setMinimumHeight(70);
    return m;
}

// ---- loading -------------------------------------------------------------------------------

void TMine_ProspectYearInspectApp_F::LoadData(const QString& inspectId)
{
    TMine_FrameBase_F::LoadData(inspectId);
    bool ok = false;
    // A blank or non-numeric id becomes -1, which makes ReadData find nothing and call NewData.
    m_inspectId = inspectId.trimmed().toInt(&ok);
    if (!ok)
        m_inspectId = -1;
    // The economy list is filled before ReadData sets the panel's values.
    m_info->fillEconomy();
    ReadData();
}

void TMine_ProspectYearInspectApp_F::ReadData()
{
    TMine_FrameBase_F::ReadData();
    InspectValues values;
    bool found = false;
    QString error;
    // This first read only decides whether a row exists.
    if (!ReadInspection(m_inspectId, &values, &found, mainDb(), &error)) {
        ui::databaseError(this, error);
        return;
    }
    // If NewData fails or the run is view-only, m_inspectId stays as it was and the reads below
    // find nothing to show.
    if (!found)
        NewData();
    // The inspection is read again, so a row just inserted by NewData is the one shown.
    ReadInspectInfo();
    OpenDiggingsSizes();

    // A view-only run shows a received inspection: nothing may write it.
    const bool viewOnly = run().gViewOnly;
    sbtn_Add->setEnabled(!viewOnly);
    sbtn_Delete->setEnabled(!viewOnly);
    // The read-only flag also greys the delegate's button and makes the add, delete and picker
    // slots return early.
    m_sizes->setReadOnly(viewOnly);
    if (viewOnly)
        showReadOnly();

    trackChanges();
    // Last, so the filling above does not count as an edit.
    setModified(false);
}

void TMine_ProspectYearInspectApp_F::ReadInspectInfo()
{
    InspectValues v;
    bool found = false;
    QString error;
    if (!ReadInspection(m_inspectId, &v, &found, mainDb(), &error)) {
        ui::databaseError(this, error);
        return;
    }
    if (!found)
        return;
    m_info->setValues(v);
    mmoPerambulate_Production->setPlainText(v.text("Perambulate_Production"));
    mmoExist_Mostly_Problem->setPlainText(v.text("Exist_Mostly_Problem"));
    mmoUse_Cost_Pay_Instance->setPlainText(v.text("Use_Cost_Pay_Instance"));
}

void TMine_ProspectYearInspectApp_F::OpenDiggingsSizes()
{
    QList<DiggingsSizeRow> rows;
    QString error;
    if (!ReadDiggingsSizes(m_inspectId, &rows, mainDb(), &error))
        ui::databaseError(this, error);
    m_sizes->setRows(rows);
}

void TMine_ProspectYearInspectApp_F::reloadSizes()
{
    // Rows are added and removed at once; the rows still shown keep their unsaved edits.
    const QList<DiggingsSizeRow> shown = m_sizes->rows();
    // Example: rows 5 and 6 shown with edits, and row 7 just inserted. The reload gives 5, 6 and
    // 7; rows 5 and 6 take their shown copies, and 7 comes from the database. A deleted row is
    // simply absent from the reload.
    OpenDiggingsSizes();
    QList<DiggingsSizeRow> rows = m_sizes->rows();
    for (DiggingsSizeRow& r : rows) {
        for (const DiggingsSizeRow& s : shown) {
            if (s.id == r.id)
                r = s;
        }
    }
    m_sizes->setRows(rows);
}

// ---- new entry -----------------------------------------------------------------------------

bool TMine_ProspectYearInspectApp_F::NewData()
{
    TMine_FrameBase_F::NewData();
    // A view-only run shows a received database and writes nothing to it.
    if (run().gViewOnly)
        return false;
    // AddInspectInfo leaves its error in m_lastError.
    if (!AddInspectInfo()) {
        ui::databaseError(this, m_lastError);
        return false;
    }
    // The host's selected entry gets the new id.
    if (FormHost* h = host())
        h->setEntryId(h->selectedEntryIndex(), QString::number(m_inspectId));
    return true;
}

bool TMine_ProspectYearInspectApp_F::AddInspectInfo()
{
    int id = 0;
    // A non-numeric gMineId is passed as 0.
    if (!InsertInspection(run().gMineId.toInt(), &id, mainDb(), &m_lastError))
        return false;
    m_inspectId = id;
    return true;
}

bool TMine_ProspectYearInspectApp_F::AddDiggingsSize()
{
    // The new row's id goes into m_diggingsSizeId, which sbtn_AddClick uses to select that row
    // after the reload.
    return InsertDiggingsSize(m_inspectId, &m_diggingsSizeId, mainDb(), &m_lastError);
}

// ---- checks and saving ---------------------------------------------------------------------

void TMine_ProspectYearInspectApp_F::commitGridEdits()
{
    // Taking focus from an open editor makes the item delegate commit its text to the model, and
    // focus then returns to the grid.
    QWidget* focus = QApplication::focusWidget();
    if (focus && DBGrid1->isAncestorOf(focus)) {
        focus->clearFocus();
        DBGrid1->setFocus();
    }
}

QStringList TMine_ProspectYearInspectApp_F::inspectFaults() const
{
    return InspectFaults(m_info->values());
}

bool TMine_ProspectYearInspectApp_F::CheckData()
{
    // If the base check fails, the inspection checks are skipped.
    if (!TMine_FrameBase_F::CheckData())
        return false;
    const QStringList faults = inspectFaults();
    if (faults.isEmpty())
        return true;
    markFaults(this, faults);
    QString text;
    // Example: faults "A" and "B" give "A\r\nB\r\n", one fault per line.
    for (const QString& f : faults)
        text += f + QStringLiteral("\r\n");
    ui::message(this, QStringLiteral("警告"), text, ui::Icon::Warning, QMessageBox::Ok);
    return false;
}

bool TMine_ProspectYearInspectApp_F::WriteData()
{
    // The base result is not used; only the inspection save decides the return value.
    TMine_FrameBase_F::WriteData();
    // Committed before the rows are taken, so text still in an editor is saved.
    commitGridEdits();
    InspectValues v = m_info->values();
    v.texts.insert(QStringLiteral("Perambulate_Production"), mmoPerambulate_Production->toPlainText());
    v.texts.insert(QStringLiteral("Exist_Mostly_Problem"), mmoExist_Mostly_Problem->toPlainText());
    v.texts.insert(QStringLiteral("Use_Cost_Pay_Instance"), mmoUse_Cost_Pay_Instance->toPlainText());
    // The rows are passed by pointer, so the save can change the rows the loop below reads.
    QList<DiggingsSizeRow> rows = m_sizes->rows();
    if (!showSaveResult(SaveInspection(m_inspectId, v, &rows, mainDb())))
        return false;
    // Example: rows with ids 3 and 8, and m_diggingsSizeId 5, give 8.
    for (const DiggingsSizeRow& r : rows)
        m_diggingsSizeId = qMax(m_diggingsSizeId, r.id);
    return true;
}

bool TMine_ProspectYearInspectApp_F::SaveData()
{
    TMine_FrameBase_F::SaveData();
    // The checks come before the write, so nothing is written when a check fails.
    if (!CheckData() || !WriteData())
        return false;
    // The host's entry is captioned with the saved mine name.
    if (FormHost* h = host())
        h->setEntryCaption(h->selectedEntryIndex(), m_info->EdtMine_Name->text().trimmed());
    setModified(false);
    return true;
}

// ---- pickers -------------------------------------------------------------------------------

void TMine_ProspectYearInspectApp_F::sbtnSelMineKindClick()
{
    QString code;
    QString name;
    QString designSize;
    // The picked name and code go into the box together through setPicked.
    if (SelectMineKind(code, name, designSize, this))
        LicenceBaseInfoPanel::setPicked(m_info->EdtSurvey_mine_kind, name, code);
}

void TMine_ProspectYearInspectApp_F::sbtn_SelUnitClick()
{
    QString certificate;
    QString unit;
    if (SelectSurveyUnit(certificate, unit, this)) {
        // Both texts are cut to the box's maxLength.
        m_info->edtsurvey_units->setText(unit.left(m_info->edtsurvey_units->maxLength()));
        m_info->EdtCertificate_no->setText(certificate.left(m_info->EdtCertificate_no->maxLength()));
    }
}

// ---- mining-area size rows -----------------------------------------------------------------

void TMine_ProspectYearInspectApp_F::sbtn_AddClick()
{
    if (m_sizes->isReadOnly())
        return;
    if (!AddDiggingsSize()) {
        ui::databaseError(this, m_lastError);
        return;
    }
    // After the reload, the new row is found by its id and its kind cell becomes current.
    reloadSizes();
    for (int i = 0; i < m_sizes->rowCount(); ++i) {
        if (m_sizes->rows().at(i).id == m_diggingsSizeId)
            DBGrid1->setCurrentIndex(m_sizes->index(i, InspectSizeModel::ColKind));
    }
}

void TMine_ProspectYearInspectApp_F::sbtn_DeleteClick()
{
    if (m_sizes->isReadOnly())
        return;
    // A grid of one row cannot be emptied.
    if (m_sizes->rowCount() < 2) {
        ui::warn(this, QStringLiteral("必须保留一个矿区规模！"));
        return;
    }
    const QModelIndex current = DBGrid1->currentIndex();
    // With no current cell, the last row is deleted; for example, in 3 rows that is row 2.
    const int row = current.isValid() ? current.row() : m_sizes->rowCount() - 1;
    QString error;
    if (!DeleteDiggingsSize(m_sizes->rows().at(row).id, mainDb(), &error)) {
        ui::databaseError(this, error);
        return;
    }
    reloadSizes();
    // The same position stays current, or the last row if it went past the end: deleting row 2 of
    // 3 gives qMin(2, 1) = 1.
    DBGrid1->setCurrentIndex(m_sizes->index(qMin(row, m_sizes->rowCount() - 1), InspectSizeModel::ColKind));
}

void TMine_ProspectYearInspectApp_F::DBGrid1CellClick(const QModelIndex& index)
{
    // The field name is kept for DBGrid1KeyPress, which filters keys by the column last pressed.
    if (index.isValid())
        m_clickedColumn = InspectSizeModel::fieldName(index.column());
}

void TMine_ProspectYearInspectApp_F::DBGrid1EditButtonClick()
{
    if (m_sizes->isReadOnly())
        return;
    const QModelIndex current = DBGrid1->currentIndex();
    // Without a current cell there is no row for the picked kind.
    if (!current.isValid())
        return;
    QString code;
    QString name;
    QString designSize;
    // Only the current row's kind code and name change; the other cells keep their edits.
    if (SelectMineKind(code, name, designSize, this))
        m_sizes->setKind(current.row(), code, name);
}

bool TMine_ProspectYearInspectApp_F::DBGrid1KeyPress(const QString& text) const
{
    return SizeGridAcceptsKey(m_clickedColumn, text);
}

bool TMine_ProspectYearInspectApp_F::eventFilter(QObject* watched, QEvent* event)
{
    // Keys for the form itself pass on; only keys for the grid or for a widget inside it are
    // checked.
    if (event->type() == QEvent::KeyPress && watched != this) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == DBGrid1 || DBGrid1->isAncestorOf(w))) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Shortcut chords and keys with no text, such as arrows, always pass, so copying and
            // moving between cells keep working.
            const bool shortcut
                = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
            // Returning true drops a key the column does not accept.
            if (!shortcut && !key->text().isEmpty() && !DBGrid1KeyPress(key->text()))
                return true;
        }
    }
    // Every other event goes to the base form's filter.
    return TMine_FrameBase_F::eventFilter(watched, event);
}

} // namespace kq
