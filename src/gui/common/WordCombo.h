#pragma once

#include <QStringList>

class QComboBox;

namespace kq {

// Fills a coded drop-down from dictionary kind `kind`: the combo gets the entries' names (code
// 0 left out, in table order) and `codeList` their codes, so codeList[i] is the code of item
// i. Nothing is selected afterwards. A database error is shown ("数据库访问失败！") and gives
// false, with both lists empty.
bool FillWordCombo(QComboBox* combo, QStringList& codeList, int kind);

} // namespace kq
