/*
 * Defines the two static field tables of the annual inspection form: the text boxes of its first
 * page and the memos of its second. Each table is built once, on its first call, and returned by
 * reference, so its entries and their string pointers stay valid for the rest of the program.
 */
#include "core/forms/InspectValues.h"

namespace kq {

const QList<InspectTextField>& InspectTextFields()
{
    // Each entry reads widget name, caption, unit, column, length limit, digits flag. The order is
    // the page order, left box then right box of each row, so moving an entry moves its box on the
    // page. The digits flag is false for the seven boxes before Telephone and true from Telephone
    // onward; amounts carry the unit 万元, drilling loads 米 and staff counts 人.
    static const QList<InspectTextField> fields = {
        { "EdtMine_Name", "项 目 名 称", "", "PROJET_NAME", 200, false },
        { "EdtPermit_No", "许 可 证 号", "", "Permit_No", 18, false },
        { "EdtProposer", "探 矿 权 人", "", "PROPOSER", 100, false },
        { "edtsurvey_units", "勘 查 单 位", "", "SURVEY_UNITS", 200, false },
        { "EdtCertificate_no", "勘查资格证号", "", "Certificate_no", 14, false },
        { "EdtTotal_area", "勘 查 面 积", "", "TOTAL_AREA", 50, false },
        { "EdtFill_In_Form_Person", "填   表  人", "", "Fill_In_Form_Person", 10, false },
        { "edtTelephone", "联 系 电 话", "", "Telephone", 13, true },
        { "EdtYear", "年 检 年 度", "", "Year", 13, true },
        { "EdtRes_Survey_Cost", "国土资源调查费", "万元", "Res_Survey_Cost", 20, true },
        { "edtCountry_Finance_Allowance", "中央财政补贴", "万元", "Country_Finance_Allowance", 13, true },
        { "edtCountry_Res_Repair_Cost", "中央资源补偿费", "万元", "Country_Res_Repair_Cost", 20, true },
        { "edtCountry_Finance_Devotion", "中央财政投入", "万元", "Country_Finance_Devotion", 13, true },
        { "edtCountry_Finance_Expert", "中央财政专项", "万元", "Country_Finance_Expert", 20, true },
        { "edtLocality_Res_Repair_Cost", "地方资源补偿费", "万元", "Locality_Res_Repair_Cost", 13, true },
        { "edtApanage_Prospect_Cost", "属地化地勘费", "万元", "Apanage_Prospect_Cost", 20, true },
        { "edtLocality_Finance_Devotion", "地方财政投入", "万元", "Locality_Finance_Devotion", 13, true },
        { "edtLocality_Finance_Allowance", "地方财政专项", "万元", "Locality_Finance_Allowance", 20, true },
        { "edtHkMcTw_Enterprise_Devotion", "港澳台企业投入", "万元", "HkMcTw_Enterprise_Devotion", 13, true },
        { "edtEnterprise_Devotion", "企事业投入", "万元", "Enterprise_Devotion", 20, true },
        { "edtIndividual_Devotion", "个 人 投 入", "万元", "Individual_Devotion", 13, true },
        { "edtFordOuter_Enterprise_Devotion", "涉外企业投入", "万元", "FordOuter_Enterprise_Devotion", 20,
            true },
        { "edtYear_Excess_Devotion", "本年超额投入", "万元", "Year_Excess_Devotion", 13, true },
        { "edtOther_Fund_Devotion", "其它资金投入", "万元", "Other_Fund_Devotion", 20, true },
        { "edtDelve_Drilling_Load", "坑探工作量", "米", "Delve_Drilling_Load", 20, true },
        { "edtMachine_Drilling_Load", "机械岩芯钻探", "米", "Machine_Drilling_Load", 20, true },
        { "edtFleet_Well_Load", "浅井工作量", "米", "Fleet_Well_Load", 13, true },
        { "edtSlot_Drilling_Load", "槽探工作量", "米", "Slot_Drilling_Load", 20, true },
        { "edtIntermediate_Technician", "中级技术人员", "人", "Intermediate_Technician", 20, true },
        { "edtHigher_Technician", "高级技术人员", "人", "Higher_Technician", 20, true },
        { "edtGeology_Technician", "地质技术人员", "人", "Geology_Technician", 20, true },
        { "edtElementary_Technician", "初级技术人员", "人", "Elementary_Technician", 20, true },
        { "edtProspect_Technician", "探矿技术人员", "人", "Prospect_Technician", 20, true },
        { "edtPhysical_Chemistry_Technician", "物化探技术人员", "人", "Physical_Chemistry_Technician", 20,
            true },
        { "edtOther_Technician", "其它技术人员", "人", "Other_Technician", 20, true },
    };
    return fields;
}

const QList<InspectMemoField>& InspectMemoFields()
{
    // Memos have no caption, unit or length limit here. Their columns share InspectValues::texts
    // with the text columns, so a column name repeated across the two tables would make two
    // widgets read and write one value.
    static const QList<InspectMemoField> fields = {
        { "mmoPerambulate_Production", "Perambulate_Production" },
        { "mmoExist_Mostly_Problem", "Exist_Mostly_Problem" },
        { "mmoUse_Cost_Pay_Instance", "Use_Cost_Pay_Instance" },
    };
    return fields;
}

} // namespace kq
