// Writing a package archive of one large "Main.mdb": the program's archive writer against
// libzip's own file output (zip_open on the path, as the writer did before it had an output of
// its own), paired runs, wall and CPU time (see README.md). The archive is stored, as a package
// of scanned pages is.
#include "core/exchange/PackageArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>
#include <zip.h>

using namespace kq;

namespace {

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

bool libzipFileOutput(const QString& zipPath, const QString& databaseFile)
{
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_EXCL, &code);
    if (!za)
        return false;
    zip_source_t* src = zip_source_file(za, QFile::encodeName(databaseFile).constData(), 0, -1);
    const zip_int64_t index = src ? zip_file_add(za, PackageEntryName, src, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0 || zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_STORE, 0) < 0
        || zip_close(za) < 0) {
        zip_discard(za);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: archive_bench DATABASE [pairs=3]\n");
        return 2;
    }
    const QString database = args.at(1);
    const int pairs = args.size() > 2 ? args.at(2).toInt() : 3;
    const QString out = QFileInfo(database).absolutePath() + QStringLiteral("/archive_bench.zip");
    std::printf("| run | ours wall | ours CPU | libzip file output wall | CPU |\n|---|---|---|---|---|\n");
    for (int i = 1; i <= pairs; ++i) {
        double wall[2];
        double cpu[2];
        // Each side starts with no dirty pages of the other (sync) and the order alternates,
        // so neither pays for the other's writeback.
        for (int turn = 0; turn < 2; ++turn) {
            const int side = (i + turn) % 2;
            QFile::remove(out);
            sync();
            QElapsedTimer timer;
            timer.start();
            const double cpuStart = cpuSeconds();
            QString error;
            const bool ok = side == 0
                ? writePackageArchive(out, database, PackageCompression::Store, {}, &error)
                : libzipFileOutput(out, database);
            cpu[side] = cpuSeconds() - cpuStart;
            wall[side] = double(timer.nsecsElapsed()) / 1e9;
            if (!ok) {
                std::fprintf(stderr, "archive failed: %s\n", qPrintable(error));
                return 1;
            }
        }
        std::printf("| %d | %.2f s | %.2f s | %.2f s | %.2f s |\n", i, wall[0], cpu[0], wall[1], cpu[1]);
    }
    QFile::remove(out);
    return 0;
}
