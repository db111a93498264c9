/*
 * Shows, on one page per bureau (county or city), the mining-right settings read for an
 * application in a read-only grid, and that bureau's opinions as a scrolling column of
 * fixed-height panels. OpinionSettingModel serves the setting rows. Painted, it adds record
 * numbers, economy names and alternating row tints; unpainted, it shows only the raw values and
 * codes. load() reads both lists from the main database, refills the grid and rebuilds the opinion
 * panels through showIdeas(). ShowOpinionPages() creates the pages on a form the first time they
 * are shown for viewing, and hides them when not viewing.
 */
#include "gui/forms/OpinionPanel.h"

#include "gui/common/Dialogs.h"
#include "gui/forms/TMine_FrameBase_F.h"

#include <QBrush>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kq {

namespace {

// Fixed height of each opinion panel; the scroll area's height is derived from it.
constexpr int IdeaPanelHeight = 120;

QLabel* redLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: red;"));
    return l;
}

} // namespace

// ---- model ---------------------------------------------------------------------------------

OpinionSettingModel::OpinionSettingModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void OpinionSettingModel::setRows(const QList<SettingInstanceRow>& rows)
{
    // A full reset, because the rows are replaced all at once.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void OpinionSettingModel::setPainted(bool painted)
{
    // Painting changes what several roles return, so the whole model is reset, but only when the
    // flag actually changes.
    if (m_painted == painted)
        return;
    beginResetModel();
    m_painted = painted;
    endResetModel();
}

int OpinionSettingModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int OpinionSettingModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant OpinionSettingModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const SettingInstanceRow& r = m_rows.at(index.row());
    // Record numbers count from 1 and drive both the number column and the row tint.
    const int recNo = index.row() + 1;
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
        case ColRecNo:
            // Unpainted, the number column stays empty and the economy column shows the code
            // instead of the name.
            return m_painted ? QVariant(recNo) : QVariant();
        case ColMineName:
            return r.mineName;
        case ColPermitNo:
            return r.permitNo;
        case ColValidFrom:
            return r.validFrom;
        case ColValidTo:
            return r.validTo;
        case ColOblegee:
            return r.oblegee;
        case ColEconomy:
            return m_painted ? r.economyName : r.economyCode;
        case ColAwardOrgan:
            return r.awardOrgan;
        case ColRemark:
            return r.remark;
        default:
            return {};
        }
    }
    // Tints and text colour exist only in painted mode; unpainted, the view's defaults are used.
    if (!m_painted)
        return {};
    if (role == Qt::BackgroundRole)
        return QBrush(recNo % 2 == 1 ? QColor(206, 217, 255) : QColor(255, 247, 239));
    if (role == Qt::ForegroundRole)
        return QBrush(Qt::black);
    return {};
}

QVariant OpinionSettingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList titles { QStringLiteral("序号"), QStringLiteral("矿区名称"),
        QStringLiteral("采矿许可证号"), QStringLiteral("有效期起"), QStringLiteral("有效期止"),
        QStringLiteral("采矿权人"), QStringLiteral("采矿企业性质"), QStringLiteral("发证机关"),
        QStringLiteral("备注") };
    // value() returns an empty title for a section beyond the list.
    return titles.value(section);
}

// ---- page ----------------------------------------------------------------------------------

OpinionPanel::OpinionPanel(Bureau bureau, QWidget* parent)
    : QWidget(parent)
    , m_bureau(bureau)
{
    const bool county = bureau == Bureau::County;
    setObjectName(county ? QStringLiteral("CountyOpinionPanel") : QStringLiteral("CityOpinionPanel"));

    m_model = new OpinionSettingModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(county ? QStringLiteral("DBGrid2") : QStringLiteral("DBGrid31"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Single cells are selected, not whole rows.
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { color: red; }"));
    // The row tint stays under a selected cell; its text turns blue.
    QPalette pal = m_grid->palette();
    pal.setColor(QPalette::Highlight, Qt::transparent);
    pal.setColor(QPalette::HighlightedText, Qt::blue);
    m_grid->setPalette(pal);
    m_grid->horizontalHeader()->setMinimumSectionSize(20);
    // One width per column, in column order. A value of -1 leaves that column at its default
    // width, and load() may widen any column later.
    const int widths[] = { 36, -1, 75, 55, -1, 55, -1, 63, 97 };
    for (int c = 0; c < OpinionSettingModel::ColumnCount; ++c) {
        if (widths[c] > 0)
            m_grid->setColumnWidth(c, widths[c]);
    }

    // The box has no parent until setWidget hands it to the scroll area. It holds the opinion
    // panels followed by one stretch.
    m_ideaBox = new QWidget;
    m_ideaLayout = new QVBoxLayout(m_ideaBox);
    m_ideaLayout->setContentsMargins(0, 0, 0, 0);
    m_ideaLayout->setSpacing(2);
    m_ideaLayout->addStretch();
    m_ideaList = new QScrollArea(this);
    m_ideaList->setObjectName(county ? QStringLiteral("DBCtrlGrid1") : QStringLiteral("DBCtrlGrid2"));
    m_ideaList->setWidgetResizable(true);
    m_ideaList->setWidget(m_ideaBox);
    // Three panels at a time.
    m_ideaList->setFixedHeight(3 * (IdeaPanelHeight + 2) + 2 * m_ideaList->frameWidth());

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(8, 6, 8, 6);
    l->addWidget(redLabel(QStringLiteral("矿权设置情况列表："), this));
    l->addWidget(m_grid, 1);
    l->addWidget(
        redLabel(county ? QStringLiteral("县局意见汇总：") : QStringLiteral("市局意见汇总："), this));
    l->addWidget(m_ideaList);
}

QString OpinionPanel::pageCaption(Bureau bureau)
{
    return bureau == Bureau::County ? QStringLiteral("县局矿权设置情况说明表")
                                    : QStringLiteral("市局矿权设置情况说明表");
}

bool OpinionPanel::load(const QString& applyNo, QString* error)
{
    QList<SettingInstanceRow> rows;
    QList<SettingIdeaRow> ideas;
    // The ideas are read only when the settings were read. On any failure, both the grid and the
    // ideas are cleared and error holds the failed reader's message.
    const bool ok = ReadSettingInstances(applyNo, m_bureau, &rows, mainDb(), error)
        && ReadSettingIdeas(applyNo, m_bureau, &ideas, mainDb(), error);
    m_model->setRows(ok ? rows : QList<SettingInstanceRow>());
    // The fixed widths are least widths: a column grows to show its whole permit numbers and
    // dates rather than cut them.
    const QAbstractItemView* view = m_grid; // the size hint is public there
    for (int c = 0; c < OpinionSettingModel::ColumnCount; ++c) {
        // The hints are taken after setRows, so they measure the new rows. Widths only ever grow,
        // so a load with shorter values keeps the earlier widths.
        const int needed = view->sizeHintForColumn(c);
        if (m_grid->columnWidth(c) < needed)
            m_grid->setColumnWidth(c, needed);
    }
    m_ideas = ok ? ideas : QList<SettingIdeaRow>();
    showIdeas();
    return ok;
}

void OpinionPanel::showIdeas()
{
    // Everything before the final stretch is an old panel. Taking and deleting items until only
    // the stretch is left means a reload never duplicates panels.
    while (m_ideaLayout->count() > 1) {
        QLayoutItem* item = m_ideaLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < m_ideas.size(); ++i) {
        const SettingIdeaRow& idea = m_ideas.at(i);
        auto* panel = new QFrame(m_ideaBox);
        panel->setObjectName(QStringLiteral("ideaPanel%1").arg(i + 1));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFixedHeight(IdeaPanelHeight);
        auto* memo = new QPlainTextEdit(idea.idea, panel);
        memo->setObjectName(QStringLiteral("DBMemoIdea"));
        memo->setReadOnly(true);
        memo->setFrameShape(QFrame::NoFrame);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        QFont f = memo->font();
        f.setPixelSize(14);
        memo->setFont(f);
        // 14804712 as a BGR colour value.
        memo->setStyleSheet(QStringLiteral("QPlainTextEdit { background: rgb(232, 228, 225); }"));
        auto* row = new QHBoxLayout;
        // Person, date and organ share the panel's bottom row equally and can be selected with the
        // mouse for copying.
        for (const QString& text : { idea.person, idea.date, idea.organ }) {
            auto* label = new QLabel(text, panel);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            row->addWidget(label, 1);
        }
        auto* pl = new QVBoxLayout(panel);
        pl->setContentsMargins(4, 4, 4, 4);
        pl->addWidget(memo, 1);
        pl->addLayout(row);
        // Inserting at index i keeps the panels in list order, above the stretch.
        m_ideaLayout->insertWidget(i, panel);
    }
}

// Pages 4 and 5 of the form (tab indexes 3 and 4) hold the county and city panels. When not
// viewing, an existing panel's tab is hidden and nothing is read. When viewing, each panel is
// created on first use and its tab renamed, and its data is reloaded on every call; each failed
// read shows its own error.
void OpinionPanel::ShowOpinionPages(TMine_FrameBase_F* form, const QString& applyNo, bool viewOnly)
{
    bool created = false;
    for (const Bureau bureau : { Bureau::County, Bureau::City }) {
        const int pageNo = bureau == Bureau::County ? 4 : 5;
        QWidget* page = form->page(pageNo);
        auto* panel = page->findChild<OpinionPanel*>(QString(), Qt::FindDirectChildrenOnly);
        if (!viewOnly) {
            if (panel)
                form->pages()->setTabVisible(pageNo - 1, false);
            continue;
        }
        if (!panel) {
            panel = new OpinionPanel(bureau, page);
            auto* l = new QVBoxLayout(page);
            l->setContentsMargins(1, 1, 1, 1);
            l->addWidget(panel);
            form->pages()->setTabText(pageNo - 1, pageCaption(bureau));
            created = true;
        }
        QString error;
        if (!panel->load(applyNo, &error))
            ui::databaseError(form, error);
    }
    // The form's page rule is applied again only when this call added a panel.
    if (created)
        form->ApplyPageRule();
}

} // namespace kq
