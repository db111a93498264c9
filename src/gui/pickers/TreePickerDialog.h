#pragma once

#include "core/data/DataHelpers.h"
#include "core/pickers/PickerData.h"

#include <QDialog>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace kq {

// The common part of the division and mineral pickers: a read-only tree over the window
// (nodes expand when selected) under a search box that narrows it to the nodes whose name or
// code holds the typed text, an information line and the buttons "确定(&O)" and "取消(&C)".
// 确定 and a double-click run AcceptSelection.
class TreePickerDialog : public QDialog
{
    Q_OBJECT
public:
    enum Role { CodeRole = Qt::UserRole + 1, NameRole, ExtraRole, ParentCodeRole };

    QString SelectedCode;
    QString SelectedName;
    QString SelectedExtra;

    virtual bool BuildTree(QString* error = nullptr) = 0;
    void AcceptSelection();

    QTreeWidget* tree() const { return m_tree; }
    QLineEdit* searchEdit() const { return m_search; }
    // The node data of a tree item.
    static TTreeNodeData nodeData(const QTreeWidgetItem* item);

protected:
    explicit TreePickerDialog(const QString& caption, QWidget* parent);

    // Whether the node may be chosen; shows the refusal itself.
    virtual bool acceptsNode(QTreeWidgetItem* item) = 0;
    void fillTree(const QList<PickerNode>& roots);

private:
    void cancel();
    void filterTree(const QString& text);

    QLineEdit* m_search = nullptr;
    QTreeWidget* m_tree = nullptr;
};

} // namespace kq
