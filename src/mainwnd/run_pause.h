// Pausing, resuming and ending a cutting run. At the head of every fresh
// block pass the run asks PollRunStopSources (stop key, checks, watched cell,
// wait-file M codes, the synchronised partners); a stop that the interpreter
// confirms pauses the run before the held block: the handler returns with
// TIMER_RUN_WAIT armed and the run state in globals. The timer ends waits for
// wait-files and partners; the G key or the panel's GO field resumes by
// posting the run's command again; the escape key or the panel's ESC field
// ends the paused run. Aborting a run that is still running is the driver's
// (AbortRunningRun).
//
// The decisions are portable; the timer, the posted command and the window
// go through gRunPauseHooks, which run_pause_win.cpp fills for the main
// window and tests fill with recorders. The main window calls
// HandleRunWaitTimer and HandleRunPauseKey (run_pause_win.h) from its
// WM_TIMER and WM_KEYDOWN handlers; the panel clicks call ResumePausedRun
// and EndPausedRun.
#ifndef PAXLOM_MAINWND_RUN_PAUSE_H
#define PAXLOM_MAINWND_RUN_PAUSE_H

#include <cstdint>

#include "mainwnd/main_window.h"  // TIMER_RUN_WAIT

enum {
  RUN_WAIT_PERIOD_MS = 500,
  RUN_WAIT_FILE_PERIOD_MS = 100,
  RUN_WAIT_PARTNER_PERIOD_MS = 0,  // the system's shortest period
  RUN_RESUME_BASE = 32773,         // + gRunMode: the normal runs
  RUN_FAST_RESUME_BASE = 32879,    // + gRunMode: the fast runs
};

enum RunPanelField { RUN_PANEL_GO, RUN_PANEL_ESC };

// Every entry may be null (nothing happens; without armWaitTimer the timer
// counts as armed under TIMER_RUN_WAIT).
struct RunPauseHooks {
  uintptr_t (*armWaitTimer)(uint32_t periodMs);  // the timer id, 0 when it could not be armed
  void (*killWaitTimer)(uintptr_t timerId);
  void (*postCommand)(int commandId);  // queued for the message loop
  void (*activateMainWindow)();        // focus and activation
  void (*drawPausedNcLine)();          // the panel's NC line; the run's drawing ends
  void (*showPausedView)();            // menus greyed, the whole view drawn again, the view cursor
  void (*drawRunModeButtons)();        // with the blink phase gRunPaused
  void (*drawPanelField)(int field);   // RunPanelField, drawn raised ("\tGO", "\tESC")
  uint32_t (*nowMs)();                 // clock of the unattended MAPFILE wait; null: the tick count
  void (*yield)();                     // between its looks; null: Sleep(0)
};
extern RunPauseHooks gRunPauseHooks;

// Polls the stop sources: RUN_STOP_GO_ON, or below 0 when the run ends as
// aborted at this block (the synchronised partners ended it, the barrier
// timed out, or the escape key left the barrier).
enum RunStopPoll { RUN_STOP_GO_ON = 0, RUN_STOP_ENDED = -1, RUN_STOP_ESCAPED = -2 };
int32_t PollRunStopSources();
// Pauses the run before the held block (gBlockHeld is 1).
void PauseRunAtHeldBlock();

// The command that continues the paused run.
int RunResumeCommandId();
// WM_TIMER of TIMER_RUN_WAIT.
void HandleRunWaitTick();
// The G key and the GO field. 1 when it acted on a paused run.
int ResumePausedRun();
// The escape key (byEscapeKey 1: not while a wait is pending) and the ESC
// field (0). 1 when it acted on a paused run.
int EndPausedRun(int byEscapeKey);

// The run's side of the synchronisation memory at the start and end of a run.
void ClearSyncBarrierForRun();
void EndSyncBarrierForRun();
void EndSyncPositionForRun();

void ResetRunPauseState();

#endif
