// The window services of the edit commands: the view's device context for
// the comparison and the repaint of the view area alone.
#include <windows.h>

#include "app/startup.h"  // gMainWindow
#include "mainwnd/edit_commands.h"
#include "view/view_state.h"

namespace {
void *GetViewDc() { return GetDC((HWND)gMainWindow); }
void ReleaseViewDc(void *dc) { ReleaseDC((HWND)gMainWindow, (HDC)dc); }
void RepaintView() {
  HWND hwnd = (HWND)gMainWindow;
  RECT view = {gViewRect.left, gViewRect.top, gViewRect.right, gViewRect.bottom};
  InvalidateRect(hwnd, &view, TRUE);
  UpdateWindow(hwnd);
}
}  // namespace

void InstallEditCommandHooks() {
  gEditCommandHooks.getViewDc = GetViewDc;
  gEditCommandHooks.releaseViewDc = ReleaseViewDc;
  gEditCommandHooks.repaintView = RepaintView;
}
