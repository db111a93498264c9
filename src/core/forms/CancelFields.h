#pragma once

#include "core/forms/CancelValues.h"
#include "core/forms/FieldTable.h"

namespace kq {

inline constexpr char CompletionTable[] = "mine_prospect_complete_apply";

// Every box of page "完成信息" of the cancellation form, in its printed order: the
// cancellation row's columns and the base row's archive columns.
const QList<FieldOf<CancelValues>>& CancelFields();

} // namespace kq
