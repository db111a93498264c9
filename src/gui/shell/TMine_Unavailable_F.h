#pragma once

#include "gui/forms/TMine_FrameBase_F.h"

namespace kq {

// Docked for an application entry whose business form is not part of this build: it says so
// and holds no input, so it never has anything to save.
class TMine_Unavailable_F : public TMine_FrameBase_F
{
    Q_OBJECT
public:
    explicit TMine_Unavailable_F(const QString& formClass, QWidget* parent = nullptr);
};

} // namespace kq
