/*
 * Builds a small prompt with two radio buttons and a confirm button, which ShowAttornApplyType
 * runs modally for its callers. Confirming with neither radio checked shows a hint and keeps the
 * dialog open. Otherwise the checked radio is stored as "1" or "2" and the dialog accepts.
 */
#include "gui/shell/TMine_AttornApplyType_F.h"

#include "gui/common/Dialogs.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

namespace kq {

TMine_AttornApplyType_F::TMine_AttornApplyType_F(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TMine_AttornApplyType_F"));
    setWindowTitle(QStringLiteral("提示"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The CJK font families are tried in order at 13 pixels. The font is set on the dialog, so the
    // radios and the button inherit it.
    QFont f;
    f.setFamilies({ QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
        QStringLiteral("Noto Sans CJK SC") });
    f.setPixelSize(13);
    setFont(f);

    auto* layout = new QVBoxLayout(this);
    auto* radios = new QHBoxLayout;
    m_radioButton1 = new QRadioButton(QStringLiteral("转让部分"), this);
    m_radioButton1->setObjectName(QStringLiteral("RadioButton1"));
    m_radioButton2 = new QRadioButton(QStringLiteral("保留部分"), this);
    m_radioButton2->setObjectName(QStringLiteral("RadioButton2"));
    radios->addWidget(m_radioButton1);
    radios->addWidget(m_radioButton2);
    layout->addLayout(radios);
    auto* button = new QPushButton(QStringLiteral("确定"), this);
    button->setObjectName(QStringLiteral("Button1"));
    layout->addWidget(button, 0, Qt::AlignCenter);
    connect(button, &QPushButton::clicked, this, &TMine_AttornApplyType_F::Button1Click);
}

void TMine_AttornApplyType_F::Button1Click()
{
    // Neither radio starts checked, and setPart does not check one, so the user always has to pick
    // one here.
    if (!m_radioButton1->isChecked() && !m_radioButton2->isChecked()) {
        ui::info(this, QStringLiteral("请选择类型"));
        return;
    }
    // The first radio gives "1" and the second "2"; this overwrites whatever setPart seeded.
    m_part = m_radioButton1->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
    accept();
}

bool ShowAttornApplyType(QString& part, QWidget* parent)
{
    // The seeded part is read back only after acceptance, by which point Button1Click has replaced
    // it.
    auto dialog = std::make_unique<TMine_AttornApplyType_F>(parent);
    dialog->setPart(part);
    if (ui::execDialog(dialog.get()) != QDialog::Accepted)
        return false;
    part = dialog->part();
    return true;
}

} // namespace kq
