/*
 * Builds the fixed-size business selection dialog from push buttons placed at absolute positions.
 * The left column holds six buttons, with the change button disabled. The right column holds its
 * three sub-kinds plus a hidden inspection button. Each button carries its business number and
 * sub-kind as dynamic properties, which button() matches later. A click writes these into the run
 * state before accepting. paintEvent draws a bracket joining the change button to the general and
 * transfer buttons, so it depends on the geometries set in the constructor.
 */
#include "gui/shell/Tmine_busisel_F.h"

#include "core/data/Business.h"
#include "core/data/RunState.h"

#include <QPainter>
#include <QPushButton>

namespace kq {

namespace {

// Pixel layout: left row i starts at y = Top + i*Step and is Height tall. Row 2 therefore covers y
// 120 to 153, with its centre at y 136.
constexpr int LeftX = 24;
constexpr int LeftWidth = 210;
constexpr int RightX = 290;
constexpr int RightWidth = 130;
constexpr int Height = 34;
constexpr int Top = 24;
constexpr int Step = 48;

QRect leftRow(int i)
{
    return QRect(LeftX, Top + i * Step, LeftWidth, Height);
}

} // namespace

Tmine_busisel_F::Tmine_busisel_F(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Tmine_busisel_F"));
    setWindowTitle(QStringLiteral("探矿权业务选择"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The width is 290+130+24 = 444, leaving a 24-pixel right margin. The height is 24+6*48+8 =
    // 320, which leaves 22 pixels under the last row (y 264 to 297).
    setFixedSize(RightX + RightWidth + 24, Top + 6 * Step + 8);

    addButton(QStringLiteral("矿产资源勘查许可申请"), Busi::Licence, {}, leftRow(0));
    addButton(QStringLiteral("探矿权延续申请"), Busi::Continuation, {}, leftRow(1));
    m_change = addButton(QStringLiteral("探矿权变更申请"), Busi::Change, {}, leftRow(2));
    m_change->setEnabled(false); // reached through its sub-kinds on the right
    addButton(QStringLiteral("探矿权保留申请"), Busi::Retention, {}, leftRow(3));
    addButton(QStringLiteral("探矿权转让申请"), Busi::Transfer, {}, leftRow(4));
    addButton(QStringLiteral("探矿权注销申请"), Busi::Cancellation, {}, leftRow(5));

    // The general and transfer buttons sit 8 pixels above and below this centre. With the centre
    // at 136, general covers 94 to 127 and transfer 144 to 177, flanking the change button.
    const int changeMiddle = leftRow(2).center().y();
    addButton(
        QStringLiteral("换证"), Busi::Change, QStringLiteral("3"), QRect(RightX, Top, RightWidth, Height));
    m_general = addButton(QStringLiteral("一般变更"), Busi::Change, QStringLiteral("1"),
        QRect(RightX, changeMiddle - Height - 8, RightWidth, Height));
    m_transferChange = addButton(QStringLiteral("转让变更"), Busi::Change, QStringLiteral("2"),
        QRect(RightX, changeMiddle + 8, RightWidth, Height));
    // Lined up with the last left row but hidden, so it is never clicked, though button() can
    // still find it.
    QPushButton* inspection = addButton(QStringLiteral("勘查许可证年检"), Busi::Inspection, {},
        QRect(RightX, leftRow(5).y(), RightWidth, Height));
    inspection->setVisible(false);
}

QPushButton* Tmine_busisel_F::addButton(
    const QString& caption, const QString& busiNo, const QString& remark, const QRect& geometry)
{
    auto* b = new QPushButton(caption, this);
    // The object name is "btn" plus the business number, with "_" and the sub-kind appended when
    // there is one.
    b->setObjectName(remark.isEmpty() ? QStringLiteral("btn%1").arg(busiNo)
                                      : QStringLiteral("btn%1_%2").arg(busiNo, remark));
    b->setProperty("busiNo", busiNo);
    b->setProperty("remark", remark);
    b->setGeometry(geometry);
    b->setAutoDefault(false);
    // busiNo and remark are captured by value. An empty remark leaves gBusiRemark as it was rather
    // than clearing it.
    connect(b, &QPushButton::clicked, this, [this, busiNo, remark] {
        run().gBusiNo = busiNo;
        if (!remark.isEmpty())
            run().gBusiRemark = remark;
        accept();
    });
    return b;
}

QPushButton* Tmine_busisel_F::button(const QString& busiNo, const QString& remark) const
{
    // Searches every child button, hidden and disabled ones included. The first whose two
    // properties both match wins, and nullptr comes back if none does.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (b->property("busiNo").toString() == busiNo && b->property("remark").toString() == remark)
            return b;
    }
    return nullptr;
}

void Tmine_busisel_F::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // The bracket from the change button to its two sub-kinds.
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::WindowText), 1));
    // The bracket starts one pixel right of the change button (x 234), level with its centre. It
    // runs to midX = (234+290)/2 = 262, drops between the two sub-kind centres, and sends a stub
    // into each button ending at x 289.
    const QPoint from(m_change->geometry().right() + 1, m_change->geometry().center().y());
    const int midX = (from.x() + RightX) / 2;
    const int y1 = m_general->geometry().center().y();
    const int y2 = m_transferChange->geometry().center().y();
    p.drawLine(from, QPoint(midX, from.y()));
    p.drawLine(QPoint(midX, y1), QPoint(midX, y2));
    p.drawLine(QPoint(midX, y1), QPoint(RightX - 1, y1));
    p.drawLine(QPoint(midX, y2), QPoint(RightX - 1, y2));
}

} // namespace kq
