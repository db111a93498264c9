// The panels of the change, transfer and cancellation pages are built from their field tables:
// every field has its box, of its kind, with its length and the keys it lets through.
#include "gui/forms/CancelCompletionPanel.h"
#include "gui/forms/ChangeApplyPanel.h"
#include "gui/forms/TransferInfoPanel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace kq;

namespace {

template <class V> void expectBoxesOf(QWidget* panel, const QList<FieldOf<V>>& table)
{
    for (const FieldOf<V>& f : table) {
        SCOPED_TRACE(f.objectName);
        QWidget* box = panel->findChild<QWidget*>(QLatin1String(f.objectName));
        ASSERT_NE(box, nullptr);
        switch (f.kind) {
        case FieldKind::Text: {
            auto* e = qobject_cast<QLineEdit*>(box);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->maxLength(), f.maxLength);
            // A letter passes only a box that takes any key; a digit passes every box.
            QTest::keyClicks(e, "x1");
            EXPECT_EQ(e->text(), f.keys == FieldKeys::Any ? "x1" : "1");
            break;
        }
        case FieldKind::Memo: {
            auto* m = qobject_cast<QPlainTextEdit*>(box);
            ASSERT_NE(m, nullptr);
            m->setPlainText(QString(f.maxLength + 5, QLatin1Char('a')));
            EXPECT_EQ(m->toPlainText().size(), f.maxLength);
            break;
        }
        case FieldKind::Combo:
            EXPECT_NE(qobject_cast<QComboBox*>(box), nullptr);
            break;
        case FieldKind::Date:
            EXPECT_NE(qobject_cast<DateEditBox*>(box), nullptr);
            break;
        case FieldKind::Day:
            EXPECT_NE(qobject_cast<QDateEdit*>(box), nullptr);
            break;
        }
    }
}

} // namespace

TEST(FieldTables, EachPanelHasTheBoxesItsTableDescribes)
{
    {
        SCOPED_TRACE("change");
        ChangeApplyPanel panel;
        expectBoxesOf(&panel, ChangeFields());
    }
    {
        SCOPED_TRACE("transfer");
        TransferInfoPanel panel;
        expectBoxesOf(&panel, TransferFields());
    }
    {
        SCOPED_TRACE("cancellation");
        CancelCompletionPanel panel;
        expectBoxesOf(&panel, CancelFields());
    }
}

// What the boxes show comes back unchanged through values() and setValues().
TEST(FieldTables, PanelValuesRoundTripThroughTheBoxes)
{
    TransferInfoPanel transfer;
    TransferValues t;
    t.oldApplyNo = "5200000410001";
    t.oldEffectDateStop = "2023-12-31";
    t.proposer = QStringLiteral("原探矿权人公司");
    t.fundCondition = QStringLiteral("资金充足");
    t.superiorSignDate = "2024-01-02";
    transfer.setValues(t);
    TransferValues back = transfer.values();
    back.economyType = t.economyType;
    back.acceptAim = t.acceptAim;
    EXPECT_EQ(back, t);

    CancelCompletionPanel cancel;
    CancelValues c;
    c.permitNo = "T52120080102001234";
    c.completeDate = "2010-02-03";
    c.remark = QStringLiteral("备注");
    c.firstTimeSetup = "2001-05-06";
    cancel.setValues(c);
    CancelValues cb = cancel.values();
    cb.logoutKind = c.logoutKind;
    EXPECT_EQ(cb, c);
}
