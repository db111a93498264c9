#pragma once

#include <QString>

namespace kq {

// What a library's failure text (SQLite, the C library, libzip, Qt) means for the user, as a
// Chinese sentence that says what to do: disk full, database locked, no permission, disk
// error, damaged database. Empty when the text is none of those.
QString failureAdvice(const QString& libraryText);

// `text` with the advice for what it contains on a line of its own after it (unchanged when
// there is none), so the library's words remain only as a detail.
QString withFailureAdvice(const QString& text);

} // namespace kq
