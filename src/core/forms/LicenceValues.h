#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace kq {

// A coded drop-down as the user left it: the text it shows, its selected item (-1 when the
// text matches no item) and the code of that item (empty without a selected item).
struct CodedValue
{
    QString text;
    int index = -1;
    QString code;
};

// What saving a coded drop-down does to its column: a selected item writes its code (true,
// `column` = code); a cleared drop-down clears the column (true, `column` = NULL); a text that
// matches no item leaves the stored code alone (false).
inline bool codedColumnValue(const CodedValue& value, QVariant* column)
{
    if (value.text.trimmed().isEmpty()) {
        *column = QVariant();
        return true;
    }
    if (value.index >= 0 && !value.code.isEmpty()) {
        *column = value.code;
        return true;
    }
    return false;
}

// An edit box filled by a picker: it shows a name and keeps the code beside it.
struct PickedValue
{
    QString text;
    QString code;
};

// Everything page "基本信息" of the licence application holds, as the user typed it
// (nothing trimmed: a text of spaces is not empty).
struct LicenceValues
{
    // Applicant (proposer row).
    QString proposer;
    QString address;
    QString linkMan;
    QString bankOfDeposit;
    QString telephone;
    QString postalcode;
    QString legalRepresentative;
    QString bankAccount;

    // Base row.
    CodedValue economyType; // dictionary kind 1
    QString writeTableDate; // "yyyy-MM-dd", empty when the editor is empty
    QString projetName;
    PickedValue canton; // administrative division
    QString surveyUnits; // shown only; derived from the certificate number
    QString certificateNo;
    QString geographyLocation;
    QString totalArea;
    PickedValue surveyMineKind;
    CodedValue surveyPhase; // kind 2
    CodedValue obtainMethod; // kind 16
    QString moneyAmount;
    CodedValue projectProperty; // kind 3
    QString nationalInvest;
    QString localInvest;
    QString enterpriseInvest;
    QString foreignCompanyInvest;
    QString personalInvest;
    QString otherInvest;
    QString fundManageMode;
    QString workTaskPurpose;
    QString missionaryFitout;
    QString workload;
    CodedValue orgKind; // unit nature, kind 56

    bool operator==(const LicenceValues&) const = default;
};

inline bool operator==(const CodedValue& a, const CodedValue& b)
{
    return a.text == b.text && a.index == b.index && a.code == b.code;
}
inline bool operator==(const PickedValue& a, const PickedValue& b)
{
    return a.text == b.text && a.code == b.code;
}

// One planned survey-investment year (mine_prospect_survey_fare_app).
struct SurveyFareRow
{
    int id = 0;
    int applyId = 0;
    QString year;
    QString fare; // ten thousand yuan, as typed

    bool operator==(const SurveyFareRow&) const = default;
};

} // namespace kq
