#pragma once

#include "core/forms/CancelFields.h"
#include "gui/forms/FieldBoxes.h"

#include <QDate>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace kq {

class DateEditBox;

// Page "完成信息" of the cancellation application: the licence being cancelled, its period of
// validity, the archive data, the cancellation kind and the completed work. It only moves
// values between its widgets and a CancelValues; the form does the database work.
class CancelCompletionPanel : public QWidget
{
    Q_OBJECT
public:
    explicit CancelCompletionPanel(QWidget* parent = nullptr);

    // Refills CbBlogout_kind and sLogout_kindList with the kinds of dictionary kind 11 whose
    // codes are above 70. False when they could not be read (the error was shown).
    bool fillKinds();

    CancelValues values() const;
    // Sets every control; an empty completion date leaves the picker's date as it is.
    void setValues(const CancelValues& values);

    // The completion picker's date before anything is read.
    static QDate initialCompleteDate() { return QDate(2006, 6, 22); }

    QLineEdit* Edtpermit_No;
    DateEditBox* EdtOldEffect_Date_Start;
    DateEditBox* EdtOldEffect_Date_Stop;
    DateEditBox* EdtFirst_time_setup;
    QLineEdit* EdtProject_record_no;
    QLineEdit* Edttotal_mine_charge;
    QComboBox* CbBlogout_kind;
    QLineEdit* Edtcomplete_area;
    QDateEdit* DTPcomplete_date;
    QPlainTextEdit* Mmorequest_logout_reason;
    QPlainTextEdit* Mmoproject_complate_info;
    QPlainTextEdit* Mmocheck_and_accept_idea;
    QPlainTextEdit* Mmoremark;

    // Codes of CbBlogout_kind's items, in item order.
    QStringList sLogout_kindList;

private:
    FieldBoxes m_boxes { this };
};

} // namespace kq
