/*
 * Gives the fuzz targets one process-wide QCoreApplication, one temporary folder made on first use
 * and kept for the process, and a way to write each input into that folder under a given name, so
 * readers that take paths can be fed.
 */
#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kq::fuzz {

void ensureApp()
{
    static int argc = 1;
    static char name[] = "kq-fuzz";
    static char* argv[] = { name, nullptr };
    // Kept for the whole process: destroying it among the static destructors at exit crashes.
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

QString scratchDir()
{
    static QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("kq-fuzz-XXXXXX")));
    return dir.path();
}

QString inputFile(const uint8_t* data, size_t size, const QString& name)
{
    const QString path = QDir(scratchDir()).filePath(name);
    QFile f(path);
    // A failed open or a short write stops the run with qFatal, so the target is never handed a
    // partial file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        qFatal("cannot write the fuzz input to %s", qPrintable(path));
    return path;
}

} // namespace kq::fuzz
