/*
 * Checks the GIS side of the boundary code against independent tools and closed-form results.
 * GaussKruger and packed-degree texts are compared with cs2cs. The GisTest fixture seeds project
 * 1, apply record 3 and the Boundary corners into both coordinate tables, so each test can export
 * or import through apply 3 and read the rows back with ReadCoords. Exports are checked with
 * ogrinfo, foreign reference systems are made with ogr2ogr, and every refused import or export
 * must leave the stored rows and the target file untouched. The GisModuleTest cases steer where
 * the GDAL module is loaded from through the KQ_GIS_MODULE environment variable.
 */
#include "core/geometry/BoundaryFile.h"
#include "core/geometry/CoordSheet.h"
#include "core/geometry/GaussKruger.h"
#include "core/geometry/GisModule.h"
#include "core/geometry/PackedDegrees.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>

using namespace kq;
using namespace kq::test;

namespace {

// Runs a GDAL/PROJ command-line tool; its standard output, or a failed test.
QString tool(const QString& program, const QStringList& args, const QByteArray& input = {})
{
    // QProcess looks the program up on PATH; if it cannot start, waitForFinished returns false and
    // the test fails instead of hanging for more than a minute.
    QProcess p;
    p.start(program, args);
    p.write(input);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    // Failures here are non-fatal, so the caller still gets whatever standard output there was,
    // possibly empty, and its own checks report the rest.
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The independent definition of a 3° zone with its number before the easting.
QString gkProj(CoordSystem system, int zone)
{
    // The zone number goes into the false easting in millions, so zone 39 gives lon_0=117 and
    // x_0=39500000, and a point on the central meridian has easting 39500000. The 54 system uses
    // the Krassovsky ellipsoid; the other uses a=6378140, rf=298.257, the same constants
    // trapezoidKm2 uses.
    return QStringLiteral("+proj=tmerc +lat_0=0 +lon_0=%1 +k=1 +x_0=%2 +y_0=0 %3 +units=m")
        .arg(3 * zone)
        .arg(zone * 1000000 + 500000)
        .arg(system == CoordSystem::Sys54 ? "+ellps=krass" : "+a=6378140 +rf=298.257");
}

// cs2cs: longitude/latitude in degrees to X (northing) and Y (easting).
void cs2csToGk(CoordSystem system, int zone, double lon, double lat, double* x, double* y)
{
    // The projection text is split on spaces into separate arguments, and the input line is "lon
    // lat" with twelve decimals so that cs2cs rounding cannot reach the millimetre checks.
    const QString out = tool("cs2cs",
        QStringList { "-f", "%.6f" }
            + QStringLiteral("+proj=longlat %1 +to %2")
                  .arg(system == CoordSystem::Sys54 ? "+ellps=krass" : "+a=6378140 +rf=298.257",
                      gkProj(system, zone))
                  .split(' '),
        QStringLiteral("%1 %2\n").arg(lon, 0, 'f', 12).arg(lat, 0, 'f', 12).toUtf8());
    // cs2cs prints easting first, then northing and a height; simplified collapses its tabs, and
    // the first field becomes Y, the second X.
    const QStringList parts = out.simplified().split(' ');
    ASSERT_GE(parts.size(), 2) << out.toStdString();
    *y = parts.at(0).toDouble();
    *x = parts.at(1).toDouble();
}

// Returns 0 after recording a non-fatal failure when the packed text is refused, so a single bad
// corner does not stop the remaining comparisons.
double degreesOf(const QString& packed)
{
    double d = 0;
    EXPECT_TRUE(packedToDegreesExact(packed, &d)) << packed.toStdString();
    return d;
}

// Closed-form area of the ellipsoidal trapezoid between two parallels, in km².
double trapezoidKm2(CoordSystem system, double lon1, double lon2, double lat1, double lat2)
{
    // Sys54 takes the Krassovsky semi-major axis and flattening; the other system takes 6378140
    // and 1/298.257.
    const double a = system == CoordSystem::Sys54 ? 6378245.0 : 6378140.0;
    const double f = system == CoordSystem::Sys54 ? 1 / 298.3 : 1 / 298.257;
    const double b = a * (1 - f);
    const double e = std::sqrt(f * (2 - f));
    // F is the antiderivative in latitude of the ellipsoid area element b² cos φ / (1 − e² sin²
    // φ)², so the area is the longitude span in radians times F(lat2) − F(lat1), divided by 1e6 to
    // turn m² into km².
    const auto F = [&](double latDeg) {
        const double s = std::sin(latDeg * M_PI / 180);
        return b * b / 2 * (s / (1 - e * e * s * s) + std::atanh(e * s) / e);
    };
    return (lon2 - lon1) * M_PI / 180 * (F(lat2) - F(lat1)) / 1e6;
}

// One corner of the test boundary: its plot and ring numbers and its longitude and latitude as
// packed degree texts (degrees, then two digits of minutes and two of seconds).
struct Corner
{
    int plot, ring;
    const char* lon;
    const char* lat;
};

// Plot 1: a rectangle with a rectangular hole; plot 2: two separate rectangles (a two-part
// plot). Every ring runs along meridians and parallels, clockwise from its north-west corner.
const Corner Boundary[] = {
    { 1, 1, "117.1000", "36.2400" },
    { 1, 1, "117.1500", "36.2400" },
    { 1, 1, "117.1500", "36.2000" },
    { 1, 1, "117.1000", "36.2000" },
    { 1, 2, "117.1200", "36.2200" },
    { 1, 2, "117.1300", "36.2200" },
    { 1, 2, "117.1300", "36.2100" },
    { 1, 2, "117.1200", "36.2100" },
    { 2, 1, "117.2000", "36.3045123" },
    { 2, 1, "117.2100", "36.3045123" },
    { 2, 1, "117.2100", "36.3000" },
    { 2, 1, "117.2000", "36.3000" },
    { 2, 2, "117.2200", "36.3100" },
    { 2, 2, "117.2300", "36.3100" },
    { 2, 2, "117.2300", "36.3000" },
    { 2, 2, "117.2200", "36.3000" },
};

// Packed 117.1000 is 117°10′, so plot 1 is the 117°10′–117°15′ by 36°20′–36°24′ trapezoid minus
// the 117°12′–117°13′ by 36°21′–36°22′ hole.
double plot1Km2(CoordSystem s)
{
    return trapezoidKm2(s, 117 + 10 / 60.0, 117 + 15 / 60.0, 36 + 20 / 60.0, 36 + 24 / 60.0)
        - trapezoidKm2(s, 117 + 12 / 60.0, 117 + 13 / 60.0, 36 + 21 / 60.0, 36 + 22 / 60.0);
}

// Each test gets the database prepared by DatabaseTest plus the seeded boundary, with m_db for raw
// SQL and mainDb() for the functions under test.
class GisTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The project name and apply record 3 are what exported files carry as PROJECT and what
        // every read and write here addresses.
        m_db->exec("insert into Mine_Proj (Mine_ID, Proj_Name, busino) values (1, '测试勘查项目', '050201')");
        m_db->exec("insert into mine_prospect_base_apply (APPLY_ID, Mine_ID) values (3, 1)");
        int id = 0, point = 0, lastRing = 0;
        for (const Corner& c : Boundary) {
            // The key plot*10+ring changes at each new ring, so numbering restarts: plot 1 ring 2
            // has key 12, and its corners become points 1 to 4. The comparison binds tighter than
            // ?:, so the whole sum is compared with lastRing.
            point = c.plot * 10 + c.ring == lastRing ? point + 1 : 1;
            lastRing = c.plot * 10 + c.ring;
            // Both tables receive the same corners; the id keeps counting across them, giving ids
            // 1 to 32. The remaining values are apply 3, plot, ring, point, an empty text column,
            // longitude and latitude.
            for (const char* table : { "MINE_PROSPECT_COORD_APPLY", "MINE_PROSPECT_COORD_APPLY80" })
                m_db->exec(QStringLiteral("insert into %1 values (?, 3, ?, ?, ?, '', ?, ?)").arg(table),
                    { ++id, c.plot, c.ring, point, c.lon, c.lat });
        }
    }

    // Reads the stored corners of apply 3 in the given system; a failed read is a non-fatal
    // failure and yields whatever rows were filled.
    QList<CoordRow> read(CoordSystem system)
    {
        QList<CoordRow> rows;
        EXPECT_TRUE(ReadCoords(system, 3, &rows));
        return rows;
    }

    // Same plots, rings and corners, each within 0.001″.
    void expectBoundary(const QList<CoordRow>& rows, const std::string& what)
    {
        // Rows must come back in the order of Boundary itself; coordinates are compared in
        // arc-seconds, so "36.3045123" must survive to within 0.001″.
        ASSERT_EQ(rows.size(), int(std::size(Boundary))) << what;
        for (int i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows.at(i).plotId, Boundary[i].plot) << what << " row " << i;
            EXPECT_EQ(rows.at(i).circleId, Boundary[i].ring) << what << " row " << i;
            EXPECT_NEAR(degreesOf(rows.at(i).x) * 3600, degreesOf(Boundary[i].lon) * 3600, 0.001)
                << what << " row " << i << " " << rows.at(i).x.toStdString();
            EXPECT_NEAR(degreesOf(rows.at(i).y) * 3600, degreesOf(Boundary[i].lat) * 3600, 0.001)
                << what << " row " << i << " " << rows.at(i).y.toStdString();
        }
    }

    // The format is chosen from the file extension; on failure the message is the described
    // SheetError, on success the importer's note, so callers check either through the same string.
    bool import(
        CoordSystem system, const QString& path, QString* message, const BoundaryOptions& options = {})
    {
        QString note;
        SheetError error;
        const bool ok = ImportBoundaryFile(
            system, 3, path, boundaryFormatOfPath(path), options, nullptr, &note, {}, mainDb(), &error);
        *message = ok ? note : describeSheetError(error);
        return ok;
    }

    // A fresh temporary directory per test, deleted with the fixture, holds every written and
    // imported file.
    QTemporaryDir m_dir;
};

} // namespace

// For each case the zone comes from the longitude, the forward projection must agree with cs2cs to
// 1 mm, the zone must be recoverable from the easting, and the inverse must return the input to
// 1e-10 degrees.
TEST(GaussKrugerTest, AgreesWithCs2csAndComesBack)
{
    ensureApp();
    struct Case
    {
        CoordSystem system;
        double lon, lat;
    };
    const Case cases[] = {
        { CoordSystem::Sys54, 117.25, 36.5 }, { CoordSystem::Sys54, 73.6, 39.4 }, // far west, zone 25
        { CoordSystem::Sys80, 106.51234567, 26.0841 },
        { CoordSystem::Sys80, 134.9, 48.3 }, // far north-east, zone 45
        { CoordSystem::Sys80, 111.74, 18.25 }, // near a zone edge, south
    };
    for (const Case& c : cases) {
        // For 117.25 the zone is 39, whose central meridian 3 × 39 = 117 matches gkProj.
        const int zone = gkZoneOf(c.lon);
        GaussKruger gk(c.system, zone);
        ASSERT_TRUE(gk.isValid());
        double x = 0, y = 0, ex = 0, ey = 0, lon = 0, lat = 0;
        ASSERT_TRUE(gk.toGk(c.lon, c.lat, &x, &y));
        cs2csToGk(c.system, zone, c.lon, c.lat, &ex, &ey);
        EXPECT_NEAR(x, ex, 0.001) << c.lon << " " << c.lat;
        EXPECT_NEAR(y, ey, 0.001) << c.lon << " " << c.lat;
        // The zone is read back from the millions of the easting, for example 39xxxxxx gives 39.
        EXPECT_EQ(gkZoneOfEasting(y), zone);
        ASSERT_TRUE(gk.toGeographic(x, y, &lon, &lat));
        EXPECT_NEAR(lon, c.lon, 1e-10);
        EXPECT_NEAR(lat, c.lat, 1e-10);
    }
    // Packed texts keep a corner to the ten-thousandth of a second, both ways.
    EXPECT_EQ(degreesToPackedText(106 + 30 / 60.0 + 45.123 / 3600), "106.3045123");
    EXPECT_EQ(degreesToPackedText(26 + 5 / 60.0 + 3 / 3600.0), "26.0503");
    // 59.99999″ rounds to 60.0000″ at the ten-thousandth, which carries into the minutes and then
    // the degrees, giving 27°00′00″.
    EXPECT_EQ(degreesToPackedText(26 + 59 / 60.0 + 59.99999 / 3600), "27.0000");
    EXPECT_NEAR(degreesOf("106.3045123") * 3600, (106 + 30 / 60.0) * 3600 + 45.123, 1e-7);
    double d = 0;
    // Packed texts with minutes or seconds of 60 are refused rather than carried.
    EXPECT_FALSE(packedToDegreesExact("106.6045", &d)); // 60 minutes
    EXPECT_FALSE(packedToDegreesExact("106.3060", &d)); // 60 seconds
}

// The boundary is written as two CSV sheets of Gauss-Krüger coordinates for zone 39: one with the
// zone prefix in Y, one with 39e6 subtracted so the zone has to be supplied. Both must import back
// to the original degrees.
TEST_F(GisTest, GaussKrugerSheetsImportAsDegrees)
{
    // Rectangular coordinates computed by cs2cs from the boundary's corners.
    QByteArray withZone = "地块号,地圈号,拐点号,性质,X,Y\n";
    QByteArray withoutZone = withZone;
    int point = 0, last = 0;
    for (const Corner& c : Boundary) {
        double x = 0, y = 0;
        cs2csToGk(CoordSystem::Sys54, 39, degreesOf(c.lon), degreesOf(c.lat), &x, &y);
        point = c.plot * 10 + c.ring == last ? point + 1 : 1;
        last = c.plot * 10 + c.ring;
        const QString row
            = QStringLiteral("%1,%2,%3,,%4,").arg(c.plot).arg(c.ring).arg(point).arg(x, 0, 'f', 2);
        withZone += (row + QString::number(y, 'f', 2) + '\n').toUtf8();
        withoutZone += (row + QString::number(y - 39e6, 'f', 2) + '\n').toUtf8();
    }
    const QString zoned = m_dir.filePath("zoned.csv");
    const QString bare = m_dir.filePath("bare.csv");
    writeFile(zoned, withZone);
    writeFile(bare, withoutZone);
    QString message;
    ASSERT_TRUE(import(CoordSystem::Sys54, zoned, &message)) << message.toStdString();
    expectBoundary(read(CoordSystem::Sys54), "zone in Y");
    EXPECT_TRUE(message.contains(QStringLiteral("高斯-克吕格"))) << message.toStdString();
    // The bare sheet gets zone 39 through the options; without it the first refusal case below
    // applies.
    ASSERT_TRUE(import(CoordSystem::Sys54, bare, &message, { 39, false })) << message.toStdString();
    expectBoundary(read(CoordSystem::Sys54), "zone given");

    // Back out as a sheet of rectangular coordinates: the cs2cs values to the centimetre.
    const QString out = m_dir.filePath("out.csv");
    QString note, error;
    // The export gets no zone in its options, yet the note must name zone 39, and the values must
    // match the prefixed sheet made from cs2cs.
    ASSERT_TRUE(ExportBoundaryFile(
        CoordSystem::Sys54, 3, out, BoundaryFormat::Csv, { 0, true }, nullptr, &note, mainDb(), &error))
        << error.toStdString();
    EXPECT_TRUE(note.contains(QStringLiteral("第39带"))) << note.toStdString();
    // The header line is checked by its X and Y column titles; the data lines are compared by
    // columns 4 and 5, X and Y, to 0.01 m.
    const QStringList written = QString::fromUtf8(readFile(out)).split('\n', Qt::SkipEmptyParts);
    const QStringList expected = QString::fromUtf8(withZone).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written.first().contains(QStringLiteral(",X（米）,Y（米）")))
        << written.first().toStdString();
    for (int i = 1; i < written.size(); ++i) {
        const QStringList w = written.at(i).split(','), e = expected.at(i).split(',');
        EXPECT_NEAR(w.at(4).toDouble(), e.at(4).toDouble(), 0.01) << i;
        EXPECT_NEAR(w.at(5).toDouble(), e.at(5).toDouble(), 0.01) << i;
    }

    // Refusals name the row and column; the points stay as they were.
    const QList<CoordRow> before = read(CoordSystem::Sys54);
    struct Bad
    {
        const char* content;
        BoundaryOptions options;
        const char* expected;
    };
    // The cases are: an easting without a zone prefix and no zone given; a Gauss-Krüger row mixed
    // with a degree row; a degree value in the Y column, reported as row 2, column 6, counting the
    // header as row 1; a zone option disagreeing with the prefix; a prefix of 99; and easting
    // 944940 after prefix 39, which lies outside zone 39.
    const Bad bad[] = {
        { "h\n1,1,1,,4013470.07,500000\n", {}, "请指定3°带号" },
        { "h\n1,1,1,,4013470.07,39544940.05\n1,1,2,,117.1,36.2\n", {}, "混有" },
        { "h\n1,1,1,,4013470.07,117.3\n", {}, "第2行第6列" },
        { "h\n1,1,1,,4013470.07,39544940.05\n", { 40, false }, "与指定的带号40不符" },
        { "h\n1,1,1,,4013470.07,99544940.05\n", {}, "带号" },
        { "h\n1,1,1,,4013470.07,39944940.05\n", {}, "不是第39带内的位置" },
    };
    const QString badPath = m_dir.filePath("bad.csv");
    for (const Bad& b : bad) {
        writeFile(badPath, b.content);
        EXPECT_FALSE(import(CoordSystem::Sys54, badPath, &message, b.options)) << b.content;
        EXPECT_TRUE(message.contains(QString::fromUtf8(b.expected)))
            << b.content << " → " << message.toStdString();
    }
    // CoordRow equality over the whole list shows that none of the refused sheets changed a stored
    // row.
    EXPECT_EQ(read(CoordSystem::Sys54), before);
}

// Each format is exported from apply 3, read by ogrinfo, then imported back after its table is
// emptied, and must give the same plots, rings and corners. The DXF holds only layers, polylines
// and text, so the attribute checks are skipped for it.
TEST_F(GisTest, EachFormatRoundTripsAndReadsInGdal)
{
    struct Case
    {
        const char* file;
        CoordSystem system;
        const char* ogrinfoShows; // what GDAL's own tool must find in our file
    };
    const Case cases[] = {
        { "boundary.geojson", CoordSystem::Sys54, "Beijing 1954" },
        { "boundary.shp", CoordSystem::Sys80, "Xian 1980" },
        { "boundary.kml", CoordSystem::Sys80, "Layer name: 拐点" },
        { "boundary.dxf", CoordSystem::Sys54,
            "Layer (String) = PLOT2" }, // ogrinfo reads closed polylines and text
    };
    for (const Case& c : cases) {
        const QString path = m_dir.filePath(QLatin1String(c.file));
        const BoundaryFormat format = boundaryFormatOfPath(path);
        QString note, error;
        int exported = 0;
        ASSERT_TRUE(ExportBoundaryFile(c.system, 3, path, format, {}, &exported, &note, mainDb(), &error))
            << c.file << ": " << error.toStdString();
        EXPECT_EQ(exported, int(std::size(Boundary)));
        // Export works through hidden .kq-export-* directories beside the target; none may be left
        // behind.
        EXPECT_EQ(QDir(m_dir.path()).entryList({ ".kq-export-*" }, QDir::Dirs | QDir::Hidden).size(), 0);

        const QString info = tool("ogrinfo", { "-ro", "-al", path });
        EXPECT_TRUE(info.contains(QString::fromUtf8(c.ogrinfoShows))) << c.file << "\n" << info.toStdString();
        if (format != BoundaryFormat::Dxf) {
            // One feature per plot: the plot with its hole, the plot of two parts.
            EXPECT_TRUE(info.contains("PLOT_ID (Integer) = 2")) << c.file;
            EXPECT_TRUE(info.contains(QStringLiteral("PROJECT (String) = 测试勘查项目"))) << c.file;
            // Plot 1's closed-form area, written to four decimals, must appear exactly as ogrinfo
            // prints the AREA_KM2 field.
            const QString area = QStringLiteral("AREA_KM2 (Real) = %1").arg(plot1Km2(c.system), 0, 'f', 4);
            EXPECT_TRUE(info.contains(area)) << c.file << " " << area.toStdString() << "\n"
                                             << info.toStdString();
            // 117°10′ is 117.1666…° in decimal degrees, the first longitude of plot 1's outer
            // ring, so the geometry is stored in degrees and not in packed texts.
            EXPECT_TRUE(info.contains("((117.16666666")) << c.file << "\n" << info.toStdString();
        }

        // Read back: the same plots, rings and corners.
        m_db->exec(QStringLiteral("delete from %1").arg(coordTable(c.system)));
        QString message;
        ASSERT_TRUE(import(c.system, path, &message)) << c.file << ": " << message.toStdString();
        expectBoundary(read(c.system), c.file);
    }
    // The Shapefile's sidecars beside it, the reference system declared in its .prj; the KML
    // says that it is not shifted.
    for (const char* sidecar : { "boundary.shx", "boundary.dbf", "boundary.prj", "boundary.cpg" })
        EXPECT_TRUE(QFile::exists(m_dir.filePath(QLatin1String(sidecar)))) << sidecar;
    // The .prj names the Xian 1980 datum, and the KML states that its coordinates were not
    // converted to WGS 84.
    EXPECT_TRUE(QString::fromUtf8(readFile(m_dir.filePath("boundary.prj"))).contains("Xian_1980"));
    EXPECT_TRUE(QString::fromUtf8(readFile(m_dir.filePath("boundary.kml")))
                    .contains(QStringLiteral("未转换为 WGS 84")));
}

TEST_F(GisTest, ForeignReferenceSystemsAreConvertedOrRefused)
{
    // The boundary as GeoJSON in Beijing 1954 degrees, turned by ogr2ogr into a Shapefile in
    // a 3° Gauss-Krüger projection of the same datum (no zone number before the easting), and
    // into CGCS2000, which needs a datum shift.
    const QString source = m_dir.filePath("b54.geojson");
    QString note, error;
    ASSERT_TRUE(ExportBoundaryFile(
        CoordSystem::Sys54, 3, source, BoundaryFormat::GeoJson, {}, nullptr, &note, mainDb(), &error));
    const QString projected = m_dir.filePath("gk.shp");
    // -t_srs reprojects the coordinates, while -a_srs below only relabels them as CGCS2000 and
    // leaves the numbers unchanged.
    tool("ogr2ogr", { "-t_srs", "EPSG:2436", projected, source });
    const QString cgcs = m_dir.filePath("cgcs.geojson");
    tool("ogr2ogr", { "-a_srs", "EPSG:4490", cgcs, source });

    // Only the 54 table is cleared; the projected Shapefile must be projected back to the original
    // degrees.
    m_db->exec("delete from MINE_PROSPECT_COORD_APPLY");
    QString message;
    ASSERT_TRUE(import(CoordSystem::Sys54, projected, &message)) << message.toStdString();
    expectBoundary(read(CoordSystem::Sys54), "projected shapefile");

    const QList<CoordRow> before = read(CoordSystem::Sys80);
    // The CGCS2000 file is refused with a message naming the file and the datum, and so is the
    // Beijing 1954 file when imported into the 80 system; the 80 table must keep its earlier rows.
    EXPECT_FALSE(import(CoordSystem::Sys80, cgcs, &message));
    EXPECT_TRUE(message.contains("cgcs.geojson") && message.contains(QStringLiteral("基准")))
        << message.toStdString();
    EXPECT_FALSE(import(CoordSystem::Sys80, projected, &message)); // Beijing 1954 into the 80 system
    EXPECT_EQ(read(CoordSystem::Sys80), before);
}

// Each file is written, imported into the 80 system and must fail with a message naming the file
// and containing the expected text. The DXF case expects an empty text, so only its file name is
// checked.
TEST_F(GisTest, HostileFilesAreRefusedWithoutChange)
{
    const QList<CoordRow> before = read(CoordSystem::Sys80);
    // %1 takes a GeoJSON geometry; the wrapper gives the collection a named crs, which the wgs84
    // case lacks.
    const QString ring
        = QStringLiteral(R"({"type":"FeatureCollection",)"
                         R"("crs":{"type":"name","properties":{"name":"urn:ogc:def:crs:EPSG::4610"}},)"
                         R"("features":[{"type":"Feature","properties":{},"geometry":%1}]})");
    const QByteArray square
        = R"({"type":"Polygon","coordinates":[[[117.1,36.2],[117.2,36.2],[117.2,36.3],[117.1,36.2]]]})";
    struct Case
    {
        const char* name;
        QByteArray content;
        const char* expected;
    };
    // In "short" and "hole" a ring of three positions repeats its first one as the closing point,
    // leaving two corners. In "far" a longitude of 517.1 is out of range. The wgs84 file has no
    // crs member, so GeoJSON reads it as WGS 84.
    const Case cases[] = {
        { "empty.geojson", "", "无法按GeoJSON格式读取" },
        { "garbage.shp", QByteArray(300, '\x7f'), "无法按ESRI Shapefile格式读取" },
        { "notkml.kml", "{\"type\":\"FeatureCollection\"}", "无法按KML格式读取" },
        { "garbage.dxf", "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n90\n99999999\n", "" },
        { "points.geojson", ring.arg(R"({"type":"Point","coordinates":[117.1,36.2]})").toUtf8(),
            "没有多边形" },
        { "short.geojson",
            ring.arg(R"({"type":"Polygon","coordinates":[[[117.1,36.2],[117.2,36.2],[117.1,36.2]]]})")
                .toUtf8(),
            "第1个要素第1个环：少于3个拐点" },
        { "hole.geojson",
            ring.arg(
                    R"({"type":"Polygon","coordinates":[[[117.1,36.2],[117.2,36.2],[117.2,36.3],[117.1,36.2]],)"
                    R"([[117.15,36.25],[117.16,36.25],[117.15,36.25]]]})")
                .toUtf8(),
            "第1个要素第2个环" },
        { "wgs84.geojson", QByteArray(R"({"type":"Feature","properties":{},"geometry":)") + square + "}",
            "WGS 84" },
        { "far.geojson",
            ring.arg(
                    R"({"type":"Polygon","coordinates":[[[517.1,36.2],[117.2,36.2],[117.2,36.3],[517.1,36.2]]]})")
                .toUtf8(),
            "超出经纬度范围" },
    };
    for (const Case& c : cases) {
        const QString path = m_dir.filePath(QLatin1String(c.name));
        writeFile(path, c.content);
        QString message;
        EXPECT_FALSE(import(CoordSystem::Sys80, path, &message)) << c.name;
        EXPECT_TRUE(message.contains(QLatin1String(c.name))) << c.name << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.expected)))
            << c.name << ": " << message.toStdString();
    }
    // After all these refusals the 80 table must equal its state before them.
    EXPECT_EQ(read(CoordSystem::Sys80), before);
}

// The 80 table is emptied and refilled with one ring whose order NW, SE, NE, SW makes edges 1–2
// and 3–4 cross. The export must fail with 不能构成面 naming the file, and must leave no file at the
// target path.
TEST_F(GisTest, ABoundaryWithFaultsIsNotWritten)
{
    // A bow-tie: its edges cross, so the ring is no polygon.
    m_db->exec("delete from MINE_PROSPECT_COORD_APPLY80");
    // These rows take ids 100 to 103, clear of the fixture's 1 to 32.
    const char* corners[][2]
        = { { "117.10", "36.24" }, { "117.15", "36.20" }, { "117.15", "36.24" }, { "117.10", "36.20" } };
    for (int n = 0; n < 4; ++n)
        m_db->exec("insert into MINE_PROSPECT_COORD_APPLY80 values (?, 3, 1, 1, ?, '', ?, ?)",
            { 100 + n, n + 1, corners[n][0], corners[n][1] });
    const QString path = m_dir.filePath("bowtie.geojson");
    QString note, error;
    EXPECT_FALSE(ExportBoundaryFile(
        CoordSystem::Sys80, 3, path, BoundaryFormat::GeoJson, {}, nullptr, &note, mainDb(), &error));
    EXPECT_TRUE(error.contains("bowtie.geojson") && error.contains(QStringLiteral("不能构成面")))
        << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

// GDAL lives in a module opened on the first GIS read or write. Where the module is missing
// or is no module of this program, both directions fail with a message naming its file and
// touch no target; with the module in place the same calls work.
TEST(GisModuleTest, MissingOrForeignModuleFailsNamingItsFile)
{
    // Two module paths are tried: one that does not exist and one that is a text file. For each,
    // reading and writing must both fail, mention the module path, leave points empty and create
    // no target.
    ensureApp();
    QTemporaryDir dir;
    const QString source = dir.filePath("plot.geojson");
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"type":"FeatureCollection",
        "crs":{"type":"name","properties":{"name":"urn:ogc:def:crs:EPSG::4610"}},"features":[{"type":"Feature","properties":{},
        "geometry":{"type":"Polygon","coordinates":[[[106.5,26.1],[106.6,26.1],[106.6,26.0],[106.5,26.0],[106.5,26.1]]]}}]})");
    file.close();
    const QString foreign = dir.filePath("foreign/libkqgis.so");
    ASSERT_TRUE(QDir(dir.path()).mkpath("foreign"));
    QFile junk(foreign);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a shared library\n");
    junk.close();

    struct Case
    {
        QString module;
        const char* expected;
    };
    const Case cases[] = {
        { dir.filePath("missing/libkqgis.so"), "找不到 GIS 模块文件" },
        { foreign, "无法加载 GIS 模块文件" },
    };
    const QString target = dir.filePath("out.geojson");
    for (const Case& c : cases) {
        // The variable is set before each pair of calls, so each attempt resolves the module again
        // from its current value.
        qputenv("KQ_GIS_MODULE", c.module.toUtf8());
        QList<CoordRow> points;
        QString note, error;
        EXPECT_FALSE(
            ReadGisBoundary(source, GisFormat::GeoJson, CoordSystem::Sys80, 0, &points, &note, &error));
        EXPECT_TRUE(points.isEmpty());
        EXPECT_TRUE(error.contains(c.expected)) << error.toStdString();
        EXPECT_TRUE(error.contains(c.module)) << error.toStdString();
        // Read errors start with the source file's name in the 文件“…” form before the module text.
        EXPECT_TRUE(error.startsWith("文件“plot.geojson”")) << error.toStdString();

        error.clear();
        QList<CoordRow> rows;
        // A 106°30′–106°36′ by 26°00′–26°06′ square in packed texts, numbered 1 to 4 in ring 1 of
        // plot 1.
        for (const auto& [x, y] : { std::pair("106.3000", "26.0600"), std::pair("106.3600", "26.0600"),
                 std::pair("106.3600", "26.0000"), std::pair("106.3000", "26.0000") }) {
            CoordRow row;
            row.plotId = row.circleId = 1;
            row.pointId = int(rows.size()) + 1;
            row.x = x;
            row.y = y;
            rows << row;
        }
        EXPECT_FALSE(
            WriteGisBoundary(target, GisFormat::GeoJson, CoordSystem::Sys80, rows, "测试", &note, &error));
        EXPECT_TRUE(error.contains(c.expected)) << error.toStdString();
        EXPECT_TRUE(error.contains(c.module)) << error.toStdString();
        EXPECT_FALSE(QFile::exists(target));
    }

    // A failure is not remembered: with the module where the build put it, the file reads.
    qunsetenv("KQ_GIS_MODULE");
    QList<CoordRow> points;
    QString note, error;
    ASSERT_TRUE(ReadGisBoundary(source, GisFormat::GeoJson, CoordSystem::Sys80, 0, &points, &note, &error))
        << error.toStdString();
    ASSERT_EQ(points.size(), 4);
    EXPECT_EQ(points.at(0).x, "106.3000");
    EXPECT_EQ(points.at(2).y, "26.0000");
}

// Only the module needs GDAL and PROJ; the programs start without them.
TEST(GisModuleTest, OnlyTheModuleLinksGdalAndProj)
{
    // The last module candidate must be the module's own file name. Its shared libraries must
    // include GDAL and PROJ, while the command-line program and this test binary must depend on
    // neither.
    ensureApp();
    const QString module = gisModuleCandidates().constLast();
    EXPECT_TRUE(module.endsWith(gisModuleFileName()));
    const QString moduleLibraries = sharedLibrariesOf(module);
    EXPECT_TRUE(moduleLibraries.contains("libgdal.so")) << moduleLibraries.toStdString();
    EXPECT_TRUE(moduleLibraries.contains("libproj.so")) << moduleLibraries.toStdString();
    for (const QString& program : { QStringLiteral(KQ_CLI_PATH), QCoreApplication::applicationFilePath() }) {
        const QString libraries = sharedLibrariesOf(program);
        EXPECT_FALSE(libraries.contains("libgdal")) << program.toStdString();
        EXPECT_FALSE(libraries.contains("libproj")) << program.toStdString();
    }
}
