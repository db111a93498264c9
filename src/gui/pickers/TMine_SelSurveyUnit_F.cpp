/*
 * Lists the survey unit register in a five-column grid, searches it, and returns the chosen unit's
 * certificate number and name. showRows sets m_rows and the grid together, so grid row i
 * corresponds to m_rows[i]; selection and upkeep both read m_rows through the grid's current row.
 * The upkeep buttons open the editor, the removal prompt or the import, then call reload, which
 * lists every unit again and moves the cursor to the affected unit. OpenUnitList must run before
 * the dialog is shown, or the grid starts empty.
 */
#include "gui/pickers/TMine_SelSurveyUnit_F.h"

#include "gui/common/Dialogs.h"
#include "gui/pickers/SurveyUnitEditor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kq {

namespace {

// Least widths of the first four columns; a column grows to its longest text (up to a limit)
// so that units whose names share a long prefix can be told apart.
constexpr int BaseWidths[] = { 160, 100, 160, 160 };
// Caps the fitted widths so a very long address or scope cannot push the other columns out of
// view.
constexpr int MaxColumnWidth = 360;

} // namespace

TMine_SelSurveyUnit_F::TMine_SelSurveyUnit_F(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TMine_SelSurveyUnit_F"));
    setWindowTitle(QStringLiteral("选择勘察单位"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(1100, 520);

    auto* layout = new QVBoxLayout(this);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("勘查单位："), this));
    m_edit1 = new QLineEdit(this);
    m_edit1->setObjectName(QStringLiteral("Edit1"));
    search->addWidget(m_edit1, 2);
    search->addWidget(new QLabel(QStringLiteral("资格证号："), this));
    m_edit2 = new QLineEdit(this);
    m_edit2->setObjectName(QStringLiteral("Edit2"));
    search->addWidget(m_edit2, 1);
    auto* query = new QPushButton(QStringLiteral("查询(&Q)"), this);
    query->setObjectName(QStringLiteral("btnQuery"));
    search->addWidget(query);
    layout->addLayout(search);

    auto* bar = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    bar->addWidget(icon);
    bar->addWidget(
        new QLabel(QStringLiteral(" 请双击列表中的记录，或选择记录后点击确定按纽，选择相应记录"), this), 1);
    // Upkeep of the register: the units are the user's own data.
    const auto upkeep
        = [this, bar](const char* name, const QString& text, void (TMine_SelSurveyUnit_F::*slot)()) {
              auto* b = new QPushButton(text, this);
              b->setObjectName(QLatin1String(name));
              // With autoDefault off, the button does not become the default when it has focus, so
              // Enter cannot trigger an upkeep action by accident.
              b->setAutoDefault(false);
              bar->addWidget(b);
              connect(b, &QPushButton::clicked, this, slot);
          };
    upkeep("btnAddUnit", QStringLiteral("增加(&A)"), &TMine_SelSurveyUnit_F::AddUnit);
    upkeep("btnEditUnit", QStringLiteral("修改(&E)"), &TMine_SelSurveyUnit_F::EditUnit);
    upkeep("btnRemoveUnit", QStringLiteral("删除(&D)"), &TMine_SelSurveyUnit_F::RemoveUnit);
    upkeep("btnImportUnits", QStringLiteral("导入(&I)"), &TMine_SelSurveyUnit_F::ImportUnits);
    bar->addSpacing(12);
    auto* ok = new QPushButton(QStringLiteral("确定(&O)"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    bar->addWidget(ok);
    bar->addWidget(cancel);
    layout->addLayout(bar);

    // Of the five columns only the first four get base widths; the last one stretches to fill the
    // remaining space.
    m_grid = new QTableWidget(0, 5, this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setHorizontalHeaderLabels({ QStringLiteral("勘查单位"), QStringLiteral("勘查资格证号"),
        QStringLiteral("单位地址"), QStringLiteral("批准业务"), QStringLiteral("法定代表人") });
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    for (int c = 0; c < 4; ++c)
        m_grid->setColumnWidth(c, BaseWidths[c]);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_grid, 1);

    connect(query, &QPushButton::clicked, this, &TMine_SelSurveyUnit_F::Query);
    connect(ok, &QPushButton::clicked, this, &TMine_SelSurveyUnit_F::AcceptSelection);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Selects the row first so that AcceptSelection reads the double-clicked row as the current
    // one.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        m_grid->selectRow(row);
        AcceptSelection();
    });
}

// Loads the whole register. On failure the grid keeps what it showed before, and the error goes to
// the caller.
bool TMine_SelSurveyUnit_F::OpenUnitList(QString* error)
{
    QList<SurveyUnitRow> rows;
    if (!ListSurveyUnits(&rows, mainDb(), error))
        return false;
    showRows(rows);
    return true;
}

void TMine_SelSurveyUnit_F::Query()
{
    const QString unit = m_edit1->text();
    const QString cert = m_edit2->text();
    // With both fields empty the search is refused instead of listing everything; the full list
    // comes only from OpenUnitList or reload.
    if (unit.isEmpty() && cert.isEmpty()) {
        ui::info(this, QStringLiteral("请输入查询条件！"));
        return;
    }
    QList<SurveyUnitRow> rows;
    QString error;
    // The search result replaces the grid. An empty result leaves an empty grid, and
    // AcceptSelection then does nothing.
    if (!SearchSurveyUnits(unit, cert, &rows, mainDb(), &error)) {
        ui::databaseError(this, error);
        return;
    }
    showRows(rows);
}

void TMine_SelSurveyUnit_F::AcceptSelection()
{
    // An empty list returns silently, with no message.
    if (m_rows.isEmpty())
        return;
    const int row = m_grid->currentRow();
    // A row whose unit name is null is refused as if no row were chosen.
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).unitName.isNull()) {
        ui::info(this, QStringLiteral("请选择勘查单位！"));
        return;
    }
    SelectedName = m_rows.at(row).unitName.toString();
    SelectedCode = m_rows.at(row).certificateNo.toString();
    accept();
}

int TMine_SelSurveyUnit_F::currentUnitRow()
{
    const int row = m_grid->currentRow();
    if (row < 0 || row >= m_rows.size()) {
        ui::info(this, QStringLiteral("请选择勘查单位！"));
        return -1;
    }
    return row;
}

void TMine_SelSurveyUnit_F::reload(const QString& certificateNo)
{
    QString error;
    if (!OpenUnitList(&error)) {
        ui::databaseError(this, error);
        return;
    }
    // The loop keeps going after a match, so with duplicate numbers the last one becomes current.
    // An empty or unlisted number leaves the cursor on the first row, where showRows put it.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).certificateNo.toString() == certificateNo)
            m_grid->setCurrentCell(i, 0);
    }
}

void TMine_SelSurveyUnit_F::AddUnit()
{
    SurveyUnitEditor editor(QString(), this);
    // storedCertificate is read while the stack-allocated editor still exists, after it was
    // accepted.
    if (ui::execDialog(&editor) == QDialog::Accepted)
        reload(editor.storedCertificate());
}

void TMine_SelSurveyUnit_F::EditUnit()
{
    const int row = currentUnitRow();
    if (row < 0)
        return;
    SurveyUnitEditor editor(m_rows.at(row).certificateNo.toString(), this);
    if (ui::execDialog(&editor) == QDialog::Accepted)
        reload(editor.storedCertificate());
}

void TMine_SelSurveyUnit_F::RemoveUnit()
{
    const int row = currentUnitRow();
    if (row < 0)
        return;
    if (removeSurveyUnit(this, m_rows.at(row).certificateNo.toString(), m_rows.at(row).unitName.toString()))
        reload(m_rows.value(row + 1, m_rows.value(row - 1)).certificateNo.toString());
}

void TMine_SelSurveyUnit_F::ImportUnits()
{
    if (importSurveyUnitSheet(this))
        reload(QString());
}

void TMine_SelSurveyUnit_F::showRows(const QList<SurveyUnitRow>& rows)
{
    m_rows = rows;
    // clearContents deletes the old items; setRowCount then sizes the grid to the new list.
    m_grid->clearContents();
    m_grid->setRowCount(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const SurveyUnitRow& r = rows.at(i);
        const QVariant values[]
            = { r.unitName, r.certificateNo, r.address, r.approveOperation, r.legalRepresentative };
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(values[c].toString());
            // The tooltip shows the full text of cells that are cut off at MaxColumnWidth.
            item->setToolTip(item->text());
            m_grid->setItem(i, c, item);
        }
    }
    for (int c = 0; c < 4; ++c) {
        m_grid->resizeColumnToContents(c);
        // qBound keeps each width between its base and MaxColumnWidth. For example, a name column
        // fitted to 420 pixels becomes 360, and one fitted to 90 becomes 160.
        m_grid->setColumnWidth(c, qBound(BaseWidths[c], m_grid->columnWidth(c), MaxColumnWidth));
    }
    // The grid's cursor sits on the first row, as a dataset's does after opening.
    if (!rows.isEmpty())
        m_grid->setCurrentCell(0, 0);
}

} // namespace kq
