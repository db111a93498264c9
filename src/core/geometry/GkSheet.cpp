/*
 * Converts coordinate sheets between Gauss-Krüger metres and packed degrees. ConvertGkSheetCells
 * first classifies every data row as metres or degrees by size and refuses mixed rows or sheets.
 * It then rewrites metre rows to packed longitude and latitude, using one cached GaussKruger
 * converter per zone. PointsToGk goes the other way for export, with boundaryZone choosing the
 * zone from the middle of the longitude extent when none is given.
 */
#include "core/geometry/GkSheet.h"

#include "core/geometry/CoordText.h"
#include "core/geometry/GaussKruger.h"
#include "core/geometry/PackedDegrees.h"

#include <QMap>
#include <cmath>
#include <memory>

namespace kq {

namespace {

// Column numbers are 1-based; cellAt subtracts one.
constexpr int XColumn = 5;
constexpr int YColumn = 6;

// A missing cell reads as an empty string.
QString cellAt(const QStringList& row, int column)
{
    return column - 1 < row.size() ? row.at(column - 1).trimmed() : QString();
}

bool isMetres(const QString& text)
{
    double v = 0;
    // Rectangular coordinates run from 1 km to a zone-led easting below 100,000 km; anything
    // larger is no coordinate at all and is left to the degree check, which names its cell.
    return parseDecimalText(text, &v) && std::fabs(v) >= 1000.0 && std::fabs(v) < 1e8;
}

// One converter per zone, made when first needed.
class ZoneConverters
{
public:
    explicit ZoneConverters(CoordSystem system)
        : m_system(system)
    {
    }
    const GaussKruger* zone(int number)
    {
        // operator[] creates the slot on first use. A converter for an invalid zone is kept too,
        // so every later call returns null without rebuilding it.
        auto& slot = m_zones[number];
        if (!slot)
            slot = std::make_shared<GaussKruger>(m_system, number);
        return slot->isValid() ? slot.get() : nullptr;
    }

private:
    CoordSystem m_system;
    QMap<int, std::shared_ptr<GaussKruger>> m_zones;
};

} // namespace

bool ConvertGkSheetCells(
    QList<QStringList>* cells, CoordSystem system, int zone, bool* metres, SheetError* error)
{
    *metres = false;
    // Which kind each data row holds, up to the first row without a plot number.
    int firstKindRow = 0;
    bool sheetMetres = false;
    int last = 1;
    // Row 0 is the title. `last` stops one past the final data row, and reported rows are last +
    // 1, counting the title as row 1.
    for (; last < cells->size() && !cellAt(cells->at(last), 1).isEmpty(); ++last) {
        const QStringList& row = cells->at(last);
        const bool xm = isMetres(cellAt(row, XColumn));
        const bool ym = isMetres(cellAt(row, YColumn));
        // The error points at the cell that is not metres: when X is metres, Y is blamed.
        if (xm != ym) {
            *error = { SheetError::Content, last + 1, xm ? YColumn : XColumn,
                QStringLiteral("同一行的X与Y一为经纬度、一为平面直角坐标（米）") };
            return false;
        }
        if (firstKindRow == 0) {
            firstKindRow = last + 1;
            sheetMetres = xm;
        } else if (xm != sheetMetres) {
            *error = { SheetError::Content, last + 1, XColumn,
                QStringLiteral("表格混有经纬度和平面直角坐标（第%1行为%2）")
                    .arg(firstKindRow)
                    .arg(sheetMetres ? QStringLiteral("米") : QStringLiteral("经纬度")) };
            return false;
        }
    }
    // All degrees, or no data rows at all, leaves the cells untouched and `metres` false.
    if (!sheetMetres)
        return true;

    ZoneConverters converters(system);
    for (int r = 1; r < last; ++r) {
        QStringList& row = (*cells)[r];
        // Short rows are padded so the writes to columns 5 and 6 below are in range.
        while (row.size() < YColumn)
            row << QString();
        double x = 0, y = 0;
        // Both values already parsed in isMetres, so the results are not checked again.
        parseDecimalText(cellAt(row, XColumn), &x);
        parseDecimalText(cellAt(row, YColumn), &y);
        // A negative result is refused and 0 means Y carries no zone digits.
        int rowZone = gkZoneOfEasting(y);
        if (rowZone < 0) {
            *error = { SheetError::Content, r + 1, YColumn,
                QStringLiteral("Y值%1开头的数字不是有效的3°带号").arg(cellAt(row, YColumn)) };
            return false;
        }
        if (rowZone == 0) {
            if (zone == 0) {
                *error = { SheetError::Content, r + 1, YColumn,
                    QStringLiteral("Y值不带带号，请指定3°带号（--gk-zone 或页面上的“带号”）") };
                return false;
            }
            rowZone = zone;
            // The zone is prefixed to the easting: zone 39 with Y 500123.4 becomes 39500123.4.
            y += zone * 1e6;
        } else if (zone != 0 && zone != rowZone) {
            *error = { SheetError::Content, r + 1, YColumn,
                QStringLiteral("Y值带号为%1，与指定的带号%2不符").arg(rowZone).arg(zone) };
            return false;
        }
        const GaussKruger* gk = converters.zone(rowZone);
        double lon = 0, lat = 0;
        // The distance from the central meridian's 500 km false easting: 39500123.4 - 39e6 -
        // 500000 = 123.4 m.
        const double offset = y - rowZone * 1e6 - 500000.0;
        // A 3° zone is about 170 km wide at the equator; farther from the meridian is no corner
        // of this zone.
        if (!gk || std::fabs(offset) > 400000.0 || std::fabs(x) > 1e7
            || !gk->toGeographic(x, y, &lon, &lat)) {
            *error = { SheetError::Content, r + 1, XColumn,
                QStringLiteral("X=%1、Y=%2 不是第%3带内的位置")
                    .arg(cellAt(row, XColumn), cellAt(row, YColumn))
                    .arg(rowZone) };
            return false;
        }
        // X becomes the longitude and Y the latitude, both as packed text.
        row[XColumn - 1] = degreesToPackedText(lon);
        row[YColumn - 1] = degreesToPackedText(lat);
    }
    *metres = true;
    return true;
}

int boundaryZone(const QList<CoordRow>& points)
{
    double lo = 0, hi = 0;
    bool any = false;
    // Corners whose longitude does not parse are skipped. With none left, the result is 0.
    for (const CoordRow& p : points) {
        double lon = 0;
        if (!packedToDegreesExact(p.x, &lon))
            continue;
        lo = any ? std::min(lo, lon) : lon;
        hi = any ? std::max(hi, lon) : lon;
        any = true;
    }
    // The middle of the extent: longitudes 116.0 to 117.2 give 116.6, which is handed to gkZoneOf.
    return any ? gkZoneOf((lo + hi) / 2.0) : 0;
}

bool PointsToGk(const QList<CoordRow>& points, CoordSystem system, int zone, QList<CoordRow>* gk,
    int* usedZone, QString* error)
{
    // An explicit zone is used as given; with no points the derived 0 is normally refused by the
    // validity check.
    const int z = zone != 0 ? zone : boundaryZone(points);
    const GaussKruger projection(system, z);
    if (!projection.isValid()) {
        *error = QStringLiteral("无法确定3°带号（%1）").arg(z);
        return false;
    }
    QList<CoordRow> result;
    result.reserve(points.size());
    // Each row is a copy, so the caller's rows keep their degrees.
    for (CoordRow p : points) {
        double lon = 0, lat = 0, x = 0, y = 0;
        if (!packedToDegreesExact(p.x, &lon) || !packedToDegreesExact(p.y, &lat)
            || !projection.toGk(lon, lat, &x, &y)) {
            *error = QStringLiteral("地块%1圈%2拐点%3的经纬度（%4，%5）无法换算")
                         .arg(p.plotId)
                         .arg(p.circleId)
                         .arg(p.pointId)
                         .arg(p.x, p.y);
            return false;
        }
        p.x = QString::number(x, 'f', 2);
        p.y = QString::number(y, 'f', 2);
        result << p;
    }
    *gk = result;
    if (usedZone)
        *usedZone = z;
    return true;
}

} // namespace kq
