// Snapshot and undo of the work model, thinning, the automatic pitch and the
// volume difference between the two buffer sets. The callers (runs, edits,
// the undo and thinning commands) finish the grid bookkeeping themselves:
// coordinate table, move pitch, cell area, the current tool.
#include "work/snapshot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "defs/define_settings.h"
#include "defs/settings.h"
#include "nc/interpreter.h"
#include "view/view_state.h"
#include "work/work_grid.h"

WorkSnapshot gWorkSnapshot;
double gVolumeDifference = 0.0;

static const double kPitchTable[23] = {0.001, 0.002, 0.005, 0.01, 0.02, 0.025, 0.05, 0.1,
                                       0.2,   0.25,  0.5,   1,    1.5,  2,     2.5,  3,
                                       4,     5,     6,     7,    8,     9,    10};

static int HasSnapshotBuffers() {
  return gKeepReferenceLayer && gHeightsA && gHeightsB && gCellAttrsA && gCellAttrsB;
}

static float *OtherHeights() { return gHeights == gHeightsA ? gHeightsB : gHeightsA; }
static uint8_t *OtherAttrs() { return gCellAttrs == gCellAttrsA ? gCellAttrsB : gCellAttrsA; }

float *GetSnapshotHeights() { return HasSnapshotBuffers() ? OtherHeights() : nullptr; }
uint8_t *GetSnapshotAttrs() { return HasSnapshotBuffers() ? OtherAttrs() : nullptr; }

int WorkEditSource::Take(int withAttrs) {
  heights = GetSnapshotHeights();
  attrs = GetSnapshotAttrs();
  if (heights && attrs) return 1;
  size_t cells = gGridCellCount > 0 ? (size_t)gGridCellCount : 0;
  heightCopy = (float *)malloc(cells * sizeof(float));
  attrCopy = withAttrs ? (uint8_t *)malloc(cells) : nullptr;
  if (!heightCopy || (withAttrs && !attrCopy)) return 0;
  memcpy(heightCopy, gHeights, cells * sizeof(float));
  heights = heightCopy;
  if (withAttrs) memcpy(attrCopy, gCellAttrs, cells);
  attrs = attrCopy;
  return 1;
}

WorkEditSource::~WorkEditSource() {
  free(heightCopy);
  free(attrCopy);
}

void SaveWorkSnapshot() {
  if (!HasSnapshotBuffers()) return;
  WorkSnapshot &s = gWorkSnapshot;
  s.markState = gCellMarkState;
  s.maxX = gWorkMaxX;
  s.maxY = gWorkMaxY;
  s.topZ = gWorkTopZ;
  memcpy(s.controlPoint, gControlPoint, sizeof s.controlPoint);
  s.originX = gWorkOriginX;
  s.originY = gWorkOriginY;
  s.baseZ = gWorkBaseZ;
  s.workState = gWorkState;
  s.countX = gGridCountX;
  s.countY = gGridCountY;
  memcpy(s.workOffset, gActiveWorkOffset, sizeof s.workOffset);
  s.pitch = gWorkPitch;
  size_t cells = gGridCellCount > 0 ? (size_t)gGridCellCount : 0;
  memcpy(OtherAttrs(), gCellAttrs, cells);
  memcpy(OtherHeights(), gHeights, cells * sizeof(float));
}

void SwapWorkSnapshot() {
  if (!HasSnapshotBuffers()) return;
  WorkSnapshot &s = gWorkSnapshot;
  double oldOriginX = gWorkOriginX, oldOriginY = gWorkOriginY;
  int32_t oldCountX = gGridCountX, oldCountY = gGridCountY;
  std::swap(s.markState, gCellMarkState);
  std::swap(s.maxX, gWorkMaxX);
  std::swap(s.maxY, gWorkMaxY);
  std::swap(s.topZ, gWorkTopZ);
  for (int i = 0; i < 3; i++) std::swap(s.controlPoint[i], gControlPoint[i]);
  std::swap(s.originX, gWorkOriginX);
  std::swap(s.originY, gWorkOriginY);
  std::swap(s.baseZ, gWorkBaseZ);
  std::swap(s.workState, gWorkState);
  std::swap(s.countX, gGridCountX);
  std::swap(s.countY, gGridCountY);
  for (int i = 0; i < 3; i++) std::swap(s.workOffset[i], gActiveWorkOffset[i]);
  std::swap(s.pitch, gWorkPitch);
  gWorkBottomZ = gWorkBaseZ;
  gGridLastX = gGridCountX - 1;
  gGridLastY = gGridCountY - 1;
  gGridCellCount = gGridCountX * gGridCountY;
  if (gGridCountX != oldCountX || gGridCountY != oldCountY) {
    ComputeDrawStep(1);
    gRotCentre[0] -= gWorkOriginX - oldOriginX;
    gRotCentre[1] -= gWorkOriginY - oldOriginY;
  }
  if (gGridCountX != oldCountX || gGridCountY != oldCountY || gWorkOriginX != oldOriginX ||
      gWorkOriginY != oldOriginY || gWorkPitch != s.pitch)
    ReleaseNodeBoundState();
  gHeights = OtherHeights();
  gCellAttrs = OtherAttrs();
  ClearLineNumberLayer();
}

void CoarsenWorkGrid() {
  int32_t k = gThinCount;
  if (k < 1 || !gHeights || !gCellAttrs) return;  // a count of 0 would divide by zero
  int32_t lastX = gGridLastX, lastY = gGridLastY, nx = gGridCountX;
  int32_t fx = lastX / k + 1, fy = lastY / k + 1;
  if (gThinXEdge && (int64_t)k * (fx - 1) < lastX) fx++;
  if (gThinYEdge && (int64_t)k * (fy - 1) < lastY) fy++;
  // Keep two nodes per axis, as the thinning dialog shows it.
  fx = std::max(fx, 2);
  fy = std::max(fy, 2);
  // Row-major in place: a destination never lies after its source.
  size_t dst = 0;
  for (int32_t i = 0; i < fy; i++) {
    int64_t row = std::min<int64_t>((int64_t)k * i, lastY);
    for (int32_t j = 0; j < fx; j++, dst++) {
      int64_t col = std::min<int64_t>((int64_t)k * j, lastX);
      size_t src = (size_t)(row * nx + col);
      gHeights[dst] = gHeights[src];
      gCellAttrs[dst] = gCellAttrs[src];
      if (gCellLineNumbers) gCellLineNumbers[dst] = gCellLineNumbers[src];
    }
  }
  gWorkPitch = k * gWorkPitch;
  gGridCountX = fx;
  gGridCountY = fy;
  gGridLastX = fx - 1;
  gGridLastY = fy - 1;
  gGridCellCount = fx * fy;
  gWorkMaxX = gWorkOriginX + (fx - 1) * gWorkPitch;
  gWorkMaxY = gWorkOriginY + (fy - 1) * gWorkPitch;
  ReleaseNodeBoundState();
}

void ChooseAutoPitch() {
  if (gWorkPitchAuto) {
    double dx = gWorkBoxMax[0] - gWorkBoxMin[0], dy = gWorkBoxMax[1] - gWorkBoxMin[1];
    for (double p : kPitchTable) {
      // 64 bits: ordinary boxes at fine pitches exceed 32-bit counts.
      int64_t cells = CountGridNodes(dx, p) * CountGridNodes(dy, p);
      if (cells <= (int64_t)gAutoPitchCells) {
        gWorkPitchSetting = p;
        break;
      }
    }
  }
  if (gMinWorkPitch > 0 && gWorkPitchSetting <= gMinWorkPitch) gWorkPitchSetting = gMinWorkPitch;
  gWorkPitch = gWorkPitchSetting;
  if (gMovePitchAuto) gMovePitch = gMovePitchFactor * gWorkPitchSetting;
}

// The heights weighted by the nodes' shares of the area (half on a border
// row or column, a quarter in a corner), less `under` at every node.
template <typename Under>
static double WeightedHeightSum(const float *heights, int32_t nx, int32_t ny, Under under) {
  double sum = 0.0;
  for (int32_t row = 0; row < ny; row++) {
    double wr = (row == 0 || row == ny - 1) ? 0.5 : 1.0;
    for (int32_t col = 0; col < nx; col++) {
      double w = wr * ((col == 0 || col == nx - 1) ? 0.5 : 1.0);
      size_t i = (size_t)row * nx + col;
      sum += w * ((double)heights[i] - under(i));
    }
  }
  return sum;
}

void ComputeGridVolumeDifference() {
  gVolumeDifference = 0.0;
  if (!HasSnapshotBuffers() || gGridCountX < 1 || gGridCountY < 1) return;
  const float *other = OtherHeights();
  const WorkSnapshot &s = gWorkSnapshot;
  if (s.countX == gGridCountX && s.countY == gGridCountY && s.pitch == gWorkPitch && s.originX == gWorkOriginX &&
      s.originY == gWorkOriginY) {
    gVolumeDifference =
        WeightedHeightSum(gHeights, gGridCountX, gGridCountY, [other](size_t i) { return (double)other[i]; }) *
        gCellArea;
    return;
  }
  // A thinned, cropped or turned model lies on other nodes than the
  // snapshot: node by node the two would not meet. What each holds above
  // its own bottom is compared instead.
  if (s.countX < 1 || s.countY < 1 || (int64_t)s.countX * s.countY > (int64_t)gGridAllocX * gGridAllocY) return;
  const double bottomNow = gWorkBaseZ, bottomBefore = s.baseZ;
  const double now = WeightedHeightSum(gHeights, gGridCountX, gGridCountY, [bottomNow](size_t) { return bottomNow; });
  const double before = WeightedHeightSum(other, s.countX, s.countY, [bottomBefore](size_t) { return bottomBefore; });
  gVolumeDifference = now * gWorkPitch * gWorkPitch - before * s.pitch * s.pitch;
}

void ResetSnapshotState() {
  gWorkSnapshot = WorkSnapshot{};
  gVolumeDifference = 0.0;
}
