// The cutting run driver: one handler for the six run commands (cut, cut
// with skipped drawing, result only, the two path displays and the
// optimising run). It starts a run, drives the block loop on the calling
// thread (NextMove, AdvanceBlockPosition, tool changes, air moves) and ends
// the run (workers, outputs, control point, alarm, result files). The cutting
// of one move in steps is run_steps; pausing and resuming are the run pause.
//
// The loop is portable core: everything that needs the window (keys, the
// cursor, drawing, sounds, dialogs, the shell) goes through gRunHooks, which
// the Windows side fills and which stay empty natively and in tests. Called
// by the main window's WM_COMMAND wrapper (run_command_win.cpp).
#ifndef PAXLOM_MAINWND_RUN_DRIVER_H
#define PAXLOM_MAINWND_RUN_DRIVER_H

#include <cstdint>
#include <cstdio>

enum RunMode : int32_t {
  RUN_MODE_IDLE = 0,
  RUN_MODE_REAL = 1,
  RUN_MODE_SKIP = 2,
  RUN_MODE_RESULT = 3,  // also the optimising, fast result and plug-in runs
  RUN_MODE_TIP_PATH = 4,
  RUN_MODE_COMMAND_PATH = 5,
};

// Step status in gCutSoundState.
enum CutStatus : int32_t {
  CUT_STATUS_IDLE = 0,  // rapid or idle
  CUT_STATUS_CUTTING = 1,
  CUT_STATUS_AIR_FEED = 2,
  CUT_STATUS_CHECK = 4,  // a check fired in this step
};

// ---- run state ----
extern int32_t gRunMode;  // RunMode
extern int32_t gFastRun;  // a fast run owns the run state
// gBlockHeld (nc_source.h): the run is paused on a block read ahead.
extern int32_t gStopRequest;  // one-shot stop before the next block
extern int32_t gWaitFilePending;
extern int32_t gWaitFileIndex;
extern int32_t gRunPaused;   // blink phase of the paused indication
extern int32_t gRunAborted;  // the run is ending by abort or error
extern int32_t gAlarmCode;   // ALARM chosen at the end of the run
extern int32_t gOptimizeOutput;
extern int32_t gOptimizeRequested;  // until the optimising run's start block is written
extern int32_t gAutoStartedRun;     // started by a command-line run mode above 4
extern int32_t gPureZMove;          // the current line moves in Z only
// The Z shift a length change without motion still owes the frame; no
// block sets it yet, so the shift only re-bases the move on the machine.
extern double gPendingLengthShift;
extern uintptr_t gRunWaitTimerId;
extern int32_t gCutSoundState;  // CutStatus of the last move or step
extern int32_t gExitCode;       // -1 when an exiting job's run was aborted
extern int32_t gRunBusy;        // the handler is inside a run
extern int32_t gSyncDisplayCounter;  // blocks since the last "SYNC DISPLAY" refresh
extern int32_t gToldMissingTool;     // the tool last told not to be in the table, -1 none
extern char gToldMissingToolName[80];  // the same for a tool named by T="name", empty none

// A run is under way: inside its handler or paused on a block. What it
// runs with (tables, work, program) must not change meanwhile.
int IsRunInProgress();

// Result file of the compute checks (tool requirement list).
extern FILE *gLengthReportFile;
extern char gLengthReportPath[260];

// ---- window-side services of the run ----
enum RunKey { RUN_KEY_ESCAPE, RUN_KEY_TAB, RUN_KEY_SHIFT, RUN_KEY_STOP };
enum RunSound {
  RUN_SOUND_STOP_ALL,
  RUN_SOUND_AIR_LOOP,     // looping
  RUN_SOUND_CUT_LOOP,     // looping
  RUN_SOUND_TOOL_CHANGE,  // played to its end
  RUN_SOUND_SYSTEM_HAND,
  RUN_SOUND_POKIN,
};
enum RunView { RUN_VIEW_TAB_REFRESH, RUN_VIEW_SHARED_REFRESH, RUN_VIEW_FINAL_REDRAW };

// Every entry may be null (nothing happens). Drawing entries do nothing in
// batch mode themselves.
struct RunHooks {
  int (*isKeyDown)(int key);  // RunKey down with the main window in front (Shift: anywhere)
  void (*setWaitCursor)(int on);  // 1 wait cursor, 0 the view's cursor again
  int (*askOptimizeOptions)();    // the optimising run's dialog; 1 OK
  void (*beginRunDrawing)();      // focus the window (no sync) and begin drawing
  void (*endRunDrawing)(int cleanEnd);  // position panel, tool, triad; end drawing
  void (*refreshView)(int kind);        // RunView
  void (*drawNcLine)();
  void (*drawPosition)(int step);  // 0 forced
  void (*drawMove)();              // the current move as a path, pens by gRunMode
  void (*redrawStep)(int drawTool);  // changed region, and the tool at the control point
  void (*redrawTool)(const double point[3]);
  void (*playSound)(int sound);  // RunSound; only called with "SOUND" on
  void (*focusMainWindow)();
  void (*showRunState)(int running);  // 1 menus enabled and the title, 0 the run-mode buttons
  void (*openWithShell)(const char *path);
  void (*openInEditor)(const char *path);
};
extern RunHooks gRunHooks;

// The handler of IDM_RUN_REAL ... IDM_RUN_OPTIMIZE, of the fast runs and of
// their resumed ids. Always 0.
int HandleRunCommand(int commandId);

// 1 when the command must not start or continue a run now: a run is inside
// its handler, or a paused run belongs to a fast run or cannot be taken over
// by that command.
int IsRunCommandRefused(int commandId);

// Aborts the running run (escape key, NC error, synchronised end): sounds
// stopped, gRunAborted 1, the exit code of an exiting job -1 (escape only).
void AbortRunningRun(int byEscape);
// 1 when the escape key aborts a running run now, or a close of the window
// is waiting (gCloseRequested), which ends the run the same way.
int IsRunEscapePressed();

// WM_CLOSE of the main window. 1: destroy the window now, after a paused run
// was ended as the escape key ends it (no report opened). 0: not now, a
// command is running (the close came through the pump or a message box):
// the close waits in gCloseRequested, a run ends as by the escape key, and
// the message loop closes the window once the command has returned.
int PrepareMainWindowClose();

// The tool change of the current block as "ATC TYPE" decides.
void ChangeToolForBlock();

// The alarm of an end that was not clean; the fast runs choose it without
// the check modes.
int32_t ChooseRunAlarm();
int32_t ChooseFastRunAlarm();

// IDM_FAST_RUN_SKIP and IDM_FAST_RUN_RESULT: the run loop with the fast
// cut of a move (fast_run.h).
int IsFastRunCommand(int commandId);

// Pieces of the start of a run that the plug-in run shares: the run log line
// and gAutoStartedRun of a run the command line started; the NC input (a
// read plug-in or the NC file).
void TakeRunStartFromCommandLine();
void OpenRunNcInput();
// Steps 4-12 of the block loop for the current move: the start code, the
// tool change, G92, G68 and the length-offset rules, the machine start and
// end (AdvanceBlockPosition), progress and message pumping, the zero move,
// the control point and the path drawing. 1 with a move to cut (its machine
// delta and whether it moves in Z only), 0 when there is none, -1 for an NC
// error.
int PrepareRunMove(double delta[3], int *pureZ);
// The alarm gAlarmCode of the run: a message box, or for a run started by
// the command line a log line that names the NC file and its line.
void ShowRunAlarm();

// Pieces of the end of a run that ending a paused run shares.
void TakePanelBlockText();  // the panel's NC line from the current block
void CloseRunNcInput();
void CloseRunProgress();
void CloseLengthReport();  // closed and opened with the shell as the run allows
void PlayRunSound(int sound);  // RunSound, only with "SOUND" on
// An aborted run: the reached point becomes gStartControlPoint (the I key
// brings it back) and the tool and work offset return to the run's start.
void ReturnAbortedRunToStart();
// The undo snapshot a cutting run starts from; the report's volume change
// then speaks of this run of the selected program.
void TakeRunSnapshot();

// Builds the result-file path of the compute checks into gLengthReportPath;
// 0 when no compute check is on (no file).
int BuildLengthReportPath();

void ResetRunState();

#endif
