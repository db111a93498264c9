#pragma once

#include "core/exchange/ExchangeStatus.h"

#include <QString>
#include <functional>

namespace kq {

// The one entry of a submission package.
inline constexpr const char* PackageEntryName = "Main.mdb";

// Largest "Main.mdb" an import unpacks (4 GiB). Bigger entries are refused before anything is
// written, as are entries larger than the free space of the disks involved.
inline constexpr qint64 DefaultPackageSizeLimit = qint64(4) * 1024 * 1024 * 1024;

// An entry that unpacks to more than this must not claim more than PackageMaxRatio times its
// packed size. Our own packages are deflated at level 1 and come out near 1:1 for scanned
// pages and well under 1:20 for text rows; a ZIP bomb (1:1000 for zeros) is refused before a
// byte of it is written, and any entry that gets through can write no more than it claims.
inline constexpr qint64 PackageRatioFreeSize = 32 * 1024 * 1024;
inline constexpr qint64 PackageMaxRatio = 100;

// Size of the database header that is checked before anything else is written.
inline constexpr int DatabaseHeaderSize = 100;

// Whether `header` (the first DatabaseHeaderSize bytes of an entry of `entrySize` bytes) is
// the header of an SQLite database of exactly that size: the magic text, a page size that is
// a power of two from 512 to 65536, the fixed payload fractions, a size that is a whole
// number of pages and, where the header records its page count, that count. False with the
// reason in `why`.
bool checkDatabaseHeader(const QByteArray& header, qint64 entrySize, QString* why);

enum class PackageCompression {
    Auto, // deflate when a sample of the file shrinks noticeably, else store
    Store, // no compression
    Deflate, // deflate at PackageDeflateLevel
};

// Deflate level for compressible packages, chosen by measurement (bench/README.md): level 1
// already shrinks text and uncompressed TIFF pages as much as "zip -1" does, higher levels
// gain a few per cent for several times the time.
inline constexpr int PackageDeflateLevel = 1;

// Auto's decision: deflate when a level-1 sample of the file comes out at no more than this
// fraction of its size. Scanned JPEG, PDF and compressed TIFF pages do not get there.
inline constexpr double DeflateWorthRatio = 0.9;

// Estimated compressed fraction of a file from evenly spread samples (1.0 for an empty file).
double sampleCompressionRatio(const QString& path, QString* error = nullptr);

// What Auto does with this file.
PackageCompression chooseCompression(const QString& path);

// Writes a new ZIP archive `zipPath` holding `databaseFile` as its only entry "Main.mdb" at
// the root. `zipPath` must not exist. `progress` receives 0..100 while the entry is written.
// On failure nothing is left at `zipPath`.
bool writePackageArchive(const QString& zipPath, const QString& databaseFile, PackageCompression compression,
    const std::function<void(int)>& progress, QString* error, PackageCompression* used = nullptr);

// Unpacks only the root entry "Main.mdb" of `packagePath` into the new file `targetFile`.
// Entry names are never used as paths. Refuses files that are not ZIP archives, archives
// without (or with several) "Main.mdb", encrypted entries, entries larger than `sizeLimit`
// or than the free space where `targetFile` is written (and `alsoNeedsSpaceIn`, when given),
// entries that claim more than PackageMaxRatio times their packed size (beyond
// PackageRatioFreeSize), and entries whose data do not match their checksum or stated size.
// The database header is checked from the first bytes, before they are written; unpacking
// stops at the first byte beyond the stated size.
ExchangeStatus extractPackageDatabase(const QString& packagePath, const QString& targetFile, qint64 sizeLimit,
    const QString& alsoNeedsSpaceIn, const std::function<void(int)>& progress, QString* error);

} // namespace kq
