// Window-independent rules of the main window; see main_window.h.
#include "mainwnd/main_window.h"

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/define_settings.h"
#include "view/info_panel.h"
#include "view/picking.h"
#include "work/work_grid.h"

int32_t gWindowCreated = 0;
int32_t gFileCommandBusy = 0;
void *gMainMenu = nullptr;
void *gViewPopupMenu = nullptr;
WindowHandle gCommandMenuDlg = nullptr, gToolBrowserDlg = nullptr;
WindowSize gCommandMenuSize = {0, 0}, gToolBrowserSize = {0, 0};
int32_t gFrameBorder = 0;
int32_t gFrameAdjust[2] = {0, 0};
int32_t gResizePending = 0;
uint32_t gLastResizeTick = 0;
uintptr_t gResizeTimerId = 0;
uintptr_t gAutoStartTimerId = 0;
int32_t gIconicViewSize[2] = {0, 0};
uint32_t gChooseColorCustom[COLOR_CUSTOM_COUNT];
ScreenRect gClientRect = {0, 0, 0, 0};
ScreenRect gScreenRect = {0, 0, 0, 0};

void ComputeViewRect() {
  gViewRect.left = gPanelRect.right;
  gViewRect.top = gPanelRectNcName.bottom;
  gViewRect.right = gClientRect.right;
  gViewRect.bottom = gClientRect.bottom;
}

int ApplyViewSize(int iconic, uint32_t now) {
  if (iconic) {
    gIconicViewSize[0] = gViewWidth;
    gIconicViewSize[1] = gViewHeight;
    return VIEW_SIZE_ICONIC;
  }
  int result = 0;
  gViewWidth = gViewRect.right - gViewRect.left;
  gViewHeight = gViewRect.bottom - gViewRect.top;
  if (gViewWidth == gIconicViewSize[0] && gViewHeight == gIconicViewSize[1]) {
    // Restored to the size it had: the picture still fits, only the panel.
    gForcePanelPaint = 1;
  } else {
    gViewCentreX = (gViewRect.left + gViewRect.right) / 2;
    gViewCentreY = (gViewRect.top + gViewRect.bottom) / 2;
    gScreenCentre[0] = gViewCentreX + 0.5;
    gScreenCentre[1] = gViewCentreY + 0.5;
    if (gWorkState > 0) {
      if (gFitOnResize) FitViewToWindow();
      gLastResizeTick = now;
      if (!gResizePending) {
        gResizePending = 1;
        result |= VIEW_SIZE_ARM_SETTLE;
      }
    }
  }
  gIconicViewSize[0] = 0;
  gIconicViewSize[1] = 0;
  return result;
}

int TakeSettledResize(uint32_t now) {
  // Unsigned difference: right across the tick counter's wrap.
  if ((uint32_t)(now - gLastResizeTick) <= RESIZE_SETTLE_QUIET_MS) return 0;
  EndPendingResize(now);
  return 1;
}

void EndPendingResize(uint32_t now) {
  gLastResizeTick = now;
  gResizePending = 0;
  gRerender = 1;
  gForcePanelPaint = 1;
}

int TakeAutoStartDelay(int fromPaint) {
  if (!gAutoStartPending) return 0;
  if (fromPaint && gBatchMode) return 0;
  if (!fromPaint && !gBatchMode) return 0;
  gAutoStartPending = 0;
  return fromPaint ? AUTO_START_PAINT_MS : AUTO_START_SIZE_MS;
}

void PlaceToolWindows(const ScreenRect *w, int32_t *paletteLeft, int32_t *paletteTop, int32_t *browserLeft,
                      int32_t *browserTop) {
  *paletteLeft = w->right - gFrameBorder - gCommandMenuSize.cx + gFrameAdjust[0];
  *paletteTop = w->bottom - gFrameBorder - gCommandMenuSize.cy + gFrameAdjust[0];
  // Beside the palette's place, whether the palette is shown or not.
  *browserLeft = w->right - gFrameBorder - gCommandMenuSize.cx - gToolBrowserSize.cx + gFrameAdjust[1];
  *browserTop = w->bottom - gFrameBorder - gToolBrowserSize.cy + gFrameAdjust[0];
}

int ShouldWatchDefinitions(int activeState) {
  return gWindowCreated == 1 && gFileCommandBusy == 0 && (activeState == 1 || activeState == 2);
}

uint32_t MakeWheelParam(uint32_t driverWParam, int ctrlDown, int shiftDown) {
  uint32_t param = (driverWParam & 0xFFFFu) << 16;
  if (ctrlDown) param |= 8;  // MK_CONTROL
  if (shiftDown) param |= 4;  // MK_SHIFT
  return param;
}

void ResetMainWindowState() {
  gWindowCreated = 0;
  gFileCommandBusy = 0;
  gMainMenu = nullptr;
  gViewPopupMenu = nullptr;
  gCommandMenuDlg = gToolBrowserDlg = nullptr;
  gCommandMenuSize = gToolBrowserSize = WindowSize{0, 0};
  gFrameBorder = 0;
  gFrameAdjust[0] = gFrameAdjust[1] = 0;
  gResizePending = 0;
  gLastResizeTick = 0;
  gResizeTimerId = 0;
  gAutoStartTimerId = 0;
  gIconicViewSize[0] = gIconicViewSize[1] = 0;
  for (uint32_t &c : gChooseColorCustom) c = 0;
  gClientRect = gScreenRect = ScreenRect{0, 0, 0, 0};
}
