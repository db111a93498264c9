/*
 * Holds the static description of the cancellation page's boxes, built once on first call. Each
 * entry pairs a box name and label with the page, table and column it maps to, its kind and
 * limits, how it is read and emptied, and the CancelValues member it fills. The stores pick
 * entries per table from this one list.
 */
#include "core/forms/CancelFields.h"

namespace kq {

const QList<FieldOf<CancelValues>>& CancelFields()
{
    using V = CancelValues;
    using K = FieldKind;
    // Short local names keep each entry on one or two lines; Permit marks the two number boxes,
    // licence and archive, both capped at 18 characters.
    constexpr auto Any = FieldKeys::Any;
    constexpr auto Permit = FieldKeys::PermitNumber;
    constexpr auto AsStored = FieldRead::AsStored;
    constexpr auto Trimmed = FieldRead::Trimmed;
    constexpr auto Day = FieldRead::Day;
    constexpr auto Blank = FieldEmpty::Blank;
    constexpr auto Keep = FieldEmpty::Keep;
    // Every entry is on page g; c names the cancellation table, and an entry with an empty table
    // maps to the base row instead, which ReadArchiveInfo selects with fieldsOfRow(..., "").
    static const char* g = "完成信息";
    static const char* c = CompletionTable;
    // The list keeps the printed order; the licence number and fee are read trimmed, dates as
    // days, and the area and memos as stored.
    static const QList<FieldOf<V>> fields = {
        { "Edtpermit_No", "许 可 证 号*", g, c, "permit_No", K::Text, 18, Permit, Trimmed, Blank, "",
            &V::permitNo },
        // The old period keeps its stored dates when left empty.
        { "EdtOldEffect_Date_Start", "有 效 期", g, c, "OldEffect_Date_Start", K::Date, 0, Any, Day, Keep, "",
            &V::oldEffectStart },
        { "EdtOldEffect_Date_Stop", "至", g, c, "OldEffect_Date_Stop", K::Date, 0, Any, Day, Keep, "",
            &V::oldEffectStop, nullptr, 0, true },
        { "EdtFirst_time_setup", "首次设立时间", g, "", "first_time_setup", K::Date, 0, Any, Day, Keep, "",
            &V::firstTimeSetup },
        { "EdtProject_record_no", "项目档案号", g, "", "project_record_no", K::Text, 18, Permit, AsStored,
            FieldEmpty::Null, "", &V::projectRecordNo },
        { "Edttotal_mine_charge", "累计缴纳使用费", g, c, "total_mine_charge", K::Text, 8, Any, Trimmed,
            Blank, "万元", &V::totalMineCharge },
        // Only a chosen kind is written: a kind the list does not offer stays stored.
        { "CbBlogout_kind", "注销类型*", g, c, "logout_kind", K::Combo, 0, Any, Trimmed, Keep, "", nullptr,
            &V::logoutKind, LogoutKindWords },
        { "Edtcomplete_area", "完 成 面 积", g, c, "complete_area", K::Text, 10, Any, AsStored, Blank,
            "平方公里", &V::completeArea },
        { "DTPcomplete_date", "完成时间", g, c, "complete_date", K::Day, 0, Any, Day, FieldEmpty::Null, "",
            &V::completeDate },
        { "Mmorequest_logout_reason", "注 销 理 由", g, c, "request_logout_reason", K::Memo, 100, Any,
            AsStored, Blank, "", &V::requestLogoutReason },
        { "Mmoproject_complate_info", "项目完成情况", g, c, "project_complate_info", K::Memo, 1000, Any,
            AsStored, Blank, "", &V::projectComplateInfo },
        { "Mmocheck_and_accept_idea", "完成验收意见", g, c, "check_and_accept_idea", K::Memo, 1000, Any,
            AsStored, Blank, "", &V::checkAndAcceptIdea },
        { "Mmoremark", "备        注", g, c, "remark", K::Memo, 1000, Any, AsStored, Blank, "", &V::remark },
    };
    // A reference to the static list is returned, so the pointers that fieldsOfRow hands out into
    // it stay valid.
    return fields;
}

} // namespace kq
