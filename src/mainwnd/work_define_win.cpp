// The window services of the work definitions and loads: the view cleared
// after a failed load, the panel's work box raised again, the re-render of
// the view and the STL wire-frame over it.
#include <windows.h>

#include "app/menus.h"
#include "app/startup.h"           // gMainWindow
#include "mainwnd/main_window_win.h"
#include "mainwnd/work_define.h"
#include "view/info_panel.h"
#include "view/shade_gdi.h"
#include "view/stl_wireframe.h"
#include "view/view_state.h"

namespace {
HWND MainWindow() { return (HWND)gMainWindow; }

RECT AsWinRect(const ScreenRect &r) { return RECT{r.left, r.top, r.right, r.bottom}; }

void ClearView() {
  HWND hwnd = MainWindow();
  if (!hwnd) return;
  HDC dc = GetDC(hwnd);
  RECT view = AsWinRect(gViewRect);
  FillRect(dc, &view, gBackgroundBrush);
  ReleaseDC(hwnd, dc);
}

void DrawWorkBoxRaised() {
  HWND hwnd = MainWindow();
  if (!hwnd) return;
  BeginViewDc(hwnd);
  DrawPanelBox(gPanelRectsWork[0], gEnglishUi ? "\tWork\t" : "\t被切削材\t", PANEL_RAISED);
  EndViewDc(hwnd);
}

void RerenderView() {
  HWND hwnd = MainWindow();
  if (!hwnd) return;
  gSkipPanelPaint = 1;
  gRerender = 1;
  RECT view = AsWinRect(gViewRect);
  InvalidateRect(hwnd, &view, TRUE);
  UpdateWindow(hwnd);
}

void DrawStlWireframe(int32_t kind, const char *path) {
  HWND hwnd = MainWindow();
  if (!hwnd) return;
  HDC dc = GetDC(hwnd);
  DrawStlWireframeOnSurface(dc, kind, path);
  ReleaseDC(hwnd, dc);
}
}  // namespace

void InstallWorkDefineHooks() {
  gWorkDefineHooks.clearView = ClearView;
  gWorkDefineHooks.drawWorkBoxRaised = DrawWorkBoxRaised;
  gWorkDefineHooks.rerenderView = RerenderView;
  gWorkDefineHooks.drawStlWireframe = DrawStlWireframe;
}
