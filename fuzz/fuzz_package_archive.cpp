// A ".dat" file of any content: its "Main.mdb" unpacked into a fresh file, or refused.
#include "FuzzSupport.h"
#include "core/data/Database.h"
#include "core/exchange/PackageArchive.h"

#include <QDir>
#include <QFile>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kq::fuzz::ensureApp();
    const QString package = kq::fuzz::inputFile(data, size, QStringLiteral("input.dat"));
    const QString target = QDir(kq::fuzz::scratchDir()).filePath(QStringLiteral("Main.mdb"));
    QFile::remove(target);
    QString error;
    const kq::ExchangeStatus status
        = kq::extractPackageDatabase(package, target, kq::DefaultPackageSizeLimit, {}, {}, &error);
    // A refusal leaves no file; what is unpacked starts with a database header.
    if (status != kq::ExchangeStatus::Ok && (error.isEmpty() || QFile::exists(target)))
        std::abort();
    if (status == kq::ExchangeStatus::Ok && !kq::isSqliteFile(target))
        std::abort();
    return 0;
}
