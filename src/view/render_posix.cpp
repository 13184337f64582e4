// Drawing primitives of the native build: a log of the calls (render_record.h)
// in place of a device, for the tests of the render walk.
#include <vector>

#include "view/render.h"
#include "view/render_record.h"

static std::vector<RecordedDraw> gRecordedDraws;
static int gDrawRecording = 1;
static long gDrawCalls = 0;

static void Record(RECORDED_DRAW kind, int brush, const ScreenPoint *points, int count, const int32_t *counts,
                   int polygons) {
  gDrawCalls++;
  if (!gDrawRecording) return;
  RecordedDraw d{kind, brush, {}, {}};
  if (points) d.points.assign(points, points + count);
  if (counts) d.counts.assign(counts, counts + polygons);
  gRecordedDraws.push_back(std::move(d));
}

void RecordDraw(RECORDED_DRAW kind, int brush, const ScreenPoint *points, int count) {
  Record(kind, brush, points, count, nullptr, 0);
}

void SetDrawRecording(int on) { gDrawRecording = on; }
const std::vector<RecordedDraw> &GetRecordedDraws() { return gRecordedDraws; }
long CountDrawCalls() { return gDrawCalls; }
void ClearRecordedDraws() {
  gRecordedDraws.clear();
  gDrawCalls = 0;
}

void FillScreenWithBackground() { Record(RECORDED_BACKGROUND, -1, nullptr, 0, nullptr, 0); }
void SetViewClip(int on) { Record(on ? RECORDED_CLIP_ON : RECORDED_CLIP_OFF, -1, nullptr, 0, nullptr, 0); }

void FillPolygonBatch(int brush, const ScreenPoint *points, const int32_t *counts, int polygons) {
  int total = 0;
  for (int i = 0; i < polygons; i++) total += counts[i];
  Record(RECORDED_BATCH, brush, points, total, counts, polygons);
}

void FillShadePolygon(int brush, const ScreenPoint *points, int count) {
  Record(RECORDED_POLYGON, brush, points, count, nullptr, 0);
}

void DrawWorkPolyline(const ScreenPoint *points, int count) {
  Record(RECORDED_POLYLINE, -1, points, count, nullptr, 0);
}
