/*
 * Builds the OGR geographic reference system of a coordinate system from its EPSG code, longitude
 * first.
 */
#include "core/gis/GisSrs.h"

#include "core/geometry/GaussKruger.h"

namespace kq {

std::unique_ptr<OGRSpatialReference> geographicSrs(CoordSystem system)
{
    auto srs = std::make_unique<OGRSpatialReference>();
    srs->importFromEPSG(geographicEpsg(system));
    srs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return srs;
}

} // namespace kq
