// The print module's entry table (see cli/PrintModule.h).
#include "cli/PrintModule.h"
#include "core/print/ApplicationPrint.h"

#include <QGuiApplication>

namespace {

QCoreApplication* createApplication(int& argc, char** argv)
{
    // Only an unset QT_QPA_PLATFORM is forced to offscreen, so the module can build a
    // QGuiApplication without a display while a platform chosen in the environment still wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
}

kq::cli::PrintOutcome printPdf(
    const QString& mineId, int applyId, const QString& out, int* pages, QString* error)
{
    kq::ApplicationPrintJob job;
    // Each of open's three statuses maps to a command-line outcome; only Ok falls through to
    // writing the PDF.
    switch (job.open(mineId, applyId, kq::mainDb(), error)) {
    case kq::PrintStatus::Ok:
        break;
    case kq::PrintStatus::NotFound:
        return kq::cli::PrintOutcome::NotFound;
    case kq::PrintStatus::Failed:
        return kq::cli::PrintOutcome::DatabaseFailed;
    }
    return job.writePdf(out, pages, error) ? kq::cli::PrintOutcome::Ok : kq::cli::PrintOutcome::WriteFailed;
}

} // namespace

// The one symbol the module exports (everything else is hidden at link time).
extern "C" __attribute__((visibility("default"))) const kq::cli::PrintModuleEntries* kqPrintModuleEntries()
{
    // A function-local static is built once, so the returned pointer stays valid for as long as
    // the module is loaded; the initializers follow the member order of PrintModuleEntries.
    static const kq::cli::PrintModuleEntries entries { kq::cli::PrintModuleVersion, &createApplication,
        &printPdf };
    return &entries;
}
