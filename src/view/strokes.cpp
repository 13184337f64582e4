// Mark strokes and hand tools; see strokes.h. Each step works on a square
// footprint clamped to the grid (a circle for the welding torch), so its
// cost follows the footprint and only the changed region is redrawn.
#include "view/strokes.h"

#include <cmath>

#include "app/menus.h"
#include "app/sounds.h"
#include "defs/current_tool.h"  // gPenCodeTable, ClampPen
#include "defs/define_settings.h"
#include "mainwnd/run_driver.h"  // gCutSoundState
#include "nc/interpreter.h"
#include "port/port.h"
#include "view/dirty_redraw.h"
#include "view/info_panel.h"
#include "view/input_state.h"
#include "view/paths.h"  // the window surface
#include "view/picking.h"
#include "work/sweep.h"  // ReprojectCutCell
#include "work/work_grid.h"

int32_t gStrokeLastCol = -1, gStrokeLastRow = -1;
int32_t gBrushPaints = 0;
int32_t gDragHera = 0;
float gGrinderLevel = GRINDER_LEVEL_UNSET;
StrokeHooks gStrokeHooks = {};

int32_t StrokeHalfWidth(double width, double pitch, int32_t limit) {
  if (!(pitch > 0)) return 0;
  const double hw = std::trunc(width * 0.5 / pitch);
  // NaN and negative widths cover the cell alone.
  if (!(hw > 0)) return 0;
  return hw < limit ? (int32_t)hw : limit;
}

int32_t StrokeStepCount(int32_t c0, int32_t r0, int32_t c, int32_t r) {
  const double dc = (double)c - c0, dr = (double)r - r0;
  const int32_t n = (int32_t)std::trunc(std::sqrt(dc * dc + dr * dr) + 0.5);
  return n > 1 ? n : 1;
}

void StrokeStepCell(int32_t c0, int32_t r0, int32_t c, int32_t r, int32_t i, int32_t n, int32_t *col, int32_t *row) {
  if (i >= n) {
    *col = c;
    *row = r;
    return;
  }
  *col = (int32_t)std::trunc(c0 + (double)(c - c0) * i / n + 0.1);
  *row = (int32_t)std::trunc(r0 + (double)(r - r0) * i / n + 0.1);
}

namespace {

int HasModel() { return gWorkState != WORK_STATE_EMPTY && gHeights && gCellAttrs && gGridCountX > 0; }

int IsGridCell(int32_t col, int32_t row) { return col >= 0 && row >= 0 && col <= gGridLastX && row <= gGridLastY; }

size_t CellIndex(int32_t col, int32_t row) { return (size_t)row * gGridCountX + col; }

int HasPointRoom() { return gPointXyz && gPointPenDown && gPointCount < POINT_LIST_CAPACITY; }

// The cursor left the work: the stroke is interrupted after the last point.
void InterruptStroke() {
  if (gPointCount > 0 && gPointPenDown) gPointPenDown[gPointCount - 1] = 0;
}

// The cell where the step starts: the last stroke cell while the last point
// continues a stroke (and the cell still lies on this grid), else the cell
// picked now.
void StrokeStart(int32_t col, int32_t row, int32_t *c0, int32_t *r0) {
  *c0 = col;
  *r0 = row;
  if (gPointCount > 0 && gPointPenDown && gPointPenDown[gPointCount - 1] == 1 &&
      IsGridCell(gStrokeLastCol, gStrokeLastRow)) {
    *c0 = gStrokeLastCol;
    *r0 = gStrokeLastRow;
  }
}

void SetLastPoint(int32_t col, int32_t row, double z) {
  gLastPoint[0] = col * gWorkPitch + gWorkOriginX - gActiveWorkOffset[0];
  gLastPoint[1] = row * gWorkPitch + gWorkOriginY - gActiveWorkOffset[1];
  gLastPoint[2] = z - gActiveWorkOffset[2];
}

// gLastPoint at the list's end, not counted yet; the caller checked the room.
void StoreLastPoint() {
  float *p = gPointXyz[gPointCount];
  for (int i = 0; i < 3; i++) p[i] = (float)gLastPoint[i];
  gPointPenDown[gPointCount] = 1;
}

// After the steps: a stored point is counted and the stroke goes on from the
// last step's cell; a full list is emptied.
void EndStrokeStep(int room, int counted, int32_t col, int32_t row) {
  if (room) {
    if (counted) {
      gPointCount++;
      DrawPointPanel();
    }
    gStrokeLastCol = col;
    gStrokeLastRow = row;
  } else {
    gPointCount = 0;
    gStrokeLastCol = gStrokeLastRow = -1;
  }
}

void ResetDirtyRect() {
  gDirtyMinX = gDirtyMinY = 9999;
  gDirtyMaxX = gDirtyMaxY = -9999;
}

void WidenDirtyRect(size_t k) {
  if (!gScreenXY) return;
  const int32_t x = gScreenXY[k], y = gScreenXY[gGridCellCount + k];
  if (x < gDirtyMinX) gDirtyMinX = x;
  if (x > gDirtyMaxX) gDirtyMaxX = x;
  if (y < gDirtyMinY) gDirtyMinY = y;
  if (y > gDirtyMaxY) gDirtyMaxY = y;
}

struct Footprint {
  int32_t firstCol, lastCol, firstRow, lastRow;
};

Footprint FootprintAt(int32_t col, int32_t row, int32_t hw) {
  Footprint f;
  f.firstCol = col - hw > 0 ? col - hw : 0;
  f.lastCol = col + hw < gGridLastX ? col + hw : gGridLastX;
  f.firstRow = row - hw > 0 ? row - hw : 0;
  f.lastRow = row + hw < gGridLastY ? row + hw : gGridLastY;
  return f;
}

int32_t GridHalfWidthLimit() { return gGridCountX > gGridCountY ? gGridCountX : gGridCountY; }

void MarkFootprint(int32_t col, int32_t row, int32_t hw, int paint) {
  const Footprint f = FootprintAt(col, row, hw);
  for (int32_t r = f.firstRow; r <= f.lastRow; r++)
    for (int32_t c = f.firstCol; c <= f.lastCol; c++) {
      const size_t k = CellIndex(c, r);
      if (paint)
        gCellAttrs[k] |= CELL_ATTR_PENKI;
      else
        gCellAttrs[k] &= (uint8_t)~CELL_ATTR_PENKI;
      WidenDirtyRect(k);
    }
  if (paint) {
    gCellMarkState = 2;
    gWorkState = WORK_STATE_MODIFIED;
  } else if (gCellMarkState == 1) {
    gCellMarkState = 2;  // no longer all painted
  }
}

uint8_t HandToolPenCode(int kind) {
  const int32_t pen = kind == HAND_TOOL_WELDING ? gWeldingPen : kind == HAND_TOOL_GRINDER ? gGrinderPen : gPaperPen;
  return gPenCodeTable[ClampPen(pen)];
}

int GrinderLevelCaptured() { return gGrinderLevel < GRINDER_LEVEL_UNSET; }

// The grinder works where it reaches its level from above within one depth.
int GrinderReaches(float h, float depth) { return gGrinderLevel < h && h + depth <= gGrinderLevel; }

}  // namespace

void ApplyMarkStroke(WindowHandle hwnd, float width) {
  if (!HasModel() || width == 0) return;
  int col = -1, row = 0;
  PickAtCursor(hwnd, &col, &row);
  if (col < 0) {
    InterruptStroke();
    return;
  }
  const int hera = gMouseMode == MOUSE_MODE_HERA;
  if (hera && !gDragHera) {
    // The spatula is put down: the stroke starts here.
    PlaySoundBlock(gSoundHera1, SOUND_ASYNC);
    gStrokeLastCol = col;
    gStrokeLastRow = row;
    return;
  }
  int32_t c0, r0;
  StrokeStart(col, row, &c0, &r0);
  SetLastPoint(col, row, gHeights[CellIndex(col, row)]);
  const int room = HasPointRoom();
  if (room) StoreLastPoint();

  OpenViewWindowSurface(hwnd);
  // The spatula scrapes only when pushed upwards.
  const int works = !hera || gCursorPos.y <= gPrevCursorPos.y;
  const int32_t hw = StrokeHalfWidth(width, gWorkPitch, GridHalfWidthLimit());
  const int32_t n = StrokeStepCount(c0, r0, col, row);
  int32_t c = col, r = row;
  for (int32_t i = 1; i <= n; i++) {
    StrokeStepCell(c0, r0, col, row, i, n, &c, &r);
    if (!works) continue;
    if (i == 1) PlaySoundBlock(hera ? gSoundHera2 : gSoundHake, SOUND_ASYNC | SOUND_LOOP);
    ResetDirtyRect();
    MarkFootprint(c, r, hw, !hera);
    RedrawDirtyRegion(GetOffscreenSurface(), 0);
  }
  EndStrokeStep(room, 1, c, r);
  CloseViewWindowSurface(hwnd);
}

void ApplyHandToolStroke(WindowHandle hwnd, int kind, float depth, float width) {
  if (!HasModel() || depth == 0) return;
  if (kind != HAND_TOOL_WELDING && kind != HAND_TOOL_GRINDER && kind != HAND_TOOL_PAPER) return;
  int col = -1, row = 0;
  PickAtCursor(hwnd, &col, &row);
  if (col < 0) {
    InterruptStroke();
    return;
  }
  // The cursor has not left the cell of the last step.
  if (gPointCount > 0 && col == gStrokeLastCol && row == gStrokeLastRow) return;
  const int grinder = kind == HAND_TOOL_GRINDER;
  int32_t c0 = col, r0 = row;
  if (grinder) StrokeStart(col, row, &c0, &r0);
  const int32_t n = grinder ? StrokeStepCount(c0, r0, col, row) : 1;
  const int32_t hw = StrokeHalfWidth(width, gWorkPitch, GridHalfWidthLimit());
  const double radiusSq = (double)width * width / 4;
  const uint8_t pen = HandToolPenCode(kind);
  const int room = HasPointRoom();
  gCutSoundState = CUT_STATUS_IDLE;
  OpenViewWindowSurface(hwnd);

  int changed = 0, grinding = 0;
  int32_t c = col, r = row;
  for (int32_t i = 1; i <= n; i++) {
    StrokeStepCell(c0, r0, col, row, i, n, &c, &r);
    const float h = gHeights[CellIndex(c, r)];
    if (kind == HAND_TOOL_WELDING) {
      gCutSoundState = CUT_STATUS_CHECK;  // the weld is drawn red
      PlaySoundBlock(gSoundWelding, SOUND_ASYNC);
    } else if (kind == HAND_TOOL_PAPER) {
      PlaySoundBlock(gSoundPaper, SOUND_ASYNC);
    } else {
      if (GrinderLevelCaptured() && !GrinderReaches(h, depth)) continue;
      if (!grinding) {
        grinding = 1;
        PlaySoundBlock(gSoundGrinder2, SOUND_ASYNC | SOUND_LOOP);
        if (gStrokeHooks.showGrinderCursor) gStrokeHooks.showGrinderCursor();
      }
    }
    SetLastPoint(c, r, grinder && GrinderLevelCaptured() ? gGrinderLevel : h + depth);
    if (room) StoreLastPoint();
    gWorkState = WORK_STATE_MODIFIED;
    ResetDirtyRect();

    // The weld may raise a neighbour above the step's cell.
    double highest = -HUGE_VAL;
    const Footprint f = FootprintAt(c, r, hw);
    for (int32_t fr = f.firstRow; fr <= f.lastRow; fr++)
      for (int32_t fc = f.firstCol; fc <= f.lastCol; fc++) {
        if (kind == HAND_TOOL_WELDING) {
          const double dc = fc - c, dr = fr - r;
          if ((dc * dc + dr * dr) * gWorkPitch * gWorkPitch > radiusSq) continue;
        }
        const size_t k = CellIndex(fc, fr);
        float &z = gHeights[k];
        int set = 1;
        if (!grinder) {
          z += depth;
        } else if (!GrinderLevelCaptured()) {
          z += depth;
          gGrinderLevel = z;  // the first contact fixes the level
        } else if (GrinderReaches(z, depth)) {
          z = gGrinderLevel;
        } else {
          set = 0;
        }
        if (set) {
          gCellAttrs[k] = pen;
          if (gCellLineNumbers) gCellLineNumbers[k] = 0;
          changed = 1;
          if (z > highest) highest = z;
        }
        ReprojectCutCell(fc, fr, (int32_t)k, z);
      }
    RedrawDirtyRegion(GetOffscreenSurface(), 0);
    if (depth > 0 && highest > gWorkTopZ) {
      // Later runs take moves above the top as air moves.
      gWorkTopZ = highest;
      DrawExtentsPanel();
    }
  }
  if (changed && gStrokeHooks.enablePaintAll) gStrokeHooks.enablePaintAll();
  EndStrokeStep(room, changed, c, r);
  CloseViewWindowSurface(hwnd);
  gCutSoundState = CUT_STATUS_IDLE;
}

void GetHandToolFields(float v[HAND_FIELD_COUNT]) {
  v[HAND_FIELD_WELDING_HEIGHT] = gWeldingHeight;
  v[HAND_FIELD_WELDING_WIDTH] = gWeldingWidth;
  v[HAND_FIELD_GRINDER_DEPTH] = gGrinderDepth;
  v[HAND_FIELD_GRINDER_WIDTH] = gGrinderWidth;
  v[HAND_FIELD_PAPER_DEPTH] = gPaperDepth;
  v[HAND_FIELD_PAPER_WIDTH] = gPaperWidth;
  v[HAND_FIELD_BRUSH_WIDTH] = gBrushWidth;
  v[HAND_FIELD_HERA_WIDTH] = gHeraWidth;
}

int FindBadHandToolWidth(const float v[HAND_FIELD_COUNT]) {
  static const int kWidths[] = {HAND_FIELD_WELDING_WIDTH, HAND_FIELD_GRINDER_WIDTH, HAND_FIELD_PAPER_WIDTH,
                                HAND_FIELD_BRUSH_WIDTH, HAND_FIELD_HERA_WIDTH};
  for (int f : kWidths)
    if (!(v[f] > 0)) return f;  // also NaN
  return -1;
}

void SetHandToolFields(const float v[HAND_FIELD_COUNT]) {
  gWeldingHeight = v[HAND_FIELD_WELDING_HEIGHT];
  gWeldingWidth = v[HAND_FIELD_WELDING_WIDTH];
  gGrinderDepth = v[HAND_FIELD_GRINDER_DEPTH];
  gGrinderWidth = v[HAND_FIELD_GRINDER_WIDTH];
  gPaperDepth = v[HAND_FIELD_PAPER_DEPTH];
  gPaperWidth = v[HAND_FIELD_PAPER_WIDTH];
  gBrushWidth = v[HAND_FIELD_BRUSH_WIDTH];
  gHeraWidth = v[HAND_FIELD_HERA_WIDTH];
}

const char *HandToolWidthMessage() {
  return gEnglishUi ? "The width must be greater than 0." : "幅には0より大きい値を入力してください。";
}

void ResetStrokeState() {
  gStrokeLastCol = gStrokeLastRow = -1;
  gBrushPaints = gDragHera = 0;
  gGrinderLevel = GRINDER_LEVEL_UNSET;
  gStrokeHooks = StrokeHooks{};
}
