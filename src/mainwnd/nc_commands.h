// NC selection, the gate of every run: IDM_NC_SELECT and
// IDM_NC_SELECT_FIT_WORK resolve the NC file (dialog, drop or command line),
// choose its reader, reset the NC position state, enable the run commands
// and decide whether the data check with its best-fitting work follows. A
// command-line file that is missing in an unattended job is written to the
// run log and ends the program. Called through the command table.
#ifndef PAXLOM_MAINWND_NC_COMMANDS_H
#define PAXLOM_MAINWND_NC_COMMANDS_H

#include <cstdint>

#include "view/view_state.h"  // WindowHandle

// Error code of an NC file that does not exist.
enum { NC_ERROR_FILE_MISSING = 101 };

// 0, or 1 when the file does not exist or its program-folder copy was
// refused (gCommandLineRunMode is then -1).
int HandleNcSelect(WindowHandle window, int id, intptr_t lParam);
// IDM_EXIT: the main window is destroyed, which ends the program.
int HandleExit(WindowHandle window, int id, intptr_t lParam);

#endif
