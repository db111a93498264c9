#pragma once

#include "gui/pickers/TreePickerDialog.h"

namespace kq {

// Picks a mineral ("选择矿种"): the mineral classes are roots and cannot be chosen.
class TMine_SelMineKind_F : public TreePickerDialog
{
    Q_OBJECT
public:
    explicit TMine_SelMineKind_F(QWidget* parent = nullptr);
    bool BuildTree(QString* error = nullptr) override;

protected:
    bool acceptsNode(QTreeWidgetItem* item) override;
};

} // namespace kq
