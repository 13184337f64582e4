// The main window's size and move messages: the frame measures, the view
// rectangle and its clip region, the resize settle, the places of the
// command palette and the tool browser, and the batch auto start.
#include <windows.h>

#include <algorithm>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/progress.h"
#include "app/startup.h"
#include "app/startup_win.h"  // WorkAreaNearest
#include "app/sysinfo.h"
#include "app/title_paths.h"
#include "defs/define_settings.h"
#include "defs/settings.h"
#include "mainwnd/main_window_win.h"
#include "view/shade_gdi.h"  // gBackgroundBrush

void UpdateFrameMeasures(HWND hwnd) {
  RECT window = {}, client = {};
  GetWindowRect(hwnd, &window);
  GetClientRect(hwnd, &client);
  gFrameBorder = ((window.right - window.left) - (client.right - client.left)) / 2;
  if (gDwmComposition) GetFrameAdjust(gOsVersionCode, gFrameBorder, &gFrameAdjust[0], &gFrameAdjust[1]);
}

// The view size is not taken here: a minimised window keeps the size it
// had, which the restore compares with.
void MakeViewRect(HWND hwnd) {
  RECT client = {};
  GetClientRect(hwnd, &client);
  gClientRect = ScreenRect{client.left, client.top, client.right, client.bottom};
  ComputeViewRect();
  gViewClipRgn = CreateRectRgn(gViewRect.left, gViewRect.top, gViewRect.right, gViewRect.bottom);
}

namespace {
void MoveToolWindow(HWND window, int left, int top) {
  if (!window) return;
  SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_HIDEWINDOW);
  ShowWindow(window, SW_SHOW);
  SendMessageA(window, WM_PAINT, 0, 0);
}

void ArmAutoStart(HWND hwnd, int fromPaint) {
  int delay = TakeAutoStartDelay(fromPaint);
  if (delay > 0) gAutoStartTimerId = SetTimer(hwnd, TIMER_AUTO_START, (UINT)delay, nullptr);
}
}  // namespace

// The browser beside the palette is wider than a small or high-DPI screen
// leaves left of the palette: each is kept on the screen rather than shown
// with its tool list and title off its edge, the browser above the palette
// where it no longer fits beside it.
void PlaceToolWindowsOnScreen(HWND hwnd, int32_t *paletteLeft, int32_t *paletteTop, int32_t *browserLeft,
                              int32_t *browserTop) {
  RECT r = {};
  GetWindowRect(hwnd, &r);
  ScreenRect w = {r.left, r.top, r.right, r.bottom};
  PlaceToolWindows(&w, paletteLeft, paletteTop, browserLeft, browserTop);
  ScreenRect area = WorkAreaNearest(r);
  MoveIntoArea(paletteLeft, paletteTop, gCommandMenuSize.cx, gCommandMenuSize.cy, &area);
  MoveIntoArea(browserLeft, browserTop, gToolBrowserSize.cx, gToolBrowserSize.cy, &area);
  // Pushed over a shown palette it would hide its buttons: above it instead.
  const int32_t bl = *browserLeft, bt = *browserTop, pl = *paletteLeft, pt = *paletteTop;
  if (gShowCommandMenu && bl < pl + gCommandMenuSize.cx && pl < bl + gToolBrowserSize.cx &&
      bt < pt + gCommandMenuSize.cy && pt < bt + gToolBrowserSize.cy) {
    *browserTop = *paletteTop - gToolBrowserSize.cy;
    MoveIntoArea(browserLeft, browserTop, gToolBrowserSize.cx, gToolBrowserSize.cy, &area);
  }
}

void PlaceShownToolWindows(HWND hwnd) {
  int32_t paletteLeft, paletteTop, browserLeft, browserTop;
  PlaceToolWindowsOnScreen(hwnd, &paletteLeft, &paletteTop, &browserLeft, &browserTop);
  if (gShowCommandMenu) MoveToolWindow((HWND)gCommandMenuDlg, paletteLeft, paletteTop);
  if (gShowToolDialog) MoveToolWindow((HWND)gToolBrowserDlg, browserLeft, browserTop);
}

// The picture's bitmap is as large as the desktop was at creation, so that
// resizing does not reallocate it; a window grown past it (the screen made
// larger, or a larger second monitor) would show the rest of its view
// undrawn. Only then it grows, to the new client size.
namespace {
void GrowViewBitmap(HWND hwnd) {
  int32_t width = std::max(gScreenRect.right - gScreenRect.left, gClientRect.right);
  int32_t height = std::max(gScreenRect.bottom - gScreenRect.top, gClientRect.bottom);
  if (!gMemDc || (width == gScreenRect.right - gScreenRect.left && height == gScreenRect.bottom - gScreenRect.top))
    return;
  HDC dc = GetDC(hwnd);
  HBITMAP larger = CreateCompatibleBitmap(dc, width, height);
  ReleaseDC(hwnd, dc);
  if (!larger) return;  // the old one stays, as before
  HDC copy = CreateCompatibleDC(gMemDc);
  HGDIOBJ old = SelectObject(copy, larger);
  RECT all = {0, 0, width, height};
  if (gBackgroundBrush) FillRect(copy, &all, gBackgroundBrush);
  BitBlt(copy, 0, 0, gScreenRect.right - gScreenRect.left, gScreenRect.bottom - gScreenRect.top, gMemDc, 0, 0, SRCCOPY);
  SelectObject(copy, old);
  DeleteDC(copy);
  SelectObject(gMemDc, larger);
  if (gMemBitmap) DeleteObject(gMemBitmap);
  gMemBitmap = larger;
  gScreenRect = ScreenRect{0, 0, width, height};
}
}  // namespace

void HandleSize(HWND hwnd) {
  if (gBatchMode) {
    ArmAutoStart(hwnd, 0);
    return;
  }
  UpdateFrameMeasures(hwnd);
  if (gViewClipRgn) DeleteObject(gViewClipRgn);
  MakeViewRect(hwnd);
  GrowViewBitmap(hwnd);
  int result = ApplyViewSize(IsIconic(hwnd), GetTickCount());
  if (result & VIEW_SIZE_ARM_SETTLE) {
    if (gPumpDepth > 0) {
      // Handed over by a run's pump, which lets no timer through: the settle
      // would wait for the end of the run while it draws its cuts and the
      // tool at the new centre over the picture of the old one.
      EndPendingResize(GetTickCount());
      RenderSettledResize(hwnd);
    } else {
      gResizeTimerId = SetTimer(hwnd, TIMER_RESIZE_SETTLE, RESIZE_SETTLE_PERIOD_MS, nullptr);
    }
  }
  if (!(result & VIEW_SIZE_ICONIC)) {
    PlaceShownToolWindows(hwnd);
    if (gProgressBar) ShowProgressWindow(hwnd);
  }
}

void HandleMove(HWND hwnd) {
  if (!IsIconic(hwnd)) PlaceShownToolWindows(hwnd);
}

void ArmInteractiveAutoStart(HWND hwnd) { ArmAutoStart(hwnd, 1); }
