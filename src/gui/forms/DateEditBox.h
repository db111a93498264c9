#pragma once

#include <QDate>
#include <QWidget>

class QLineEdit;
class QToolButton;
class QCalendarWidget;

namespace kq {

// A date editor that may be empty: a line edit for typing "yyyy-MM-dd" and a drop-down
// button with a calendar and "清空". Typed text that is not a date is put back to the last
// valid value when the editor loses focus; until then the form's checks refuse it.
class DateEditBox : public QWidget
{
    Q_OBJECT
public:
    explicit DateEditBox(QWidget* parent = nullptr);
    ~DateEditBox() override;

    // "yyyy-MM-dd", or empty.
    QString dateText() const;
    // Accepts "yyyy-MM-dd" (also with a time part, or "yyyy/M/d"); anything else empties it.
    void setDateText(const QString& text);
    QDate date() const;
    void setDate(const QDate& date);
    void clear();
    bool isEmpty() const { return dateText().isEmpty(); }
    // The text as typed, and whether it is neither empty nor a date (such as "2024-02-30" or
    // an unfinished "2024-0"); the form's checks refuse that instead of storing no date.
    QString text() const;
    bool hasInvalidText() const;

    QLineEdit* lineEdit() const { return m_edit; }

    static QDate parseDate(const QString& text);

Q_SIGNALS:
    void dateChanged();

private:
    void showCalendar();
    void normalise();

    QLineEdit* m_edit = nullptr;
    QToolButton* m_button = nullptr;
    QString m_lastValid;
};

} // namespace kq
