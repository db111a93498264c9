// A package's "Main.mdb" of any content: refused, or imported under new keys into a working
// database in one transaction.
#include "FuzzSupport.h"
#include "core/data/Database.h"
#include "core/exchange/PackageImport.h"

#include <QDir>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kq::fuzz::ensureApp();
    static const bool ready = [] {
        const QString path = QDir(kq::fuzz::scratchDir()).filePath(QStringLiteral("kqdata.mdb"));
        QString error;
        if (!kq::createDatabaseFile(path, kq::DatabaseContent::Template, &error)
            || !kq::openDatabaseFile(path, QLatin1String(kq::MainConnectionName), &error))
            qFatal("working database: %s", qPrintable(error));
        return true;
    }();
    (void)ready;
    const QString path = kq::fuzz::inputFile(data, size, QStringLiteral("Main.mdb"));
    const kq::ImportResult r = kq::ImportPackageDatabase(path, QStringLiteral("050201"));
    if (!r.ok() && r.text().isEmpty())
        std::abort();
    return 0;
}
