/*
 * Holds the project rows behind the main window's list view and tracks which caption is widest in
 * half-width units, updating that on every reset and append. Reads by row return an empty string
 * for rows out of range. The delegate uses that widest caption as the text of every size hint. A
 * view with uniform item sizes then gets a row width that fits the longest caption without
 * measuring each row.
 */
#include "gui/shell/ProjectListModel.h"

#include <QApplication>
#include <QStyle>

namespace kq {

namespace {

// Display width in half-width units: CJK and full-width forms take two.
int widthUnits(const QString& text)
{
    int units = 0;
    for (const QChar c : text)
        units += c.unicode() >= 0x2E80 ? 2 : 1;
    return units;
}

} // namespace

ProjectListModel::ProjectListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void ProjectListModel::setProjects(QList<ProjectItem> projects)
{
    beginResetModel();
    m_projects = std::move(projects);
    // Both reset to -1 so the first noteWidth call records its row even for an empty caption of 0
    // units. With no rows m_widest stays -1, and widestCaption returns an empty caption through
    // QList::value.
    m_widest = -1;
    m_widestUnits = -1;
    for (int row = 0; row < m_projects.size(); ++row)
        noteWidth(row);
    endResetModel();
}

void ProjectListModel::appendProject(ProjectItem project)
{
    // The new row's index is the old size. It is taken before the append so the insert
    // notification names exactly that row.
    const int row = int(m_projects.size());
    beginInsertRows({}, row, row);
    m_projects.append(std::move(project));
    noteWidth(row);
    endInsertRows();
}

void ProjectListModel::clear()
{
    setProjects({});
}

void ProjectListModel::noteWidth(int row)
{
    const int units = widthUnits(m_projects.at(row).caption);
    // The comparison is strict, so among equally wide captions the earliest row stays the widest.
    if (units > m_widestUnits) {
        m_widestUnits = units;
        m_widest = row;
    }
}

QString ProjectListModel::mineId(int row) const
{
    // Rows out of range, including -1, give an empty string rather than reading outside the list.
    return row >= 0 && row < m_projects.size() ? m_projects.at(row).mineId : QString();
}

QString ProjectListModel::caption(int row) const
{
    return row >= 0 && row < m_projects.size() ? m_projects.at(row).caption : QString();
}

QStringList ProjectListModel::mineIds() const
{
    QStringList ids;
    ids.reserve(m_projects.size());
    for (const ProjectItem& p : m_projects)
        ids << p.mineId;
    return ids;
}

QStringList ProjectListModel::captions() const
{
    QStringList captions;
    captions.reserve(m_projects.size());
    for (const ProjectItem& p : m_projects)
        captions << p.caption;
    return captions;
}

int ProjectListModel::rowOfMineId(const QString& mineId) const
{
    // This is a linear scan where the first match wins. It returns -1 when no row has that
    // Mine_ID, which importPackage relies on.
    for (int row = 0; row < m_projects.size(); ++row) {
        if (m_projects.at(row).mineId == mineId)
            return row;
    }
    return -1;
}

int ProjectListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: only the invalid root index has rows.
    return parent.isValid() ? 0 : int(m_projects.size());
}

QVariant ProjectListModel::data(const QModelIndex& index, int role) const
{
    // Indexes from another model or with a parent are rejected, so the row read below is in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ProjectItem& p = m_projects.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return p.caption;
    case Qt::UserRole:
        return p.mineId;
    default:
        return {};
    }
}

ProjectListDelegate::ProjectListDelegate(const ProjectListModel* model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
{
}

QSize ProjectListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString widest = m_model->widestCaption();
    // With an empty list, or an empty widest caption, the item keeps its own text in the option.
    if (!widest.isEmpty())
        opt.text = widest;
    const QWidget* widget = option.widget;
    // Falls back to the application style when the option carries no widget.
    const QStyle* style = widget ? widget->style() : QApplication::style();
    return style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
}

} // namespace kq
