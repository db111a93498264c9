/*
 * Builds a placeholder frame that shows only a centred notice on page 1 of the base frame. It
 * records the requested form class as a dynamic property, then calls ApplyPageRule.
 */
#include "gui/shell/TMine_Unavailable_F.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kq {

TMine_Unavailable_F::TMine_Unavailable_F(const QString& formClass, QWidget* parent)
    : TMine_FrameBase_F(parent)
{
    setObjectName(QStringLiteral("TMine_Unavailable_F"));
    setProperty("formClass", formClass);
    auto* layout = new QVBoxLayout(page(1));
    auto* label = new QLabel(QStringLiteral("本业务的申请表单暂未提供，不能在此录入。"), page(1));
    label->setObjectName(QStringLiteral("lblUnavailable"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    ApplyPageRule();
}

} // namespace kq
