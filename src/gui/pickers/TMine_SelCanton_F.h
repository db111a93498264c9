#pragma once

#include "gui/pickers/TreePickerDialog.h"

namespace kq {

// Picks an administrative division of the province ("行政区选择"): any node may be chosen.
class TMine_SelCanton_F : public TreePickerDialog
{
    Q_OBJECT
public:
    explicit TMine_SelCanton_F(QWidget* parent = nullptr);
    bool BuildTree(QString* error = nullptr) override;

protected:
    bool acceptsNode(QTreeWidgetItem* item) override;
};

} // namespace kq
