#pragma once

#include "core/forms/LicenceValues.h"
#include "gui/forms/FieldBoxes.h"

#include <QHash>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QToolButton;
class QPushButton;
class QGridLayout;

namespace kq {

class DateEditBox;
class SurveyFareModel;

// Page "基本信息" of the licence application: the applicant block "申请人信息", the project's
// base information, the sources of funds, the survey-investment grid and the four memos.
// It only moves values between its widgets and a LicenceValues; the form it sits on does the
// database work and handles the buttons.
class LicenceBaseInfoPanel : public QWidget
{
    Q_OBJECT
public:
    explicit LicenceBaseInfoPanel(QWidget* parent = nullptr);

    // Refills the five coded drop-downs and their code lists from the dictionary. False when
    // one of them could not be read (the error was shown).
    bool fillCombos();

    LicenceValues values() const;
    void setValues(const LicenceValues& values);

    // The code kept with a picker-filled box (its hint), and setting name and code together.
    static QString pickedCode(const QLineEdit* edit);
    static void setPicked(QLineEdit* edit, const QString& name, const QString& code);

    SurveyFareModel* fareModel() const { return m_fareModel; }

    // Applicant.
    QLineEdit* EdtProposer;
    QLineEdit* EdtAddress;
    QLineEdit* EdtLink_man;
    QLineEdit* EdtOpen_An_Account_bank;
    QComboBox* CbBEconomy_Tpye;
    QLineEdit* EdtTelephone;
    QLineEdit* EdtPostalcode;
    QLineEdit* EdtLegal_Representative;
    QLineEdit* EdtAccounts;
    QComboBox* CbBIN_ORGKIND;
    // Base information.
    DateEditBox* DtpWrite_Table_Date;
    QLineEdit* EdtProjet_Name;
    QLineEdit* EdtCanton;
    QPushButton* sbtn_SelCanton;
    QLineEdit* EdtSurvey_Units;
    QPushButton* sbtn_SelUnit;
    QLineEdit* EdtCertificate_No;
    QLineEdit* EdtGeography_location;
    QPushButton* sbtn_SelCanton1;
    QLineEdit* EdTotal_area;
    QLineEdit* EdSurvey_mine_kind;
    QPushButton* sbtnSelMineKind;
    QComboBox* CbBSurvey_phase;
    QComboBox* CbBMine_obtain_method;
    QLineEdit* EdtMoney_amount;
    QComboBox* CbBProject_property;
    QLineEdit* EdtNational_invest;
    QLineEdit* EdtLocal_invest;
    QLineEdit* EdtEnterprise_invest;
    QLineEdit* EdtForeign_company_invest;
    QLineEdit* EdtPersonal_invest;
    QLineEdit* EdtOther_invest;
    QTableView* DBGrid1;
    QToolButton* sbtn_Add;
    QToolButton* sbtn_Delete;
    QPlainTextEdit* MmoFund_manage_mode;
    QPlainTextEdit* MmoWork_task_purpose;
    QPlainTextEdit* MmoMissionary_fitout;
    QPlainTextEdit* MmoWorkload;

    // Codes of the drop-downs' items, in item order.
    QStringList economyCodes;
    QStringList surveyPhaseCodes;
    QStringList projectPropertyCodes;
    QStringList obtainMethodCodes;
    QStringList orgKindCodes;

    // The money boxes (万元) and the applicant's numbers take only digits (and the point) on the
    // licence form, which is the default; the forms derived from it let them take any text.
    // The area box keeps its filter on every form.
    void setDigitsOnly(bool digitsOnly);

private:
    // Boxes described by the licence field table (LicenceTextFields), from the field factory.
    QLineEdit* textBox(const char* name);
    QPlainTextEdit* memoBox(const char* name);
    QPushButton* pickerButton(const char* name, const QString& text);
    QLabel* caption(const QString& text, bool required);

    SurveyFareModel* m_fareModel = nullptr;
    FieldBoxes m_boxes { this };
};

} // namespace kq
