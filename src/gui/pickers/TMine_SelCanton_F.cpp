/*
 * Fills the tree picker with the province's administrative divisions and accepts any node, roots
 * included.
 */
#include "gui/pickers/TMine_SelCanton_F.h"

#include <QTreeWidget>

namespace kq {

TMine_SelCanton_F::TMine_SelCanton_F(QWidget* parent)
    : TreePickerDialog(QStringLiteral("行政区选择"), parent)
{
    setObjectName(QStringLiteral("TMine_SelCanton_F"));
}

bool TMine_SelCanton_F::BuildTree(QString* error)
{
    QList<PickerNode> roots;
    if (!BuildCantonTree(&roots, mainDb(), error))
        return false;
    // fillTree clears the tree first, so building again replaces the tree instead of adding to it.
    fillTree(roots);
    // The province open one level: prefectures visible, counties collapsed.
    if (QTreeWidgetItem* root = tree()->topLevelItem(0))
        root->setExpanded(true);
    return true;
}

bool TMine_SelCanton_F::acceptsNode(QTreeWidgetItem*)
{
    return true;
}

} // namespace kq
