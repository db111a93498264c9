/*
 * Fills the tree picker with mineral classes and their minerals. Only a node with a parent may be
 * chosen; picking a class root shows a message and keeps the dialog open.
 */
#include "gui/pickers/TMine_SelMineKind_F.h"

#include "gui/common/Dialogs.h"

#include <QTreeWidget>

namespace kq {

TMine_SelMineKind_F::TMine_SelMineKind_F(QWidget* parent)
    : TreePickerDialog(QStringLiteral("选择矿种"), parent)
{
    setObjectName(QStringLiteral("TMine_SelMineKind_F"));
}

bool TMine_SelMineKind_F::BuildTree(QString* error)
{
    QList<PickerNode> roots;
    if (!BuildMineKindTree(&roots, mainDb(), error))
        return false;
    fillTree(roots);
    if (QTreeWidgetItem* first = tree()->topLevelItem(0))
        first->setExpanded(true);
    return true;
}

bool TMine_SelMineKind_F::acceptsNode(QTreeWidgetItem* item)
{
    // Any child level is accepted, and its Extra value is what SelectMineKind returns as the
    // design size.
    if (item->parent())
        return true;
    ui::message(this, QString(), QStringLiteral("不正确的选择"), ui::Icon::Information);
    return false;
}

} // namespace kq
