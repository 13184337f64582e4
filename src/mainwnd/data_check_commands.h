// The two main-window actions that run the data check outside a cutting
// run: the report command IDM_NC_REPORT (check the selected NC program, then
// write the verification report) and the data check of the NC selection
// that builds a new work model just enclosing what the program cuts (a
// plain block on a fresh grid). An NC error found by the scan is shown as
// its alarm, or written to the run log in unattended jobs, and changes no
// work model. The scan and the report themselves are subsystem 3's.
#ifndef PAXLOM_MAINWND_DATA_CHECK_COMMANDS_H
#define PAXLOM_MAINWND_DATA_CHECK_COMMANDS_H

#include <cstdint>

#include "view/view_state.h"  // WindowHandle

// IDM_NC_REPORT; lParam is the quiet flag (1: the report is not opened).
// Done when the report was written; failed on an NC error, a report file
// that could not be created, or while a run is paused. Always 0.
int HandleNcReport(WindowHandle window, int id, intptr_t lParam);

// Keeps the offset tables as a cutting run starts: the report that follows
// that run (-VA) scans from them, not from what the run's G10 blocks wrote.
void KeepOffsetTablesAtRunStart();

// The data check with the fitted work, for the NC selection command that
// asked (IDM_NC_SELECT or IDM_NC_SELECT_FIT_WORK). 1 a new work model
// stands, 0 when an NC error or the grid's allocation left none (reported
// as the command's failure).
int RunDataCheckForSelection(WindowHandle window, int commandId);

#endif
