// Stand-in definitions; see pending_mainwnd_gdi.h.
#include "view/pending_mainwnd_gdi.h"

#include "defs/colors.h"
#include "mainwnd/main_window_win.h"

HBRUSH gBackgroundBrush = nullptr;

void CreateGdiResources(HINSTANCE) {
  gBackgroundBrush = CreateSolidBrush((COLORREF)gBackgroundColor);
}

void DeleteGdiResources() {
  if (gMemDc) DeleteDC(gMemDc);
  if (gMemBitmap) DeleteObject(gMemBitmap);
  if (gViewClipRgn) DeleteObject(gViewClipRgn);
  if (gBackgroundBrush) DeleteObject(gBackgroundBrush);
  if (gPanelFont) DeleteObject(gPanelFont);
  gMemDc = nullptr;
  gMemBitmap = nullptr;
  gViewClipRgn = nullptr;
  gBackgroundBrush = nullptr;
  gPanelFont = nullptr;
}

void PaintMainView(HWND hwnd) {
  BeginPaint(hwnd, &gPaint);
  BitBlt(gPaint.hdc, gViewRect.left, gViewRect.top, gViewWidth, gViewHeight, gMemDc, gViewRect.left, gViewRect.top,
         SRCCOPY);
  EndPaint(hwnd, &gPaint);
}
