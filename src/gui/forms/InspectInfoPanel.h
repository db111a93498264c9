#pragma once

#include "core/forms/InspectValues.h"

#include <QHash>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kq {

class DateEditBox;

// Page "年检信息一" of the annual inspection: the licence, the year's funding, the drilling
// work and the technical staff, in two columns of caption and box. It only moves values
// between its widgets and an InspectValues; the form does the database work and the pickers.
class InspectInfoPanel : public QWidget
{
    Q_OBJECT
public:
    explicit InspectInfoPanel(QWidget* parent = nullptr);

    // Refills CbBEconomy_Tpye and its code list from dictionary kind 1 (the error is shown).
    bool fillEconomy();

    // Every text box and the coded fields; memos of the second page are not here.
    InspectValues values() const;
    void setValues(const InspectValues& values);

    // The text box stored in `column`, or nullptr.
    QLineEdit* textBox(const QString& column) const { return m_boxes.value(column); }

    QLineEdit* EdtMine_Name;
    QLineEdit* EdtPermit_No;
    QLineEdit* EdtProposer;
    QLineEdit* edtsurvey_units;
    QPushButton* sbtn_SelUnit;
    QComboBox* CbBEconomy_Tpye;
    QLineEdit* EdtCertificate_no;
    DateEditBox* dtpPeriod_Of_Validity_Start;
    DateEditBox* dtpPeriod_Of_Validity_End;
    QLineEdit* EdtSurvey_mine_kind;
    QPushButton* sbtnSelMineKind;
    QLineEdit* EdtTotal_area;
    DateEditBox* dtpFill_In_Form_Date;
    QLineEdit* EdtYear;

    // Codes of CbBEconomy_Tpye's items, in item order.
    QStringList economyCodes;

private:
    QLabel* caption(const QString& text, bool blue);

    QHash<QString, QLineEdit*> m_boxes; // by column
};

} // namespace kq
