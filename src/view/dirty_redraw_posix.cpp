// Drawing primitives of the dirty-region redraw in the native build: entries
// of the drawing log (render_record.h) for the tests.
#include "view/dirty_redraw.h"
#include "view/render_record.h"

static char gOffscreenTag, gWindowTag;

DrawSurface RecordedOffscreenSurface() { return &gOffscreenTag; }
DrawSurface RecordedWindowSurface() { return &gWindowTag; }

int IsOffscreenSurface(DrawSurface hdc) { return hdc == &gOffscreenTag; }
DrawSurface GetOffscreenSurface() { return &gOffscreenTag; }

void BeginDirtyClip(DrawSurface, const ScreenRect &r) {
  ScreenPoint p[2] = {{r.left, r.top}, {r.right, r.bottom}};
  RecordDraw(RECORDED_DIRTY_CLIP, -1, p, 2);
}

void EndDirtyClip(DrawSurface) { RecordDraw(RECORDED_CLIP_OFF, -1, nullptr, 0); }

void FillSurfacePolygon(DrawSurface, int brush, const ScreenPoint *points, int count) {
  RecordDraw(RECORDED_POLYGON, brush, points, count);
}

void CopySurfaceToWindow(DrawSurface, const ScreenRect &r) {
  ScreenPoint p[2] = {{r.left, r.top}, {r.right, r.bottom}};
  RecordDraw(RECORDED_WINDOW_COPY, -1, p, 2);
}
