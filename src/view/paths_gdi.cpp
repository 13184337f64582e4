// GDI side of the overlays: their pens, the window's DC, the view clip and
// polylines. The overlay bracket puts back the pen it found.
#include <windows.h>

#include "mainwnd/main_window_win.h"
#include "view/paths.h"
#include "view/shade_gdi.h"

namespace {
HGDIOBJ gOverlayOldPen = nullptr;
}  // namespace

PenHandle GetOverlayPen(int pen) {
  switch (pen) {
    case OVERLAY_PEN_RED: return gRedPen;
    case OVERLAY_PEN_RED_DOT: return gRedDotPen;
    case OVERLAY_PEN_RED_DOT2: return gRedDotPen2;
    case OVERLAY_PEN_GREEN: return gGreenPen;
    case OVERLAY_PEN_PLUS: return gPlusPen;
    case OVERLAY_PEN_MINUS: return gMinusPen;
    case OVERLAY_PEN_CONSTRUCTION: return gConstructionPen;
    default: return gNullPen;
  }
}

DrawSurface GetViewWindowSurface() { return gPaint.hdc; }
void OpenViewWindowSurface(WindowHandle hwnd) { BeginViewDc(static_cast<HWND>(hwnd)); }
void CloseViewWindowSurface(WindowHandle hwnd) { EndViewDc(static_cast<HWND>(hwnd)); }

void BeginOverlay(DrawSurface surface) {
  HDC dc = static_cast<HDC>(surface);
  SelectClipRgn(dc, gViewClipRgn);
  gOverlayOldPen = GetCurrentObject(dc, OBJ_PEN);
}

void EndOverlay(DrawSurface surface) {
  HDC dc = static_cast<HDC>(surface);
  SelectClipRgn(dc, nullptr);
  if (gOverlayOldPen) SelectObject(dc, gOverlayOldPen);
  gOverlayOldPen = nullptr;
  SetBkMode(dc, OPAQUE);
}

void SetOverlayTransparent(DrawSurface surface, int transparent) {
  SetBkMode(static_cast<HDC>(surface), transparent ? TRANSPARENT : OPAQUE);
}

void SelectOverlayPen(DrawSurface surface, PenHandle pen) {
  if (pen) SelectObject(static_cast<HDC>(surface), static_cast<HPEN>(pen));
}

void DrawOverlayPolyline(DrawSurface surface, const ScreenPoint *points, int count) {
  Polyline(static_cast<HDC>(surface), reinterpret_cast<const POINT *>(points), count);
}
