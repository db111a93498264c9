#pragma once

#include "core/forms/ChangeValues.h"
#include "core/forms/FieldTable.h"

namespace kq {

inline constexpr char ChangeRecordTable[] = "mine_prospect_change_apply";

// The boxes of page "申请信息" of the change, continuation and retention form: the base row's
// archive columns and the change record's memos. The three change-content boxes and the permit
// list are described by ChangeValues' own members.
const QList<FieldOf<ChangeValues>>& ChangeFields();

} // namespace kq
