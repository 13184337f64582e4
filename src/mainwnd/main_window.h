// The main window's own state and the window-independent rules of its life
// cycle: the timers, the view rectangle, the resize-settle rule, the
// auto-start arming, the places of the two tool windows, the change-watch
// gate and the re-posted wheel message.
//
// The window procedure and its message-group handlers (main_window_*_win.cpp)
// call these with what Windows reported, so the rules are tested natively.
#ifndef PAXLOM_MAINWND_MAIN_WINDOW_H
#define PAXLOM_MAINWND_MAIN_WINDOW_H

#include <cstdint>

#include "view/view_state.h"  // ScreenRect, WindowHandle

enum TimerId {
  TIMER_PANEL_REPEAT = 1,
  TIMER_SPIN_VIEW = 2,
  TIMER_SPIN_LIGHT = 3,
  TIMER_WHEEL_SETTLE = 4,
  TIMER_RUN_WAIT = 5,
  TIMER_RESIZE_SETTLE = 6,
  TIMER_AUTO_START = 7,
};

enum {
  RESIZE_SETTLE_PERIOD_MS = 50,
  RESIZE_SETTLE_QUIET_MS = 350,
  AUTO_START_PAINT_MS = 10,
  AUTO_START_SIZE_MS = 100,
  COLOR_CUSTOM_COUNT = 16,
};

struct WindowSize {
  int32_t cx, cy;  // laid out like the Win32 SIZE
};

extern int32_t gWindowCreated;    // 1 once WM_CREATE has finished
extern int32_t gFileCommandBusy;  // a dropped or given file is being taken over
extern void *gMainMenu;           // HMENU on the Win32 side
extern void *gViewPopupMenu;
extern WindowHandle gCommandMenuDlg, gToolBrowserDlg;
extern WindowSize gCommandMenuSize, gToolBrowserSize;
extern int32_t gFrameBorder;     // (window width - client width) / 2
extern int32_t gFrameAdjust[2];  // both 0 without desktop composition
extern int32_t gResizePending;   // TIMER_RESIZE_SETTLE is armed
extern uint32_t gLastResizeTick;
extern uintptr_t gResizeTimerId;
extern uintptr_t gAutoStartTimerId;
extern int32_t gIconicViewSize[2];  // view size when minimised, (0, 0) otherwise
extern uint32_t gChooseColorCustom[COLOR_CUSTOM_COUNT];
extern ScreenRect gClientRect;
extern ScreenRect gScreenRect;  // the picture bitmap's: the desktop's, or a window's that outgrew it

// gViewRect from gClientRect and the panel: right of the panel, below its
// NC line.
void ComputeViewRect();

// What WM_SIZE must do after the new client rectangle is in gClientRect.
enum ViewSizeResult { VIEW_SIZE_ICONIC = 1, VIEW_SIZE_ARM_SETTLE = 2 };
// Takes the new view size: remembers it when the window is minimised,
// re-centres the view otherwise (unless restored to the same size) and, with
// a work model, fits it (when asked) and marks the resize. Returns
// ViewSizeResult flags.
int ApplyViewSize(int iconic, uint32_t now);

// TIMER_RESIZE_SETTLE tick: 1 when the size has been still for more than
// 350 ms, after which the pending resize is over (the caller re-renders).
int TakeSettledResize(uint32_t now);
// Ends the pending resize without the wait (the caller re-renders).
void EndPendingResize(uint32_t now);

// The auto-start delay to arm now (0: none): the first interactive paint
// arms 10 ms, the first batch size change 100 ms; either clears the request.
int TakeAutoStartDelay(int fromPaint);

// Places of the command palette and the tool browser at the main window's
// lower right, from its window rectangle.
void PlaceToolWindows(const ScreenRect *window, int32_t *paletteLeft, int32_t *paletteTop, int32_t *browserLeft,
                      int32_t *browserTop);

// 1 when an activation state (WA_ACTIVE 1, WA_CLICKACTIVE 2) runs the change
// watch; WM_WINDOWPOSCHANGED passes 1.
int ShouldWatchDefinitions(int activeState);

// The WM_MOUSEWHEEL wParam that a wheel driver's own message becomes.
uint32_t MakeWheelParam(uint32_t driverWParam, int ctrlDown, int shiftDown);

void ResetMainWindowState();

#endif
