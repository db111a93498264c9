#pragma once

#include <QList>
#include <QString>

namespace kq {

// One corner point of an application's boundary. Coordinates are packed
// degrees-minutes-seconds texts (longitude ddd.mmss, latitude dd.mmss), kept as typed.
struct CoordRow
{
    int id = 0;
    int applyId = 0;
    int plotId = 0;
    int circleId = 0;
    int pointId = 0;
    QString character; // the ring's nature, free text
    QString x; // longitude
    QString y; // latitude

    bool sameRing(const CoordRow& other) const
    {
        return plotId == other.plotId && circleId == other.circleId;
    }
    bool operator==(const CoordRow&) const = default;
};

// The two reference systems; every point is entered once per system, in its own table.
enum class CoordSystem { Sys54, Sys80 };

// "MINE_PROSPECT_COORD_APPLY" or "MINE_PROSPECT_COORD_APPLY80".
QString coordTable(CoordSystem system);

// "54" or "80" (as the command line and the radio buttons name them).
bool parseCoordSystem(const QString& text, CoordSystem* system);

} // namespace kq
