/*
 * Finds and opens the print module library, checks its entry table and returns it. The table is
 * cached after the first successful load.
 */
#include "cli/PrintModule.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace kq::cli {

const PrintModuleEntries* printModule(QString* error)
{
    // Only a success is cached; a failed load is tried again on the next call.
    static const PrintModuleEntries* loaded = nullptr;
    if (loaded)
        return loaded;
    // Looked up before the application object exists (the module makes it), so the program's
    // folder comes from the running executable itself.
    QStringList candidates { QDir(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath())
                                 .filePath(QStringLiteral(KQ_PRINT_MODULE_FILE)) };
    // The build location is a second candidate, added only when it differs from the first. The
    // first candidate that exists as a file is used.
    if (!candidates.contains(QStringLiteral(KQ_PRINT_MODULE_BUILT)))
        candidates << QStringLiteral(KQ_PRINT_MODULE_BUILT);
    const auto found = std::find_if(
        candidates.cbegin(), candidates.cend(), [](const QString& path) { return QFileInfo(path).isFile(); });
    if (found == candidates.cend()) {
        *error = QStringLiteral("找不到打印模块文件“%1”，无法打印。请重新安装本程序。")
                     .arg(QDir::toNativeSeparators(candidates.first()));
        return nullptr;
    }
    // QLibrary does not unload the library when this object is destroyed, so the returned table
    // stays reachable.
    QLibrary library(*found);
    const auto entry = reinterpret_cast<PrintModuleEntryFunction>(library.resolve(KQ_PRINT_MODULE_ENTRY));
    const PrintModuleEntries* entries = entry ? entry() : nullptr;
    if (!entries || entries->version != PrintModuleVersion || !entries->createApplication
        || !entries->printPdf) {
        // The message separates three cases: a library that could not be loaded, one without a
        // table, and a table of another version or with a missing entry.
        const QString why = !library.isLoaded() ? library.errorString()
            : !entries                          ? QStringLiteral("不是本程序的打印模块")
                                                : QStringLiteral("模块版本与程序不符");
        *error = QStringLiteral("无法加载打印模块文件“%1”（%2），无法打印。请重新安装本程序。")
                     .arg(QDir::toNativeSeparators(*found), why);
        return nullptr;
    }
    loaded = entries;
    return loaded;
}

} // namespace kq::cli
