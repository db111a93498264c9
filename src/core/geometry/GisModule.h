#pragma once

#include "core/geometry/GisFiles.h"

namespace kq {

// GDAL (with PROJ and its hundred or so libraries) is not linked into the programs: the code
// that reads and writes GIS files lives in a module of its own, opened on the first GIS read
// or write, so that a start never pays for loading it. The module exports one C function,
// `kqGisModuleEntries`, returning this table.

// Raised whenever the table or the meaning of an entry changes; a module of another version
// is refused.
constexpr int GisModuleVersion = 1;

struct GisModuleEntries
{
    int version;
    // As ReadGisBoundary; the checks of the format and the file are the caller's.
    bool (*read)(const QString& path, GisFormat format, CoordSystem system, int gkZone,
        QList<CoordRow>* points, QString* note, QString* reason);
    // Writes the boundary as `format` to `workPath` (a new file in a folder of its own; a
    // Shapefile's sidecars go beside it). `reason` does not name the file.
    bool (*write)(const QString& workPath, GisFormat format, CoordSystem system, const QList<CoordRow>& rows,
        const QString& projectName, QString* note, QString* reason);
};

using GisModuleEntryFunction = const GisModuleEntries* (*)();
#define KQ_GIS_MODULE_ENTRY "kqGisModuleEntries"

// The module's file name, as it lies beside the programs.
QString gisModuleFileName();

// Where the module is taken from: $KQ_GIS_MODULE when set (only there); otherwise the folder
// of the running program, and for programs elsewhere in the build tree (the tests) the
// module the build made.
QStringList gisModuleCandidates();

// The module's entries, loading it on first use; null with `error` (in the user's language,
// naming the file) when it is missing or unusable. A failure is not remembered: the next
// call tries again.
const GisModuleEntries* gisModule(QString* error);

} // namespace kq
