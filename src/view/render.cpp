// The walk of the shaded render: which quads are drawn, in which order, in
// which colour, and how they are batched into polygon calls of one brush.
// Painter's order: quads go from the hidden sides towards the visible walls,
// walls last. Nothing is allocated while rendering; the batch lives in the
// grid's polygon buffer.
#include "view/render.h"

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/colors.h"
#include "defs/define_settings.h"
#include "mainwnd/run_driver.h"  // run state
#include "nc/nc_source.h"
#include "view/dirty_redraw.h"
#include "view/input_state.h"
#include "view/quad_color.h"
#include "view/shade.h"
#include "view/view_state.h"
#include "work/work_grid.h"

int32_t gPolyCounts[POLY_COUNT_CAPACITY];
int32_t gFirstPaintDone = 0;
int32_t gDifferenceShown = 0;
int32_t gDifferenceResult = 0;

namespace {

struct PolygonBatch {
  int points = 0, polygons = 0, brush = 0;

  void Flush() {
    if (polygons > 0) FillPolygonBatch(brush, gPolyPoints, gPolyCounts, polygons);
    points = polygons = 0;
  }
  void Append(const ScreenPoint *p, int n, int withBrush) {
    for (int i = 0; i < n; i++) gPolyPoints[points + i] = p[i];
    points += n;
    gPolyCounts[polygons++] = n;
    brush = withBrush;
  }
};

inline int WallShade(float nx, float ny) {
  float n[3] = {nx, ny, 0.0f};
  int shade;
  ComputeShade(n, &shade);
  return shade;
}

// Iterates first..last inclusive whichever way they lie.
template <typename F>
inline void WalkRange(int32_t first, int32_t last, F f) {
  int32_t dir = last >= first ? 1 : -1;
  for (int32_t i = first;; i += dir) {
    f(i);
    if (i == last) break;
  }
}

inline ScreenPoint NodePoint(const int16_t *sx, const int16_t *sy, int32_t k) { return ScreenPoint{sx[k], sy[k]}; }

}  // namespace

void RenderHeightMapShaded(int nx, int ny, int cellCount, int lastX, int lastY) {
  if (gBatchMode || !gScreenXY || !gPolyPoints) return;
  FillScreenWithBackground();
  // A grid one node wide has no quad; the cleared view must not keep the
  // picture of the model before it.
  if (nx < 2 || ny < 2) return;
  SetViewClip(1);
  if (gMeshMode) {
    DrawMeshLines();
    return;
  }
  const int16_t *sx = gScreenXY, *sy = gScreenXY + cellCount;
  const ScreenRect view = gViewRect;
  int32_t corners[4] = {0, lastX, lastY * nx, lastY * nx + lastX};
  int allInside = 1;
  for (int32_t k : corners)
    if (!(sx[k] > view.left && sx[k] < view.right && sy[k] > view.top && sy[k] < view.bottom)) allInside = 0;

  const int32_t step = gDrawBlockCells, octant = gViewOctant;
  const int triangle2First = octant <= 4;
  PolygonBatch batch;
  auto drawQuad = [&](int32_t dc, int32_t dr) {
    int32_t col = dc * step, row = dr * step;
    int32_t w = dc == gLastQuadCol ? gLastColCells : step;
    int32_t h = dr == gLastQuadRow ? gLastRowCells : step;
    int32_t k00 = row * nx + col, k10 = k00 + w, k01 = k00 + h * nx, k11 = k01 + w;
    ScreenPoint p00 = NodePoint(sx, sy, k00), p10 = NodePoint(sx, sy, k10);
    ScreenPoint p01 = NodePoint(sx, sy, k01), p11 = NodePoint(sx, sy, k11);
    if (p00.x == p10.x && p00.x == p01.x && p00.x == p11.x) return;
    if (p00.y == p10.y && p00.y == p01.y && p00.y == p11.y) return;
    if (!allInside) {
      if (p00.x < view.left && p10.x < view.left && p01.x < view.left && p11.x < view.left) return;
      if (p00.x > view.right && p10.x > view.right && p01.x > view.right && p11.x > view.right) return;
      if (p00.y < view.top && p10.y < view.top && p01.y < view.top && p11.y < view.top) return;
      if (p00.y > view.bottom && p10.y > view.bottom && p01.y > view.bottom && p11.y > view.bottom) return;
    }
    int brush[2] = {0, 0};
    float facing1 = 0, facing2 = 0;
    ComputeCellColour(col, col + w, w, row, row + h, h, brush, &facing1, &facing2);
    if (brush[0] == brush[1] && facing1 > 0 && facing2 > 0) {
      if ((batch.polygons > 0 && batch.brush != brush[0]) || batch.points > 299) batch.Flush();
      ScreenPoint quad[4] = {p00, p10, p11, p01};
      batch.Append(quad, 4, brush[0]);
      return;
    }
    ScreenPoint t1[3] = {p00, p10, p01}, t2[3] = {p11, p01, p10};
    const ScreenPoint *first = triangle2First ? t2 : t1, *second = triangle2First ? t1 : t2;
    int firstBrush = triangle2First ? brush[1] : brush[0], secondBrush = triangle2First ? brush[0] : brush[1];
    int firstFaces = (triangle2First ? facing2 : facing1) > 0, secondFaces = (triangle2First ? facing1 : facing2) > 0;
    if ((batch.polygons > 0 && (batch.brush != firstBrush || !firstFaces)) || batch.points > 299) batch.Flush();
    if (firstFaces) {
      batch.Append(first, 3, firstBrush);
      batch.Flush();
    }
    if (secondFaces) batch.Append(second, 3, secondBrush);
  };

  int colsOuter = (octant >= 2 && octant <= 4) || (octant >= 8 && octant <= 10);
  if (colsOuter) {
    WalkRange(gDrawColFirst, gDrawColLast,
              [&](int32_t dc) { WalkRange(gDrawRowFirst, gDrawRowLast, [&](int32_t dr) { drawQuad(dc, dr); }); });
  } else {
    WalkRange(gDrawRowFirst, gDrawRowLast,
              [&](int32_t dr) { WalkRange(gDrawColFirst, gDrawColLast, [&](int32_t dc) { drawQuad(dc, dr); }); });
  }
  batch.Flush();

  // Walls, front first, only where the visible range reaches them.
  if (octant <= 2 || octant >= 10) {
    if (gVisibleMinRow == 0) FillShadePolygon(WallShade(0, -1), gFrontWallPoints, gFrontWallPointCount);
  } else if (octant >= 4 && octant <= 8) {
    if (gVisibleMaxRow == lastY) FillShadePolygon(WallShade(0, 1), gFrontWallPoints, gFrontWallPointCount);
  }
  if (octant >= 1 && octant <= 5) {
    if (gVisibleMinCol == 0) FillShadePolygon(WallShade(-1, 0), gSideWallPoints, gSideWallPointCount);
  } else if (octant >= 7) {
    if (gVisibleMaxCol == lastX) FillShadePolygon(WallShade(1, 0), gSideWallPoints, gSideWallPointCount);
  }
  SetViewClip(0);
}

void RenderUniformBlock() {
  if (gBatchMode || !gScreenXY || !gHeights) return;
  FillScreenWithBackground();
  if (gGridCountX < 2 || gGridCountY < 2) return;
  SetViewClip(1);
  if (gMeshMode) {
    DrawMeshLines();
    return;
  }
  const int32_t nx = gGridCountX, lastX = gGridLastX, lastY = gGridLastY;
  const int16_t *sx = gScreenXY, *sy = gScreenXY + gGridCellCount;
  ScreenPoint t00 = NodePoint(sx, sy, 0), t10 = NodePoint(sx, sy, lastX);
  ScreenPoint t01 = NodePoint(sx, sy, lastY * nx), t11 = NodePoint(sx, sy, lastY * nx + lastX);
  ScreenPoint b00{gBoxBottomX[0], gBoxBottomY[0]}, b01{gBoxBottomX[1], gBoxBottomY[1]};
  ScreenPoint b10{gBoxBottomX[2], gBoxBottomY[2]}, b11{gBoxBottomX[3], gBoxBottomY[3]};

  float up[3] = {0.0f, 0.0f, 1.0f};
  int top;
  ComputeShade(up, &top);
  // Only the mark bit alone paints the block; the mark with other bits is work colour.
  if (gCellAttrs && gCellAttrs[0] == CELL_ATTR_PENKI)
    top += SHADE_RAMP_PENKI;
  else if (gDiscolorationMode && gDiscolorationLower <= gHeights[0] && gHeights[0] <= gDiscolorationUpper)
    top += SHADE_RAMP_DISCOLORATION;
  ScreenPoint face[5] = {t00, t10, t11, t01, t00};
  FillShadePolygon(top, face, 5);

  const int32_t octant = gViewOctant;
  if (octant <= 2 || octant >= 10) {
    ScreenPoint f[4] = {t00, b00, b10, t10};
    FillShadePolygon(WallShade(0, -1), f, 4);
  } else if (octant >= 4 && octant <= 8) {
    ScreenPoint f[4] = {t01, t11, b11, b01};
    FillShadePolygon(WallShade(0, 1), f, 4);
  }
  if (octant >= 1 && octant <= 5) {
    ScreenPoint f[4] = {t00, t01, b01, b00};
    FillShadePolygon(WallShade(-1, 0), f, 4);
  } else if (octant >= 7) {
    ScreenPoint f[4] = {t10, b10, b11, t11};
    FillShadePolygon(WallShade(1, 0), f, 4);
  }
  SetViewClip(0);
}

void DrawMeshLines() {
  if (gBatchMode || !gScreenXY || !gPolyPoints) return;
  const int32_t nx = gGridCountX, lastX = gGridLastX, lastY = gGridLastY, step = gDrawBlockCells;
  const int16_t *sx = gScreenXY, *sy = gScreenXY + gGridCellCount;
  for (int32_t j = 0; j <= gLastDisplayRow; j++) {
    int32_t row = DisplayNodeCell(j, gLastDisplayRow, step, lastY);
    if (row < gVisibleMinRow || row > gVisibleMaxRow) continue;
    int n = 0;
    for (int32_t i = 0; i <= gLastDisplayCol; i++) {
      int32_t col = DisplayNodeCell(i, gLastDisplayCol, step, lastX);
      if (col >= gVisibleMinCol && col <= gVisibleMaxCol) gPolyPoints[n++] = NodePoint(sx, sy, row * nx + col);
    }
    if (n > 1) DrawWorkPolyline(gPolyPoints, n);
  }
  for (int32_t i = 0; i <= gLastDisplayCol; i++) {
    int32_t col = DisplayNodeCell(i, gLastDisplayCol, step, lastX);
    if (col < gVisibleMinCol || col > gVisibleMaxCol) continue;
    int n = 0;
    for (int32_t j = 0; j <= gLastDisplayRow; j++) {
      int32_t row = DisplayNodeCell(j, gLastDisplayRow, step, lastY);
      if (row >= gVisibleMinRow && row <= gVisibleMaxRow) gPolyPoints[n++] = NodePoint(sx, sy, row * nx + col);
    }
    if (n > 1) DrawWorkPolyline(gPolyPoints, n);
  }
  ScreenPoint b[5] = {{gBoxBottomX[0], gBoxBottomY[0]},
                      {gBoxBottomX[2], gBoxBottomY[2]},
                      {gBoxBottomX[3], gBoxBottomY[3]},
                      {gBoxBottomX[1], gBoxBottomY[1]},
                      {gBoxBottomX[0], gBoxBottomY[0]}};
  DrawWorkPolyline(b, 5);
  // A corner edge only where the visible range reaches that corner.
  struct Edge {
    int show;
    int32_t node;
    int bottom;
  } edges[4] = {
      {gVisibleMinCol == 0 && gVisibleMinRow == 0, 0, 0},
      {gVisibleMaxCol == lastX && gVisibleMinRow == 0, lastX, 2},
      {gVisibleMinCol == 0 && gVisibleMaxRow == lastY, lastY * nx, 1},
      {gVisibleMaxCol == lastX && gVisibleMaxRow == lastY, lastY * nx + lastX, 3},
  };
  for (const Edge &e : edges) {
    if (!e.show) continue;
    ScreenPoint line[2] = {NodePoint(sx, sy, e.node), {gBoxBottomX[e.bottom], gBoxBottomY[e.bottom]}};
    DrawWorkPolyline(line, 2);
  }
  SetViewClip(0);
}

int ChooseViewPaint() {
  if ((gRunMode == 0 || gBlockHeld) && gRerender != 1)
    return gWorkState == WORK_STATE_EMPTY ? VIEW_PAINT_BACKGROUND : VIEW_PAINT_COPY;
  if (gWorkState == WORK_STATE_MODIFIED || gCellMarkState == 2) return VIEW_PAINT_SHADED;
  if (gWorkState == WORK_STATE_UNIFORM) return VIEW_PAINT_UNIFORM;
  return VIEW_PAINT_CLEAR;
}

void BeginShadedRender() {
  float up[3] = {0.0f, 0.0f, 1.0f};
  int shade;
  ComputeShade(up, &shade);
  gFlatShade = shade;
  gRenderedBlockCells = gDrawBlockCells;
  gRenderedMeshMode = gMeshMode;
  ForgetKeptQuadColours();
}

void ResetRenderState() {
  for (int32_t &c : gPolyCounts) c = 0;
  gFirstPaintDone = 0;
  gDifferenceShown = 0;
  gDifferenceResult = 0;
}
