// Grid projection and quad colour. The projection is the most frequent
// full-grid loop of the view, so it is done inline here with the rules of
// ProjectPointShort rather than by a call per node, and skips every node that
// the level of detail does not display. Screen positions that do not fit 16
// bits are clamped, so nodes far outside the view at high zoom stay outside
// instead of wrapping into it.
#include "view/quad_color.h"

#include <cmath>
#include <cstring>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/colors.h"
#include "defs/define_settings.h"
#include "mainwnd/run_driver.h"  // run state
#include "view/dirty_redraw.h"
#include "view/input_state.h"
#include "view/shade.h"
#include "view/view_state.h"
#include "work/projection.h"
#include "work/work_grid.h"

namespace {

// The view constants of one projection pass.
struct NodeProjector {
  double cx, cy, scale, eye, cosTurn, sinTurn, cosTilt, sinNegTilt;
  double centre[3];
  int tiltZero, tiltSide, perspective;

  void Setup() {
    cx = gScreenCentre[0];
    cy = gScreenCentre[1];
    scale = gViewScale;
    eye = gEyeDistance;
    cosTurn = gCosTurn;
    sinTurn = gSinTurn;
    cosTilt = gCosTilt;
    sinNegTilt = gSinNegTilt;
    for (int i = 0; i < 3; i++) centre[i] = gRotCentre[i];
    tiltZero = gViewTilt == 0.0;
    tiltSide = gViewTilt == 90.0;
    perspective = gPerspective && gViewTurn != 0.0 && gViewTurn != 90.0 && gViewTurn != 180.0 && gViewTurn != 270.0;
  }

  inline void Project(double x, double y, double z, int16_t *sx, int16_t *sy) const {
    float dx = (float)(x - centre[0]);
    double dy = y - centre[1];
    double u = dx * cosTurn - dy * sinTurn, v = dx * sinTurn + dy * cosTurn;
    if (tiltZero) {
      *sx = ClampShort(cx + scale * u);
      *sy = ClampShort(cy - scale * v);
      return;
    }
    if (tiltSide) {
      *sx = ClampShort(cx + scale * u);
      *sy = ClampShort(cy - scale * (z - centre[2]));
      return;
    }
    float dz = (float)(z - centre[2]);
    float uf = (float)u;
    double h = v * cosTilt - dz * sinNegTilt;
    double f = perspective ? scale * eye / (eye - v * sinNegTilt - dz * cosTilt) : scale;
    *sx = ClampShort(cx + f * uf);
    *sy = ClampShort(cy - f * h);
  }
};

}  // namespace

void ProjectGridToScreen() {
  if (gBatchMode) return;
  int32_t nx = gGridCountX, ny = gGridCountY;
  if (!gScreenXY || !gHeights || !gCellCoord || nx < 2 || ny < 2 || gDisplayCols < 2 || gDisplayRows < 2) return;
  InvalidateDirtyWalkBoxes();
  if (gWorkState < WORK_STATE_MODIFIED) gZoomedIn = 0;
  // After a zoom-in step nothing outside the old range can come into view.
  int filter = gZoomedIn;
  int32_t oldMinCol = gVisibleMinCol, oldMaxCol = gVisibleMaxCol;
  int32_t oldMinRow = gVisibleMinRow, oldMaxRow = gVisibleMaxRow;
  gVisibleMinCol = gVisibleMinRow = 3000000;
  gVisibleMaxCol = gVisibleMaxRow = 0;

  NodeProjector p;
  p.Setup();
  const ScreenRect view = gViewRect;
  const double bottom = gWorkBottomZ;
  const int32_t step = gDrawBlockCells, lastCol = gLastDisplayCol, lastRow = gLastDisplayRow;
  int16_t *screenX = gScreenXY, *screenY = gScreenXY + gGridCellCount;
  for (int32_t j = 0; j <= lastRow; j++) {
    int32_t row = DisplayNodeCell(j, lastRow, step, gGridLastY);
    if (filter && (row < oldMinRow || row > oldMaxRow)) continue;
    double y = gCellCoord[row];
    int rowInView = 0;
    for (int32_t i = 0; i <= lastCol; i++) {
      int32_t col = DisplayNodeCell(i, lastCol, step, gGridLastX);
      if (filter && (col < oldMinCol || col > oldMaxCol)) continue;
      int32_t k = row * nx + col;
      double x = gCellCoord[col];
      int16_t sx, sy;
      p.Project(x, y, gHeights[k], &sx, &sy);
      screenX[k] = sx;
      screenY[k] = sy;
      if (sx <= view.left || sx >= view.right || sy >= view.bottom) continue;
      int16_t bx, by = sy;
      if (!p.tiltZero) p.Project(x, y, bottom, &bx, &by);
      if (by <= view.top) continue;
      if (col < gVisibleMinCol) gVisibleMinCol = col;
      if (col > gVisibleMaxCol) gVisibleMaxCol = col;
      rowInView = 1;
    }
    if (rowInView) {
      if (row < gVisibleMinRow) gVisibleMinRow = row;
      if (row > gVisibleMaxRow) gVisibleMaxRow = row;
    }
  }
  if (gVisibleMinCol == 3000000) gVisibleMinCol = 0;
  if (gVisibleMinRow == 3000000) gVisibleMinRow = 0;
  ComputeVisibleSubgrid();

  // Wall outlines: the top edge at every display node, then the two bottom
  // corners (last node first).
  double wallY = gCellCoord[gFrontWallCellRow];
  for (int32_t i = 0; i <= lastCol; i++) {
    int32_t col = DisplayNodeCell(i, lastCol, step, gGridLastX);
    ProjectPointInt(gCellCoord[col], wallY, gHeights[gFrontWallCellRow * nx + col], &gFrontWallPoints[i].x,
                    &gFrontWallPoints[i].y);
  }
  ProjectPointInt(gCellCoord[gGridLastX], wallY, bottom, &gFrontWallPoints[lastCol + 1].x,
                  &gFrontWallPoints[lastCol + 1].y);
  ProjectPointInt(0.0, wallY, bottom, &gFrontWallPoints[lastCol + 2].x, &gFrontWallPoints[lastCol + 2].y);
  double wallX = gCellCoord[gSideWallCellCol];
  for (int32_t j = 0; j <= lastRow; j++) {
    int32_t row = DisplayNodeCell(j, lastRow, step, gGridLastY);
    ProjectPointInt(wallX, gCellCoord[row], gHeights[row * nx + gSideWallCellCol], &gSideWallPoints[j].x,
                    &gSideWallPoints[j].y);
  }
  ProjectPointInt(wallX, gCellCoord[gGridLastY], bottom, &gSideWallPoints[lastRow + 1].x,
                  &gSideWallPoints[lastRow + 1].y);
  ProjectPointInt(wallX, 0.0, bottom, &gSideWallPoints[lastRow + 2].x, &gSideWallPoints[lastRow + 2].y);

  // Bottom corners: (0, 0), (0, last row), (last column, 0), (last column, last row).
  double lastX = gCellCoord[gGridLastX], lastY = gCellCoord[gGridLastY];
  ProjectPointShort(0.0, 0.0, bottom, &gBoxBottomX[0], &gBoxBottomY[0]);
  ProjectPointShort(0.0, lastY, bottom, &gBoxBottomX[1], &gBoxBottomY[1]);
  ProjectPointShort(lastX, 0.0, bottom, &gBoxBottomX[2], &gBoxBottomY[2]);
  ProjectPointShort(lastX, lastY, bottom, &gBoxBottomX[3], &gBoxBottomY[3]);
  gZoomedIn = 0;
}

void ComputeVisibleSubgrid() {
  if (gBatchMode) return;
  int32_t s = gDrawBlockCells;
  int32_t lowCol = gVisibleMinCol < 1 ? 0 : (gVisibleMinCol - s) / s;
  int32_t highCol = gVisibleMaxCol == gGridLastX ? gLastQuadCol : gVisibleMaxCol / s;
  int32_t lowRow = gVisibleMinRow < 1 ? 0 : (gVisibleMinRow - s) / s;
  int32_t highRow = gVisibleMaxRow == gGridLastY ? gLastQuadRow : gVisibleMaxRow / s;
  if (gFarDisplayCol == 0) {
    gDrawColFirst = lowCol;
    gDrawColLast = highCol;
  } else {
    gDrawColFirst = highCol;
    gDrawColLast = lowCol;
  }
  if (gBackDisplayRow == 0) {
    gDrawRowFirst = lowRow;
    gDrawRowLast = highRow;
  } else {
    gDrawRowFirst = highRow;
    gDrawRowLast = lowRow;
  }
}

void ComputeShade(const float n[3], int *shade) {
  // Diffuse from the normal's z alone (light from above), plus a highlight
  // towards the viewer.
  int base = (int)(24.5 * n[2]);
  double r[3], t = 0.0, len = 0.0;
  for (int i = 0; i < 3; i++) {
    r[i] = 2.0 * n[i] - gLightDir[i];
    t += r[i] * gViewDirection[i];
    len += r[i] * r[i];
  }
  int s = base;
  if (t > 0.0 && len > 0.0) {
    double q = t / std::sqrt(len), q2 = q * q, q4 = q2 * q2;
    s = (int)(base + (49 - base) * (q4 * q4));
    if (s > 49) s = 49;
  }
  *shade = s;
}

namespace {

inline int CornerCode(uint8_t a) {
  // Bit 7 (never set by the system, possible in a loaded file) is ignored,
  // so every code stays within the ramps.
  return gColorMode == COLOR_MODE_TOOL_PEN ? (a >> 1) & 7 : (a >> 4) & 7;
}

// The non-zero code of at least two corners, else the only non-zero one.
inline int TriangleCode(int a, int b, int c) {
  if (a && (a == b || a == c)) return a;
  if (b && b == c) return b;
  int nonZero = (a != 0) + (b != 0) + (c != 0);
  if (nonZero == 1) return a | b | c;
  return 0;
}

inline int InBand(float h) { return gDiscolorationLower <= h && h <= gDiscolorationUpper; }

// A check fired in the last step: everything redrawn is red.
inline int CheckRed() { return gCutSoundState == CUT_STATUS_CHECK; }

inline int ChooseRamp(int marked, int code, int inBand) {
  if (CheckRed()) return SHADE_RAMP_RED;
  if (marked) return SHADE_RAMP_PENKI;
  if (code) return SHADE_RAMP_SIZE * (code + 1);
  if (inBand && gDiscolorationMode) return SHADE_RAMP_DISCOLORATION;
  return SHADE_RAMP_WORK;
}

// Unit normal of a triangle with the height differences dx (along x) and dy
// (along y) over a cell block w wide and h high, and its facing value.
inline float LightTriangle(float dx, float dy, int w, int h, float n[3]) {
  n[0] = dx;
  n[1] = w == h ? dy : dy * (float)w / (float)h;
  n[2] = (float)(w * gWorkPitch);
  float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  for (int i = 0; i < 3; i++) n[i] /= len;
  return (float)(n[2] * gCosTilt + (n[0] * gSinTurn + n[1] * gCosTurn) * gSinNegTilt);
}

}  // namespace

void ComputeCellColour(int col, int nextCol, int colCells, int row, int nextRow, int rowCells, int brush[2],
                       float *facing1, float *facing2) {
  int32_t nx = gGridCountX;
  int32_t k00 = row * nx + col, k10 = row * nx + nextCol, k01 = nextRow * nx + col, k11 = nextRow * nx + nextCol;
  float h00 = gHeights[k00], h10 = gHeights[k10], h01 = gHeights[k01], h11 = gHeights[k11];
  uint8_t a00 = gCellAttrs[k00], a10 = gCellAttrs[k10], a01 = gCellAttrs[k01], a11 = gCellAttrs[k11];
  int c00 = CornerCode(a00), c10 = CornerCode(a10), c01 = CornerCode(a01), c11 = CornerCode(a11);
  int mark1 = a00 & a10 & a01 & CELL_ATTR_PENKI;
  int code1 = TriangleCode(c00, c10, c01);
  int w = colCells, h = rowCells;
  if (h00 == h10 && h00 == h01 && h00 == h11) {
    brush[0] = brush[1] = gFlatShade + ChooseRamp(mark1, code1, InBand(h00));
    *facing1 = *facing2 = (float)gCosTilt;
    return;
  }
  float n[3];
  int shade;
  *facing1 = LightTriangle(h00 - h10, h00 - h01, w, h, n);
  if (*facing1 > 0) {
    ComputeShade(n, &shade);
    brush[0] = shade + ChooseRamp(mark1, code1, InBand(h00) && InBand(h10) && InBand(h01));
  }
  *facing2 = LightTriangle(h01 - h11, h10 - h11, w, h, n);
  if (*facing2 > 0) {
    int mark2 = a11 & a01 & a10 & CELL_ATTR_PENKI;
    int code2 = TriangleCode(c11, c01, c10);
    ComputeShade(n, &shade);
    brush[1] = shade + ChooseRamp(mark2, code2, InBand(h11) && InBand(h10) && InBand(h01));
  }
}

void GetCellColourState(CellColourState *state) {
  memset(state, 0, sizeof *state);
  state->heights = gHeights;
  state->attrs = gCellAttrs;
  state->nx = gGridCountX;
  state->colorMode = gColorMode;
  state->checkRed = CheckRed();
  state->discolorationMode = gDiscolorationMode;
  state->flatShade = gFlatShade;
  state->discolorationLower = gDiscolorationLower;
  state->discolorationUpper = gDiscolorationUpper;
  state->workPitch = gWorkPitch;
  state->cosTilt = gCosTilt;
  state->sinTurn = gSinTurn;
  state->cosTurn = gCosTurn;
  state->sinNegTilt = gSinNegTilt;
  for (int i = 0; i < 3; i++) {
    state->lightDir[i] = gLightDir[i];
    state->viewDirection[i] = gViewDirection[i];
  }
}
