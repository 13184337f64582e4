// The native build's drawing primitives (render_posix.cpp) keep a log of
// every call instead of drawing, so that the tests can check what a render
// draws, in which order and with which brushes. Native only.
#ifndef PAXLOM_VIEW_RENDER_RECORD_H
#define PAXLOM_VIEW_RENDER_RECORD_H

#include <vector>

#include "work/work_grid.h"

enum RECORDED_DRAW {
  RECORDED_BACKGROUND,
  RECORDED_CLIP_ON,
  RECORDED_CLIP_OFF,
  RECORDED_BATCH,     // FillPolygonBatch
  RECORDED_POLYGON,   // FillShadePolygon
  RECORDED_POLYLINE,  // DrawWorkPolyline
  RECORDED_DIRTY_CLIP,   // dirty region: clip and background, points = corners
  RECORDED_WINDOW_COPY,  // copy to the window, points = corners
  // Overlays (paths.h): brush = the pen's number (RecordedPen), or the flag.
  RECORDED_OVERLAY_BEGIN,
  RECORDED_OVERLAY_END,
  RECORDED_PEN,
  RECORDED_TRANSPARENT,
  RECORDED_LINE,  // a polyline
  RECORDED_SURFACE_OPEN,
  RECORDED_SURFACE_CLOSE,
};

struct RecordedDraw {
  RECORDED_DRAW kind;
  int brush;
  std::vector<ScreenPoint> points;
  std::vector<int> counts;  // per polygon, batches only
};

// Off: calls are only counted (benchmarks). On by default.
void SetDrawRecording(int on);
const std::vector<RecordedDraw> &GetRecordedDraws();
long CountDrawCalls();
void ClearRecordedDraws();
// One entry of the log, for the other drawing primitives of the view.
void RecordDraw(RECORDED_DRAW kind, int brush, const ScreenPoint *points, int count);
// The surfaces the dirty-region redraw tells apart natively.
typedef void *DrawSurface;
DrawSurface RecordedOffscreenSurface();
DrawSurface RecordedWindowSurface();
// Pens of the overlays: number k < OVERLAY_PEN_COUNT is that overlay pen;
// tests hand the numbers above it to the path drawing. RECORDED_PEN entries
// carry the number, -1 for a pen not made here.
enum { RECORDED_PEN_COUNT = 32 };
void *RecordedPen(int k);

#endif
