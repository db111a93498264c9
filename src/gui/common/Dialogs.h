#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

namespace kq::ui {

// Every message box, file dialog and modal dialog of the program goes through these
// functions. A test switches on scripting and queues answers in advance; then nothing ever
// blocks on a modal window, and every message shown is recorded for the test to read.

enum class Icon { None, Information, Warning, Question, Critical };

QMessageBox::StandardButton message(QWidget* parent, const QString& title, const QString& text, Icon icon,
    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// Puts the text of a message box too tall for the screen into a scroll box, so its buttons
// stay reachable (message() does this for every box it shows).
void fitLongText(QMessageBox* box);

// "提示" with an OK button (information icon), and "警告" with a warning icon.
void info(QWidget* parent, const QString& text, const QString& title = QStringLiteral("提示"));
void warn(QWidget* parent, const QString& text, const QString& title = QStringLiteral("警告"));
// Yes/No question, No as default; true on Yes.
bool confirm(QWidget* parent, const QString& text, const QString& title, Icon icon = Icon::Warning);

QString openFileName(QWidget* parent, const QString& caption, const QString& filter, const QString& dir = {});
// Open-file dialog with multiple selection: the chosen files in the dialog's order, empty on cancel.
QStringList openFileNames(
    QWidget* parent, const QString& caption, const QString& filter, const QString& dir = {});
QString saveFileName(QWidget* parent, const QString& caption, const QString& filter, const QString& dir = {});
QString existingDirectory(QWidget* parent, const QString& caption, const QString& dir = {});

// Runs a modal dialog (dialog->exec()), or, when scripting, hands it to the next queued
// dialog handler (which may fill it in and accept or reject it) and returns its result.
int execDialog(QDialog* dialog);

// Shows a database error the way the system reports it ("数据库访问失败！").
void databaseError(QWidget* parent, const QString& detail);

struct ShownMessage
{
    QString title;
    QString text;
};

class DialogScript
{
public:
    // Scripting on: no modal window is ever shown. Clears queues and the record.
    static void enable();
    static void disable();
    static bool isEnabled();

    static void pushAnswer(QMessageBox::StandardButton answer); // for the next message()
    static void pushFile(const QString& path); // for the next file dialog ("" = cancel)
    static void pushFiles(const QStringList& paths); // for the next file dialog (empty = cancel)
    static void pushDialog(std::function<int(QDialog*)> handler); // for the next execDialog()

    static QList<ShownMessage> messages();
    static QStringList messageTexts();
    static void clearMessages();
    static int pendingAnswers();
};

} // namespace kq::ui
