#include "gui/materials/MaterialsFrame.h"

#include "gui/materials/TMine_MiningPic_F.h"

namespace kq {

QWidget* createMaterialsFrame(const QString& mineId, QWidget* parent)
{
    // All changes of the frame are written at once: it never asks to be saved.
    auto* frame = new TMine_MiningPic_F(parent);
    frame->LoadMaterials(mineId);
    return frame;
}

} // namespace kq
