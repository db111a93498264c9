/*
 * Routes every message box, file dialog and modal dialog through one process-wide ScriptState.
 * With scripting off, the calls show real Qt windows. With it on, message() records title and text
 * and returns a queued or default answer, the file and folder functions take the next queued path
 * list, and execDialog hands the dialog to the next queued handler or rejects it. DialogScript's
 * enable() and disable() both replace the whole state, so queues and recorded messages never carry
 * over between runs.
 */
#include "gui/common/Dialogs.h"

#include "core/data/FailureAdvice.h"

#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QQueue>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace kq::ui {

namespace {

// Each queue is consumed from the front, one entry per call: answers feed message(), files feed
// every file and folder chooser, and dialogs feed execDialog.
struct ScriptState
{
    bool enabled = false;
    QQueue<QMessageBox::StandardButton> answers;
    QQueue<QStringList> files; // one entry per file dialog; empty = cancel
    QQueue<std::function<int(QDialog*)>> dialogs;
    QList<ShownMessage> shown;
};

ScriptState& script()
{
    // A function-local static, created on first use and shared by every call in the process.
    static ScriptState s;
    return s;
}

QMessageBox::Icon toIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QStringList scriptedFiles()
{
    ScriptState& s = script();
    // An exhausted queue answers like a cancelled dialog, with an empty list.
    return s.files.isEmpty() ? QStringList() : s.files.dequeue();
}

QString scriptedFile()
{
    // value(0) gives an empty string for an empty list, so a queued cancel and an empty queue both
    // read as cancel; of several queued paths only the first is used.
    return scriptedFiles().value(0);
}

} // namespace

QMessageBox::StandardButton message(QWidget* parent, const QString& title, const QString& text, Icon icon,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    ScriptState& s = script();
    if (s.enabled) {
        s.shown.append({ title, text });
        // A queued answer wins whatever buttons the box has; then the default button; then Ok if
        // it is offered; else NoButton. E.g. confirm() with nothing queued gets No, its default.
        if (!s.answers.isEmpty())
            return s.answers.dequeue();
        if (defaultButton != QMessageBox::NoButton)
            return defaultButton;
        return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::NoButton;
    }
    // Built on the stack, so it is destroyed when exec() returns.
    QMessageBox box(toIcon(icon), title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    fitLongText(&box);
    return QMessageBox::StandardButton(box.exec());
}

void fitLongText(QMessageBox* box)
{
    // The text label is found by this object name; if it or a grid layout is not found, the box is
    // left as it is.
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (!label || !grid)
        return;
    const QScreen* screen = box->screen();
    // 768 is used when the box has no screen; e.g. an available height of 1080 gives a limit of
    // 648.
    const int limit = (screen ? screen->availableGeometry().height() : 768) * 3 / 5;
    if (label->sizeHint().height() <= limit)
        return;
    // The text goes into a scroll box no taller than three fifths of the screen, so the
    // buttons below it stay on the screen however many lines there are.
    const int index = grid->indexOf(label);
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    // The label's cell is read before the label is removed, so the scroll area goes back into
    // exactly the same grid position and span.
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    grid->removeWidget(label);
    auto* area = new QScrollArea(box);
    area->setObjectName(QStringLiteral("messageScroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    label->setTextInteractionFlags(label->textInteractionFlags() | Qt::TextSelectableByMouse);
    area->setWidget(label);
    area->setFixedHeight(limit);
    // With no horizontal bar the label keeps its natural width; the vertical bar's width plus 4
    // pixels is added so the bar does not cover or squeeze the text.
    area->setMinimumWidth(label->sizeHint().width() + area->verticalScrollBar()->sizeHint().width() + 4);
    grid->addWidget(area, row, column, rowSpan, columnSpan);
}

void info(QWidget* parent, const QString& text, const QString& title)
{
    message(parent, title, text, Icon::Information);
}

void warn(QWidget* parent, const QString& text, const QString& title)
{
    message(parent, title, text, Icon::Warning);
}

bool confirm(QWidget* parent, const QString& text, const QString& title, Icon icon)
{
    // Only an explicit Yes gives true; No, a closed box or a scripted NoButton all give false.
    return message(parent, title, text, icon, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

QString openFileName(QWidget* parent, const QString& caption, const QString& filter, const QString& dir)
{
    if (script().enabled)
        return scriptedFile();
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QStringList openFileNames(QWidget* parent, const QString& caption, const QString& filter, const QString& dir)
{
    if (script().enabled)
        return scriptedFiles();
    return QFileDialog::getOpenFileNames(parent, caption, dir, filter);
}

QString saveFileName(QWidget* parent, const QString& caption, const QString& filter, const QString& dir)
{
    if (script().enabled)
        return scriptedFile();
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    // A scripted folder chooser takes its path from the same queue as the file dialogs.
    if (script().enabled)
        return scriptedFile();
    return QFileDialog::getExistingDirectory(parent, caption, dir);
}

int execDialog(QDialog* dialog)
{
    ScriptState& s = script();
    if (s.enabled) {
        if (s.dialogs.isEmpty()) {
            // When no handler is queued the dialog is rejected rather than shown, so it still goes
            // through its reject path and the caller gets Rejected.
            dialog->reject();
            return QDialog::Rejected;
        }
        // The handler's return value is passed back as the dialog result, unchanged.
        const int result = s.dialogs.dequeue()(dialog);
        return result;
    }
    return dialog->exec();
}

void databaseError(QWidget* parent, const QString& detail)
{
    // The system's own text first; the database's reason below it helps whoever reads it.
    QString text = QStringLiteral("数据库访问失败！");
    // The detail goes on its own line after passing through withFailureAdvice; an empty detail
    // leaves only the first line.
    if (!detail.isEmpty())
        text += QStringLiteral("\n") + withFailureAdvice(detail);
    message(parent, QStringLiteral("提示"), text, Icon::Information);
}

void DialogScript::enable()
{
    ScriptState& s = script();
    // Assigning a fresh state drops queued answers and recorded messages from any earlier run
    // before scripting is turned on.
    s = ScriptState();
    s.enabled = true;
}

void DialogScript::disable()
{
    // Also clears the record, so messages() is empty afterwards.
    script() = ScriptState();
}

bool DialogScript::isEnabled()
{
    return script().enabled;
}

void DialogScript::pushAnswer(QMessageBox::StandardButton answer)
{
    script().answers.enqueue(answer);
}

void DialogScript::pushFile(const QString& path)
{
    // An empty path is queued as an empty list, the same marker a cancel uses.
    script().files.enqueue(path.isEmpty() ? QStringList() : QStringList { path });
}

void DialogScript::pushFiles(const QStringList& paths)
{
    script().files.enqueue(paths);
}

void DialogScript::pushDialog(std::function<int(QDialog*)> handler)
{
    script().dialogs.enqueue(std::move(handler));
}

QList<ShownMessage> DialogScript::messages()
{
    // Returned by value, so messages shown later do not change the list already handed out.
    return script().shown;
}

QStringList DialogScript::messageTexts()
{
    QStringList texts;
    for (const ShownMessage& m : script().shown)
        texts << m.text;
    return texts;
}

void DialogScript::clearMessages()
{
    script().shown.clear();
}

int DialogScript::pendingAnswers()
{
    // Answers queued but not yet taken by message().
    return script().answers.size();
}

} // namespace kq::ui
