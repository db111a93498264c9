// Boundary check timings against plain GEOS doing the least comparable work (see README.md).
#include "core/data/Database.h"
#include "core/data/Transaction.h"
#include "core/geometry/BoundaryArea.h"
#include "core/geometry/BoundaryCheck.h"
#include "core/geometry/BoundaryStore.h"
#include "core/geometry/Geos.h"
#include "core/geometry/PackedDegrees.h"
#include "core/geometry/PlotGeometry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>

using namespace kq;

namespace {

// Degrees rounded to whole seconds, as a packed text.
QString packed(double degrees)
{
    // Multiplying by 3600 gives seconds, so 26.0001° becomes 93600.36″, rounds to 93600″ and comes
    // back as exactly 26° before degreesToPackedText turns it into text.
    return degreesToPackedText(std::round(degrees * 3600.0) / 3600.0);
}

// A ring of `n` corners (n even): a staircase of 2″ steps up and to the right from (lon, lat),
// closed by two corners one step south of it; corners on whole seconds.
QList<CoordRow> staircase(int applyId, int n, double lon, double lat)
{
    QList<CoordRow> rows;
    const double step = 2.0 / 3600;
    const auto add = [&](double x, double y) {
        // k numbers the rows 1, 2, 3… in the order they are added and fills two of the row's
        // fields.
        const int k = int(rows.size()) + 1;
        rows << CoordRow { k, applyId, 1, 1, k, QString(), packed(x), packed(y) };
    };
    // Each step adds two corners, and the last two close the ring, so n = 10000 gives 4999 steps
    // reaching lon + 4999·2″ ≈ 2.78° east; an odd n loses one corner to the integer division.
    const int steps = (n - 2) / 2;
    for (int i = 0; i < steps; ++i) {
        // Each step goes east and then north: corner (i, i), then (i+1, i), and the next step's
        // (i+1, i+1) completes the riser.
        add(lon + i * step, lat + i * step);
        add(lon + (i + 1) * step, lat + i * step);
    }
    // The closing pair runs one step below the start, from the far east end back to the start
    // longitude, so the ring's last edge goes north to the first corner.
    add(lon + steps * step, lat - step);
    add(lon, lat - step);
    return rows;
}

// A side × side square with its south-west corner at (lon, lat), corners counter-clockwise from
// there and numbered 1 to 4 under the given application id.
QList<CoordRow> square(int applyId, double lon, double lat, double side)
{
    const double xs[] = { lon, lon + side, lon + side, lon };
    const double ys[] = { lat, lat, lat + side, lat + side };
    QList<CoordRow> rows;
    for (int i = 0; i < 4; ++i)
        rows << CoordRow { i + 1, applyId, 1, 1, i + 1, QString(), packed(xs[i]), packed(ys[i]) };
    return rows;
}

// Reads the packed texts back as doubles through PackedToDegrees, so plain GEOS works from the
// same rounded corners as the check.
QList<QPointF> degrees(const QList<CoordRow>& rows)
{
    QList<QPointF> out;
    for (const CoordRow& r : rows)
        out << QPointF(PackedToDegrees(r.x.toDouble()), PackedToDegrees(r.y.toDouble()));
    return out;
}

// Returns the fastest of `runs` calls in milliseconds; the start value 1e300 is replaced by the
// first run, and it is returned as it is when runs is 0.
template <typename F> double best(int runs, F f)
{
    double ms = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        ms = std::min(ms, t.nsecsElapsed() / 1e6);
    }
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The first argument sets how many other applications section 2 builds; text that is not a
    // number gives 0 through toInt.
    const int others = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;

    // 1. One application of 10,000 corners: a staircase of 2″ steps from 106° E, 26° N.
    const QList<CoordRow> big = staircase(1, 10000, 106.0, 26.0);
    BoundaryReport report;
    // report keeps the last run's result, which supplies the area, block and fault figures printed
    // below.
    const double full = best(3, [&] { report = checkBoundary(big, CoordSystem::Sys80); });
    const double shapes = best(3, [&] { plotShapes(big, CoordSystem::Sys80); });
    double planar = 0;
    // The baseline builds the ring as a GEOS polygon, asks for validity and takes the planar area
    // in square degrees; the context is made inside the timed lambda, so its setup counts, and the
    // validity answer is not used.
    const double plain = best(3, [&] {
        geos::Context ctx;
        geos::Geom p = geos::polygon(ctx, degrees(big));
        GEOSisValid_r(ctx.handle(), p.get());
        GEOSArea_r(ctx.handle(), p.get(), &planar);
    });
    std::printf("10,000 corners: full check %.1f ms (area %.4f km², %d blocks, %d whole, %lld faults)\n",
        full, report.areaKm2(), report.blocksTouched, report.blocksWhole, (long long)report.faults.size());
    std::printf(
        "                area and shape only %.1f ms; plain GEOS polygon + isValid + planar area %.1f ms\n",
        shapes, plain);

    // 2. One application against `others` applications of other projects.
    QRandomGenerator rng(42);
    QList<ApplicationBoundary> apps;
    for (int i = 0; i < others; ++i) {
        ApplicationBoundary a;
        a.owner
            = { i + 2, QString::number(i + 2), QStringLiteral("项目%1").arg(i + 2), QStringLiteral("申请") };
        // Each other application is a 2′ square at a random spot in 103.7–109.5° E and 24.7–29.1°
        // N; the fixed seed 42 gives the same layout on every run.
        a.rows80 = square(i + 2, 103.7 + rng.bounded(5.8), 24.7 + rng.bounded(4.4), 2.0 / 60);
        apps << a;
    }
    ApplicationBoundary mine;
    mine.owner = { 1, QStringLiteral("1"), QStringLiteral("本项目"), QStringLiteral("申请") };
    // The checked application is a 1° square from 106° E, 26.5° N, lying inside the area the
    // others are spread over.
    mine.rows80 = square(1, 106.0, 26.5, 1.0);
    int found = 0;
    double build = 0, query = 0;
    // The overlaps() query is timed on its own inside the lambda and its time is subtracted from
    // the timed total to leave the index build.
    build = best(3, [&] {
        BoundaryIndex index(CoordSystem::Sys80);
        indexBoundaries(apps, &index);
        QElapsedTimer t;
        t.start();
        found = int(index.overlaps(mine.rows80, mine.owner.mineId).size());
        query = t.nsecsElapsed() / 1e6;
    }) - query;
    int plainFound = 0;
    // The baseline has no index: every polygon is built and tested against the query, and only
    // intersections of positive area are counted, so squares that merely touch along an edge or at
    // a corner add nothing.
    const double plainLoop = best(3, [&] {
        geos::Context ctx;
        geos::Geom q = geos::polygon(ctx, degrees(mine.rows80));
        plainFound = 0;
        for (const ApplicationBoundary& a : apps) {
            geos::Geom o = geos::polygon(ctx, degrees(a.rows80));
            if (GEOSIntersects_r(ctx.handle(), q.get(), o.get()) == 1) {
                geos::Geom x = geos::own(ctx, GEOSIntersection_r(ctx.handle(), q.get(), o.get()));
                double area = 0;
                GEOSArea_r(ctx.handle(), x.get(), &area);
                plainFound += area > 0;
            }
        }
    });
    std::printf(
        "%d others: index build %.1f ms, query %.2f ms (%d overlaps); plain GEOS build + loop %.1f ms (%d)\n",
        others, build, query, found, plainLoop, plainFound);

    // 3. The same through the database: what "coords check --apply" and a save do.
    QTemporaryDir dir;
    // A fresh working database in a temporary folder, opened under the main connection name that
    // mainDb() uses below.
    const QString path = dir.filePath(QStringLiteral("bench.mdb"));
    QString error;
    if (!createDatabaseFile(path, DatabaseContent::Working, &error)
        || !openDatabaseFile(path, QLatin1String(MainConnectionName), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    {
        // All applications and their corners go in under one write transaction.
        WriteTransaction tx(mainDb());
        tx.begin(&error);
        QSqlQuery base(mainDb()), coord(mainDb());
        base.prepare(
            QStringLiteral("insert into mine_prospect_base_apply (APPLY_ID, Mine_ID) values (?, ?)"));
        // The table is filled positionally: a running row id, the application, two fixed 1s, the
        // point id, an empty text, and the packed x and y.
        coord.prepare(
            QStringLiteral("insert into MINE_PROSPECT_COORD_APPLY80 values (?, ?, 1, 1, ?, '', ?, ?)"));
        int id = 0;
        // The checked application is stored too; its application id 1 is the one
        // SavedBoundaryWarnings is asked about below.
        apps.prepend(mine);
        for (const ApplicationBoundary& a : apps) {
            base.addBindValue(a.owner.applyId);
            base.addBindValue(a.owner.mineId.toInt());
            base.exec();
            for (const CoordRow& r : a.rows80) {
                coord.addBindValue(++id);
                coord.addBindValue(a.owner.applyId);
                coord.addBindValue(r.pointId);
                coord.addBindValue(r.x);
                coord.addBindValue(r.y);
                coord.exec();
            }
        }
        tx.commit(&error);
    }
    QStringList warnings;
    // Times reading every application back from the database, indexing them and checking
    // application 1; the printed count is whatever warnings holds after the third run.
    const double saved
        = best(3, [&] { SavedBoundaryWarnings(1, BoundarySettings(), &warnings, mainDb(), &error); });
    std::printf("database of %d applications: read, index and check one %.1f ms (%lld warnings)\n",
        others + 1, saved, (long long)warnings.size());
    closeDatabase(QLatin1String(MainConnectionName));
    return 0;
}
