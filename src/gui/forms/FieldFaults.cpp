#include "gui/forms/FieldFaults.h"

#include "gui/forms/DateEditBox.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

namespace kq {

namespace {

const char* const FaultProperty = "kqFault";
const char* const OldToolTipProperty = "kqToolTipBeforeFault";
const char* const OldStyleProperty = "kqStyleBeforeFault";

QString plainCaption(QString text)
{
    text.remove(QLatin1Char('&'));
    QString out;
    for (const QChar c : text) {
        if (!c.isSpace() && c != QChar(0xFF1A) && c != QLatin1Char(':') && c != QLatin1Char('*'))
            out += c;
    }
    return out;
}

// The input widgets a fault can name: not the inner line edit of a combo or date editor,
// whose owner stands in the layout.
bool isField(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    if (parent
        && (qobject_cast<const QComboBox*>(parent) || qobject_cast<const DateEditBox*>(parent)
            || qobject_cast<const QAbstractSpinBox*>(parent)))
        return false;
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const DateEditBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QAbstractItemView*>(w);
}

QLabel* labelIn(QLayoutItem* item)
{
    return item && item->widget() ? qobject_cast<QLabel*>(item->widget()) : nullptr;
}

// Searches `layout` and its nested layouts for `field`; the caption is the label in the cell
// left of it (grid) or its row's label (form).
bool captionInLayout(QLayout* layout, const QWidget* field, QString* caption)
{
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        if (QWidget* label = form->labelForField(const_cast<QWidget*>(field))) {
            if (auto* l = qobject_cast<QLabel*>(label))
                *caption = l->text();
            return true;
        }
    }
    auto* grid = qobject_cast<QGridLayout*>(layout);
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        const bool here = item->widget() == field;
        if (!here && !(item->layout() && captionInLayout(item->layout(), field, caption)))
            continue;
        // The field, or a nested layout holding it (a field with its picker button), without a
        // caption of its own: the label before it names it.
        if (caption->isEmpty()) {
            if (grid) {
                int row = 0, col = 0, rowSpan = 0, colSpan = 0;
                grid->getItemPosition(i, &row, &col, &rowSpan, &colSpan);
                if (col > 0) {
                    if (QLabel* l = labelIn(grid->itemAtPosition(row, col - 1)))
                        *caption = l->text();
                }
            } else if (i > 0) {
                if (QLabel* l = labelIn(layout->itemAt(i - 1)))
                    *caption = l->text();
            }
        }
        return true;
    }
    return false;
}

// The caption without a bracketed unit: "金额（万元）" names the field of "金额不能为空".
QString withoutUnit(const QString& caption)
{
    const qsizetype open = caption.indexOf(QChar(0xFF08)) >= 0 ? caption.indexOf(QChar(0xFF08))
                                                               : caption.indexOf(QLatin1Char('('));
    return open > 0 ? caption.left(open) : caption;
}

} // namespace

void showFaultyField(QWidget* field)
{
    // Bring the field's tab pages to the front, outermost last so every level ends up shown.
    for (QWidget* w = field; w && w->parentWidget(); w = w->parentWidget()) {
        if (auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget())) {
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                tabs->setCurrentWidget(w);
        }
    }
    field->setFocus(Qt::OtherFocusReason);
}

QString fieldCaption(const QWidget* field)
{
    // A field may sit in a small container of its own (a narrowed box, a box with its picker
    // button): then the label names the container.
    const QWidget* w = field;
    for (int level = 0; level < 3 && w; ++level) {
        const QWidget* parent = w->parentWidget();
        if (!parent || !parent->layout())
            return {};
        QString caption;
        if (captionInLayout(parent->layout(), w, &caption) && !caption.isEmpty())
            return plainCaption(caption);
        w = parent;
    }
    return {};
}

QStringList invalidDateFaults(QWidget* root, QList<QWidget*>* fields)
{
    QStringList faults;
    for (DateEditBox* box : root->findChildren<DateEditBox*>()) {
        if (!box->hasInvalidText())
            continue;
        QString name = fieldCaption(box);
        if (name.isEmpty())
            name = QStringLiteral("日期");
        faults << QStringLiteral("%1不是有效的日期：%2").arg(name, box->text().trimmed());
        if (fields)
            fields->append(box);
    }
    return faults;
}

QWidget* fieldForFault(QWidget* root, const QString& fault)
{
    const QString line = plainCaption(fault);
    QWidget* best = nullptr;
    qsizetype bestLength = 0;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!isField(w))
            continue;
        const QString caption = fieldCaption(w);
        for (const QString& name : { caption, withoutUnit(caption) }) {
            // One-character captions would match almost any line.
            if (name.size() < 2 || name.size() <= bestLength || !line.contains(name))
                continue;
            best = w;
            bestLength = name.size();
        }
    }
    return best;
}

bool isMarkedFaulty(const QWidget* field)
{
    return field->property(FaultProperty).isValid();
}

void markFaulty(QWidget* field, const QString& fault)
{
    if (!isMarkedFaulty(field)) {
        field->setProperty(OldToolTipProperty, field->toolTip());
        field->setProperty(OldStyleProperty, field->styleSheet());
        field->setProperty(FaultProperty, fault);
    } else {
        field->setProperty(FaultProperty, QString(field->property(FaultProperty).toString() + u'\n' + fault));
    }
    field->setToolTip(field->property(FaultProperty).toString());
    // The frame goes on the field's own box only (a selector of its class), not on the
    // widgets inside it; a date editor's box is its line edit.
    QWidget* box = field;
    if (auto* date = qobject_cast<DateEditBox*>(field))
        box = date->lineEdit();
    if (box != field)
        box->setProperty(OldStyleProperty, box->styleSheet());
    box->setProperty(FaultProperty, fault);
    box->setStyleSheet(QStringLiteral("%1 { border: 2px solid #d00000; }")
                           .arg(QString::fromLatin1(box->metaObject()->className())
                                    .replace(QStringLiteral("::"), QStringLiteral("--"))));
}

void clearFaultMarks(QWidget* root)
{
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    for (QWidget* w : all) {
        if (!isMarkedFaulty(w))
            continue;
        w->setToolTip(w->property(OldToolTipProperty).toString());
        w->setStyleSheet(w->property(OldStyleProperty).toString());
        w->setProperty(FaultProperty, QVariant());
        w->setProperty(OldToolTipProperty, QVariant());
        w->setProperty(OldStyleProperty, QVariant());
    }
}

QList<QWidget*> markFaults(QWidget* root, const QStringList& faults, const QList<QWidget*>& scopes)
{
    bool markedBefore = isMarkedFaulty(root);
    for (const QWidget* w : root->findChildren<QWidget*>())
        markedBefore = markedBefore || isMarkedFaulty(w);
    const QList<QWidget*> searched = scopes.isEmpty() ? QList<QWidget*> { root } : scopes;
    QList<QWidget*> marked;
    for (const QString& fault : faults) {
        QWidget* field = nullptr;
        for (QWidget* scope : searched) {
            if ((field = fieldForFault(scope, fault)))
                break;
        }
        if (!field)
            continue;
        markFaulty(field, fault);
        if (!marked.contains(field))
            marked << field;
    }
    if (!marked.isEmpty() && !markedBefore)
        showFaultyField(marked.first());
    return marked;
}

} // namespace kq
