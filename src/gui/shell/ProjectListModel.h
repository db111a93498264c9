#pragma once

#include "core/shell/ProjectList.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>

namespace kq {

// The main window's project list: one row per project as ListProjects returns them, the
// caption shown (and as tool tip, for captions wider than the list), the Mine_ID under
// Qt::UserRole. The rows are kept as read; no item objects are built per project.
class ProjectListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit ProjectListModel(QObject* parent = nullptr);

    void setProjects(QList<ProjectItem> projects);
    void appendProject(ProjectItem project);
    void clear();

    const QList<ProjectItem>& projects() const { return m_projects; }
    QString mineId(int row) const;
    QString caption(int row) const;
    QStringList mineIds() const;
    QStringList captions() const;
    int rowOfMineId(const QString& mineId) const;
    // The caption likely to be drawn widest (full-width characters count double), so a view
    // can size every row by it without measuring each one.
    QString widestCaption() const { return m_projects.value(m_widest).caption; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void noteWidth(int row);

    QList<ProjectItem> m_projects;
    int m_widest = -1;
    int m_widestUnits = -1;
};

// Sizes every row of a list with uniform item sizes by the model's widest caption, so the
// horizontal scroll range still reaches the end of the longest caption.
class ProjectListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    ProjectListDelegate(const ProjectListModel* model, QObject* parent);
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const ProjectListModel* m_model;
};

} // namespace kq
