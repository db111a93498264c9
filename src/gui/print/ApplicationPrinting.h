#pragma once

#include <QString>

class QWidget;

namespace kq {

// The window side of printing an application (`applyId` 0: every application of the project
// and its materials list). Both read what is stored; the caller saves pending input first.

// Qt's print preview ("打印预览"); its print button sends the pages to the chosen printer.
void PreviewApplicationPrint(QWidget* parent, const QString& mineId, int applyId);

// Asks for a file name (suggesting `suggestedName`.pdf) and writes the PDF there atomically;
// tells the user how it went.
void ExportApplicationPdf(QWidget* parent, const QString& mineId, int applyId, const QString& suggestedName);

} // namespace kq
