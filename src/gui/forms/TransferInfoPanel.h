#pragma once

#include "core/forms/TransferFields.h"
#include "gui/forms/FieldBoxes.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace kq {

class DateEditBox;

// Page "转让信息" of the transfer application: the old permit, the transferor ("转让申请人"),
// the transfer history and the transferee's conditions. It only moves values between its
// widgets and a TransferValues; the form does the database work.
class TransferInfoPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TransferInfoPanel(QWidget* parent = nullptr);

    // Refills the two coded drop-downs (kind 1 and kind 18) and their code lists. False when
    // one of them could not be read (the error was shown).
    bool fillCombos();

    TransferValues values() const;
    void setValues(const TransferValues& values);

    QLabel* labAttornApply;
    QLineEdit* EdtOld_Apply_No;
    DateEditBox* EdtOldEffect_Date_Start;
    DateEditBox* EdtOldEffect_Date_Stop;
    QLineEdit* EdtAttornProposer;
    QLineEdit* EdtAttornLegal_Representative;
    QLineEdit* EdtAttornAdress;
    QLineEdit* EdtAttornTelephone;
    QLineEdit* EdtAttornPostalcode;
    QLineEdit* EdtAttornLink_man;
    QLineEdit* EdtAttornOpen_An_Account_bank;
    QLineEdit* EdtAttornAccounts;
    QComboBox* CbBAttornEconomy_Tpye;
    DateEditBox* EdtFirst_time_setup;
    QComboBox* CbBAccept_Aim;
    QLineEdit* EdtAward_certificate_units;
    QLineEdit* EdtPrepare_layOut_size;
    QLineEdit* EdtTransfer_price;
    QLineEdit* Edtevaluate_value;
    QLineEdit* Edtright_disputed;
    QLineEdit* Edtevaluate_units_name;
    QLineEdit* Edtevaluate_units_No;
    QLineEdit* Edtfund_source;
    DateEditBox* DTPobtain_date;
    QLineEdit* Edtcomplated_lay_out;
    QLineEdit* EdtProject_record_no;
    QPlainTextEdit* Mmofund_condition;
    QPlainTextEdit* Mmotechnology_condition;
    QPlainTextEdit* Mmoequipment_condition;
    QPlainTextEdit* Mmoobtain_mode;
    QPlainTextEdit* Mmotransfer_reason_mode;
    QPlainTextEdit* Mmosurvey_evolve_info;
    QPlainTextEdit* Mmosuperior_idea;
    DateEditBox* Dtpsuperior_sign_date;

    // Codes of the drop-downs' items, in item order.
    QStringList sAttornEconomy_TpyeList;
    QStringList sAttornAccept_AimList;

private:
    FieldBoxes m_boxes { this };
};

} // namespace kq
