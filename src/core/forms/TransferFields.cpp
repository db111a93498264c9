/*
 * Builds, once, the static table that describes each box of the transfer page. Each entry gives
 * the control name, label, group, and the table and column the box maps to. It also gives the
 * box's kind, length, allowed keys, how it is read, what an empty value stores, a unit suffix, and
 * the TransferValues member it binds. Store code picks one table's entries through fieldsOfRow, so
 * the table named in an entry decides which row a box is read from and written to.
 */
#include "core/forms/TransferFields.h"

namespace kq {

const QList<FieldOf<TransferValues>>& TransferFields()
{
    using V = TransferValues;
    using K = FieldKind;
    // Allowed keys are any text, digits with a decimal point for the 万元 amounts, and the
    // permit-number set for the old permit number and the archive number, both capped at 18
    // characters.
    constexpr auto Any = FieldKeys::Any;
    constexpr auto Digits = FieldKeys::DigitsAndPoint;
    constexpr auto Permit = FieldKeys::PermitNumber;
    // Memos and the archive number are read as stored, and every other box is read trimmed. Every
    // entry stores NULL when empty.
    constexpr auto AsStored = FieldRead::AsStored;
    constexpr auto Trimmed = FieldRead::Trimmed;
    constexpr auto Null = FieldEmpty::Null;
    // Group captions: the old permit, the transferor and the transfer situation.
    static const char* permit = "原许可证";
    static const char* body = "转让申请人";
    static const char* info = "转让情况";
    // Table aliases point at the header's constexpr arrays, which live for the whole program, as
    // the static list needs.
    static const char* tr = TransferTable;
    static const char* bo = TransferBodyTable;
    static const char* his = TransferHistoryTable;
    // The list is built on the first call and returned by reference, so every caller sees the same
    // entries at the same addresses. The two entries with an empty table, first_time_setup and
    // project_record_no, are the base row's archive columns, which ReadHistory reads from
    // mine_prospect_base_apply. Three entries carry a can't-be-empty message: the old permit
    // number, the transferor and the legal representative. The drop-downs bind CodedValue members.
    // Economy type uses 1, the same kind LicenceValues gives its economy type, and the acceptance
    // aim uses 18.
    static const QList<FieldOf<V>> fields = {
        { "EdtOld_Apply_No", "原 许 可 证号", permit, his, "Old_Apply_No", K::Text, 18, Permit, Trimmed, Null,
            "", &V::oldApplyNo, nullptr, 0, false, false, "原许可证号不能为空" },
        { "EdtOldEffect_Date_Start", "原 有  效 期", permit, his, "OldEffect_Date_Start", K::Date, 0, Any,
            Trimmed, Null, "", &V::oldEffectDateStart },
        { "EdtOldEffect_Date_Stop", "至", permit, his, "OldEffect_Date_Stop", K::Date, 0, Any, Trimmed, Null,
            "", &V::oldEffectDateStop, nullptr, 0, true },
        { "EdtAttornProposer", "申   请  人", body, bo, "Proposer", K::Text, 100, Any, Trimmed, Null, "",
            &V::proposer, nullptr, 0, false, true, "转让申请人不能为空" },
        { "EdtAttornLegal_Representative", "法定 代表人", body, bo, "Legal_Representative", K::Text, 20, Any,
            Trimmed, Null, "", &V::legalRepresentative, nullptr, 0, false, false, "转让法定代表人不能为空" },
        { "EdtAttornAdress", "地       址", body, bo, "Address", K::Text, 100, Any, Trimmed, Null, "",
            &V::address },
        { "EdtAttornTelephone", "电      话", body, bo, "Telephone", K::Text, 40, Any, Trimmed, Null, "",
            &V::telephone },
        { "EdtAttornPostalcode", "邮 政 编 号", body, bo, "Postalcode", K::Text, 6, Any, Trimmed, Null, "",
            &V::postalcode },
        { "EdtAttornLink_man", "联  系  人", body, bo, "Link_man", K::Text, 20, Any, Trimmed, Null, "",
            &V::linkMan },
        { "EdtAttornOpen_An_Account_bank", "开 户 银 行", body, bo, "bank_of_deposit", K::Text, 50, Any,
            Trimmed, Null, "", &V::bankOfDeposit },
        { "EdtAttornAccounts", "帐      号", body, bo, "Bank_account", K::Text, 30, Any, Trimmed, Null, "",
            &V::bankAccount },
        { "CbBAttornEconomy_Tpye", "经 济 类 型", body, bo, "economy_kind", K::Combo, 0, Any, Trimmed, Null,
            "", nullptr, &V::economyType, 1 },
        { "EdtFirst_time_setup", "首次设立时间", info, "", "first_time_setup", K::Date, 0, Any, Trimmed, Null,
            "", &V::firstTimeSetup },
        { "CbBAccept_Aim", "受 让  目 的", info, his, "Accept_Aim", K::Combo, 0, Any, Trimmed, Null, "",
            nullptr, &V::acceptAim, 18 },
        { "EdtAward_certificate_units", "原 发证机关", info, his, "Award_certificate_units", K::Text, 100,
            Any, Trimmed, Null, "", &V::awardCertificateUnits },
        { "EdtPrepare_layOut_size", "准备投资规模", info, tr, "prepare_layOut_size", K::Text, 10, Digits,
            Trimmed, Null, "万元", &V::prepareLayOutSize },
        { "EdtTransfer_price", "转 让 价 格", info, his, "Transfer_price", K::Text, 10, Digits, Trimmed, Null,
            "万元", &V::transferPrice },
        { "Edtevaluate_value", "探矿权评估值", info, his, "evaluate_value", K::Text, 10, Digits, Trimmed,
            Null, "万元", &V::evaluateValue },
        { "Edtright_disputed", "权属有无争议", info, his, "right_disputed", K::Text, 20, Any, Trimmed, Null,
            "", &V::rightDisputed },
        { "Edtevaluate_units_name", "评估机构名称", info, his, "evaluate_units_name", K::Text, 50, Any,
            Trimmed, Null, "", &V::evaluateUnitsName },
        { "Edtevaluate_units_No", "资 格 证 号", info, his, "evaluate_units_No", K::Text, 13, Any, Trimmed,
            Null, "", &V::evaluateUnitsNo },
        { "Edtfund_source", "勘查资金来源", info, his, "fund_source", K::Text, 50, Any, Trimmed, Null, "",
            &V::fundSource },
        { "DTPobtain_date", "矿权获得时间", info, his, "obtain_date", K::Date, 0, Any, Trimmed, Null, "",
            &V::obtainDate },
        { "Edtcomplated_lay_out", "完成的勘查投入", info, his, "complated_lay_out", K::Text, 10, Digits,
            Trimmed, Null, "万元", &V::complatedLayOut },
        { "EdtProject_record_no", "项目 档案号", info, "", "project_record_no", K::Text, 18, Permit, AsStored,
            Null, "", &V::projectRecordNo },
        { "Mmofund_condition", "受让人的资金条       件", info, tr, "fund_condition", K::Memo, 600, Any,
            AsStored, Null, "", &V::fundCondition },
        { "Mmotechnology_condition", "受让人的技术条       件", info, tr, "technology_condition", K::Memo,
            600, Any, AsStored, Null, "", &V::technologyCondition },
        { "Mmoequipment_condition", "受让人的设备条       件", info, tr, "equipment_condition", K::Memo, 600,
            Any, AsStored, Null, "", &V::equipmentCondition },
        { "Mmoobtain_mode", "探矿权 取得方       式", info, his, "obtain_mode", K::Memo, 600, Any, AsStored,
            Null, "", &V::obtainMode },
        { "Mmotransfer_reason_mode", "探矿权 转让原因及 方式", info, his, "transfer_reason_mode", K::Memo,
            600, Any, AsStored, Null, "", &V::transferReasonMode },
        { "Mmosurvey_evolve_info", "勘查工作进展情       况", info, his, "survey_evolve_info", K::Memo, 600,
            Any, AsStored, Null, "", &V::surveyEvolveInfo },
        { "Mmosuperior_idea", "转让人上级部门意见", info, his, "superior_idea", K::Memo, 600, Any, AsStored,
            Null, "", &V::superiorIdea },
        { "Dtpsuperior_sign_date", "意见时间", info, his, "superior_sign_date", K::Date, 0, Any, Trimmed,
            Null, "", &V::superiorSignDate },
    };
    return fields;
}

} // namespace kq
