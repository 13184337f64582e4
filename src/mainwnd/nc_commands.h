// The NC file and help commands. NC selection, the gate of every run:
// IDM_NC_SELECT and IDM_NC_SELECT_FIT_WORK resolve the NC file (dialog, drop
// or command line), choose its reader, reset the NC position state, enable
// the run commands and decide whether the data check with its best-fitting
// work follows. A command-line file that is missing in an unattended job is
// written to the run log and ends the program. Also the NC file in the
// external editor, the picked points as an NC program, the help file, the
// product web page, the version dialog and the exit. Called through the
// command table.
#ifndef PAXLOM_MAINWND_NC_COMMANDS_H
#define PAXLOM_MAINWND_NC_COMMANDS_H

#include <cstdint>

#include "view/view_state.h"  // WindowHandle

// Error code of an NC file that does not exist.
enum { NC_ERROR_FILE_MISSING = 101 };

extern int32_t gNcSelected;           // 0 none, 1 selected once, 2 selected again
extern char gPointPathNcPath[260];    // the point-path NC output ("paxlom" from WM_CREATE)
// The product web page of IDM_HOME_PAGE.
extern const char kHomePageAddress[];

// 0, or 1 when the file does not exist or its program-folder copy was
// refused (gCommandLineRunMode is then -1).
int HandleNcSelect(WindowHandle window, int id, intptr_t lParam);
// IDM_EXIT: the main window is destroyed, which ends the program.
int HandleExit(WindowHandle window, int id, intptr_t lParam);
// IDM_NC_EDIT: the NC file of the built-in reader in the external editor.
int HandleNcEdit(WindowHandle window, int id, intptr_t lParam);
// IDM_OUTPUT_NC: the picked points as an NC program.
int HandleOutputNc(WindowHandle window, int id, intptr_t lParam);
// IDM_HELP and IDM_HOME_PAGE: the help file and the web page with the shell.
int HandleHelp(WindowHandle window, int id, intptr_t lParam);
int HandleHomePage(WindowHandle window, int id, intptr_t lParam);
// IDM_VERSION_INFO: the version and environment dialog.
int HandleVersionInfo(WindowHandle window, int id, intptr_t lParam);

// The point-path output name back to empty (WM_CREATE gives its default).
void ResetNcCommandState();

#endif
