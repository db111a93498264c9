#pragma once

#include <QString>

namespace kq {

// Temporary work of a run (an export, an import, a sheet export) lives in one folder that
// belongs to the running process: "<temp>/kqclient-work-<user>/<run id>/", with a lock file
// "<run id>.lock" beside it held for the life of the process. A run killed at any moment
// leaves its folder behind; the next start of either program sweeps every folder whose owner
// is gone. Files a run has to place outside its folder (the partial copy of a package that
// goes to another disk) are listed in "<run id>.outside" before they are created, so the
// sweep finds those too.

// The parent of every run's folder ($KQ_WORK_ROOT when set, for tests).
QString workRoot();

// This run's folder, created and locked on first use. Empty (with `error`) when it cannot be
// made.
QString runWorkDir(QString* error = nullptr);

// Removes the folders, outside files and lock files of runs whose process is gone. Returns
// how many runs were swept. Live runs (including this one) are left alone.
int sweepDeadRuns();

// Moves the finished file `built` (in this run's folder) to `target`, replacing a file of
// that name. On the same disk a rename; across disks a copy under a hidden name beside
// `target` (listed for the sweep while it exists), then a rename. On failure `target` is as
// it was and no partial copy is left.
bool publishFile(const QString& built, const QString& target, QString* error);

} // namespace kq
