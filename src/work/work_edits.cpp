// The whole-work edits of work_edits.h. Each runs to its end inside its
// command on the window thread.
#include "work/work_edits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/command_line.h"  // the turn-over's keep flags
#include "view/view_state.h"   // gRotCentre
#include "work/model_load.h"   // MODEL_NO_DATA
#include "work/snapshot.h"
#include "work/work_grid.h"

float gXyzCutTopZ = 0.0f, gXyzCutBottomZ = 0.0f;
int32_t gXyzCutLowerToMin = 0, gXyzCutFollowBottom = 0;
int32_t gRotateMirrorKind = 1;
int32_t gMoveWorkKind = 1;
double gMoveWorkAmount[3] = {0, 0, 0};
double gMoveWorkMinimum[3] = {0, 0, 0};
int32_t gMergePriority = 1;

namespace {

size_t CellCount() { return gGridCellCount > 0 ? (size_t)gGridCellCount : 0; }

int HasWork() { return gHeights && gCellAttrs && CellCount() > 0; }

void ClearCell(size_t i) {
  gCellAttrs[i] = 0;
  if (gCellLineNumbers) gCellLineNumbers[i] = 0;
}

void RecomputeTop(double start) {
  gWorkTopZ = start;
  for (size_t i = 0, cells = CellCount(); i < cells; i++) gWorkTopZ = std::max(gWorkTopZ, (double)gHeights[i]);
}

// The XYZ cut's rule for one height; 1 when it changed.
int ApplyZRule(float *h, double base) {
  const float top = gXyzCutTopZ, bottom = gXyzCutBottomZ;
  float v = *h;
  if (gXyzCutLowerToMin ? v >= top : v > top) {
    v = gXyzCutLowerToMin ? (float)base : top;
  } else if (v < bottom || (gXyzCutFollowBottom && (double)v == base)) {
    v = bottom;
  }
  if (v == *h) return 0;
  *h = v;
  return 1;
}

// The rule over the current grid and the cut's ending.
void CutCurrentGrid() {
  const double base = gWorkBaseZ;
  size_t cells = CellCount(), kept = 0;
  for (size_t i = 0; i < cells; i++) {
    if (!ApplyZRule(&gHeights[i], base)) {
      kept++;
      continue;
    }
    ClearCell(i);
    if (gCellMarkState == 1) gCellMarkState = 2;
  }
  if (kept == 0) gCellMarkState = 0;
  gWorkTopZ = gXyzCutTopZ;
  gWorkBaseZ = gWorkBottomZ = gXyzCutBottomZ;
}

// The node index of a coordinate along one side, within the side.
int32_t NodeIndex(double v, double origin, int32_t last) {
  double i = std::trunc((v - origin) / gWorkPitch + 0.1);
  return (int32_t)std::max(0.0, std::min(i, (double)last));
}

}  // namespace

void CutAtZValue() {
  if (!HasWork()) return;
  CutCurrentGrid();
}

int CropWork(double xMin, double yMin, double xMax, double yMax) {
  if (!HasWork() || !std::isfinite(xMin) || !std::isfinite(yMin) || !std::isfinite(xMax) || !std::isfinite(yMax))
    return WORK_EDIT_NOTHING;
  // A rectangle reaching past the work keeps only the work's nodes.
  xMin = std::max(xMin, gWorkOriginX);
  yMin = std::max(yMin, gWorkOriginY);
  xMax = std::min(xMax, gWorkMaxX);
  yMax = std::min(yMax, gWorkMaxY);
  const int32_t c0 = NodeIndex(xMin, gWorkOriginX, gGridLastX), c1 = NodeIndex(xMax, gWorkOriginX, gGridLastX);
  const int32_t r0 = NodeIndex(yMin, gWorkOriginY, gGridLastY), r1 = NodeIndex(yMax, gWorkOriginY, gGridLastY);
  if (xMax < xMin || yMax < yMin || c1 - c0 < 1 || r1 - r0 < 1) return WORK_EDIT_NOTHING;

  const float *srcHeights = GetSnapshotHeights();
  const uint8_t *srcAttrs = GetSnapshotAttrs();
  if (!srcHeights || !srcAttrs) srcHeights = gHeights, srcAttrs = gCellAttrs;
  const int32_t oldNx = gGridCountX, nx = c1 - c0 + 1, ny = r1 - r0 + 1;
  const double dx = c0 * gWorkPitch, dy = r0 * gWorkPitch;
  if (c0 > 0) gRotCentre[0] -= dx;
  if (r0 > 0) gRotCentre[1] -= dy;
  // In place (no second buffer set) every row moves towards the start.
  for (int32_t r = 0; r < ny; r++) {
    size_t to = (size_t)r * nx, from = (size_t)(r + r0) * oldNx + c0;
    memmove(gHeights + to, srcHeights + from, nx * sizeof(float));
    memmove(gCellAttrs + to, srcAttrs + from, nx);
    if (gCellLineNumbers) memmove(gCellLineNumbers + to, gCellLineNumbers + from, nx * sizeof(int32_t));
  }
  gWorkOriginX = gWorkBoxMin[0] = gWorkOriginX + dx;
  gWorkOriginY = gWorkBoxMin[1] = gWorkOriginY + dy;
  gGridCountX = nx;
  gGridCountY = ny;
  gGridLastX = nx - 1;
  gGridLastY = ny - 1;
  gGridCellCount = nx * ny;
  gWorkMaxX = gWorkOriginX + gGridLastX * gWorkPitch;
  gWorkMaxY = gWorkOriginY + gGridLastY * gWorkPitch;
  ReleaseNodeBoundState();
  RecomputeTop(-9999999.0);

  const double top = gXyzCutTopZ;
  int above = gXyzCutLowerToMin ? top > gWorkTopZ : top >= gWorkTopZ;
  if (above && (double)gXyzCutBottomZ == gWorkBottomZ) return WORK_EDIT_DONE;
  CutCurrentGrid();
  return WORK_EDIT_DONE;
}

int RotateMirrorWork() {
  const int32_t kind = gRotateMirrorKind;
  if (!HasWork() || kind < 1 || kind > 5) return WORK_EDIT_NOTHING;
  WorkEditSource source;
  if (!source.Take(1)) return WORK_EDIT_NO_MEMORY;
  const int32_t nx = gGridCountX, ny = gGridCountY, lastX = gGridLastX, lastY = gGridLastY;
  for (int32_t row = 0; row < ny; row++) {
    for (int32_t col = 0; col < nx; col++) {
      size_t s = (size_t)row * nx + col, d;
      switch (kind) {
        case 1: d = (size_t)col * ny + (lastY - row); break;
        case 2: d = (size_t)(lastY - row) * nx + (lastX - col); break;
        case 3: d = (size_t)(lastX - col) * ny + row; break;
        case 4: d = (size_t)row * nx + (lastX - col); break;
        default: d = (size_t)(lastY - row) * nx + col; break;
      }
      gHeights[d] = source.heights[s];
      gCellAttrs[d] = source.attrs[s];
    }
  }
  const double ox = gWorkOriginX, oy = gWorkOriginY, maxX = gWorkMaxX, maxY = gWorkMaxY;
  const double minX[5] = {-maxY, -maxX, oy, -maxX, ox};
  const double minY[5] = {ox, -maxY, -maxX, oy, -maxY};
  gWorkOriginX = gWorkBoxMin[0] = minX[kind - 1];
  gWorkOriginY = gWorkBoxMin[1] = minY[kind - 1];
  if (kind == 1 || kind == 3) {
    std::swap(gGridCountX, gGridCountY);
    std::swap(gGridLastX, gGridLastY);
  }
  gWorkMaxX = gWorkBoxMax[0] = gGridLastX * gWorkPitch + gWorkOriginX;
  gWorkMaxY = gWorkBoxMax[1] = gGridLastY * gWorkPitch + gWorkOriginY;
  ClearLineNumberLayer();
  ReleaseNodeBoundState();
  // The row and wall buffers follow the sides, which a turn exchanges.
  if ((kind == 1 || kind == 3) && gGridAllocated && !AllocateWorkGridLayers(0)) return WORK_EDIT_NO_MEMORY;
  return WORK_EDIT_DONE;
}

void MoveWork() {
  if (!HasWork()) return;
  const float *source = GetSnapshotHeights();
  if (!source) source = gHeights;
  double shift;
  if (gMoveWorkKind == 1) {
    const double *d = gMoveWorkAmount;
    gWorkOriginX = gWorkBoxMin[0] = gWorkOriginX + d[0];
    gWorkOriginY = gWorkBoxMin[1] = gWorkOriginY + d[1];
    gWorkBaseZ = gWorkBoxMin[2] = gWorkBaseZ + d[2];
    gWorkTopZ = gWorkBoxMax[2] = gWorkTopZ + d[2];
    shift = d[2];
    gWorkBottomZ += d[2];
  } else {
    const double *m = gMoveWorkMinimum;
    gWorkOriginX = gWorkBoxMin[0] = m[0];
    gWorkOriginY = gWorkBoxMin[1] = m[1];
    gWorkTopZ = gWorkBoxMax[2] = m[2] - gWorkBottomZ + gWorkTopZ;
    gWorkBaseZ = gWorkBoxMin[2] = m[2];
    shift = m[2] - gWorkBottomZ;
    gWorkBottomZ = m[2];
  }
  for (size_t i = 0, cells = CellCount(); i < cells; i++) gHeights[i] = (float)(source[i] + shift);
  gWorkMaxX = gWorkBoxMax[0] = gGridLastX * gWorkPitch + gWorkOriginX;
  gWorkMaxY = gWorkBoxMax[1] = gGridLastY * gWorkPitch + gWorkOriginY;
}

int TurnWorkOver(int kind) {
  if (!HasWork() || (kind != 1 && kind != 2)) return WORK_EDIT_NOTHING;
  const size_t cells = CellCount();
  float *heights = GetSnapshotHeights();
  uint8_t *attrs = GetSnapshotAttrs();
  float *heightTemp = nullptr;
  uint8_t *attrTemp = nullptr;
  if (!heights || !attrs) {
    heights = heightTemp = (float *)malloc(cells * sizeof(float));
    attrs = attrTemp = (uint8_t *)malloc(cells);
    if (!heightTemp || !attrTemp) {
      free(heightTemp);
      free(attrTemp);
      return WORK_EDIT_NO_MEMORY;
    }
  }
  float highest = -999999.0f;
  for (size_t i = 0; i < cells; i++) highest = std::max(highest, gHeights[i]);
  const float mirror = (float)(highest + gWorkBaseZ + 10.0);
  const uint8_t keep = (uint8_t)((gTurnOverKeepMark ? 0x01 : 0) | (gTurnOverKeepPen ? 0x0E : 0) |
                                 (gTurnOverKeepDirection ? 0xF0 : 0));
  const int32_t nx = gGridCountX, ny = gGridCountY;
  for (int32_t row = 0; row < ny; row++) {
    for (int32_t col = 0; col < nx; col++) {
      size_t s = (size_t)row * nx + col;
      size_t d = kind == 1 ? (size_t)row * nx + (gGridLastX - col) : (size_t)(gGridLastY - row) * nx + col;
      float t = mirror - gHeights[s];
      heights[d] = t;
      attrs[d] = gCellAttrs[s] & keep;
      if (t > gWorkTopZ) gWorkTopZ = t;
    }
  }
  ClearLineNumberLayer();
  memcpy(gHeights, heights, cells * sizeof(float));
  memcpy(gCellAttrs, attrs, cells);
  free(heightTemp);
  free(attrTemp);
  return WORK_EDIT_DONE;
}

int MergeHeightGrid(int32_t priority) {
  if (!HasWork() || !gMergeHeights) return WORK_EDIT_NOTHING;
  const size_t cells = CellCount();
  for (size_t i = 0; i < cells; i++) {
    const float m = gMergeHeights[i];
    if (m <= MODEL_NO_DATA) continue;
    int wins = priority > 0 ? gHeights[i] < m : (gHeights[i] > m && (double)m >= gWorkBaseZ);
    if (!wins) continue;
    gHeights[i] = m;
    ClearCell(i);
    gWorkState = WORK_STATE_MODIFIED;
    if (priority > 0 && m > gWorkTopZ) gWorkTopZ = m;
  }
  if (priority <= 0) RecomputeTop(-999999.0);
  gWorkBoxMax[2] = gWorkTopZ;
  return WORK_EDIT_DONE;
}

void ResetWorkEditState() {
  gXyzCutTopZ = gXyzCutBottomZ = 0.0f;
  gXyzCutLowerToMin = gXyzCutFollowBottom = 0;
  gRotateMirrorKind = 1;
  gMoveWorkKind = 1;
  for (int i = 0; i < 3; i++) gMoveWorkAmount[i] = gMoveWorkMinimum[i] = 0.0;
  gMergePriority = 1;
}
