// Shaded rendering of the work into the off-screen picture: a modified grid
// quad by quad in back-to-front order with batched polygons, an untouched
// block as three faces, either as a wire mesh in mesh mode. The walk, the
// colours and the batching are here; the drawing primitives below are the
// only thing that touches the device: render_gdi.cpp draws them with GDI into
// the off-screen DC, render_posix.cpp records them for the native tests.
// PaintMainView (render_gdi.h) decides when to render.
#ifndef PAXLOM_VIEW_RENDER_H
#define PAXLOM_VIEW_RENDER_H

#include <cstdint>

#include "work/work_grid.h"

// Polygon counts of the batch in gPolyPoints (3 or 4 points each).
enum : int32_t { POLY_COUNT_CAPACITY = 104 };
extern int32_t gPolyCounts[POLY_COUNT_CAPACITY];
extern int32_t gFirstPaintDone;
extern int32_t gDifferenceShown;   // 0 none, 1 both sides, 2 plus side, 3 minus side
extern int32_t gDifferenceResult;  // 0 ok, 1-4 the basic model did not fit

void RenderHeightMapShaded(int nx, int ny, int cellCount, int lastX, int lastY);
void RenderUniformBlock();
void DrawMeshLines();

// What a paint does with the view area.
enum VIEW_PAINT : int32_t {
  VIEW_PAINT_BACKGROUND = 0,  // fill with the background
  VIEW_PAINT_COPY = 1,        // copy the existing picture
  VIEW_PAINT_SHADED = 2,      // render the grid quad by quad
  VIEW_PAINT_UNIFORM = 3,     // render the untouched block
  VIEW_PAINT_CLEAR = 4,       // a render is due but there is no model: background
};
// During a run every paint renders again; idle or paused only on gRerender.
int ChooseViewPaint();
// Render bookkeeping before a full render: the flat shade and what it used.
void BeginShadedRender();

// ---- drawing primitives (render_gdi.cpp / render_posix.cpp) ---------------
// All draw into the off-screen picture.
void FillScreenWithBackground();
void SetViewClip(int on);  // 1 selects the view clip region, 0 removes it
void FillPolygonBatch(int brush, const ScreenPoint *points, const int32_t *counts, int polygons);
void FillShadePolygon(int brush, const ScreenPoint *points, int count);
void DrawWorkPolyline(const ScreenPoint *points, int count);

void ResetRenderState();

#endif
