#pragma once

#include <QString>

class QCoreApplication;

namespace kq::cli {

// Printing lays out pages with Qt Gui, which brings about thirty shared libraries (fonts,
// shaping, X11, EGL) that every other command would load at its start for nothing. The
// command line therefore takes the print code from a module of its own beside the program,
// opened only for `print`. The module exports one C function returning this table.

// Raised whenever the table or the meaning of an entry changes; a module of another version
// is refused.
constexpr int PrintModuleVersion = 1;

enum class PrintOutcome { Ok, NotFound, DatabaseFailed, WriteFailed };

struct PrintModuleEntries
{
    int version;
    // The application object printing needs: a QGuiApplication, on the offscreen platform
    // unless one is chosen.
    QCoreApplication* (*createApplication)(int& argc, char** argv);
    // Prints project `mineId` (`applyId` 0: every entry) of the main connection as an A4 PDF
    // at `out`; `pages` receives the page count, `error` what went wrong.
    PrintOutcome (*printPdf)(
        const QString& mineId, int applyId, const QString& out, int* pages, QString* error);
};

using PrintModuleEntryFunction = const PrintModuleEntries* (*)();
#define KQ_PRINT_MODULE_ENTRY "kqPrintModuleEntries"

// The module's entries, loaded from the program's folder (or, for a program elsewhere in the
// build tree, where the build made it); null with `error` naming the file when it is missing
// or unusable.
const PrintModuleEntries* printModule(QString* error);

} // namespace kq::cli
