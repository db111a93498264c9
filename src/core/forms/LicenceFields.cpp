/*
 * Defines the static field table of the licence application's basic-information page and a lookup
 * by widget name. The table is built once, on its first call. LicenceStore walks it to read and
 * write columns, choosing the base or proposer table by each entry's row, and reaches each
 * LicenceValues member through the entry's member pointer.
 */
#include "core/forms/LicenceFields.h"

namespace kq {

const QList<FormField>& LicenceTextFields()
{
    using V = LicenceValues;
    // Short aliases keep each entry on one or two lines; they name the same enumerators.
    constexpr auto Base = FieldRow::Base;
    constexpr auto Proposer = FieldRow::Proposer;
    constexpr auto Text = FieldKind::Text;
    constexpr auto Memo = FieldKind::Memo;
    constexpr auto Any = FieldKeys::Any;
    constexpr auto Digits = FieldKeys::DigitsAndPoint;
    // Each entry's fields run objectName, caption, group, row, column, kind, maxLength, keys,
    // trimmedOnRead, unit, value. An entry added with row Base or Proposer joins that row's reads
    // and updates in LicenceStore, so its column must exist in that table. The six invest entries
    // hold the members LicenceChecks sums as funding, and the memos are the only entries read
    // untrimmed.
    static const QList<FormField> fields = {
        { "EdtProposer", "申   请   人", "申请人信息", Proposer, "Proposer", Text, 100, Any, true, "",
            &V::proposer },
        { "EdtAddress", "地        址", "申请人信息", Proposer, "Address", Text, 100, Any, true, "",
            &V::address },
        { "EdtLegal_Representative", "法定 代表人", "申请人信息", Proposer, "Legal_Representative", Text, 50,
            Any, true, "", &V::legalRepresentative },
        { "EdtLink_man", "联   系   人", "申请人信息", Proposer, "Link_man", Text, 20, Any, true, "",
            &V::linkMan },
        { "EdtTelephone", "电       话", "申请人信息", Proposer, "Telephone", Text, 20, FieldKeys::Telephone,
            true, "", &V::telephone },
        { "EdtPostalcode", "邮       编", "申请人信息", Proposer, "Postalcode", Text, 6, Digits, true, "",
            &V::postalcode },
        { "EdtOpen_An_Account_bank", "开 户  银 行", "申请人信息", Proposer, "bank_of_deposit", Text, 50, Any,
            true, "", &V::bankOfDeposit },
        { "EdtAccounts", "账       号", "申请人信息", Proposer, "Bank_account", Text, 50, Digits, true, "",
            &V::bankAccount },
        { "EdtProjet_Name", "矿 山  名 称", "勘查项目", Base, "projet_name", Text, 100, Any, true, "",
            &V::projetName },
        { "EdtGeography_location", "地 理  位 置", "勘查项目", Base, "geography_location", Text, 20, Any,
            true, "", &V::geographyLocation },
        { "EdtCertificate_No", "资 格 证 号", "勘查项目", Base, "certificate_no", Text, 14, Any, true, "",
            &V::certificateNo },
        { "EdTotal_area", "总   面  积", "勘查项目", Base, "total_area", Text, 10, Digits, true, "平方公里",
            &V::totalArea },
        { "EdtMoney_amount", "金额（万元）", "勘查项目", Base, "money_amount", Text, 10, Digits, true, "万元",
            &V::moneyAmount },
        { "EdtNational_invest", "中央", "勘查项目", Base, "national_invest", Text, 10, Digits, true, "万元",
            &V::nationalInvest },
        { "EdtLocal_invest", "地方", "勘查项目", Base, "local_invest", Text, 10, Digits, true, "万元",
            &V::localInvest },
        { "EdtEnterprise_invest", "企业", "勘查项目", Base, "enterprise_invest", Text, 10, Digits, true,
            "万元", &V::enterpriseInvest },
        { "EdtForeign_company_invest", "外商", "勘查项目", Base, "foreign_company_invest", Text, 10, Digits,
            true, "万元", &V::foreignCompanyInvest },
        { "EdtPersonal_invest", "个人", "勘查项目", Base, "personal_invest", Text, 10, Digits, true, "万元",
            &V::personalInvest },
        { "EdtOther_invest", "其他", "勘查项目", Base, "other_invest", Text, 10, Digits, true, "万元",
            &V::otherInvest },
        { "MmoWork_task_purpose", "工作任务目的", "勘查项目", Base, "work_task_purpose", Memo, 1000, Any,
            false, "", &V::workTaskPurpose },
        { "MmoMissionary_fitout", "工作人员配备", "勘查项目", Base, "missionary_fitout", Memo, 1000, Any,
            false, "", &V::missionaryFitout },
        { "MmoWorkload", "实物  工作量", "勘查项目", Base, "workload", Memo, 1000, Any, false, "",
            &V::workload },
        { "MmoFund_manage_mode", "价款处置方式", "勘查项目", Base, "fund_manage_mode", Memo, 100, Any, false,
            "", &V::fundManageMode },
    };
    return fields;
}

// Searches the table in order with qstrcmp and returns a pointer into the static list, which stays
// valid for the program's lifetime. It returns nullptr when no widget name matches, and a name
// listed twice would resolve to its first entry.
const FormField* findLicenceField(const char* objectName)
{
    for (const FormField& f : LicenceTextFields()) {
        if (qstrcmp(f.objectName, objectName) == 0)
            return &f;
    }
    return nullptr;
}

} // namespace kq
