#pragma once

#include <QString>

namespace kq {

// The run variables shared by the main window, the new-project dialog and the hosted forms:
// which business, project, change and transfer type are being edited, and whether the run is
// view-only. One object for the whole process, reached through run().
struct RunState
{
    QString gBusiNo; // business code, "050201" …
    QString gBusiRemark; // change sub-kind for 050214: "1", "2", "3"
    QString gMineId; // Mine_ID of the selected project
    QString gAttornType; // "1" whole transfer, "2" partial transfer
    QString gAttornPart; // "1" transferred part, "2" retained part
    QString gChangeType; // "1".."3" change kinds, "4" continuation, "5" retention
    bool gViewOnly = false;
    bool gDbReady = false;

    void reset() { *this = RunState(); }
};

RunState& run();

} // namespace kq
