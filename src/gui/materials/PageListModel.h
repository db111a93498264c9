#pragma once

#include "core/materials/MaterialStore.h"

#include <QAbstractTableModel>

namespace kq {

// The page grid of one material: "标题" (the page's name), hidden "id" and "页码". Read-only;
// the rows never carry the pages' contents.
class PageListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ColTitle, ColId, ColPageNo, ColumnCount };

    explicit PageListModel(QObject* parent = nullptr);

    void setPages(const QList<PageItem>& pages);
    const QList<PageItem>& pages() const { return m_pages; }
    PageItem page(int row) const { return m_pages.value(row); }
    int rowOfId(int id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<PageItem> m_pages;
};

} // namespace kq
