#pragma once

#include "core/geometry/CoordRow.h"

#include <memory>
#include <ogr_spatialref.h>

namespace kq {

// The geographic reference system of a coordinate system as GDAL/OGR knows it (see
// geographicEpsg), longitude first. Never null.
std::unique_ptr<OGRSpatialReference> geographicSrs(CoordSystem system);

} // namespace kq
