// Pause, resume and end of a paused run; see run_pause.h.
#include "mainwnd/run_pause.h"

#include <cstring>

#include "app/batch_job.h"
#include "app/command_line.h"
#include "app/command_report.h"
#include "app/editor_link.h"
#include "app/menus.h"
#include "app/progress.h"
#include "app/startup.h"
#include "app/sync.h"
#include "app/sysinfo.h"
#include "app/title.h"
#include "app/title_paths.h"
#include "defs/controller.h"
#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "defs/settings.h"
#include "mainwnd/mouse_modes.h"  // gDragRotate, gDragLight, gSpinTimerId
#include "mainwnd/nc_commands.h"
#include "mainwnd/run_driver.h"
#include "mainwnd/run_steps.h"
#include "mainwnd/view_keys.h"  // gStartControlPoint
#include "nc/alarms.h"
#include "nc/comp_lookahead.h"
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "nc/move_transform.h"
#include "nc/nc_source.h"
#include "nc/nurbs.h"
#include "nc/tool_usage.h"
#include "port/port.h"
#include "view/info_panel.h"  // gNcPanelState, gPanelBlockText
#include "view/view_state.h"
#include "work/cut_step.h"
#include "work/work_grid.h"

RunPauseHooks gRunPauseHooks = {};

static int sTickBusy = 0;

static int IsStopKeyDown() {
  return !gBatchMode && gRunHooks.isKeyDown && gRunHooks.isKeyDown(RUN_KEY_STOP);
}

// Stop sources 1-4: the first that asks for a stop decides.
static void PollLocalStopSources() {
  if (IsStopKeyDown() && !gAutoStartedRun && gSyncMode == 0) {
    gStopRequest = 1;
    return;
  }
  if (((gAlarmRaised && gOffsetAlarmStops) || gInterferenceState != 0) && !gOptimizeOutput && !gAutoStartedRun) {
    gWatchedCellCut = 0;
    gStopRequest = 1;
    return;
  }
  if (gWatchedCellCut) {
    gWatchedCellCut = 0;
    gStopRequest = 1;
    return;
  }
  if (gOptimizeOutput || gAutoStartedRun) return;
  for (int i = 0; i < gWaitMCodeCount && i < WAIT_CODE_MAX; i++) {
    if (gNcModalState.mCode != gWaitMCodes[i]) continue;
    // The partner program only looks for the name; a file that cannot be
    // made still pauses, and the first tick then finds it gone.
    FILE *file = OpenStream(gWaitFileNames[i], "wb");
    if (file) fclose(file);
    gWaitFilePending = 1;
    gStopRequest = 1;
    gWaitFileIndex = i;
    return;
  }
}

static int IsEscapeKeyDown() { return gRunHooks.isKeyDown && gRunHooks.isKeyDown(RUN_KEY_ESCAPE); }

// The barrier: a partner that never comes can be left with the escape key,
// and an unattended run, with nobody at the keys, gives up after a while.
static int32_t PollInstanceBarrier() {
  SyncWaitHooks hooks = {};
  hooks.escapeDown = IsEscapeKeyDown;
  if (gBatchMode || gAutoStartedRun) hooks.timeoutMs = SYNC_UNATTENDED_TIMEOUT_MS;
  switch (WaitInstanceBarrier(&hooks)) {
    case SYNC_BARRIER_STOP:
      gStopRequest = 1;
      return RUN_STOP_GO_ON;
    case SYNC_BARRIER_END:
      ReportCommandFailed(gEnglishUi ? "ended by another instance (NC line %d)" : "他のインスタンスが終了させました (NC行 %d)",
                          (int)gNcLineCounter);
      return RUN_STOP_ENDED;
    case SYNC_BARRIER_ESCAPED:
      return RUN_STOP_ESCAPED;
    case SYNC_BARRIER_TIMED_OUT:
      ReportCommandFailed(gEnglishUi ? "the other instances did not reach the barrier within %d s (NC line %d)"
                                     : "他のインスタンスが%d秒以内に同期点に到達しませんでした (NC行 %d)",
                          (int)(SYNC_UNATTENDED_TIMEOUT_MS / 1000), (int)gNcLineCounter);
      return RUN_STOP_ENDED;
    default:
      return RUN_STOP_GO_ON;
  }
}

static int32_t WaitForPositionReader() {
  SyncWaitHooks hooks = {};
  hooks.timeoutMs = SYNC_UNATTENDED_TIMEOUT_MS;
  hooks.nowMs = gRunPauseHooks.nowMs;
  hooks.yield = gRunPauseHooks.yield;
  if (WaitForSyncPositionTaken(gSyncPositionArea, &hooks)) return RUN_STOP_GO_ON;
  ReportCommandFailed(gEnglishUi ? "the reading program did not take NC line %d within %d s"
                                 : "読み取り側のプログラムがNC行 %dを%d秒以内に受け取りませんでした",
                      (int)gNcLineCounter, (int)(SYNC_UNATTENDED_TIMEOUT_MS / 1000));
  return RUN_STOP_ENDED;
}

int32_t PollRunStopSources() {
  PollLocalStopSources();
  if (gSyncMode == 1) return PollInstanceBarrier();
  if (gSyncMode == 2 && !gOptimizeOutput && gSyncPositionArea) {
    PublishSyncPosition(gSyncPositionArea, gNcLineCounter, gControlPoint);
    // A pause of an unattended run is never resumed: its job would end with
    // the block held and the work uncut. It waits here instead, and gives
    // up as the barrier does.
    if (gBatchMode || gAutoStartedRun) return WaitForPositionReader();
    gWaitFilePending = 1;
    gStopRequest = 1;
  }
  return RUN_STOP_GO_ON;
}

void PauseRunAtHeldBlock() {
  TakePanelBlockText();
  if (gRunPauseHooks.drawPausedNcLine) gRunPauseHooks.drawPausedNcLine();
  if (gSyncMode != 2 && gRunPauseHooks.showPausedView) gRunPauseHooks.showPausedView();
  gRunPaused = 0;
  if (gRunMode < RUN_MODE_RESULT && gCutSoundState == CUT_STATUS_CUTTING) PlayRunSound(RUN_SOUND_AIR_LOOP);
  gCutSoundState = CUT_STATUS_IDLE;
  uint32_t period = RUN_WAIT_PERIOD_MS;
  if (gWaitFilePending) period = gSyncMode == 2 ? (uint32_t)RUN_WAIT_PARTNER_PERIOD_MS : (uint32_t)RUN_WAIT_FILE_PERIOD_MS;
  gRunWaitTimerId = gRunPauseHooks.armWaitTimer ? gRunPauseHooks.armWaitTimer(period) : (uintptr_t)TIMER_RUN_WAIT;
}

int RunResumeCommandId() { return (gFastRun ? RUN_FAST_RESUME_BASE : RUN_RESUME_BASE) + gRunMode; }

static void PostResume() {
  if (gRunMode > RUN_MODE_IDLE && gRunPauseHooks.postCommand) gRunPauseHooks.postCommand(RunResumeCommandId());
}

static void DrawPanelField(int field) {
  if (gRunPauseHooks.drawPanelField) gRunPauseHooks.drawPanelField(field);
}

// The view spin and the run-wait timer both end with the pause.
static void StopRunWaitTimer() {
  StopViewSpin(gMainWindow, gSpinTimerId);
  if (gRunWaitTimerId && gRunPauseHooks.killWaitTimer) gRunPauseHooks.killWaitTimer(gRunWaitTimerId);
  gRunWaitTimerId = 0;
  gSpinTimerId = 0;
}

static int IsWaitOver() {
  // MAPFILE waits for the partner; otherwise (SYNC too) for the wait-file.
  if (gSyncMode == 2) return !gSyncPositionArea || GetSyncPositionState(gSyncPositionArea) == SYNC_POSITION_CONSUMED;
  return !FileExists(gWaitFileNames[gWaitFileIndex]);
}

static void HandleTick() {
  if (gSyncMode == 0) {
    if (gRunPauseHooks.activateMainWindow) gRunPauseHooks.activateMainWindow();
    gRunPaused = !gRunPaused;
    if (gRunPauseHooks.drawRunModeButtons) gRunPauseHooks.drawRunModeButtons();
    UpdateMainTitle(gMainWindow);
  }
  if (gWaitFilePending) {
    if (!IsWaitOver()) return;
    gWaitFilePending = 0;
    StopRunWaitTimer();
    PostResume();
    return;
  }
  if (gSyncMode == 1 && gSyncBarrier && GetSyncCommand() != SYNC_COMMAND_STOP) {
    StopRunWaitTimer();
    DrawPanelField(RUN_PANEL_GO);
    PostResume();
  }
}

void HandleRunWaitTick() {
  if (gDragRotate || gDragLight || gRunWaitTimerId == 0 || sTickBusy) return;
  sTickBusy = 1;
  HandleTick();
  sTickBusy = 0;
}

int ResumePausedRun() {
  if (!gBlockHeld || gWaitFilePending) return 0;
  memset(gInterferenceKinds, 0, sizeof gInterferenceKinds);
  gInterferenceState = 0;
  gAlarmRaised = 0;
  if (gSyncMode == 1 && gSyncBarrier && GetOwnSyncSlot() == SYNC_SLOT_STOPPED) {
    // The barrier releases every instance; each one's timer resumes it.
    SetSyncCommand(SYNC_COMMAND_NONE);
    return 1;
  }
  StopRunWaitTimer();
  DrawPanelField(RUN_PANEL_GO);
  PostResume();
  return 1;
}

int EndPausedRun(int byEscapeKey) {
  if (!gBlockHeld || (byEscapeKey && gWaitFilePending)) return 0;
  CloseAlarmFile();
  CloseInterferenceFile();
  if (gSyncMode == 1) {
    // Every instance ends its run at its next barrier.
    SetSyncCommand(SYNC_COMMAND_END);
    return 1;
  }
  PlayRunSound(RUN_SOUND_STOP_ALL);
  StopRunWaitTimer();
  DrawPanelField(RUN_PANEL_ESC);
  CloseRunNcInput();
  if (gNurbsBuffersAllocated) FreeNurbsBuffers();
  CloseRunProgress();
  if (gEditorLinked) StepEditorLine(gEditorKind, 1);
  if (gNcThreadCount > 0) StopCutWorkers();
  CloseLimitLog();
  gBlockHeld = 0;
  // As after an abort during the run: a run started again from a tool left
  // in the material would rapid through it.
  ReturnAbortedRunToStart();
  // A wait ended by the ESC field must not hold back the next run's G key.
  gWaitFilePending = 0;
  // The title and the menus greyed by the pause as at the end of a run.
  if (gRunHooks.showRunState) gRunHooks.showRunState(1);
  gNcPanelState = 1;
  // The run gave its drawing up at the pause: these draw on their own.
  if (gRunPauseHooks.drawPausedNcLine) gRunPauseHooks.drawPausedNcLine();
  if (gRunPauseHooks.drawRunModeButtons) gRunPauseHooks.drawRunModeButtons();
  // The position and the tool where the run started.
  if (!gBatchMode && gRunHooks.refreshView) gRunHooks.refreshView(RUN_VIEW_FINAL_REDRAW);
  if (!gFastRun) {
    WriteToolUsageLine(1, 0);
    CloseLengthReport();
  } else {
    gFastRun = 0;
    DeriveClearanceRadii();
  }
  if (byEscapeKey && gExitAfterRun) gExitCode = -1;
  gRunMode = RUN_MODE_IDLE;
  gRunAborted = 0;
  FinishJobAfterRun();
  return 1;
}

void ClearSyncBarrierForRun() {
  if (gSyncMode == 1) ClearSyncBarrier();
}

void EndSyncBarrierForRun() {
  if (gSyncMode != 1) return;
  SetOwnSyncSlot(SYNC_SLOT_WAITING);
  SetSyncCommand(SYNC_COMMAND_END);
}

void EndSyncPositionForRun() {
  if (gSyncPositionArea) SetSyncPositionState(gSyncPositionArea, SYNC_POSITION_ENDED);
}

void ResetRunPauseState() {
  gRunPauseHooks = RunPauseHooks{};
  sTickBusy = 0;
}
