// The offset edits of the work model: the whole work through
// OffsetHeightMap (offset_map.cpp), the painted cells' spheres, and the
// shifts along Z. The main window's offset command calls them after
// SaveWorkSnapshot; each reads the snapshot buffer set (or, without the
// reference layer, a copy of the current buffers taken first) and writes
// the current one.
#include "work/offset.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "defs/define_settings.h"
#include "defs/settings.h"
#include "work/snapshot.h"
#include "work/work_grid.h"
#include "work/work_shell.h"

int32_t gOffsetDirection = OFFSET_NORMAL;
int32_t gOffsetPaintOnly = 0;
int32_t gOffsetObscureBoundary = 0;
uint8_t gBackgroundAttribute = 0;

namespace {

const double kTopStart = -99999999.9;

size_t CellCount() { return gGridCellCount > 0 ? (size_t)gGridCellCount : 0; }

void RecomputeTop() {
  gWorkTopZ = kTopStart;
  for (size_t i = 0, cells = CellCount(); i < cells; i++) gWorkTopZ = std::max(gWorkTopZ, (double)gHeights[i]);
}

// After a negative offset: the lowest height below the bottom becomes the
// new base and bottom.
void LowerBaseToLowest() {
  for (size_t i = 0, cells = CellCount(); i < cells; i++) {
    if (gHeights[i] < gWorkBottomZ) gWorkBaseZ = gWorkBottomZ = gHeights[i];
  }
}

void ClearCell(size_t i) {
  gCellAttrs[i] = 0;
  if (gCellLineNumbers) gCellLineNumbers[i] = 0;
}

// The painted cells' spheres: inside the painted region, or across its
// boundary.
int OffsetPainted(int acrossBoundary) {
  const float a = gOffsetAmount;
  if (!gHeights || !gCellAttrs || CellCount() == 0 || !std::isfinite(a) || !(gWorkPitch > 0))
    return OFFSET_NO_MEMORY;
  WorkEditSource source;
  if (!source.Take(1)) return OFFSET_NO_MEMORY;
  const float *S = source.heights;
  const uint8_t *paint = source.attrs;
  float *D = gHeights;
  const int32_t n = ComputeOffsetWindowRadius(a);
  const size_t side = (size_t)n + 1;
  if ((uint64_t)side * side > SIZE_MAX / sizeof(float)) return OFFSET_NO_MEMORY;
  float *table = (float *)malloc(side * side * sizeof(float));
  if (!table) return OFFSET_NO_MEMORY;
  gCellMarkState = 0;
  FillOffsetSphereTable(a, gOffsetDirection == OFFSET_NORMAL, n, table);
  const int32_t nx = gGridCountX, ny = gGridCountY;
  const double a2 = (double)a * a;
  for (int32_t r = 0; r < ny; r++) {
    for (int32_t c = 0; c < nx; c++) {
      size_t i = (size_t)r * nx + c;
      if (!(paint[i] & CELL_ATTR_PENKI)) continue;
      const float s0 = S[i], h = a + s0;
      const int32_t r0 = std::max(r - n, 0), r1 = std::min(ny - 1, r + n);
      const int32_t c0 = std::max(c - n, 0), c1 = std::min(nx - 1, c + n);
      for (int32_t rr = r0; rr <= r1; rr++) {
        const int32_t di = std::abs(rr - r);
        for (int32_t cc = c0; cc <= c1; cc++) {
          const int32_t dj = std::abs(cc - c);
          if (((double)di * di + (double)dj * dj) * gCellArea > a2) continue;
          size_t k = (size_t)rr * nx + cc;
          if (!acrossBoundary && !(paint[k] & CELL_ATTR_PENKI)) continue;
          float v = table[(size_t)di * side + dj] + s0;
          if (a > 0 ? (D[k] <= h && v > D[k]) : (D[k] >= h && v < D[k])) {
            D[k] = v;
            ClearCell(k);
            if (a > 0 && v > gWorkTopZ) gWorkTopZ = v;
          }
        }
      }
    }
    if (gProgressBar) {
      AddWorkProgress((uint32_t)nx);
      UpdateWorkProgress();
    }
    PumpWorkMessages();
    if (r + 1 < ny && IsWorkEscapeDown()) {
      free(table);
      return OFFSET_ENDED;
    }
  }
  free(table);
  return OFFSET_DONE;
}

// Every cell (or every painted cell) = source + the amount.
void Shift(int paintedOnly) {
  const float a = gOffsetAmount;
  if (!gHeights || !gCellAttrs) return;
  const float *source = gKeepReferenceLayer ? GetSnapshotHeights() : nullptr;
  if (!source) source = gHeights;
  gCellMarkState = 0;
  for (size_t i = 0, cells = CellCount(); i < cells; i++) {
    if (paintedOnly && !(gCellAttrs[i] & CELL_ATTR_PENKI)) continue;
    float h = source[i] + a;
    gHeights[i] = h;
    ClearCell(i);
    if (h > gWorkTopZ) gWorkTopZ = h;
  }
  if (a < 0) {
    RecomputeTop();
    LowerBaseToLowest();
  }
}

}  // namespace

int OffsetWholeWork(float amount) {
  if (!gHeights || !gCellAttrs || CellCount() == 0) return OFFSET_NO_MEMORY;
  WorkEditSource source;
  if (!source.Take(0)) return OFFSET_NO_MEMORY;
  int result = OffsetHeightMap(gHeights, source.heights, amount);
  if (result == OFFSET_NO_MEMORY) return result;
  gCellMarkState = 0;
  RecomputeTop();
  if (amount < 0) LowerBaseToLowest();
  size_t cells = CellCount();
  memset(gCellAttrs, gBackgroundAttribute, cells);
  if (gCellLineNumbers) memset(gCellLineNumbers, gBackgroundAttribute, cells * sizeof(int32_t));
  return result;
}

int OffsetPaintedRegion() { return OffsetPainted(0); }
int OffsetPaintedRegionAlt() { return OffsetPainted(1); }

void ShiftWorkZ() { Shift(0); }
void ShiftPaintedZ() { Shift(1); }

void ResetOffsetState() {
  gOffsetDirection = OFFSET_NORMAL;
  gOffsetPaintOnly = 0;
  gOffsetObscureBoundary = 0;
  gBackgroundAttribute = 0;
}
