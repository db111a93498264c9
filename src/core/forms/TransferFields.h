#pragma once

#include "core/forms/FieldTable.h"
#include "core/forms/TransferValues.h"

namespace kq {

inline constexpr char TransferTable[] = "mine_prospect_transfer_apply";
inline constexpr char TransferBodyTable[] = "Mine_prospect_trans_body_apply";
inline constexpr char TransferHistoryTable[] = "mine_prospect_transfer_apphis";

// Every box of page "转让信息" in its printed order: the old permit, the transferor, the
// history shared by the project's applications, the transfer row's conditions and the base
// row's archive columns.
const QList<FieldOf<TransferValues>>& TransferFields();

} // namespace kq
