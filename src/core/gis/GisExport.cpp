/*
 * Exports coordinate rows as GeoJSON, Shapefile, KML or DXF boundary files through GDAL/OGR.
 * assemblePlots groups the rows into rings, lets plotShapes decide outer rings, holes and areas,
 * and swaps each matched ring for its full-precision corners; any unmatched ring refuses the
 * export. writeFeatures writes one multipolygon feature per plot with id, area and project fields,
 * or, for DXF, closed polylines on one layer per plot, and adds corner numbers for KML and DXF.
 * writeGisFile runs these steps in order, uses Gauss-Krüger metres for DXF only, and reports GDAL
 * errors, including those raised on closing.
 */
#include "core/geometry/BoundaryCheck.h"
#include "core/geometry/GaussKruger.h"
#include "core/geometry/GkSheet.h"
#include "core/geometry/PackedDegrees.h"
#include "core/geometry/PlotGeometry.h"
#include "core/gis/GisDrivers.h"
#include "core/gis/GisSrs.h"

#include <cmath>
#include <cstdio>
#include <gdal.h>
#include <memory>
#include <ogrsf_frmts.h>

namespace kq {

namespace {

// A ring as written: corners in decimal degrees at full precision (x longitude, y latitude),
// open, with their corner numbers.
struct BoundaryRing
{
    // The ring's number within its plot. numbers holds each corner's number at the same index as
    // points.
    int circleId = 0;
    QList<QPointF> points;
    QList<int> numbers;
};

struct BoundaryPolygon
{
    BoundaryRing outer;
    QList<BoundaryRing> holes;
};

struct BoundaryPlot
{
    int plotId = 0;
    QList<BoundaryPolygon> parts;
    // The area plotShapes computed, in square kilometres.
    double areaKm2 = 0;
};

// One ring of the rows: its corners as the boundary checks see them (whole seconds, closing
// repeat and repeated corners dropped) and, at the same places, at full precision.
struct RowRing
{
    int plotId = 0;
    BoundaryRing exact;
    QList<QPointF> checked;
    // Set once a polygon ring from plotShapes has claimed this ring, so two equal rings of one
    // plot are each matched only once.
    bool used = false;
};

// The plots as the boundary checks assemble them (ring rule, areas), each ring's corners
// taken again from the rows at full precision: the checks work on whole seconds, an export
// keeps the fractions. A ring the checks leave out (a fault) refuses the export, naming the
// faults.
bool assemblePlots(
    const QList<CoordRow>& rows, CoordSystem system, QList<BoundaryPlot>* plots, QString* reason)
{
    QList<RowRing> rings;
    for (const CoordRow& row : rows) {
        double lon = 0, lat = 0, checkLon = 0, checkLat = 0;
        // x is longitude and y latitude, both as packed text. Each is read twice: exactly for the
        // export, and in whole seconds for the comparison. A failure of any read refuses the
        // export and names the corner.
        if (!packedToDegreesExact(row.x, &lon) || !packedToDegreesExact(row.y, &lat)
            || !packedTextToDegrees(row.x, 180.0, &checkLon)
            || !packedTextToDegrees(row.y, 90.0, &checkLat)) {
            *reason = QStringLiteral("%1第%2号拐点的经纬度（%3，%4）不正确")
                          .arg(plotRingName(row.plotId, row.circleId))
                          .arg(row.pointId)
                          .arg(row.x, row.y);
            return false;
        }
        // A new ring starts whenever the plot or circle differs from the previous row, so the rows
        // of one ring must be consecutive. A circle that comes back after another becomes a second
        // ring.
        if (rings.isEmpty() || rings.last().plotId != row.plotId
            || rings.last().exact.circleId != row.circleId)
            rings.append(RowRing { row.plotId, BoundaryRing { row.circleId, {}, {} }, {}, false });
        RowRing& ring = rings.last();
        const QPointF checked(checkLon, checkLat);
        // Repeats are judged at whole-second precision. A corner that differs from the one before
        // only in fractions of a second is dropped, and the earlier exact point is kept.
        if (!ring.checked.isEmpty() && ring.checked.last() == checked)
            continue;
        ring.checked << checked;
        ring.exact.points << QPointF(lon, lat);
        ring.exact.numbers << row.pointId;
    }
    for (RowRing& ring : rings) {
        // The closing repeat is removed only when more than three corners remain: A B C A becomes
        // A B C, while A B A is left as it is.
        if (ring.checked.size() > 3 && ring.checked.first() == ring.checked.last()) {
            ring.checked.removeLast();
            ring.exact.points.removeLast();
            ring.exact.numbers.removeLast();
        }
    }
    // Finds the first unclaimed ring of the plot whose whole-second corners equal the shape
    // plotShapes returned, corner for corner and in the same order, and claims it.
    const auto exactRing = [&](int plotId, const DegreeRing& shape) -> const BoundaryRing* {
        for (RowRing& ring : rings) {
            if (!ring.used && ring.plotId == plotId && ring.checked == shape) {
                ring.used = true;
                return &ring.exact;
            }
        }
        return nullptr;
    };
    for (const PlotArea& area : plotShapes(rows, system)) {
        BoundaryPlot plot;
        plot.plotId = area.plot;
        plot.areaKm2 = area.areaKm2();
        for (const QList<DegreeRing>& polygon : area.polygons) {
            BoundaryPolygon part;
            // The first ring of each polygon from plotShapes is its outer ring; the rest are its
            // holes.
            for (int k = 0; k < polygon.size(); ++k) {
                const BoundaryRing* ring = exactRing(area.plot, polygon.at(k));
                if (!ring)
                    continue; // reported below as a ring left out
                if (k == 0)
                    part.outer = *ring;
                else
                    part.holes << *ring;
            }
            // A polygon whose outer ring found no match is dropped with its holes. That outer ring
            // stays unclaimed and refuses the export below.
            if (!part.outer.points.isEmpty())
                plot.parts << part;
        }
        if (!plot.parts.isEmpty())
            plots->append(plot);
    }
    // The message names the first unclaimed ring and lists every fault checkBoundary reports for
    // the rows.
    for (const RowRing& ring : rings) {
        if (!ring.used) {
            *reason = QStringLiteral("边界有错误，%1不能构成面：\n%2")
                          .arg(plotRingName(ring.plotId, ring.exact.circleId),
                              checkBoundary(rows, system).faultLines().join(QLatin1Char('\n')));
            return false;
        }
    }
    return true;
}

struct DatasetCloser
{
    // Closing the dataset is what writes its last bytes, so this runs when a Dataset leaves scope.
    void operator()(GDALDataset* ds) const { GDALClose(ds); }
};
using Dataset = std::unique_ptr<GDALDataset, DatasetCloser>;

// Puts a point into the written coordinates: degrees as they are, or Gauss-Krüger metres.
class Placement
{
public:
    explicit Placement(const GaussKruger* gk)
        : m_gk(gk)
    {
    }
    bool place(const QPointF& degrees, double* x, double* y) const
    {
        // Without a projection, the corner passes through as longitude and latitude.
        if (!m_gk) {
            *x = degrees.x();
            *y = degrees.y();
            return true;
        }
        double northing = 0, easting = 0;
        // x takes the easting and y the northing, the x-y order GIS layers use. Each is rounded to
        // centimetres, so 500123.456 becomes 500123.46.
        if (!m_gk->toGk(degrees.x(), degrees.y(), &northing, &easting))
            return false;
        // Rectangular coordinates to the centimetre, as the national convention gives them.
        *x = std::round(easting * 100.0) / 100.0;
        *y = std::round(northing * 100.0) / 100.0;
        return true;
    }

private:
    const GaussKruger* m_gk;
};

bool ringOf(const BoundaryRing& source, const Placement& placement, OGRLinearRing* ring)
{
    for (const QPointF& p : source.points) {
        double x = 0, y = 0;
        if (!placement.place(p, &x, &y))
            return false;
        ring->addPoint(x, y);
    }
    // The ring is kept open in memory, so closeRings repeats the first corner at the end.
    ring->closeRings();
    return true;
}

bool polygonOf(const BoundaryPolygon& part, const Placement& placement, OGRPolygon* polygon)
{
    OGRLinearRing outer;
    if (!ringOf(part.outer, placement, &outer))
        return false;
    // addRing copies the ring, so the local rings may go when the function returns.
    polygon->addRing(&outer);
    for (const BoundaryRing& hole : part.holes) {
        OGRLinearRing ring;
        if (!ringOf(hole, placement, &ring))
            return false;
        polygon->addRing(&ring);
    }
    return true;
}

double roundedArea(double km2)
{
    // Rounds to four decimals, matching the AREA_KM2 field's precision: 1.234567 becomes 1.2346.
    return std::round(km2 * 10000.0) / 10000.0;
}

// Serves both as the KML document's description and as the note returned to the caller.
QString kmlDescription(CoordSystem system)
{
    return QStringLiteral(
        "坐标为%1经纬度原值，未转换为 WGS 84：在 WGS 84 地图上边界可能偏离实地数十至上百米，仅供查看，"
        "不可作为测量依据。")
        .arg(geographicName(system));
}

bool writeFeatures(GDALDataset* ds, GisFormat format, CoordSystem system, const QList<BoundaryPlot>& plots,
    const QString& projectName, const GaussKruger* gk, QString* reason)
{
    const Placement placement(gk);
    std::unique_ptr<OGRSpatialReference> srs;
    // Only GeoJSON and Shapefile get a spatial reference; KML and DXF layers are created without
    // one.
    if (format == GisFormat::GeoJson || format == GisFormat::Shapefile)
        srs = geographicSrs(system);
    char** options = nullptr;
    if (format == GisFormat::Shapefile)
        options = CSLSetNameValue(options, "ENCODING", "UTF-8");
    if (format == GisFormat::GeoJson) {
        options = CSLSetNameValue(options, "RFC7946", "NO");
        // Ten decimals of a degree keep the full-precision corners.
        options = CSLSetNameValue(options, "COORDINATE_PRECISION", "10");
    }
    const bool dxf = format == GisFormat::Dxf;
    const bool kml = format == GisFormat::Kml;
    // The DXF layer holds both polylines and label points, so its geometry type is left open.
    OGRLayer* layer
        = ds->CreateLayer(dxf ? "entities" : "地块", srs.get(), dxf ? wkbUnknown : wkbMultiPolygon, options);
    CSLDestroy(options);
    if (!layer) {
        *reason = QStringLiteral("无法建立图层");
        return false;
    }
    // DXF gets no attribute fields; the plot's layer name goes in the Layer field instead. For
    // KML, the Name field is created first.
    if (!dxf) {
        OGRFieldDefn plotField("PLOT_ID", OFTInteger);
        OGRFieldDefn areaField("AREA_KM2", OFTReal);
        areaField.SetWidth(16);
        areaField.SetPrecision(4);
        OGRFieldDefn projectField("PROJECT", OFTString);
        projectField.SetWidth(254);
        OGRFieldDefn nameField("Name", OFTString);
        if ((kml && layer->CreateField(&nameField) != OGRERR_NONE)
            || layer->CreateField(&plotField) != OGRERR_NONE || layer->CreateField(&areaField) != OGRERR_NONE
            || layer->CreateField(&projectField) != OGRERR_NONE) {
            *reason = QStringLiteral("无法建立属性字段");
            return false;
        }
    }
    const QString layerPrefix = QStringLiteral("PLOT");
    for (const BoundaryPlot& plot : plots) {
        const QString plotName = layerPrefix + QString::number(plot.plotId);
        if (dxf) {
            // CAD: one layer per plot, every ring a closed polyline on it (a polygon would be
            // written as a filled hatch).
            for (const BoundaryPolygon& part : plot.parts) {
                OGRPolygon polygon;
                if (!polygonOf(part, placement, &polygon)) {
                    *reason = QStringLiteral("地块%1的坐标无法换算为高斯-克吕格坐标").arg(plot.plotId);
                    return false;
                }
                // Iterating the polygon gives its outer ring, then each hole; each is copied into
                // a line string.
                for (const OGRLinearRing* ring : polygon) {
                    OGRFeature feature(layer->GetLayerDefn());
                    feature.SetField("Layer", plotName.toUtf8().constData());
                    OGRLineString line(*ring);
                    feature.SetGeometry(&line);
                    if (layer->CreateFeature(&feature) != OGRERR_NONE) {
                        *reason = QStringLiteral("无法写入地块%1").arg(plot.plotId);
                        return false;
                    }
                }
            }
            continue;
        }
        OGRFeature feature(layer->GetLayerDefn());
        OGRMultiPolygon shape;
        for (const BoundaryPolygon& part : plot.parts) {
            OGRPolygon polygon;
            // The result is not checked here, because outside DXF the placement has no projection
            // and always succeeds.
            polygonOf(part, placement, &polygon);
            shape.addGeometry(&polygon);
        }
        feature.SetGeometry(&shape);
        if (kml)
            feature.SetField("Name", QStringLiteral("地块%1").arg(plot.plotId).toUtf8().constData());
        feature.SetField("PLOT_ID", plot.plotId);
        feature.SetField("AREA_KM2", roundedArea(plot.areaKm2));
        feature.SetField("PROJECT", projectName.toUtf8().constData());
        if (layer->CreateFeature(&feature) != OGRERR_NONE) {
            *reason = QStringLiteral("无法写入地块%1").arg(plot.plotId);
            return false;
        }
    }
    // GeoJSON and Shapefile are done at this point; the corner numbers follow only for KML and
    // DXF.
    if (!dxf && !kml)
        return true;

    // The corner numbers: KML a folder of placemarks, DXF text beside each corner.
    OGRLayer* corners = dxf ? layer : ds->CreateLayer("拐点", nullptr, wkbPoint, nullptr);
    if (!corners) {
        *reason = QStringLiteral("无法建立拐点图层");
        return false;
    }
    if (kml) {
        OGRFieldDefn nameField("Name", OFTString);
        OGRFieldDefn descriptionField("Description", OFTString);
        corners->CreateField(&nameField);
        corners->CreateField(&descriptionField);
    }
    // DXF text height: a hundredth of the boundary's larger side, in metres.
    double textHeight = 1;
    if (dxf) {
        OGREnvelope extent;
        // The extent covers every polyline written so far. For a boundary 2400 m by 1500 m the
        // height is 24 m, and any boundary under 100 m on its larger side gets 1 m.
        layer->GetExtent(&extent, TRUE);
        textHeight = std::max(1.0, std::max(extent.MaxX - extent.MinX, extent.MaxY - extent.MinY) / 100.0);
    }
    for (const BoundaryPlot& plot : plots) {
        for (const BoundaryPolygon& part : plot.parts) {
            QList<const BoundaryRing*> rings { &part.outer };
            for (const BoundaryRing& hole : part.holes)
                rings << &hole;
            for (const BoundaryRing* ring : rings) {
                for (int i = 0; i < ring->points.size(); ++i) {
                    double x = 0, y = 0;
                    if (!placement.place(ring->points.at(i), &x, &y))
                        return false;
                    OGRFeature feature(corners->GetLayerDefn());
                    // Uses the corner's own number, or its position counted from 1 if no number is
                    // stored at that index.
                    const QString number = QString::number(ring->numbers.value(i, i + 1));
                    OGRPoint point(x, y);
                    feature.SetGeometry(&point);
                    if (dxf) {
                        feature.SetField(
                            "Layer", (layerPrefix + QString::number(plot.plotId)).toUtf8().constData());
                        // A label style with the text height in ground units: a height of 24 gives
                        // s:24.00g.
                        feature.SetStyleString(QStringLiteral("LABEL(f:\"Arial\",t:\"%1\",s:%2g)")
                                                   .arg(number)
                                                   .arg(textHeight, 0, 'f', 2)
                                                   .toUtf8()
                                                   .constData());
                    } else {
                        feature.SetField("Name", number.toUtf8().constData());
                        feature.SetField("Description",
                            QStringLiteral("地块%1 第%2圈 拐点%3")
                                .arg(plot.plotId)
                                .arg(ring->circleId)
                                .arg(number)
                                .toUtf8()
                                .constData());
                    }
                    if (corners->CreateFeature(&feature) != OGRERR_NONE) {
                        *reason = QStringLiteral("无法写入拐点");
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

} // namespace

// Refuses before any file is made when the plots cannot be assembled or none remain. The dataset
// is written at workPath, and note describes the KML or DXF coordinates.
bool writeGisFile(const QString& workPath, GisFormat format, CoordSystem system, const QList<CoordRow>& rows,
    const QString& projectName, QString* note, QString* error)
{
    const auto fail = [&](const QString& why) {
        *error = why;
        return false;
    };
    QList<BoundaryPlot> plots;
    QString reason;
    if (!assemblePlots(rows, system, &plots, &reason))
        return fail(reason);
    if (plots.isEmpty())
        return fail(QStringLiteral("没有可导出的拐点"));

    std::unique_ptr<GaussKruger> gk;
    if (format == GisFormat::Dxf) {
        // Only DXF is written in metres; its zone comes from boundaryZone applied to the rows.
        gk = std::make_unique<GaussKruger>(system, boundaryZone(rows));
        if (!gk->isValid())
            return fail(QStringLiteral("无法确定高斯-克吕格3°带号"));
    }

    registerGisDrivers();
    // From here on, GDAL's messages stay off the console and its last error is reset, so lastError
    // gives only messages from this export.
    GdalErrorScope quiet;
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(gisDriverName(format));
    if (!driver)
        return fail(QStringLiteral("GDAL 缺少%1驱动").arg(gisFormatName(format)));
    {
        char** options = nullptr;
        if (format == GisFormat::Kml) {
            options = CSLSetNameValue(options, "NAME", projectName.toUtf8().constData());
            options = CSLSetNameValue(options, "DESCRIPTION", kmlDescription(system).toUtf8().constData());
        }
        // A vector dataset, with no raster size or bands.
        Dataset ds(driver->Create(workPath.toUtf8().constData(), 0, 0, 0, GDT_Unknown, options));
        CSLDestroy(options);
        if (!ds)
            return fail(QStringLiteral("无法建立%1文件：%2").arg(gisFormatName(format), quiet.lastError()));
        if (!writeFeatures(ds.get(), format, system, plots, projectName, gk.get(), &reason))
            return fail(reason);
        ds->FlushCache();
    } // closing the dataset writes the last bytes (the DXF trailer, the Shapefile index)
    // Checked after the dataset is closed, so a failure while its last bytes are written is
    // reported too.
    if (CPLGetLastErrorType() >= CE_Failure)
        return fail(QStringLiteral("写入失败：%1").arg(quiet.lastError()));

    // GeoJSON and Shapefile leave note untouched.
    if (format == GisFormat::Kml)
        *note = kmlDescription(system);
    else if (format == GisFormat::Dxf)
        *note = QStringLiteral("DXF 坐标为%1高斯-克吕格3°带第%2带平面直角坐标（米，Y 前加带号）。")
                    .arg(geographicName(system))
                    .arg(gk->zone());
    return true;
}

} // namespace kq
