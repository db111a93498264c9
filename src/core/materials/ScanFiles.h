#pragma once

#include <QString>
#include <QtGlobal>

namespace kq {

// File names, limits and the temporary folder of the attached materials.

// Longest accepted file name (without folder), in bytes of the GBK encoding.
inline constexpr int MaxPageNameBytes = 50;
// Largest accepted scan file in bytes (2 MiB); documents have no size limit.
inline constexpr qint64 MaxScanBytes = 2 * 1024 * 1024;

// What is being imported: a scanned page (TIFF, JPEG, PDF) or an electronic document.
enum class ImportKind { Scan, Document };

// Length of `text` in bytes of the GBK encoding, the multi-byte encoding of a Chinese Windows
// installation. Characters GBK cannot encode count as one byte (the replacement character).
int gbkLength(const QString& text);

// The file name of `path` without its folder; both '/' and '\' separate folders.
QString pageFileName(const QString& path);

// The text after the first full stop of `name`, upper-cased ("a.b.tif" gives "B.TIF"); empty
// when the name has no full stop.
QString nameExtension(const QString& name);

// Whether a page of this name is a TIFF (extension "TIF").
bool isTiffName(const QString& name);
// Whether a page of this name is shown in the built-in viewer: a scan ("TIF", "JPG", "PDF");
// documents open with the desktop's program.
bool isViewerPageName(const QString& name);
// The name of the viewed copy of a page in the temporary folder: the configured browse name
// for a TIFF ("browse.tif"), its stem with the page's extension otherwise ("browse.pdf").
QString viewerCopyName(const QString& browseName, const QString& pageName);
// Whether an imported scan keeps its name in `title` (extension "JPG" or "PDF"); any other
// scan keeps it in `notes`. Documents always use `title`.
bool storesNameInTitle(const QString& name, ImportKind kind);

// Size of the file in bytes; -1 when it cannot be opened for reading.
qint64 GetFileSize(const QString& fileName);

// Why a chosen file is refused before anything is stored.
enum class ImportFault { None, NameTooLong, TooLarge, Unreadable };

// The check of one chosen file: the name length for every file, then (scans only) whether the
// file can be opened and its size.
ImportFault checkImportFile(const QString& path, ImportKind kind);

// The settings of "ScanSet.INI" in the program folder.
struct ScanSettings
{
    QString path; // absolute temporary folder with a trailing '/', empty when unset
    QString browseFileName; // file name of the viewed TIFF copy inside `path`
};

// Reads "ScanSet.INI" in `programDir`. A relative Path is taken relative to the program folder;
// a missing file or an empty Path leaves `path` empty.
ScanSettings readScanSettings(const QString& programDir);

// The full path of `name` inside `folder`, or empty when the name cannot be placed there
// safely. Folders of the name (with '/', '\' or a drive colon) are dropped; an empty name,
// "." and ".." are refused, and so is a result that would leave the folder.
QString confinedPath(const QString& folder, const QString& name);

// Creates `folder` with its parents when it does not exist.
bool ensureFolder(const QString& folder, QString* error = nullptr);

// Deletes the regular files directly inside `dir` whose names end with exactly `ext4`
// (compared case-sensitively). Files that cannot be deleted stay; an empty `ext4` deletes
// nothing. Returns the number of files deleted.
int DeleteFilesByExt(const QString& dir, const QString& ext4);

// The last four characters of a page name (".doc" for "a.doc"), the type of its temporary copies.
QString lastFour(const QString& name);

// The one document name that is never opened.
inline constexpr const char* UnopenedDocumentName = "body.doc";

} // namespace kq
