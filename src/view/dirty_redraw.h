// Dirty-region redraw: while a run or a hand stroke changes the work, only
// the quads that touch the changed screen rectangle (DirtyRect), widened to
// the whole of every quad that changed, are drawn again, under a clip
// region, into the off-screen picture, and the region is copied to the
// window or merged into the tool's box for the next tool redraw. The kernels
// and strokes fill the rectangle; nothing here resets it.
// The walk, the region and the copy are worked out here; the drawing
// primitives below are the only device calls: dirty_redraw_gdi.cpp draws with
// GDI, dirty_redraw_posix.cpp records for the native tests.
// Everything does nothing in batch mode.
#ifndef PAXLOM_VIEW_DIRTY_REDRAW_H
#define PAXLOM_VIEW_DIRTY_REDRAW_H

#include <cstdint>

#include "view/view_state.h"

// An opaque device context (an HDC on Windows).
typedef void *DrawSurface;

// DirtyRect, client pixels; empty when min > max.
extern int32_t gDirtyMinX, gDirtyMaxX, gDirtyMinY, gDirtyMaxY;

// hdc is the off-screen DC or the window DC of gPaint; merge set: the tool
// is displayed and will be redrawn next, so the copy is left to it.
void RedrawDirtyRegion(DrawSurface hdc, int mergeIntoToolBox);
void RedrawCellBlock(DrawSurface hdc, int col, int nextCol, int colCells, int row, int nextRow, int rowCells);

// The screen planes were projected anew (whole grid or view change): the
// walk's block boxes are rebuilt at the next redraw. ProjectGridToScreen
// calls it.
void InvalidateDirtyWalkBoxes();

// The whole picture is rendered anew: the quads kept as drawn by the last
// redraws no longer tell which quads changed since they were drawn (an
// undo brings back heights they were drawn with). BeginShadedRender calls
// it.
void ForgetKeptQuadColours();

void ResetDirtyRedrawState();

// ---- drawing primitives (dirty_redraw_gdi.cpp / dirty_redraw_posix.cpp) --
int IsOffscreenSurface(DrawSurface hdc);
// The off-screen picture of the view, for callers outside a run.
DrawSurface GetOffscreenSurface();
// Selects the rectangle as clip region, fills it with the background brush
// and selects the null pen.
void BeginDirtyClip(DrawSurface hdc, const ScreenRect &region);
void EndDirtyClip(DrawSurface hdc);  // removes and deletes the clip region
void FillSurfacePolygon(DrawSurface hdc, int brush, const ScreenPoint *points, int count);
// Copies the rectangle from hdc to the window DC of gPaint.
void CopySurfaceToWindow(DrawSurface hdc, const ScreenRect &rect);

#endif
