// The timer, posting and window calls of the run pause on the main window.
#include "mainwnd/run_pause_win.h"

#include "app/command_line.h"  // gBatchMode
#include "app/menus.h"
#include "defs/define_settings.h"
#include "mainwnd/main_window_win.h"
#include "mainwnd/run_driver.h"
#include "mainwnd/run_pause.h"
#include "nc/interpreter.h"
#include "view/info_panel.h"
#include "view/paths.h"
#include "view/quad_color.h"
#include "view/shade_gdi.h"
#include "view/tool_outline.h"
#include "view/view_state.h"

static HWND sPauseWindow = nullptr;

static uintptr_t ArmWaitTimer(uint32_t periodMs) {
  return (uintptr_t)SetTimer(sPauseWindow, TIMER_RUN_WAIT, periodMs, nullptr);
}

static void KillWaitTimer(uintptr_t) { KillTimer(sPauseWindow, TIMER_RUN_WAIT); }

static void PostRunCommand(int commandId) { PostMessageA(sPauseWindow, WM_COMMAND, (WPARAM)commandId, 0); }

static void ActivateMainWindow() {
  SetFocus(sPauseWindow);
  SetActiveWindow(sPauseWindow);
}

static void ShowPausedView() {
  DisableMenusDuringRun(sPauseWindow, gMainMenu);
  if (gFastRun && gRunMode == RUN_MODE_SKIP) {
    // A fast skip run drew nothing but the swept moves: the tool and the
    // triad show where it stopped.
    BeginViewDc(sPauseWindow);
    ProjectToolOutline(gControlPoint);
    DrawToolOutline(gPaint.hdc);
    DrawOrientationTriad(gPaint.hdc);
    EndViewDc(sPauseWindow);
    UpdateViewCursor();
    return;
  }
  ProjectGridToScreen();
  gRerender = 1;
  InvalidateRect(sPauseWindow, nullptr, FALSE);
  UpdateWindow(sPauseWindow);
  UpdateViewCursor();
}

// The run's window DC is given back while it waits (the resume takes one
// again); the panel is drawn on a DC of its own.
static void DrawPausedNcLine() {
  EndViewDc(sPauseWindow);
  if (gBatchMode) return;
  BeginViewDc(sPauseWindow);
  DrawNcInfoPanel();
  EndViewDc(sPauseWindow);
}

static void DrawPausedRunModeButtons() {
  if (gBatchMode) return;
  BeginViewDc(sPauseWindow);
  DrawRunModeButtons();
  EndViewDc(sPauseWindow);
}

static void DrawPausedPanelField(int field) {
  if (gBatchMode) return;
  BeginViewDc(sPauseWindow);
  if (field == RUN_PANEL_GO)
    DrawPanelBox(gPanelRectGo, "\tGO", PANEL_RAISED);
  else
    DrawPanelBox(gPanelRectEsc, "\tESC", PANEL_RAISED);
  EndViewDc(sPauseWindow);
}

void InstallRunPauseHooks(HWND hwnd) {
  sPauseWindow = hwnd;
  gRunPauseHooks.armWaitTimer = ArmWaitTimer;
  gRunPauseHooks.killWaitTimer = KillWaitTimer;
  gRunPauseHooks.postCommand = PostRunCommand;
  gRunPauseHooks.activateMainWindow = ActivateMainWindow;
  gRunPauseHooks.drawPausedNcLine = DrawPausedNcLine;
  gRunPauseHooks.drawRunModeButtons = DrawPausedRunModeButtons;
  gRunPauseHooks.drawPanelField = DrawPausedPanelField;
  if (!gRunPauseHooks.showPausedView) gRunPauseHooks.showPausedView = ShowPausedView;
}

void HandleRunWaitTimer(HWND hwnd) {
  if (sPauseWindow != hwnd || !gRunPauseHooks.armWaitTimer) InstallRunPauseHooks(hwnd);
  HandleRunWaitTick();
}

int HandleRunPauseKey(HWND hwnd, WPARAM virtualKey) {
  if (sPauseWindow != hwnd || !gRunPauseHooks.armWaitTimer) InstallRunPauseHooks(hwnd);
  if (virtualKey == 'G') return ResumePausedRun();
  if ((int)virtualKey == gEscapeKeyCode) return EndPausedRun(1);
  return 0;
}
