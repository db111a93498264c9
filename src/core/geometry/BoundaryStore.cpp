#include "core/geometry/BoundaryStore.h"

#include "core/data/DataHelpers.h"
#include "core/data/StoreHelpers.h"

#include <QHash>
#include <QSqlQuery>

namespace kq {

namespace {

const char* const OwnerSelect
    = "select b.APPLY_ID, b.Mine_ID, p.Proj_Name, b.projet_name, b.total_area "
      "from mine_prospect_base_apply b left join Mine_Proj p on p.Mine_ID = b.Mine_ID ";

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

// Rows of one system for the applications selected by `where`, grouped by application.
bool readRows(CoordSystem system, const QString& where, const QVariantList& binds,
    QHash<int, QList<CoordRow>>* byApply, QSqlDatabase db, QString* error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!selectFirst(q,
            QStringLiteral("select ID, APPLY_ID, PLOT_ID, CIRCLE_ID, POINT_ID, CIRCLE_CHARACTER, X_COORD, "
                           "Y_COORD from %1 %2 order by APPLY_ID, PLOT_ID, CIRCLE_ID, POINT_ID, ID")
                .arg(coordTable(system), where),
            binds, error))
        return false;
    for (bool row = q.isValid(); row; row = q.next()) {
        CoordRow r { q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
            q.value(4).toInt(), q.value(5).toString(), q.value(6).toString(), q.value(7).toString() };
        (*byApply)[r.applyId].append(r);
    }
    return true;
}

QString systemName(CoordSystem system)
{
    return system == CoordSystem::Sys54 ? QStringLiteral("54坐标") : QStringLiteral("80坐标");
}

} // namespace

BoundaryReport checkApplication(const ApplicationBoundary& app, CoordSystem system,
    const BoundarySettings& settings, const BoundaryIndex* others)
{
    BoundaryReport report = checkBoundary(app.rows(system), system, settings);
    report.applyId = app.owner.applyId;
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
    report.warnings << compareSystems(app.rows54, app.rows80, settings);
    if (others && others->system() == system)
        report.warnings << others->overlaps(app.rows(system), app.owner.mineId);
    return report;
}

QStringList boundarySaveWarnings(
    const ApplicationBoundary& app, const BoundarySettings& settings, const BoundaryIndex* others)
{
    QStringList lines;
    for (const QString& line : checkApplication(app, CoordSystem::Sys80, settings, others).warningLines())
        lines << systemName(CoordSystem::Sys80) + QStringLiteral("：") + line;
    for (const QString& line : checkBoundary(app.rows54, CoordSystem::Sys54, settings).warningLines())
        lines << systemName(CoordSystem::Sys54) + QStringLiteral("：") + line;
    return lines;
}

QStringList boundaryFaultLines(const ApplicationBoundary& app, const BoundarySettings& settings)
{
    QStringList lines;
    for (CoordSystem system : { CoordSystem::Sys80, CoordSystem::Sys54 }) {
        for (const BoundaryIssue& fault : boundaryFaults(app.rows(system), system, settings))
            lines << QStringLiteral("%1 %2：%3").arg(app.owner.entry, systemName(system), fault.message);
    }
    return lines;
}

bool ReadApplicationBoundary(
    int applyId, ApplicationBoundary* app, bool* found, QSqlDatabase db, QString* error)
{
    *found = false;
    QSqlQuery q(db);
    if (!selectFirst(
            q, QLatin1String(OwnerSelect) + QStringLiteral("where b.APPLY_ID=?"), { applyId }, error))
        return false;
    if (!q.isValid())
        return true;
    *app = ownerFrom(q);
    *found = true;
    QHash<int, QList<CoordRow>> rows54, rows80;
    const QString where = QStringLiteral("where APPLY_ID=?");
    if (!readRows(CoordSystem::Sys54, where, { applyId }, &rows54, db, error)
        || !readRows(CoordSystem::Sys80, where, { applyId }, &rows80, db, error))
        return false;
    app->rows54 = rows54.value(applyId);
    app->rows80 = rows80.value(applyId);
    return true;
}

bool ReadAllApplicationBoundaries(QList<ApplicationBoundary>* apps, QSqlDatabase db, QString* error)
{
    apps->clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!selectFirst(q, QLatin1String(OwnerSelect) + QStringLiteral("order by b.APPLY_ID"), {}, error))
        return false;
    for (bool row = q.isValid(); row; row = q.next())
        apps->append(ownerFrom(q));
    QHash<int, QList<CoordRow>> rows54, rows80;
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
        if (!ReadApplicationBoundary(applyId, &app, &found, db, error))
            return false;
        if (found)
            *faults << boundaryFaultLines(app);
    }
    return true;
}

bool SavedBoundaryWarnings(
    int applyId, const BoundarySettings& settings, QStringList* warnings, QSqlDatabase db, QString* error)
{
    warnings->clear();
    QList<ApplicationBoundary> apps;
    if (!ReadAllApplicationBoundaries(&apps, db, error))
        return false;
    BoundaryIndex index(CoordSystem::Sys80);
    indexBoundaries(apps, &index);
    for (const ApplicationBoundary& app : apps) {
        if (app.owner.applyId == applyId)
            *warnings = boundarySaveWarnings(app, settings, &index);
    }
    return true;
}

void indexBoundaries(const QList<ApplicationBoundary>& apps, BoundaryIndex* index)
{
    for (const ApplicationBoundary& app : apps)
        index->add(app.owner, app.rows(index->system()));
}

} // namespace kq
