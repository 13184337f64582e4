// The command table of the main window: every WM_COMMAND id with its
// handler. MainWindowProc looks the id (LOWORD of wParam) up here; an id the
// table does not hold goes on to DefWindowProcA. Every id has a handler of
// its own kind.
// Every handler says through the command
// report (app/command_report.h) whether it did its work; the batch job
// fails a step that reports nothing.
//
// The handlers are portable; what needs the window (menus, repainting,
// bringing it to the front, destroying it) goes through gCommandHooks, which
// the Windows side fills (commands_win.cpp) and which stay empty natively.
// Messages a handler sends to the main window (WM_DESTROY, WM_PAINT, a
// follow-up command) go through the window sink of the batch job, which
// tests replace with a recorder.
#ifndef PAXLOM_MAINWND_COMMANDS_H
#define PAXLOM_MAINWND_COMMANDS_H

#include <cstddef>
#include <cstdint>

#include "app/batch_job.h"    // CommandSink
#include "view/view_state.h"  // WindowHandle

// lParam 0: a menu command; above 0: the batch road with that parameter.
typedef int (*CommandHandler)(WindowHandle window, int id, intptr_t lParam);

struct MainCommand {
  int32_t firstId, lastId;  // a range of ids served by one handler
  CommandHandler handler;
};

// The six cutting-run commands (and a paused run's own command, posted again).
int HandleCuttingRun(WindowHandle window, int id, intptr_t lParam);

// The entry of the id; null when the table has none.
const MainCommand *FindMainCommand(int id);

// Runs the handler of LOWORD(wParam). 1 with its result in *result, 0 when
// the id has no entry.
int DispatchMainCommand(WindowHandle window, uintptr_t wParam, intptr_t lParam, intptr_t *result);

// Every entry may be null (nothing happens).
struct CommandHooks {
  void (*destroyWindow)();                   // DestroyWindow of the main window
  void (*enableCommand)(int id, int enable);  // menu item greyed or enabled
  void (*bringToFront)();                    // SetForegroundWindow
  void (*redrawWork)();     // project the grid, re-render and repaint the client
  void (*drawNcPanel)();    // the panel's NC file box
  void (*setWaitCursor)(int on);
  // ShellExecuteA of a file or address with the default verb: 1 started.
  int (*openWithShell)(const char *target);
  void (*showVersionDialog)();
  // The tool at the control point with the triad, on a view DC.
  void (*redrawToolAtControlPoint)();
};
extern CommandHooks gCommandHooks;

// A given data file where the user keeps it: a name with "\" as it stands,
// else the folder's copy, else the current folder's. Unlike
// ResolveDataFilePath it never falls back to the program folder, whose copy
// is taken only with consent. 1 with a readable path, 0 when none opens.
int FindGivenDataFile(const char *folder, const char *name, char *path, size_t capacity);
// 1 when a file of the given name is where FindGivenDataFile looks, though
// it may not open (another program holds it without sharing).
int IsGivenDataFileThere(const char *folder, const char *name);

// A given file found only in the program folder: the user is asked whether
// that copy will do (never in batch mode, where nobody could answer). 1 to
// take it; 0 refused or not asked, with the reason in the command report.
int AcceptProgramFolderCopy(const char *path);

// Where handlers send messages to the main window; null means the batch
// job's main-window sink.
extern const CommandSink *gWindowSink;
void SendToMainWindow(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);

#endif
