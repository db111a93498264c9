#include "gui/materials/MaterialsFrame.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace kq {

QWidget* createMaterialsFrame(const QString& mineId, QWidget* parent)
{
    // The materials function is not part of this build yet: say so instead of showing an
    // empty frame. It holds no input and never asks to save.
    auto* frame = new QWidget(parent);
    frame->setObjectName(QStringLiteral("MaterialsUnavailable"));
    frame->setProperty("mineId", mineId);
    auto* layout = new QVBoxLayout(frame);
    auto* label = new QLabel(QStringLiteral("扫描材料功能暂未提供。"), frame);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return frame;
}

} // namespace kq
