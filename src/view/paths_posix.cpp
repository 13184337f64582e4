// Drawing primitives of the overlays in the native build: entries of the
// drawing log (render_record.h) for the tests.
#include "view/paths.h"
#include "view/render_record.h"

static char gPenTags[RECORDED_PEN_COUNT];

void *RecordedPen(int k) { return k >= 0 && k < RECORDED_PEN_COUNT ? &gPenTags[k] : nullptr; }

PenHandle GetOverlayPen(int pen) { return RecordedPen(pen); }
DrawSurface GetViewWindowSurface() { return RecordedWindowSurface(); }
void OpenViewWindowSurface(WindowHandle) { RecordDraw(RECORDED_SURFACE_OPEN, -1, nullptr, 0); }
void CloseViewWindowSurface(WindowHandle) { RecordDraw(RECORDED_SURFACE_CLOSE, -1, nullptr, 0); }
void BeginOverlay(DrawSurface) { RecordDraw(RECORDED_OVERLAY_BEGIN, -1, nullptr, 0); }
void EndOverlay(DrawSurface) { RecordDraw(RECORDED_OVERLAY_END, -1, nullptr, 0); }
void SetOverlayTransparent(DrawSurface, int transparent) { RecordDraw(RECORDED_TRANSPARENT, transparent, nullptr, 0); }

void SelectOverlayPen(DrawSurface, PenHandle pen) {
  const char *tag = static_cast<const char *>(pen);
  int k = tag >= gPenTags && tag < gPenTags + RECORDED_PEN_COUNT ? (int)(tag - gPenTags) : -1;
  RecordDraw(RECORDED_PEN, k, nullptr, 0);
}

void DrawOverlayPolyline(DrawSurface, const ScreenPoint *points, int count) {
  RecordDraw(RECORDED_LINE, -1, points, count);
}
