#pragma once

#include "core/data/Database.h"
#include "core/exchange/ExchangeStatus.h"
#include "core/exchange/PackageArchive.h"

#include <QString>
#include <functional>

namespace kq {

// The file name of a project's package: its caption with every character that cannot stand
// in a file name on Windows or Unix (\ / : * ? " < > | and control characters) replaced by
// "_", blanks and dots trimmed from the end, device names such as "CON" prefixed with "_", and
// shortened to fit common file systems. Empty (with `error`) when nothing usable is left.
QString packageFileName(const QString& caption, QString* error = nullptr);

// The package path in `folder` (a separator is added between folder and name).
QString packageFilePath(const QString& folder, const QString& caption, QString* error = nullptr);

struct ExportRequest
{
    QString mineId;
    QString busiNo; // business whose steps run and whose code goes into reportflag
    QString folder; // target folder; must exist
    QString packageName; // project caption as the project list shows it
    bool overwrite = false;
    // Template database; empty: "datamodal.dll" in the program folder, or, when that is
    // missing, a new database made from the program's schema.
    QString templatePath;
    PackageCompression compression = PackageCompression::Auto;
};

struct ExportResult
{
    ExchangeStatus status = ExchangeStatus::Failed;
    QString packagePath;
    QString error;
    bool exists = false; // refused because the package exists and overwrite was not given
    PackageCompression compression = PackageCompression::Auto; // what the archive used
};

// Steps 1 to 18 copy the project's tables into the package database (at most one step per
// table of the project's table tree, then the package mark); step 19 writes the archive.
// `position` runs from 0 to 100 within each step.
inline constexpr int ExportArchiveStep = 19;
using ExportProgress = std::function<void(int step, int position)>;

// Writes the project's package. The completeness check is the caller's (it decides how the
// faults are shown). Everything is built in a private temporary folder beside the target
// and the finished package is moved into place last: a failure leaves no file behind and an
// existing package untouched; an existing package is replaced only with `overwrite`.
ExportResult ExportPackage(
    const ExportRequest& request, const ExportProgress& progress = {}, QSqlDatabase db = mainDb());

} // namespace kq
