#pragma once

#include "core/forms/ChangeFields.h"
#include "gui/forms/FieldBoxes.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QToolButton;

namespace kq {

class DateEditBox;

// The page "申请信息" of the change, continuation and retention form: the first grant date and
// archive number of the base row, the change record's boxes and memos, and the application's
// list of old permit numbers with its two buttons. It only moves values in and out; the form
// does the database work.
class ChangeApplyPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ChangeApplyPanel(QWidget* parent = nullptr);

    ChangeValues values() const;
    // Everything but the permit list, which setPermitNumbers fills.
    void setValues(const ChangeValues& values);
    QStringList permitNumbers() const;
    void setPermitNumbers(const QStringList& numbers);
    void setChangeKindEnabled(bool enabled);

    QLabel* labChangeApply;
    DateEditBox* EdtFirst_time_setup;
    QLineEdit* EdtProject_record_no;
    QCheckBox* CBxProposerChange;
    QCheckBox* CBxSurvey_mine_kind;
    QCheckBox* CBxDiggingsChange;
    QPlainTextEdit* MmoChange_reason;
    QPlainTextEdit* MmoRequest_reason;
    QPlainTextEdit* MmoComplate_info;
    QLineEdit* Edtpermit_no;
    QListWidget* Lbxpermit_no;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;

private:
    FieldBoxes m_boxes { this };
};

} // namespace kq
