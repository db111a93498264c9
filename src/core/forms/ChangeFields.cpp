/*
 * Holds the static description of the change page's boxes, built once: two archive columns mapped
 * to the base row by an empty table, and three memos mapped to the change record table, each with
 * its ChangeValues member.
 */
#include "core/forms/ChangeFields.h"

namespace kq {

const QList<FieldOf<ChangeValues>>& ChangeFields()
{
    using V = ChangeValues;
    using K = FieldKind;
    constexpr auto Any = FieldKeys::Any;
    constexpr auto AsStored = FieldRead::AsStored;
    constexpr auto Blank = FieldEmpty::Blank;
    constexpr auto Keep = FieldEmpty::Keep;
    static const char* g = "申请信息";
    static const char* rec = ChangeRecordTable;
    // The setup date is read as stored, not as a day, and has the Keep empty rule, which
    // WriteChangeInfo reads through emptyFirstSetup.
    static const QList<FieldOf<V>> fields = {
        { "EdtFirst_time_setup", "首次设立时间", g, "", "first_time_setup", K::Date, 0, Any, AsStored, Keep,
            "", &V::firstTimeSetup },
        { "EdtProject_record_no", "项目档案号", g, "", "project_record_no", K::Text, 18,
            FieldKeys::PermitNumber, AsStored, FieldEmpty::Null, "", &V::projectRecordNo },
        { "MmoChange_reason", "变 更 原 因", g, rec, "change_reason", K::Memo, 1000, Any, AsStored, Blank, "",
            &V::changeReason },
        { "MmoRequest_reason", "申 请 理 由", g, rec, "request_reason", K::Memo, 1000, Any, AsStored, Blank,
            "", &V::requestReason },
        { "MmoComplate_info", "工作量完成情况及成果", g, rec, "complate_info", K::Memo, 1000, Any, AsStored,
            Blank, "", &V::complateInfo },
    };
    return fields;
}

} // namespace kq
