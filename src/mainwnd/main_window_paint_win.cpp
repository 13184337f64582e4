// The main window's paint and timer messages: painting with the title and
// the change watch, the interactive auto start, the resize settle that
// re-renders once after a burst of size changes, and the auto-start timer
// that runs the command-line job. Other timers go to their owners.
#include <windows.h>

#include "app/batch_job.h"
#include "app/title.h"
#include "mainwnd/definition_reload_win.h"
#include "mainwnd/main_window_win.h"
#include "mainwnd/run_driver.h"  // IsRunInProgress
#include "view/picking.h"
#include "view/quad_color.h"
#include "view/render_gdi.h"
#include "view/shade_gdi.h"

namespace {
HWND sWatchRequested = nullptr;
}

void WatchDefinitionFiles(HWND hwnd) {
  // A run reads nothing (the first activation or paint after it does), and
  // its pump hands on one message at a time: a request would take a turn.
  if (sWatchRequested == hwnd || IsRunInProgress()) return;
  if (PostMessageA(hwnd, WM_WATCH_DEFINITIONS, 0, 0)) sWatchRequested = hwnd;
}

void ForgetDefinitionWatchRequest() { sWatchRequested = nullptr; }

void HandleDefinitionWatchRequest(HWND hwnd) {
  sWatchRequested = nullptr;
  // The gate again: the request may have waited behind the watch itself.
  if (gWindowCreated == 1) ReloadChangedDefinitionFiles(hwnd);
}

void HandlePaint(HWND hwnd) {
  if (IsIconic(hwnd)) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    return;
  }
  PaintMainView(hwnd);
  if (!gResizePending) UpdateMainTitle(hwnd);
  // A paint comes from the queue (Wine's exposures only invalidate), so
  // the watch's boxes may open here.
  if (gWindowCreated == 1) ReloadChangedDefinitionFiles(hwnd);
  ArmInteractiveAutoStart(hwnd);
}

void RenderSettledResize(HWND hwnd) {
  SetCursor(LoadCursorA(nullptr, (LPCSTR)IDC_WAIT));
  KillTimer(hwnd, TIMER_RESIZE_SETTLE);
  gResizeTimerId = 0;
  ProjectGridToScreen();
  RECT client = {};
  GetClientRect(hwnd, &client);
  gClientRect = ScreenRect{client.left, client.top, client.right, client.bottom};
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
  UpdateViewCursor();
}

namespace {
void SettleResize(HWND hwnd) {
  if (TakeSettledResize(GetTickCount())) RenderSettledResize(hwnd);
}

void StartCommandLineJob(HWND hwnd) {
  if (gAutoStartTimerId == 0) return;
  KillTimer(hwnd, TIMER_AUTO_START);
  gAutoStartTimerId = 0;
  RunCommandLineJob();
}
}  // namespace

void HandleTimer(HWND hwnd, WPARAM id) {
  switch (id) {
    case TIMER_PANEL_REPEAT: HandlePanelRepeatTimer(hwnd); break;
    case TIMER_SPIN_VIEW:
    case TIMER_SPIN_LIGHT:
    case TIMER_WHEEL_SETTLE: HandleViewTimer(hwnd, id); break;
    case TIMER_RUN_WAIT: HandleRunWaitTimer(hwnd); break;
    case TIMER_RESIZE_SETTLE: SettleResize(hwnd); break;
    case TIMER_AUTO_START: StartCommandLineJob(hwnd); break;
    default: break;
  }
}
