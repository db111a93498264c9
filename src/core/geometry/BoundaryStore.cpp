/*
 * Reads applications and their corner rows from the database and runs the boundary checks on them,
 * giving lines that name the application and the reference system. Owner rows come from the base
 * table joined to the project table. Each system's corner rows come from that system's own table,
 * grouped by APPLY_ID and kept in plot, ring, corner and ID order. Fault checks of a stored set
 * stream rows straight from SQLite when the connection has a SQLite handle, and otherwise read the
 * set whole. Save warnings read every application to build an 80-system overlap index before
 * checking the one asked for, and checkApplication joins the set's report with the
 * application-level warnings.
 */
#include "core/geometry/BoundaryStore.h"

#include "core/data/DataHelpers.h"
#include "core/data/SqliteApi.h"
#include "core/data/StoreHelpers.h"
#include "core/geometry/PlotGeometry.h"

#include <QHash>
#include <QSqlQuery>
#include <limits>
#include <sqlite3.h>

namespace kq {

namespace {

// ownerFrom reads these columns by position: 0 APPLY_ID, 1 Mine_ID, 2 project name, 3 entry name,
// 4 declared area. The left join keeps applications that have no project row. The trailing space
// lets callers append a where or order clause directly.
const char* const OwnerSelect
    = "select b.APPLY_ID, b.Mine_ID, p.Proj_Name, b.projet_name, b.total_area "
      "from mine_prospect_base_apply b left join Mine_Proj p on p.Mine_ID = b.Mine_ID ";

// ID comes last so that rows sharing plot, ring and corner numbers still have one fixed order.
const char* const RowOrder = "order by APPLY_ID, PLOT_ID, CIRCLE_ID, POINT_ID, ID";

// Fills only the owner and the declared area and leaves both row lists empty. An entry name that
// is blank after trimming becomes "申请" followed by the APPLY_ID, for example "申请17".
ApplicationBoundary ownerFrom(const QSqlQuery& q)
{
    ApplicationBoundary app;
    app.owner.applyId = q.value(0).toInt();
    app.owner.mineId = q.value(1).toString();
    app.owner.project = q.value(2).toString();
    app.owner.entry = q.value(3).toString().trimmed();
    if (app.owner.entry.isEmpty())
        app.owner.entry = QStringLiteral("申请%1").arg(app.owner.applyId);
    app.declaredArea = q.value(4).toString();
    return app;
}

// The owner and declared area of one application; `found` false without its base row.
bool readOwner(int applyId, ApplicationBoundary* app, bool* found, QSqlDatabase db, QString* error)
{
    *found = false;
    QSqlQuery q(db);
    if (!selectFirst(
            q, QLatin1String(OwnerSelect) + QStringLiteral("where b.APPLY_ID=?"), { applyId }, error))
        return false;
    // With no matching base row the query is left invalid. `found` then stays false and the call
    // still succeeds.
    if (q.isValid()) {
        *app = ownerFrom(q);
        *found = true;
    }
    return true;
}

// Rows of one system for the applications selected by `where`, grouped by application.
bool readRows(CoordSystem system, const QString& where, const QVariantList& binds,
    QHash<int, QList<CoordRow>>* byApply, QSqlDatabase db, QString* error)
{
    // The query is forward-only because the rows are read once, in order.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // `where` may be empty, which reads the whole table, and `binds` must match its placeholders.
    // RowOrder groups the rows by application as well.
    if (!selectFirst(q,
            QStringLiteral("select ID, APPLY_ID, PLOT_ID, CIRCLE_ID, POINT_ID, CIRCLE_CHARACTER, X_COORD, "
                           "Y_COORD from %1 %2 %3")
                .arg(coordTable(system), where, QLatin1String(RowOrder)),
            binds, error))
        return false;
    // selectFirst leaves the query on its first row, so the loop tests isValid before advancing
    // with next. Appending in query order keeps each application's list in RowOrder.
    for (bool row = q.isValid(); row; row = q.next()) {
        CoordRow r { q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
            q.value(4).toInt(), q.value(5).toString(), q.value(6).toString(), q.value(7).toString() };
        (*byApply)[r.applyId].append(r);
    }
    return true;
}

// A column of the current row as an int, as QSqlQuery::value(...).toInt() gives it.
int intColumn(sqlite3_stmt* stmt, int column)
{
    // An integer that fits in int is returned directly. Text, reals and integers out of int range
    // go through the QVariant conversion, so the result is the same as on the Qt path (for
    // example, a stored 3000000000 takes the variant route).
    if (sqlite3_column_type(stmt, column) == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, column);
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return int(v);
    }
    return sqliteValue(sqlite3_column_value(stmt, column)).toInt();
}

// A coordinate column of the current row as packedTextValue reads its text; a stored text is
// read in place, without copying it.
double packedColumn(sqlite3_stmt* stmt, int column)
{
    // The UTF-8 bytes are tried first with plainDecimalValue. Only when that fails is the UTF-16
    // text fetched and wrapped without a copy. That QString refers to SQLite's buffer, so it is
    // valid only until the statement steps again, and packedTextValue uses it at once.
    if (sqlite3_column_type(stmt, column) == SQLITE_TEXT) {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        double value = 0;
        if (plainDecimalValue(std::string_view(bytes, size_t(sqlite3_column_bytes(stmt, column))), &value))
            return value;
        const auto* text = static_cast<const QChar*>(sqlite3_column_text16(stmt, column));
        const qsizetype length = sqlite3_column_bytes16(stmt, column) / qsizetype(sizeof(QChar));
        return packedTextValue(QString::fromRawData(text, length));
    }
    return packedTextValue(sqliteValue(sqlite3_column_value(stmt, column)).toString());
}

// How a streamed pass over a set ended.
enum class Pass { Done, Unordered, MayTie };

// One streamed pass of the faults of an application's set. By index, the rows come in the
// order of the index on APPLY_ID, PLOT_ID, CIRCLE_ID, POINT_ID, without sorting; that is the
// check's order unless two rows share all those numbers (they must then come in ID order), so
// such a pass stops (MayTie) at the first two consecutive rows whose numbers are not proven
// different. Rows whose numbers do not come in order as integers stop a pass (Unordered).
bool streamSet(sqlite3* handle, int applyId, CoordSystem system, bool byIndex, Pass* pass,
    QList<BoundaryIssue>* faults, QString* error)
{
    // The index pass leaves ID out of the order so that SQLite can walk the index without sorting.
    // The other pass uses the full RowOrder.
    SqliteStatement stmt;
    if (!stmt.prepare(handle,
            QStringLiteral(
                "select PLOT_ID, CIRCLE_ID, X_COORD, Y_COORD, POINT_ID from %1 where APPLY_ID=? %2")
                .arg(coordTable(system),
                    byIndex ? QStringLiteral("order by APPLY_ID, PLOT_ID, CIRCLE_ID, POINT_ID")
                            : QLatin1String(RowOrder)),
            error))
        return false;
    sqlite3_stmt* s = stmt.get();
    sqlite3_bind_int(s, 1, applyId);
    // The scan is fed one row at a time, and add returns false when the rows do not come in the
    // order it needs.
    BoundaryFaultScan scan(system);
    // Gives the current row's two coordinate columns as strings. It reads whatever row the
    // statement is on, so it is meaningful only during the add call for that row.
    const auto texts = [s] {
        return std::pair<QString, QString>(sqliteValue(sqlite3_column_value(s, 2)).toString(),
            sqliteValue(sqlite3_column_value(s, 3)).toString());
    };
    // The previous row's numbers; only integers prove two rows different.
    constexpr int KeyColumns[] = { 0, 1, 4 };
    // Holds the previous row's PLOT_ID, CIRCLE_ID and POINT_ID. After a non-integer column, later
    // entries are stored as 0.
    sqlite3_int64 lastKey[3] = {};
    bool lastIntegers = false;
    bool first = true;
    int rc = SQLITE_ROW;
    *pass = Pass::Done;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (byIndex) {
            bool integers = true;
            bool differ = false;
            // Example: (1,1,3) followed by (1,1,4) differ, so the pass goes on. (1,1,3) followed
            // by (1,1,3) do not, and neither does any pair where either row has a non-integer key,
            // so the pass stops and the ID-ordered pass decides.
            for (int k = 0; k < 3; ++k) {
                integers = integers && sqlite3_column_type(s, KeyColumns[k]) == SQLITE_INTEGER;
                const sqlite3_int64 v = integers ? sqlite3_column_int64(s, KeyColumns[k]) : 0;
                differ = differ || (integers && lastIntegers && v != lastKey[k]);
                lastKey[k] = v;
            }
            // The first row has no predecessor to compare with.
            if (!first && !differ) {
                *pass = Pass::MayTie;
                return true;
            }
            lastIntegers = integers;
            first = false;
        }
        if (!scan.add(
                intColumn(s, 0), intColumn(s, 1), QPointF(packedColumn(s, 2), packedColumn(s, 3)), texts)) {
            *pass = Pass::Unordered;
            return true;
        }
    }
    // Any end of the loop other than SQLITE_DONE is a read error.
    if (rc != SQLITE_DONE) {
        setError(error, sqliteError(handle));
        return false;
    }
    *faults = scan.finish();
    return true;
}

// The faults of one application's set in `system`. The rows stream from SQLite in plot order,
// one plot's corners held at a time; a set whose numbers do not come in that order as
// integers (stored as texts or fractions) is read whole and checked as such.
bool setFaults(int applyId, CoordSystem system, QList<BoundaryIssue>* faults, QSqlDatabase db, QString* error)
{
    // First a pass by index. After MayTie comes a second pass in full RowOrder, which cannot tie
    // because it does not check keys. Only Unordered, or a connection without a SQLite handle,
    // reaches the whole-set read below. `faults` is written only when a pass reaches Done.
    if (sqlite3* handle = sqliteHandle(db)) {
        Pass pass = Pass::Done;
        if (!streamSet(handle, applyId, system, true, &pass, faults, error))
            return false;
        if (pass == Pass::MayTie && !streamSet(handle, applyId, system, false, &pass, faults, error))
            return false;
        if (pass == Pass::Done)
            return true;
    }
    // Reads the whole set into memory and checks it with boundaryFaults, which does not depend on
    // row order.
    QHash<int, QList<CoordRow>> rows;
    if (!readRows(system, QStringLiteral("where APPLY_ID=?"), { applyId }, &rows, db, error))
        return false;
    *faults = boundaryFaults(rows.value(applyId), system);
    return true;
}

QString systemName(CoordSystem system)
{
    // Any system other than Sys54 is named "80坐标".
    return system == CoordSystem::Sys54 ? QStringLiteral("54坐标") : QStringLiteral("80坐标");
}

// Fault lines naming the application and system.
QStringList faultLines(const BoundaryOwner& owner, CoordSystem system, const QList<BoundaryIssue>& faults)
{
    QStringList lines;
    // Each line reads "entry system：message", for example "申请17 80坐标：…".
    for (const BoundaryIssue& fault : faults)
        lines << QStringLiteral("%1 %2：%3").arg(owner.entry, systemName(system), fault.message);
    return lines;
}

} // namespace

BoundaryReport checkApplication(const ApplicationBoundary& app, CoordSystem system,
    const BoundarySettings& settings, const BoundaryIndex* others)
{
    // The set's own report comes from the rows of the system being checked.
    BoundaryReport report = checkBoundary(app.rows(system), system, settings);
    report.applyId = app.owner.applyId;
    // The declared area is checked only when there is an 80 set, and always against the 80-system
    // area. That area comes from the report when checking 80, and is recomputed from the 80 rows'
    // plot shapes otherwise.
    if (!app.rows80.isEmpty()) {
        double area80 = 0;
        if (system == CoordSystem::Sys80) {
            area80 = report.areaM2;
        } else {
            for (const PlotArea& p : plotShapes(app.rows80, CoordSystem::Sys80))
                area80 += p.areaM2;
        }
        if (std::optional<BoundaryIssue> issue = declaredAreaIssue(app.declaredArea, area80))
            report.warnings << *issue;
    }
    // The 54 and 80 comparison is added whichever system is checked.
    report.warnings << compareSystems(app.rows54, app.rows80, settings);
    // Overlaps are looked for only when the index is in the same system as the check; with an
    // index of the other system they are skipped.
    if (others && others->system() == system)
        report.warnings << others->overlaps(app.rows(system), app.owner.mineId);
    return report;
}

QStringList boundarySaveWarnings(
    const ApplicationBoundary& app, const BoundarySettings& settings, const BoundaryIndex* others)
{
    QStringList lines;
    // The 80 set goes through checkApplication, so the declared-area, comparison and overlap
    // warnings come once, under 80. The 54 set gets only its own checkBoundary warnings.
    for (const QString& line : checkApplication(app, CoordSystem::Sys80, settings, others).warningLines())
        lines << systemName(CoordSystem::Sys80) + QStringLiteral("：") + line;
    for (const QString& line : checkBoundary(app.rows54, CoordSystem::Sys54, settings).warningLines())
        lines << systemName(CoordSystem::Sys54) + QStringLiteral("：") + line;
    return lines;
}

QStringList boundaryFaultLines(const ApplicationBoundary& app, const BoundarySettings& settings)
{
    QStringList lines;
    // The 80 set's faults come first, then the 54 set's, each checked from the rows already in
    // memory.
    for (CoordSystem system : { CoordSystem::Sys80, CoordSystem::Sys54 })
        lines << faultLines(app.owner, system, boundaryFaults(app.rows(system), system, settings));
    return lines;
}

bool ReadApplicationBoundary(
    int applyId, ApplicationBoundary* app, bool* found, QSqlDatabase db, QString* error)
{
    // With no base row this returns true with `found` false and the row lists untouched.
    if (!readOwner(applyId, app, found, db, error))
        return false;
    if (!*found)
        return true;
    QHash<int, QList<CoordRow>> rows54, rows80;
    const QString where = QStringLiteral("where APPLY_ID=?");
    if (!readRows(CoordSystem::Sys54, where, { applyId }, &rows54, db, error)
        || !readRows(CoordSystem::Sys80, where, { applyId }, &rows80, db, error))
        return false;
    // value gives an empty list to an application that has no points in that system.
    app->rows54 = rows54.value(applyId);
    app->rows80 = rows80.value(applyId);
    return true;
}

bool ReadAllApplicationBoundaries(QList<ApplicationBoundary>* apps, QSqlDatabase db, QString* error)
{
    // The list is cleared first, so after a failure it may hold owners without their rows.
    apps->clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!selectFirst(q, QLatin1String(OwnerSelect) + QStringLiteral("order by b.APPLY_ID"), {}, error))
        return false;
    for (bool row = q.isValid(); row; row = q.next())
        apps->append(ownerFrom(q));
    QHash<int, QList<CoordRow>> rows54, rows80;
    // Each whole table is read once and grouped by APPLY_ID. Rows whose APPLY_ID has no base row
    // are dropped, and applications without rows get empty lists.
    if (!readRows(CoordSystem::Sys54, QString(), {}, &rows54, db, error)
        || !readRows(CoordSystem::Sys80, QString(), {}, &rows80, db, error))
        return false;
    for (ApplicationBoundary& app : *apps) {
        app.rows54 = rows54.value(app.owner.applyId);
        app.rows80 = rows80.value(app.owner.applyId);
    }
    return true;
}

bool ProjectBoundaryFaults(const QString& mineId, QStringList* faults, QSqlDatabase db, QString* error)
{
    QList<int> applyIds;
    {
        QSqlQuery q(db);
        if (!selectFirst(q,
                QStringLiteral(
                    "select APPLY_ID from mine_prospect_base_apply where Mine_ID=? order by APPLY_ID"),
                { mineId }, error))
            return false;
        for (bool row = q.isValid(); row; row = q.next())
            applyIds << q.value(0).toInt();
    }
    for (int applyId : applyIds) {
        ApplicationBoundary app;
        bool found = false;
        // The owner is read again for the entry name used in the lines. An id whose base row
        // cannot be read is skipped.
        if (!readOwner(applyId, &app, &found, db, error))
            return false;
        if (!found)
            continue;
        // Faults come from setFaults, which streams the stored rows, rather than from rows loaded
        // in memory. Lines are appended to `faults`, which is never cleared here.
        for (CoordSystem system : { CoordSystem::Sys80, CoordSystem::Sys54 }) {
            QList<BoundaryIssue> setIssues;
            if (!setFaults(applyId, system, &setIssues, db, error))
                return false;
            *faults << faultLines(app.owner, system, setIssues);
        }
    }
    return true;
}

bool SavedBoundaryWarnings(
    int applyId, const BoundarySettings& settings, QStringList* warnings, QSqlDatabase db, QString* error)
{
    warnings->clear();
    QList<ApplicationBoundary> apps;
    // Every application is read, so the overlap index covers the whole database. The index is in
    // the 80 system, so overlap warnings come only through the 80 check.
    if (!ReadAllApplicationBoundaries(&apps, db, error))
        return false;
    BoundaryIndex index(CoordSystem::Sys80);
    indexBoundaries(apps, &index);
    // When no application has this APPLY_ID, `warnings` stays empty and the call still succeeds.
    for (const ApplicationBoundary& app : apps) {
        if (app.owner.applyId == applyId)
            *warnings = boundarySaveWarnings(app, settings, &index);
    }
    return true;
}

void indexBoundaries(const QList<ApplicationBoundary>& apps, BoundaryIndex* index)
{
    // Each application's rows in the index's system are added together with its owner.
    for (const ApplicationBoundary& app : apps)
        index->add(app.owner, app.rows(index->system()));
}

} // namespace kq
