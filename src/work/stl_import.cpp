// The passes of the STL import over its facets: the bounding box, the
// rasterisation into a height grid, the slit filter and the wire frame; see
// stl_import.h. The facets come from stl_reader.cpp.
#include "work/stl_import.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "app/command_line.h"  // the load tilt
#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "defs/tool_table.h"
#include "work/dmf.h"  // DMF_MAX_CELLS
#include "work/model_load.h"
#include "work/projection.h"
#include "work/snapshot.h"
#include "work/work_shell.h"

namespace {

// Ranges that run past this many nodes pump messages per row, not per facet.
const int64_t kPumpPerRowNodes = 7999999;

// The progress of a pass by the bytes read, when "PROGRESS BAR" is on.
class ByteProgress {
 public:
  ByteProgress(void *owner, const StlReader &reader, const char *japanese, const char *english) {
    open_ = japanese && gProgressBar;
    if (!open_) return;
    uint64_t total = std::min<uint64_t>(reader.fileBytes, 0xFFFFFFFFu);
    OpenWorkProgress(owner, (uint32_t)total, japanese, english);
  }
  ~ByteProgress() {
    if (open_) CloseWorkProgress();
  }
  void Advance(const StlReader &reader) {
    if (!open_) return;
    AddWorkProgress((uint32_t)(reader.bytesRead - shown_));
    shown_ = reader.bytesRead;
    UpdateWorkProgress();
  }

 private:
  int open_;
  uint64_t shown_ = 0;
};

void TurnPoint(double point[3], const double centre[3]) {
  int a = gLoadTiltAxis == 0 ? 1 : 0;  // the two coordinates the axis turns,
  int b = gLoadTiltAxis == 2 ? 1 : 2;  // in the order of the formulas
  double c = gLoadTiltCos, s = gLoadTiltSin;
  double u = point[a] - centre[a], v = point[b] - centre[b];
  double nu = gLoadTiltAxis == 1 ? c * u + s * v : c * u - s * v;
  double nv = gLoadTiltAxis == 1 ? c * v - s * u : s * u + c * v;
  point[a] = centre[a] + nu;
  point[b] = centre[b] + nv;
}

void Cross(const double a[3], const double b[3], const double c[3], double out[3]) {
  double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  out[0] = u[1] * v[2] - u[2] * v[1];
  out[1] = u[2] * v[0] - u[0] * v[2];
  out[2] = u[0] * v[1] - u[1] * v[0];
}

// The node range [first, last] of the grid line that a facet spanning
// [low, high] may cover; first > last when none.
void NodeRange(double low, double high, double origin, int32_t count, int32_t *first, int32_t *last) {
  double f = std::trunc((low - origin) / gWorkPitch + 0.1);
  double l = std::trunc((high - origin) / gWorkPitch + 0.1);
  f = std::max(f, 0.0);
  l = std::min(l, (double)(count - 1));
  *first = f <= l ? (int32_t)f : 1;
  *last = f <= l ? (int32_t)l : 0;
}

// Raises the nodes below one facet. 1 when it pumped messages after every
// row (a large facet), else 0.
int RasteriseFacet(const StlFacet &facet, float *grid) {
  const double *a = facet.vertex[0], *b = facet.vertex[1], *c = facet.vertex[2];
  if (IsDegenerateTriangleD(a, b, c)) return 0;
  double n[3] = {facet.normal[0], facet.normal[1], facet.normal[2]};
  if (!std::isfinite(n[0]) || !std::isfinite(n[1]) || !std::isfinite(n[2])) n[0] = n[1] = n[2] = 0.0;
  // A normal straight up or down that the vertices do not bear out.
  if (n[0] == 0.0 && n[1] == 0.0 && !(a[2] == b[2] && b[2] == c[2])) Cross(a, b, c, n);
  double v[3][3];
  for (int i = 0; i < 3; i++) {
    for (int k = 0; k < 3; k++) v[i][k] = facet.vertex[i][k];
    if (gLoadTilt) RotatePointAboutCentre(v[i]);
  }
  if (v[0][0] == v[1][0] && v[1][0] == v[2][0]) return 0;
  if (v[0][1] == v[1][1] && v[1][1] == v[2][1]) return 0;
  if (n[0] != 0.0 || n[1] != 0.0 || n[2] != 0.0) {
    if (gLoadTilt) RotatePointAboutAxis(n);
  } else {
    Cross(v[0], v[1], v[2], n);
  }
  if (!(std::fabs(n[2]) >= 1e-8)) return 0;  // vertical (or not a number)

  double lo[3], hi[3];
  for (int k = 0; k < 3; k++) {
    lo[k] = std::min(std::min(v[0][k], v[1][k]), v[2][k]);
    hi[k] = std::max(std::max(v[0][k], v[1][k]), v[2][k]);
  }
  double d = v[0][0] * n[0] + v[0][1] * n[1] + v[0][2] * n[2];
  int32_t c0, c1, r0, r1;
  NodeRange(lo[0], hi[0], gWorkOriginX, gGridCountX, &c0, &c1);
  NodeRange(lo[1], hi[1], gWorkOriginY, gGridCountY, &r0, &r1);
  if (c0 > c1 || r0 > r1) return 0;
  int perRow = (int64_t)(c1 - c0 + 1) * (r1 - r0 + 1) > kPumpPerRowNodes;
  for (int32_t row = r0; row <= r1; row++) {
    double y = gWorkOriginY + gCellCoord[row];
    float *line = grid + (size_t)row * gGridCountX;
    int inside = 0;
    for (int32_t col = c0; col <= c1; col++) {
      double x = gWorkOriginX + gCellCoord[col];
      double point[2] = {x, y};
      int32_t hit = TestPointInTriangle(v, point);
      if (hit == TRIANGLE_OUTSIDE) {
        if (inside) break;  // a triangle is convex: the row is done
        continue;
      }
      if (hit == TRIANGLE_INSIDE) inside = 1;
      double z = (d - x * n[0] - y * n[1]) / n[2];
      // A sliver seen edge-on gives heights far off its own range.
      if (z > hi[2] + 5.0 || z < lo[2] - 5.0)
        z = gWorkBaseZ;
      else
        z = std::min(std::max(z, lo[2]), hi[2]);
      line[col] = std::max(line[col], (float)z);
    }
    if (perRow) PumpWorkMessages();
  }
  return perRow;
}

// 1 when every (tilted) vertex lies within the reach the work's box must
// keep: a model beyond it would put heights no DMF can hold into the grid.
int IsFacetInReach(const StlFacet &facet) {
  for (const auto &vertex : facet.vertex) {
    double p[3] = {vertex[0], vertex[1], vertex[2]};
    if (gLoadTilt) RotatePointAboutCentre(p);
    for (double v : p)
      if (!IsWorkCoordinateSound(v)) return 0;
  }
  return 1;
}

// RasterizeStlToGrid with the progress display of the given captions.
int Rasterise(void *owner, int32_t kind, const char *path, float *grid, float startZ, const char *japanese,
              const char *english) {
  if (!grid || gGridCellCount < 1) return 0;
  std::fill(grid, grid + gGridCellCount, startZ);
  StlReader reader;
  if (!gCellCoord || !OpenStlReader(&reader, kind, path)) return 0;
  int inReach = 1;
  {
    ByteProgress progress(owner, reader, japanese, english);
    StlFacet facet;
    while (inReach && ReadStlFacet(&reader, &facet)) {
      inReach = IsFacetInReach(facet);
      if (inReach && !RasteriseFacet(facet, grid)) PumpWorkMessages();
      progress.Advance(reader);
    }
  }
  CloseStlReader(&reader);
  return !reader.cutShort && inReach;
}

// The node count along one axis, at least 2; beyond any grid as it is.
double CountNodes(double extent, double pitch) {
  double n = std::trunc(extent / pitch + 1.001);
  return n < 2.0 ? 2.0 : n;
}

}  // namespace

void RotatePointAboutAxis(double point[3]) {
  const double origin[3] = {0.0, 0.0, 0.0};
  TurnPoint(point, origin);
}

void RotatePointAboutCentre(double point[3]) { TurnPoint(point, gLoadTiltCentre); }

int IsDegenerateTriangleD(const double a[3], const double b[3], const double c[3]) {
  auto same = [](const double *p, const double *q) { return p[0] == q[0] && p[1] == q[1] && p[2] == q[2]; };
  return same(a, b) || same(b, c) || same(a, c);
}

int32_t TestPointInTriangle(const double triangle[3][3], const double point[2]) {
  double u[3][2];
  for (int i = 0; i < 3; i++) {
    double dx = triangle[i][0] - point[0], dy = triangle[i][1] - point[1];
    double length = std::sqrt(dx * dx + dy * dy);
    if (length < 0.01) return TRIANGLE_NEAR_VERTEX;
    u[i][0] = dx / length;
    u[i][1] = dy / length;
  }
  double cosines[3], crosses[3];
  for (int i = 0; i < 3; i++) {
    const double *p = u[i], *q = u[(i + 1) % 3];
    cosines[i] = p[0] * q[0] + p[1] * q[1];
    crosses[i] = p[0] * q[1] - p[1] * q[0];
    if (cosines[i] < -0.999999) return TRIANGLE_ON_EDGE;
  }
  // The angles the edges subtend add up to a full turn from inside only.
  double sum = 0.0;
  for (int i = 0; i < 3; i++) {
    double angle = std::acos(std::min(1.0, std::max(-1.0, cosines[i])));
    sum += crosses[i] < 0.0 ? -angle : angle;
  }
  return std::fabs(sum) > 6.0 ? TRIANGLE_INSIDE : TRIANGLE_OUTSIDE;
}

int ScanStlBounds(void *owner, int32_t kind, const char *path, int64_t refusedCounts[2]) {
  StlReader reader;
  if (!OpenStlReader(&reader, kind, path)) return 0;
  double lo[3] = {9999999.0, 9999999.0, 9999999.0}, hi[3] = {-9999999.0, -9999999.0, -9999999.0};
  int any = 0;
  {
    ByteProgress progress(owner, reader, "最大最小チェック", "Checking Min-Max");
    StlFacet facet;
    while (ReadStlFacet(&reader, &facet)) {
      for (auto &vertex : facet.vertex) {
        double p[3] = {vertex[0], vertex[1], vertex[2]};
        if (gLoadTilt) RotatePointAboutCentre(p);
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) continue;
        for (int k = 0; k < 3; k++) {
          lo[k] = std::min(lo[k], p[k]);
          hi[k] = std::max(hi[k], p[k]);
        }
        any = 1;
      }
      progress.Advance(reader);
    }
  }
  CloseStlReader(&reader);
  // A solid reaching beyond any machine is broken data, not a work.
  for (int k = 0; k < 3; k++) any = any && IsWorkCoordinateSound(lo[k]) && IsWorkCoordinateSound(hi[k]);
  if (!any || reader.cutShort) return 0;

  // The pitch is chosen from the box; a box no grid can hold leaves the
  // model as it was.
  double oldMin[3], oldMax[3], oldPitch = gWorkPitch, oldSetting = gWorkPitchSetting, oldMove = gMovePitch;
  for (int k = 0; k < 3; k++) {
    oldMin[k] = gWorkBoxMin[k], oldMax[k] = gWorkBoxMax[k];
    gWorkBoxMin[k] = lo[k], gWorkBoxMax[k] = hi[k];
  }
  ChooseAutoPitch();
  const double fx = CountNodes(hi[0] - lo[0], gWorkPitch), fy = CountNodes(hi[1] - lo[1], gWorkPitch);
  const int fits = !IsGridSideAllowed(fx, fy)        ? STL_GRID_TOO_WIDE
                   : fx * fy > (double)DMF_MAX_CELLS ? STL_GRID_TOO_LARGE
                                                     : 1;
  if (fits != 1) {
    for (int k = 0; k < 3; k++) gWorkBoxMin[k] = oldMin[k], gWorkBoxMax[k] = oldMax[k];
    gWorkPitch = oldPitch, gWorkPitchSetting = oldSetting, gMovePitch = oldMove;
    if (refusedCounts) refusedCounts[0] = (int64_t)fx, refusedCounts[1] = (int64_t)fy;
    return fits;
  }
  const int32_t nx = (int32_t)fx, ny = (int32_t)fy;
  gCellArea = gWorkPitch * gWorkPitch;
  SelectTool(gCurrentToolNo, 0, gWorkPitch);
  gGridCountX = nx;
  gGridCountY = ny;
  gGridLastX = nx - 1;
  gGridLastY = ny - 1;
  gGridCellCount = nx * ny;
  gWorkOriginX = lo[0];
  gWorkOriginY = lo[1];
  gWorkBaseZ = lo[2];
  gWorkMaxX = gWorkBoxMax[0] = lo[0] + (nx - 1) * gWorkPitch;
  gWorkMaxY = gWorkBoxMax[1] = lo[1] + (ny - 1) * gWorkPitch;
  gWorkTopZ = hi[2];
  return 1;
}

int RasterizeStlToGrid(void *owner, int32_t kind, const char *path, float *grid, float startZ) {
  return Rasterise(owner, kind, path, grid, startZ, nullptr, nullptr);
}

int CalculateWorkZ(void *owner, int32_t kind, const char *path) {
  int ok = Rasterise(owner, kind, path, gHeights, (float)gWorkBaseZ, "Z値算出", "Calculating Z-Value");
  gWorkState = WORK_STATE_MODIFIED;
  gWorkBottomZ = gWorkBaseZ;
  return ok;
}

int CalculateBasicOrMergeZ(void *owner, float *grid, int32_t kind, const char *path) {
  if (gLoadMerge)
    return Rasterise(owner, kind, path, grid, (float)gWorkBaseZ, "マージZ値算出", "Calculating Merge Z-Value");
  return Rasterise(owner, kind, path, grid, MODEL_NO_DATA, "基準Z値算出", "Calculating Basic Z-Value");
}

void FilterStlSlits() {
  if (!gHeights || gGridCountX < 1 || gGridCountY < 1) return;
  double base = gWorkBaseZ;
  // A node at the base whose two neighbours along the line stand raised.
  auto fill = [base](float *node, ptrdiff_t step) {
    float before = node[-step], after = node[step];
    if (before > base + 0.1 && after > base + 0.1 && std::fabs(*node - base) <= 0.0001)
      *node = (before + after) / 2.0f;
  };
  for (int32_t row = 0; row < gGridCountY; row++)
    for (int32_t col = 1; col + 1 < gGridCountX; col++) fill(gHeights + (size_t)row * gGridCountX + col, 1);
  for (int32_t col = 0; col < gGridCountX; col++)
    for (int32_t row = 1; row + 1 < gGridCountY; row++)
      fill(gHeights + (size_t)row * gGridCountX + col, gGridCountX);
}

void DrawStlWireframe(int32_t kind, const char *path, StlOutlineSink sink, void *context) {
  StlReader reader;
  if (!sink || !OpenStlReader(&reader, kind, path)) return;
  StlFacet facet;
  while (ReadStlFacet(&reader, &facet)) {
    ScreenPoint outline[4];
    for (int i = 0; i < 3; i++) {
      const double *p = facet.vertex[i];
      int16_t x, y;
      ProjectPointShort(p[0] - gWorkOriginX, p[1] - gWorkOriginY, p[2], &x, &y);
      outline[i].x = x;
      outline[i].y = y;
    }
    outline[3] = outline[0];
    sink(outline, context);
  }
  CloseStlReader(&reader);
}
