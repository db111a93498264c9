#pragma once

#include "core/data/Database.h"
#include "core/geometry/BoundaryCheck.h"
#include "core/geometry/BoundaryIndex.h"

#include <QSqlDatabase>

namespace kq {

// An application as the boundary checks need it from the database.
struct ApplicationBoundary
{
    BoundaryOwner owner;
    QString declaredArea; // total_area as stored (square kilometres)
    QList<CoordRow> rows54;
    QList<CoordRow> rows80;
    const QList<CoordRow>& rows(CoordSystem system) const
    {
        return system == CoordSystem::Sys54 ? rows54 : rows80;
    }
};

// The whole check of one application in `system`: the set's own report, then the
// application's warnings: the declared total area against the 80-system area, the 54 and 80
// sets compared, and (with `others`) overlaps with applications of other projects. Pure: it
// reads nothing.
BoundaryReport checkApplication(const ApplicationBoundary& app, CoordSystem system,
    const BoundarySettings& settings = {}, const BoundaryIndex* others = nullptr);

// The warnings a save reports (it is never refused for them): those of the 80 set's check
// (with the application's warnings), then the 54 set's own, each line naming its system.
QStringList boundarySaveWarnings(const ApplicationBoundary& app, const BoundarySettings& settings = {},
    const BoundaryIndex* others = nullptr);

// The faults of both sets of an application, each line naming the application and system;
// empty when both are sound (an empty set has none).
QStringList boundaryFaultLines(const ApplicationBoundary& app, const BoundarySettings& settings = {});

// Appends the boundary faults of every application of a project (boundaryFaultLines).
bool ProjectBoundaryFaults(
    const QString& mineId, QStringList* faults, QSqlDatabase db = mainDb(), QString* error = nullptr);

// The save warnings of a stored application (boundarySaveWarnings), checked against every
// other application of the database for overlaps.
bool SavedBoundaryWarnings(int applyId, const BoundarySettings& settings, QStringList* warnings,
    QSqlDatabase db = mainDb(), QString* error = nullptr);

// Reads one application: owner, declared area and both point sets. `found` false when there
// is no base row with this APPLY_ID.
bool ReadApplicationBoundary(
    int applyId, ApplicationBoundary* app, bool* found, QSqlDatabase db = mainDb(), QString* error = nullptr);

// Reads every application of the database (in APPLY_ID order), both sets, in four queries.
bool ReadAllApplicationBoundaries(
    QList<ApplicationBoundary>* apps, QSqlDatabase db = mainDb(), QString* error = nullptr);

// Indexes the applications' sets of one system.
void indexBoundaries(const QList<ApplicationBoundary>& apps, BoundaryIndex* index);

} // namespace kq
