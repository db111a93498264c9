#include "gui/shell/Tmine_main_F.h"

#include "core/data/Business.h"
#include "core/data/RunState.h"

#include <QLabel>

namespace kq {

Tmine_main_F::Tmine_main_F(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Tmine_main_F"));
    setWindowTitle(QStringLiteral("探矿权主模块"));
    auto* label = new QLabel(QStringLiteral("探矿权主模块"), this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
    resize(1024, 700);
}

void Tmine_main_F::LoadBusiness(const QString& busiNo)
{
    RunState& state = run();
    state.gBusiNo = busiNo;
    if (!busiNo.isEmpty())
        state.gViewOnly = true;
    ShowBusinessCaption();
}

void Tmine_main_F::ShowBusinessCaption()
{
    if (const BusinessInfo* b = findBusiness(run().gBusiNo))
        setWindowTitle(windowTitle() + b->captionSuffix);
}

} // namespace kq
