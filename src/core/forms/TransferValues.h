#pragma once

#include "core/forms/LicenceValues.h"

#include <QString>

namespace kq {

// Everything page "转让信息" of the transfer application holds, as the user typed it (nothing
// trimmed). Dates are "yyyy-MM-dd" or empty.
struct TransferValues
{
    // Transfer row (mine_prospect_transfer_apply), one per application.
    QString prepareLayOutSize;
    QString fundCondition;
    QString technologyCondition;
    QString equipmentCondition;

    // Transferor (Mine_prospect_trans_body_apply); the same for every application of a project.
    QString proposer;
    QString legalRepresentative;
    QString address;
    QString telephone;
    QString postalcode;
    QString linkMan;
    QString bankOfDeposit;
    QString bankAccount;
    CodedValue economyType; // dictionary kind 1

    // History (mine_prospect_transfer_apphis), one row shared by the project's applications.
    QString oldApplyNo;
    QString oldEffectDateStart;
    QString oldEffectDateStop;
    CodedValue acceptAim; // dictionary kind 18
    QString awardCertificateUnits;
    QString transferPrice;
    QString evaluateValue;
    QString rightDisputed;
    QString evaluateUnitsName;
    QString evaluateUnitsNo;
    QString fundSource;
    QString obtainDate;
    QString complatedLayOut;
    QString obtainMode;
    QString transferReasonMode;
    QString surveyEvolveInfo;
    QString superiorIdea;
    QString superiorSignDate;

    // The application's base row.
    QString firstTimeSetup;
    QString projectRecordNo;

    bool operator==(const TransferValues&) const = default;
};

// The keys of one transfer entry's rows.
struct TransferKeys
{
    int transferId = 0; // ID of the entry's transfer row
    int bodyId = 0; // ID of the entry's transferor row (0 without one)
    int relId = 0; // ID of the entry's history link
    int hisId = 0; // His_ID of the project's history row, 0 while there is none
};

} // namespace kq
