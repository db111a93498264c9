#pragma once

#include <QString>

class QWidget;

namespace kq {

// The frame docked for a project's "扫描材料" entry, loaded for the project's Mine_ID.
QWidget* createMaterialsFrame(const QString& mineId, QWidget* parent);

} // namespace kq
