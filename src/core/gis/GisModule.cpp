#include "core/geometry/GisModule.h"

#include "core/gis/GisDrivers.h"

// The one symbol the module exports (everything else is hidden at link time).
extern "C" __attribute__((visibility("default"))) const kq::GisModuleEntries* kqGisModuleEntries()
{
    static const kq::GisModuleEntries entries { kq::GisModuleVersion, &kq::readGisFile, &kq::writeGisFile };
    return &entries;
}
