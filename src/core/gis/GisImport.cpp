/*
 * Reads polygon boundaries from a vector GIS file through GDAL/OGR and flattens them into numbered
 * corner rows of longitude and latitude in the chosen coordinate system. For each layer, routeFor
 * decides how coordinates become degrees: keep them as they are, transform them through OGR, or
 * read them as Gauss-Krüger metres. A Converter built on that route then turns every corner into
 * degrees. Each polygon or multipolygon feature becomes one plot, while in a DXF drawing every
 * closed polyline or hatch ring joins the plot of its drawing layer. A shared corner budget and a
 * feature count cap the input, and any bad ring aborts the whole import with a message naming the
 * feature and ring.
 */
#include "core/geometry/GaussKruger.h"
#include "core/geometry/PackedDegrees.h"
#include "core/gis/GisDrivers.h"
#include "core/gis/GisSrs.h"

#include <QFileInfo>
#include <QMap>
#include <QPointF>
#include <algorithm>
#include <cmath>
#include <gdal.h>
#include <memory>
#include <ogrsf_frmts.h>

namespace kq {

namespace {

using Ring = QList<QPointF>;

// One plot as read: its outer rings, then its holes.
struct ReadPlot
{
    // Holds each polygon's exterior ring. In DXF plots it holds every ring, hatch holes included.
    QList<Ring> outers;
    // Interior rings of polygon features. The output numbers them after all of the plot's outer
    // rings.
    QList<Ring> holes;
};

// Deleter for the unique_ptr that holds the dataset, so GDALClose runs on every return path.
struct DatasetCloser
{
    void operator()(GDALDataset* ds) const { GDALClose(ds); }
};

// How the file's coordinates become degrees of the chosen system.
class CoordinateRoute
{
public:
    // AsIs keeps values unchanged and Transform runs them through transform. GkFromValues lets
    // each corner's size choose between degrees and Gauss-Krüger metres.
    enum Kind { AsIs, Transform, GkFromValues };
    Kind kind = AsIs;
    // Set only for the Transform kind. It is owned here and used by Converter through its
    // reference to this route.
    std::unique_ptr<OGRCoordinateTransformation> transform;
    // Fallback 3° zone for Gauss-Krüger eastings without a zone prefix. A value of 0 means none
    // was given, so such eastings fail.
    int gkZone = 0;
    // Datum of both the target degrees and every Gauss-Krüger zone built by Converter.
    CoordSystem system = CoordSystem::Sys80;
};

// Builds a display label: the system's name or a placeholder, then authority:code when both are
// known.
QString srsName(const OGRSpatialReference* srs)
{
    const char* name = srs->GetName();
    QString text = name ? QString::fromUtf8(name) : QStringLiteral("未命名");
    const char* code = srs->GetAuthorityCode(nullptr);
    const char* authority = srs->GetAuthorityName(nullptr);
    if (code && authority)
        text += QStringLiteral("，%1:%2").arg(QString::fromUtf8(authority), QString::fromUtf8(code));
    return text;
}

// Decides the route for a layer's reference system; false with a message for a datum shift.
bool routeFor(const OGRSpatialReference* srs, GisFormat format, CoordSystem system, int gkZone,
    CoordinateRoute* route, QString* note, QString* reason)
{
    // Recorded before any branch because fromGk reads the system and zone on the GkFromValues
    // route.
    route->system = system;
    route->gkZone = gkZone;
    // KML is taken as degrees whatever srs says; the note warns that no datum shift is applied.
    if (format == GisFormat::Kml) {
        *note = QStringLiteral(
            "KML 文件按定义为 WGS 84 坐标，现按原值作为%1导入，未作基准转换（与实地可能相差数十至上百米）。")
                    .arg(geographicName(system));
        route->kind = CoordinateRoute::AsIs;
        return true;
    }
    if (!srs) {
        // No declared reference system: degrees of the chosen system, or Gauss-Krüger metres
        // (decided per corner by size, see toDegrees).
        route->kind = CoordinateRoute::GkFromValues;
        *note
            = QStringLiteral("文件没有声明坐标参照系，坐标按%1的经纬度或高斯-克吕格3°带平面坐标（米）导入。")
                  .arg(geographicName(system));
        return true;
    }
    // A declared system must share its geographic datum with the target. Otherwise no transform is
    // attempted and the layer is refused.
    const auto target = geographicSrs(system);
    if (!srs->IsSameGeogCS(target.get())) {
        *reason = QStringLiteral("坐标参照系“%1”与%2坐标的%3大地基准不同，转换需要基准变换参数，"
                                 "没有官方参数无法精确转换，不予导入")
                      .arg(srsName(srs))
                      .arg(system == CoordSystem::Sys54 ? QStringLiteral("54") : QStringLiteral("80"))
                      .arg(geographicName(system));
        return false;
    }
    // Geographic and projected sources both use the OGR transform; any other kind of system is
    // refused.
    if (srs->IsGeographic()) {
        route->kind = CoordinateRoute::Transform;
    } else if (srs->IsProjected()) {
        route->kind = CoordinateRoute::Transform;
    } else {
        *reason = QStringLiteral("坐标参照系“%1”既非地理坐标也非投影坐标").arg(srsName(srs));
        return false;
    }
    // A copy gets traditional GIS axis order so getX/getY values go in easting or longitude first,
    // matching the target from geographicSrs.
    OGRSpatialReference source(*srs);
    source.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    route->transform.reset(OGRCreateCoordinateTransformation(&source, target.get()));
    // OGRCreateCoordinateTransformation returns null when it cannot build the conversion.
    if (!route->transform) {
        *reason = QStringLiteral("无法从坐标参照系“%1”换算").arg(srsName(srs));
        return false;
    }
    return true;
}

// Turns corners into degrees along one route and keeps one Gauss-Krüger projector per zone for
// reuse. It holds the route by reference, so the route must outlive it.
class Converter
{
public:
    explicit Converter(const CoordinateRoute& route)
        : m_route(route)
    {
    }

    // x, y as the file holds them (easting/longitude first) to longitude and latitude.
    bool toDegrees(double x, double y, double* lon, double* lat, QString* reason)
    {
        // Checked first so NaN or infinite values never reach the transform or the zone lookup.
        if (!std::isfinite(x) || !std::isfinite(y)) {
            *reason = QStringLiteral("坐标不是有限数值");
            return false;
        }
        switch (m_route.kind) {
        case CoordinateRoute::AsIs:
            *lon = x;
            *lat = y;
            break;
        case CoordinateRoute::Transform:
            // Transforms one point in place, so afterward x and y hold degrees.
            if (!m_route.transform->Transform(1, &x, &y)) {
                *reason = QStringLiteral("坐标无法换算");
                return false;
            }
            *lon = x;
            *lat = y;
            break;
        case CoordinateRoute::GkFromValues:
            // Values under 1000 on both axes are taken as degrees. For example, (116.4, 39.9) is
            // kept, while (39500000, 4400000) goes to fromGk.
            if (std::fabs(x) < 1000 && std::fabs(y) < 1000) {
                *lon = x;
                *lat = y;
                break;
            }
            if (!fromGk(x, y, lon, lat, reason))
                return false;
            break;
        }
        // Every route ends with this check, so results outside ±180/±90, or non-finite ones, are
        // refused.
        if (std::fabs(*lon) > 180 || std::fabs(*lat) > 90 || !std::isfinite(*lon) || !std::isfinite(*lat)) {
            *reason = QStringLiteral("坐标（%1，%2）超出经纬度范围").arg(x, 0, 'f', 6).arg(y, 0, 'f', 6);
            return false;
        }
        return true;
    }

private:
    // Eastings may carry the zone number in their millions, as 39,500,000 does for zone 39. A
    // plain easting gets the route's zone added, so both forms follow the same path.
    bool fromGk(double easting, double northing, double* lon, double* lat, QString* reason)
    {
        int zone = gkZoneOfEasting(easting);
        if (zone < 0) {
            *reason = QStringLiteral("东坐标%1开头的数字不是有效的3°带号").arg(easting, 0, 'f', 2);
            return false;
        }
        // Zero means the easting has no zone prefix, so the caller's zone is needed.
        if (zone == 0) {
            if (m_route.gkZone == 0) {
                *reason = QStringLiteral("文件没有声明坐标参照系，坐标为米但东坐标不带带号，请指定3°带号");
                return false;
            }
            zone = m_route.gkZone;
            // For example, 500000 in zone 39 becomes 39500000, the same prefixed form the offset
            // check and toGeographic see for other corners.
            easting += zone * 1e6;
        }
        // operator[] inserts an empty pointer for a new zone, which is then filled once and
        // reused.
        auto& gk = m_zones[zone];
        if (!gk)
            gk = std::make_shared<GaussKruger>(m_route.system, zone);
        // Distance from the zone's 500 km false easting. For example, 39,620,000 in zone 39 gives
        // 120,000. More than 400 km, or a northing beyond 10,000 km, is rejected.
        const double offset = easting - zone * 1e6 - 500000.0;
        if (!gk->isValid() || std::fabs(offset) > 400000.0 || std::fabs(northing) > 1e7
            || !gk->toGeographic(northing, easting, lon, lat)) {
            *reason = QStringLiteral("坐标（%1，%2）不是第%3带内的位置")
                          .arg(easting, 0, 'f', 2)
                          .arg(northing, 0, 'f', 2)
                          .arg(zone);
            return false;
        }
        return true;
    }

    const CoordinateRoute& m_route;
    // One projector per zone, created on first use.
    QMap<int, std::shared_ptr<GaussKruger>> m_zones;
};

// The corners of a ring without the closing repeat; false when fewer than 3 remain.
bool readRing(const OGRSimpleCurve* curve, Converter& converter, int* budget, Ring* ring, QString* reason)
{
    // The whole point count, closing repeat included, is taken from the shared budget before any
    // corner is converted. For example, a budget of 5 refuses a 6-point ring.
    const int n = curve->getNumPoints();
    if (n > *budget) {
        *reason = QStringLiteral("拐点总数超过%1个").arg(GisMaxPoints);
        return false;
    }
    *budget -= n;
    ring->clear();
    ring->reserve(n);
    for (int i = 0; i < n; ++i) {
        double lon = 0, lat = 0;
        // The failing corner's 1-based position is prefixed to its reason.
        if (!converter.toDegrees(curve->getX(i), curve->getY(i), &lon, &lat, reason)) {
            *reason = QStringLiteral("第%1个点：%2").arg(i + 1).arg(*reason);
            return false;
        }
        ring->append(QPointF(lon, lat));
    }
    // Only a last corner equal to the first is dropped; an open ring keeps all its corners.
    if (ring->size() > 1 && ring->first() == ring->last())
        ring->removeLast();
    // For example, a triangle stored as 4 points with the first repeated keeps 3 corners and
    // passes, while 3 stored points with a repeat leave 2 and fail.
    if (ring->size() < 3) {
        *reason = QStringLiteral("少于3个拐点");
        return false;
    }
    return true;
}

// Appends the exterior ring to outers and each interior ring to holes. ringNo keeps counting
// across a multipolygon's parts, so messages number rings within the whole feature.
bool readPolygon(const OGRPolygon* polygon, Converter& converter, int* budget, ReadPlot* plot, int* ringNo,
    QString* reason)
{
    // r runs to the interior count inclusive: 0 is the exterior ring, and r > 0 names interior
    // ring r-1.
    for (int r = 0; r <= polygon->getNumInteriorRings(); ++r) {
        const OGRLinearRing* source = r == 0 ? polygon->getExteriorRing() : polygon->getInteriorRing(r - 1);
        ++*ringNo;
        if (!source) {
            *reason = QStringLiteral("第%1个环：空环").arg(*ringNo);
            return false;
        }
        Ring ring;
        // The ring's own reason follows the ring number only when readRing gave one.
        if (!readRing(source, converter, budget, &ring, reason)) {
            *reason = QStringLiteral("第%1个环%2")
                          .arg(*ringNo)
                          .arg(reason->isEmpty() ? QString() : QStringLiteral("：") + *reason);
            return false;
        }
        (r == 0 ? plot->outers : plot->holes).append(ring);
    }
    return true;
}

// A Shapefile's writer turns every outer ring clockwise and every hole the other way, so the
// order of its corners says nothing of the original numbering; its rings are read clockwise
// (the usual numbering of exploration corners), keeping their first corner.
void makeClockwise(Ring* ring)
{
    // Shoelace sum, positive when corners run counterclockwise with y up. For example,
    // (0,0),(1,0),(1,1) gives 1.
    double twiceArea = 0;
    for (int i = 0; i < ring->size(); ++i) {
        const QPointF& a = ring->at(i);
        const QPointF& b = ring->at((i + 1) % ring->size());
        twiceArea += a.x() * b.y() - b.x() * a.y();
    }
    // Reversing all but the first element flips the direction and keeps the first corner first.
    // For example, A,B,C,D becomes A,D,C,B.
    if (twiceArea > 0)
        std::reverse(ring->begin() + 1, ring->end());
}

} // namespace

// Returns false with error at the first failure and leaves points untouched; points is assigned
// only after everything has been read.
bool readGisFile(const QString& path, GisFormat format, CoordSystem system, int gkZone,
    QList<CoordRow>* points, QString* note, QString* error)
{
    const auto fail = [&](const QString& why) {
        *error = why;
        return false;
    };
    registerGisDrivers();
    GdalErrorScope quiet;
    // Only the requested format's driver may open the file, so a file in another format fails
    // here.
    const char* const allowed[] = { gisDriverName(format), nullptr };
    std::unique_ptr<GDALDataset, DatasetCloser> ds(GDALDataset::Open(
        path.toUtf8().constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY, allowed, nullptr, nullptr));
    if (!ds)
        return fail(QStringLiteral("无法按%1格式读取%2")
                        .arg(gisFormatName(format),
                            quiet.lastError().isEmpty() ? QString()
                                                        : QStringLiteral("（%1）").arg(quiet.lastError())));

    // Plots from all layers; index p becomes plot number p+1.
    QList<ReadPlot> plots;
    QMap<QString, int> dxfLayers; // DXF: the plot of each drawing layer
    // One corner budget for the whole file, shared by every layer and feature.
    int budget = GisMaxPoints;
    int featureNo = 0;
    for (int l = 0; l < ds->GetLayerCount(); ++l) {
        OGRLayer* layer = ds->GetLayer(l);
        CoordinateRoute route;
        QString reason;
        // Each layer gets its own route. Only some routes set note, and a later layer's note
        // replaces an earlier one.
        if (!routeFor(layer->GetSpatialRef(), format, system, gkZone, &route, note, &reason))
            return fail(reason);
        Converter converter(route);
        // The DXF drawing layer is read from a field named Layer. When the field is absent (-1),
        // every ring goes into one unnamed plot.
        const int layerField = format == GisFormat::Dxf ? layer->GetLayerDefn()->GetFieldIndex("Layer") : -1;
        layer->ResetReading();
        for (;;) {
            std::unique_ptr<OGRFeature> feature(layer->GetNextFeature());
            if (!feature)
                break;
            // Counted across layers and before the geometry check, so features without geometry or
            // of other types also count toward the limit.
            if (++featureNo > GisMaxFeatures)
                return fail(QStringLiteral("要素超过%1个，不予导入").arg(GisMaxFeatures));
            const OGRGeometry* geometry = feature->GetGeometryRef();
            if (!geometry)
                continue;
            const OGRwkbGeometryType type = wkbFlatten(geometry->getGeometryType());
            const QString where = QStringLiteral("第%1个要素").arg(featureNo);
            if (format == GisFormat::Dxf && (type == wkbLineString || type == wkbPolygon)) {
                // A CAD drawing holds each ring as a closed polyline; the drawing layer is the plot.
                const QString name
                    = layerField >= 0 ? QString::fromUtf8(feature->GetFieldAsString(layerField)) : QString();
                // A closed polyline is one ring; a hatch (a polygon) gives its outline and holes.
                QList<const OGRSimpleCurve*> curves;
                // A hatch's exterior and interior rings all become outer rings of the layer's
                // plot.
                if (type == wkbPolygon) {
                    for (const OGRLinearRing* r : *geometry->toPolygon())
                        curves << r;
                } else if (geometry->toLineString()->get_IsClosed()) {
                    curves << geometry->toLineString();
                } // an open line is a drawing aid, not a boundary
                for (const OGRSimpleCurve* curve : curves) {
                    // The plot is created on the layer's first ring, so a layer made only of open
                    // lines gives no plot.
                    if (!dxfLayers.contains(name)) {
                        dxfLayers.insert(name, int(plots.size()));
                        plots.append(ReadPlot());
                    }
                    Ring ring;
                    if (!readRing(curve, converter, &budget, &ring, &reason))
                        return fail(QStringLiteral("%1（图层“%2”）：%3").arg(where, name, reason));
                    plots[dxfLayers.value(name)].outers.append(ring);
                }
                continue;
            }
            if (type != wkbPolygon && type != wkbMultiPolygon)
                continue; // points, lines and labels are not part of the boundary
            ReadPlot plot;
            int ringNo = 0;
            // One polygon or multipolygon feature is one plot; a multipolygon's parts share it.
            if (type == wkbPolygon) {
                if (!readPolygon(geometry->toPolygon(), converter, &budget, &plot, &ringNo, &reason))
                    return fail(where + reason);
            } else {
                for (const OGRPolygon* polygon : *geometry->toMultiPolygon()) {
                    if (!readPolygon(polygon, converter, &budget, &plot, &ringNo, &reason))
                        return fail(where + reason);
                }
            }
            // An empty multipolygon leaves no outer rings and adds no plot.
            if (!plot.outers.isEmpty())
                plots.append(plot);
        }
    }
    if (plots.isEmpty())
        return fail(QStringLiteral("没有多边形边界（面要素或闭合多段线）"));

    QList<CoordRow> result;
    for (int p = 0; p < plots.size(); ++p) {
        const ReadPlot& plot = plots.at(p);
        int circle = 0;
        // Outer rings are numbered before holes, with circle numbers running on through both. For
        // example, two outers and one hole give circles 1, 2 and 3.
        for (const QList<Ring>* rings : { &plot.outers, &plot.holes }) {
            // The ring is copied so makeClockwise can reorder it without changing plots.
            for (Ring ring : *rings) {
                ++circle;
                // Only Shapefile rings are reoriented; other formats keep their stored corner
                // order.
                if (format == GisFormat::Shapefile)
                    makeClockwise(&ring);
                for (int i = 0; i < ring.size(); ++i) {
                    CoordRow row;
                    row.plotId = p + 1;
                    row.circleId = circle;
                    row.pointId = i + 1;
                    // x carries longitude and y latitude, each stored as packed degree text.
                    row.x = degreesToPackedText(ring.at(i).x());
                    row.y = degreesToPackedText(ring.at(i).y());
                    result << row;
                }
            }
        }
    }
    *points = result;
    return true;
}

} // namespace kq
