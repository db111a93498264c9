/*
 * Maps each reference system to its coordinate table and reads the two system names the user can
 * give.
 */
#include "core/geometry/CoordRow.h"

namespace kq {

QString coordTable(CoordSystem system)
{
    return system == CoordSystem::Sys54 ? QStringLiteral("MINE_PROSPECT_COORD_APPLY")
                                        : QStringLiteral("MINE_PROSPECT_COORD_APPLY80");
}

bool parseCoordSystem(const QString& text, CoordSystem* system)
{
    // Only the exact texts "54" and "80" are accepted. Anything else returns false and leaves
    // *system unchanged.
    if (text == QLatin1String("54")) {
        *system = CoordSystem::Sys54;
        return true;
    }
    if (text == QLatin1String("80")) {
        *system = CoordSystem::Sys80;
        return true;
    }
    return false;
}

} // namespace kq
