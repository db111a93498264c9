/*
 * Implements an optional date field: a line edit whose validator lets through only digits and
 * dashes in the shape of a date, and a button that opens a calendar popup. parseDate is the single
 * reader behind dateText, date and hasInvalidText, and setDate is the single writer, which also
 * records the last valid text. normalise runs when editing finishes and puts the text back to that
 * last valid value whenever what was typed is not a date.
 */
#include "gui/forms/DateEditBox.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace kq {

namespace {

const QString DateFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

DateEditBox::DateEditBox(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_edit = new QLineEdit(this);
    m_edit->setFrame(false);
    m_edit->setPlaceholderText(QStringLiteral("年-月-日"));
    // Allows up to four digits, then optional "-" groups of up to two digits; slashes and time
    // parts cannot be typed, though parseDate still reads them from setDateText.
    m_edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,4}(-\\d{0,2}(-\\d{0,2})?)?")), m_edit));
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("calendarButton"));
    m_button->setArrowType(Qt::DownArrow);
    m_button->setToolTip(QStringLiteral("选择日期"));
    // The button never takes focus, so focus stays in the line edit, which setFocusProxy also
    // makes the target when the box itself is focused.
    m_button->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);

    connect(m_button, &QToolButton::clicked, this, &DateEditBox::showCalendar);
    connect(m_edit, &QLineEdit::editingFinished, this, &DateEditBox::normalise);
    // dateChanged fires on every text change, whether typed or set, and that includes partial or
    // invalid text.
    connect(m_edit, &QLineEdit::textChanged, this, [this] { Q_EMIT dateChanged(); });
}

DateEditBox::~DateEditBox()
{
    // The line edit outlives this object's members while QWidget's destructor runs; with the
    // focus in it, losing the focus then would run normalise() on freed members.
    disconnect(m_edit, nullptr, this, nullptr);
}

QDate DateEditBox::parseDate(const QString& input)
{
    // Only the first ten characters are tried with these formats, so "2024-03-05 10:00" reads as
    // 2024-03-05, and "2024/3/5" matches "yyyy/M/d".
    const QString text = input.trimmed().left(10);
    for (const QString& format : { DateFormat, QStringLiteral("yyyy-M-d"), QStringLiteral("yyyy/M/d") }) {
        const QDate d = QDate::fromString(text, format);
        if (d.isValid())
            return d;
    }
    // As a last try, the whole trimmed text is read as an ISO date; a failure gives a null QDate.
    const QDate d = QDate::fromString(input.trimmed(), Qt::ISODate);
    return d.isValid() ? d : QDate();
}

QString DateEditBox::dateText() const
{
    // The date is always re-rendered as yyyy-MM-dd; text that does not parse gives an empty
    // string, which looks the same as an empty box, so hasInvalidText tells the two apart.
    const QDate d = parseDate(m_edit->text());
    return d.isValid() ? d.toString(DateFormat) : QString();
}

void DateEditBox::setDateText(const QString& text)
{
    setDate(parseDate(text));
}

QString DateEditBox::text() const
{
    return m_edit->text();
}

bool DateEditBox::hasInvalidText() const
{
    return !m_edit->text().trimmed().isEmpty() && !parseDate(m_edit->text()).isValid();
}

QDate DateEditBox::date() const
{
    return parseDate(m_edit->text());
}

void DateEditBox::setDate(const QDate& date)
{
    // m_lastValid follows every programmatic set, so normalise later falls back to this value; an
    // invalid date empties both the text and the remembered value.
    m_lastValid = date.isValid() ? date.toString(DateFormat) : QString();
    m_edit->setText(m_lastValid);
}

void DateEditBox::clear()
{
    setDate(QDate());
}

void DateEditBox::normalise()
{
    // Blank or whitespace-only text means no date: the remembered value is dropped and any stray
    // spaces are removed.
    if (m_edit->text().trimmed().isEmpty()) {
        m_lastValid.clear();
        if (!m_edit->text().isEmpty())
            m_edit->clear();
        return;
    }
    const QDate d = parseDate(m_edit->text());
    // Text that does not parse keeps the previous m_lastValid, so typing "2024-02-30" over
    // "2024-02-01" goes back to "2024-02-01".
    if (d.isValid())
        m_lastValid = d.toString(DateFormat);
    // Rewriting only when the text differs avoids a spurious textChanged, and so a spurious
    // dateChanged, when the text is already in normal form.
    if (m_edit->text() != m_lastValid)
        m_edit->setText(m_lastValid);
}

void DateEditBox::showCalendar()
{
    // The popup is deleted when it closes, so each click builds a fresh calendar; the connections
    // below use popup as their context and go away with it.
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(popup);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* calendar = new QCalendarWidget(popup);
    calendar->setObjectName(QStringLiteral("calendar"));
    calendar->setGridVisible(true);
    calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Opens on today's date when the box holds no date or holds invalid text.
    calendar->setSelectedDate(date().isValid() ? date() : QDate::currentDate());
    auto* buttons = new QHBoxLayout;
    auto* today = new QPushButton(QStringLiteral("今天"), popup);
    auto* clearButton = new QPushButton(QStringLiteral("清空"), popup);
    buttons->addStretch();
    buttons->addWidget(today);
    buttons->addWidget(clearButton);
    layout->addWidget(calendar);
    layout->addLayout(buttons);

    // A click, and activated below (such as Enter), each set the date and close the popup.
    connect(calendar, &QCalendarWidget::clicked, popup, [this, popup](const QDate& d) {
        setDate(d);
        popup->close();
    });
    connect(calendar, &QCalendarWidget::activated, popup, [this, popup](const QDate& d) {
        setDate(d);
        popup->close();
    });
    connect(today, &QPushButton::clicked, popup, [this, popup] {
        setDate(QDate::currentDate());
        popup->close();
    });
    connect(clearButton, &QPushButton::clicked, popup, [this, popup] {
        clear();
        popup->close();
    });
    // Placed directly under the box, converted to screen coordinates.
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    calendar->setFocus();
}

} // namespace kq
