// Stand-ins of pending_render_win.h: the view rectangle is the client area
// right of the 140-pixel panel and below the 15-pixel NC line.
#include "mainwnd/pending_render_win.h"

#include "view/shade_gdi.h"
#include "view/view_state.h"

PAINTSTRUCT gPaint;
HDC gMemDc = nullptr;
HBITMAP gMemBitmap = nullptr;
HRGN gViewClipRgn = nullptr;
RECT gScreenRect = {0, 0, 0, 0};
RECT gClientRect = {0, 0, 0, 0};
HFONT gPanelFont = nullptr;

static void SetViewArea(HWND hwnd) {
  GetClientRect(hwnd, &gClientRect);
  gViewRect = ScreenRect{140, 15, gClientRect.right, gClientRect.bottom};
  if (gViewRect.right < gViewRect.left) gViewRect.right = gViewRect.left;
  if (gViewRect.bottom < gViewRect.top) gViewRect.bottom = gViewRect.top;
  if (gViewClipRgn) DeleteObject(gViewClipRgn);
  gViewClipRgn = CreateRectRgn(gViewRect.left, gViewRect.top, gViewRect.right, gViewRect.bottom);
  gViewWidth = gViewRect.right - gViewRect.left;
  gViewHeight = gViewRect.bottom - gViewRect.top;
  gViewCentreX = (gViewRect.left + gViewRect.right) / 2;
  gViewCentreY = (gViewRect.top + gViewRect.bottom) / 2;
  gScreenCentre[0] = gViewCentreX + 0.5;
  gScreenCentre[1] = gViewCentreY + 0.5;
}

void CreateViewSurfaces(HWND hwnd) {
  SetViewArea(hwnd);
  HDC window = GetDC(hwnd);
  GetClientRect(GetDesktopWindow(), &gScreenRect);
  gMemDc = CreateCompatibleDC(window);
  gMemBitmap = CreateCompatibleBitmap(window, gScreenRect.right, gScreenRect.bottom);
  SelectObject(gMemDc, gMemBitmap);
  RECT view = {gViewRect.left, gViewRect.top, gViewRect.right, gViewRect.bottom};
  FillRect(gMemDc, &view, gBackgroundBrush);
  ReleaseDC(hwnd, window);
  UpdateViewRotation();
}

void ResizeViewSurfaces(HWND hwnd) {
  if (IsIconic(hwnd)) return;
  SetViewArea(hwnd);
}
