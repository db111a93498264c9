/*
 * Base dialog for the code pickers that choose from a tree: a search box above the tree, and 确定
 * and 取消 below it. Subclasses build the node list and pass it to fillTree, which stores each
 * node's code, name, extra value and parent code in item data roles. AcceptSelection reads these
 * back through nodeData and asks the subclass's acceptsNode before closing. The search box filters
 * the tree on every change, and 取消 clears the outputs before rejecting.
 */
#include "gui/pickers/TreePickerDialog.h"

#include "gui/common/Dialogs.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kq {

namespace {

void addNodes(QTreeWidgetItem* parent, QTreeWidget* tree, const QList<PickerNode>& nodes)
{
    for (const PickerNode& n : nodes) {
        // Top-level nodes go into the tree and deeper ones under their parent item; the recursion
        // makes the tree's depth follow the node list.
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, n.data.Name);
        item->setData(0, TreePickerDialog::CodeRole, n.data.Code);
        item->setData(0, TreePickerDialog::NameRole, n.data.Name);
        item->setData(0, TreePickerDialog::ExtraRole, n.data.Extra);
        item->setData(0, TreePickerDialog::ParentCodeRole, n.data.ParentCode);
        addNodes(item, tree, n.children);
    }
}

// Shows the items whose name or code contains `text` and the items above them; hides the
// rest. Returns whether `item` or one below it matched; `first` gets the first match.
bool filterItem(QTreeWidgetItem* item, const QString& text, QTreeWidgetItem** first)
{
    // A name matches anywhere, ignoring case, but a code matches only as a prefix and with case.
    // So "41" finds codes that start with 41, not codes that contain 41 further in.
    const bool matches = text.isEmpty() || item->text(0).contains(text, Qt::CaseInsensitive)
        || item->data(0, TreePickerDialog::CodeRole).toString().startsWith(text);
    if (matches && !text.isEmpty() && !*first)
        *first = item;
    bool below = false;
    for (int i = 0; i < item->childCount(); ++i)
        below = filterItem(item->child(i), text, first) || below;
    // A matching item stays visible even when its children are hidden; a parent that does not
    // match stays visible only to show a match below it.
    item->setHidden(!matches && !below);
    // With an empty filter the expansion state is left as it was; with a filter, only items with a
    // match below them are opened.
    if (!text.isEmpty())
        item->setExpanded(below);
    return matches || below;
}

} // namespace

TreePickerDialog::TreePickerDialog(const QString& caption, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(420, 520);

    auto* layout = new QVBoxLayout(this);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("查找："), this));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("edtSearch"));
    m_search->setPlaceholderText(QStringLiteral("输入名称或代码"));
    m_search->setClearButtonEnabled(true);
    searchRow->addWidget(m_search, 1);
    layout->addLayout(searchRow);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setIndentation(23);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double-click accepts the node instead of toggling its expansion.
    m_tree->setExpandsOnDoubleClick(false);
    layout->addWidget(m_tree, 1);

    auto* bar = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    bar->addWidget(icon);
    auto* hint
        = new QLabel(QStringLiteral(" 请双击树图中的节点，或选择节点后点击确定按纽，选择相应记录"), this);
    hint->setWordWrap(true);
    bar->addWidget(hint, 1);
    auto* ok = new QPushButton(QStringLiteral("确定(&O)"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    auto* cancelButton = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancelButton->setObjectName(QStringLiteral("btnCancel"));
    bar->addWidget(ok);
    bar->addWidget(cancelButton);
    layout->addLayout(bar);

    connect(ok, &QPushButton::clicked, this, &TreePickerDialog::AcceptSelection);
    connect(cancelButton, &QPushButton::clicked, this, &TreePickerDialog::cancel);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        m_tree->setCurrentItem(item);
        AcceptSelection();
    });
    // Making an item current also expands it, so moving the cursor, or a filter hit, opens that
    // node's children.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [](QTreeWidgetItem* current) {
        if (current)
            current->setExpanded(true);
    });
    connect(m_search, &QLineEdit::textChanged, this, &TreePickerDialog::filterTree);
}

void TreePickerDialog::filterTree(const QString& input)
{
    // The text is trimmed so that surrounding spaces do not hide every node.
    const QString text = input.trimmed();
    QTreeWidgetItem* first = nullptr;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        filterItem(m_tree->topLevelItem(i), text, &first);
    // The first match in tree order becomes current and is scrolled into view. With no match the
    // selection is cleared. An emptied search box leaves the current item as it was.
    if (first) {
        m_tree->setCurrentItem(first);
        m_tree->scrollToItem(first);
    } else if (!text.isEmpty()) {
        m_tree->setCurrentItem(nullptr);
        m_tree->clearSelection();
    }
}

TTreeNodeData TreePickerDialog::nodeData(const QTreeWidgetItem* item)
{
    TTreeNodeData d;
    d.Code = item->data(0, CodeRole).toString();
    d.Name = item->data(0, NameRole).toString();
    d.Extra = item->data(0, ExtraRole).toString();
    d.ParentCode = item->data(0, ParentCodeRole).toString();
    return d;
}

void TreePickerDialog::fillTree(const QList<PickerNode>& roots)
{
    m_tree->clear();
    addNodes(nullptr, m_tree, roots);
}

void TreePickerDialog::AcceptSelection()
{
    // An empty tree returns silently.
    if (m_tree->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem* item = m_tree->currentItem();
    // Both checks are needed: after filterTree clears the selection, an item can be current
    // without being selected.
    if (!item || !item->isSelected()) {
        ui::message(this, QString(), QStringLiteral("请选择节点"), ui::Icon::Information);
        return;
    }
    // The subclass may refuse the node, for example a root; the dialog then stays open.
    if (!acceptsNode(item))
        return;
    const TTreeNodeData d = nodeData(item);
    SelectedCode = d.Code;
    // The item's text equals NameRole, since addNodes sets both from the same name.
    SelectedName = item->text(0);
    SelectedExtra = d.Extra;
    accept();
}

void TreePickerDialog::cancel()
{
    SelectedCode.clear();
    SelectedName.clear();
    SelectedExtra.clear();
    reject();
}

} // namespace kq
