/*
 * Opens an application print job against the main database, then either hands it to Qt's print
 * preview or writes it to a PDF file. Both entry points call openJob first. openJob turns a
 * not-found result into an information message and a failure into a database error, so the callers
 * just return on false. The preview renders pages inside the dialog's paintRequested signal, keeps
 * the latest render error, and reports it only after the dialog closes.
 */
#include "gui/print/ApplicationPrinting.h"

#include "core/print/ApplicationPrint.h"
#include "gui/common/Dialogs.h"

#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWidget>

namespace kq {

namespace {

// Opens the print job; a missing project or entry and a database error are shown here.
bool openJob(QWidget* parent, const QString& mineId, int applyId, ApplicationPrintJob* job)
{
    QString error;
    // Ok returns at once and NotFound shows its own message. Failed falls through to the database
    // error below, which shows the text the job wrote into error.
    switch (job->open(mineId, applyId, mainDb(), &error)) {
    case PrintStatus::Ok:
        return true;
    case PrintStatus::NotFound:
        ui::info(parent, QStringLiteral("没有可打印的申请，请先保存表单。"));
        return false;
    case PrintStatus::Failed:
        break;
    }
    ui::databaseError(parent, error);
    return false;
}

} // namespace

void PreviewApplicationPrint(QWidget* parent, const QString& mineId, int applyId)
{
    ApplicationPrintJob job;
    if (!openJob(parent, mineId, applyId, &job))
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(job.projectName());
    setupPrintPage(&printer);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintPreview"));
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    // Without a parent the dialog keeps its default size. With one it takes 90% of the top-level
    // window, so a 1280x720 window gives 1152x648.
    if (parent)
        dialog.resize(parent->window()->size() * 0.9);
    QString failure;
    // The lambda captures job and failure by reference. Both outlive it because ui::execDialog
    // runs the dialog within this function. Every repaint of the preview calls print again, so
    // failure ends up holding the error of the latest failing render.
    QObject::connect(
        &dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&job, &failure](QPrinter* target) {
            QString error;
            if (!job.print(target, nullptr, &error))
                failure = error;
        });
    ui::execDialog(&dialog);
    // The error is shown after the preview has closed, not from inside the paint handler.
    if (!failure.isEmpty())
        ui::databaseError(parent, failure);
}

void ExportApplicationPdf(QWidget* parent, const QString& mineId, int applyId, const QString& suggestedName)
{
    ApplicationPrintJob job;
    if (!openJob(parent, mineId, applyId, &job))
        return;
    QString path = ui::saveFileName(parent, QStringLiteral("导出PDF"), QStringLiteral("PDF 文件 (*.pdf)"),
        suggestedName + QStringLiteral(".pdf"));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    // The extension is added only when the name lacks it in any letter case: "a.PDF" stays as it
    // is, while "a" becomes "a.pdf".
    if (QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".pdf");
    QString error;
    if (job.writePdf(path, nullptr, &error))
        ui::info(parent, QStringLiteral("导出PDF成功！"));
    else
        ui::warn(parent, QStringLiteral("导出PDF失败！\n") + error);
}

} // namespace kq
