#pragma once

class QCoreApplication;

namespace kq::ui {

// Loads Qt's own Simplified Chinese texts (the standard buttons "确定", "是", "否", "取消", the
// file dialogs) into the application, so the program's boxes and dialogs speak one language.
// Returns false when the translation is not installed; Qt then keeps its English texts.
bool installQtTranslation(QCoreApplication& app);

} // namespace kq::ui
