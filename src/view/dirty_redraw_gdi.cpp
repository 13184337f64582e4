// GDI side of the dirty-region redraw: clip region, background, polygons and
// the copy to the window. Every object selected here is put back.
#include <windows.h>

#include "mainwnd/main_window_win.h"
#include "view/dirty_redraw.h"
#include "view/shade_gdi.h"

namespace {
HRGN gDirtyClipRgn = nullptr;
HGDIOBJ gDirtyOldPen = nullptr;
}  // namespace

int IsOffscreenSurface(DrawSurface hdc) { return static_cast<HDC>(hdc) == gMemDc; }
DrawSurface GetOffscreenSurface() { return gMemDc; }

void BeginDirtyClip(DrawSurface surface, const ScreenRect &r) {
  HDC hdc = static_cast<HDC>(surface);
  gDirtyClipRgn = CreateRectRgn(r.left, r.top, r.right, r.bottom);
  SelectClipRgn(hdc, gDirtyClipRgn);
  RECT rect = {r.left, r.top, r.right, r.bottom};
  FillRect(hdc, &rect, gBackgroundBrush);
  gDirtyOldPen = SelectObject(hdc, gNullPen);
}

void EndDirtyClip(DrawSurface surface) {
  HDC hdc = static_cast<HDC>(surface);
  SelectClipRgn(hdc, nullptr);
  if (gDirtyClipRgn) DeleteObject(gDirtyClipRgn);
  gDirtyClipRgn = nullptr;
  if (gDirtyOldPen) SelectObject(hdc, gDirtyOldPen);
  gDirtyOldPen = nullptr;
}

void FillSurfacePolygon(DrawSurface surface, int brush, const ScreenPoint *points, int count) {
  HDC hdc = static_cast<HDC>(surface);
  HGDIOBJ old = SelectObject(hdc, gShadeBrushes[brush]);
  Polygon(hdc, reinterpret_cast<const POINT *>(points), count);
  SelectObject(hdc, old);
}

void CopySurfaceToWindow(DrawSurface surface, const ScreenRect &r) {
  BitBlt(gPaint.hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, static_cast<HDC>(surface), r.left, r.top,
         SRCCOPY);
}
