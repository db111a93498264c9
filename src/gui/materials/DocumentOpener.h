#pragma once

#include <QString>
#include <functional>

namespace kq {

// Opens a file with the program the desktop associates with its type. The call goes through a
// replaceable function so that tests can record it instead of launching programs.
using DocumentOpener = std::function<bool(const QString& filePath)>;

// Replaces the opener; an empty function restores the desktop's.
void setDocumentOpener(DocumentOpener opener);

// Opens `filePath` with the current opener; true when the request was handed over.
bool openDocumentFile(const QString& filePath);

} // namespace kq
