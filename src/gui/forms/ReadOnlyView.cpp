#include "gui/forms/DateEditBox.h"
#include "gui/forms/TMine_FrameBase_F.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace kq {

void TMine_FrameBase_F::showReadOnly()
{
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        // A combo's own line edit goes with its combo.
        if (!qobject_cast<QComboBox*>(e->parentWidget()))
            e->setReadOnly(true);
    }
    for (QPlainTextEdit* e : findChildren<QPlainTextEdit*>())
        e->setReadOnly(true);
    for (QTextEdit* e : findChildren<QTextEdit*>())
        e->setReadOnly(true);
    for (QAbstractSpinBox* e : findChildren<QAbstractSpinBox*>())
        e->setReadOnly(true);
    // Drop-downs and check boxes have no read-only state: they are disabled, which also
    // greys them, the look of a field that cannot be changed.
    for (QComboBox* c : findChildren<QComboBox*>())
        c->setEnabled(false);
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
        if (b->isCheckable() && !isNotInput(b))
            b->setEnabled(false);
        // The picker buttons ("sbtn_SelUnit", "sbtnSelMineKind" …) would fill their fields.
        const QString name = b->objectName();
        if (name.startsWith(QLatin1String("sbtn")) && name.contains(QLatin1String("Sel")))
            b->setEnabled(false);
    }
    for (DateEditBox* d : findChildren<DateEditBox*>()) {
        if (auto* calendar = d->findChild<QToolButton*>(QStringLiteral("calendarButton")))
            calendar->setEnabled(false);
    }
    for (QAbstractItemView* v : findChildren<QAbstractItemView*>()) {
        if (!qobject_cast<QComboBox*>(v->parentWidget()) && v->window() == window())
            v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }

    if (findChild<QLabel*>(QStringLiteral("lblReadOnly")))
        return;
    auto* mark = new QLabel(QStringLiteral("只读"), this);
    mark->setToolTip(QStringLiteral("本表单来自报盘数据，只能查看，不能修改"));
    mark->setObjectName(QStringLiteral("lblReadOnly"));
    mark->setAlignment(Qt::AlignCenter);
    mark->setStyleSheet(
        QStringLiteral("QLabel { color: #b00000; background: #ffe9c0; font-weight: bold; padding: 3px; }"));
    if (auto* outer = qobject_cast<QVBoxLayout*>(layout()))
        outer->insertWidget(0, mark);
}

} // namespace kq
