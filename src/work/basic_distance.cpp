// The measure of basic_distance.h. The nearest distance is searched in the
// square window of the height difference around the node: a basic node on
// the other side of the work height than the picked one counts by its
// horizontal distance, any other by its distance in space.
#include "work/basic_distance.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/command_line.h"  // gBasicModelPath
#include "view/picking.h"  // gPickedCol, gPickedRow
#include "work/dmf.h"
#include "work/model_load.h"  // MODEL_NO_DATA
#include "work/work_grid.h"

namespace {

int IsPickedInside() {
  return gPickedCol >= 0 && gPickedCol <= gGridLastX && gPickedRow >= 0 && gPickedRow <= gGridLastY && gHeights;
}

void SetPoint(double p[3], int32_t col, int32_t row, double z) {
  p[0] = col * gWorkPitch;
  p[1] = row * gWorkPitch;
  p[2] = z;
}

// From the basic height b under the node on; basicRow(r) gives row r of the
// basic model (null when it cannot be had, which ends the search). 1, or 0
// when a row was missing.
template <typename RowSource>
int MeasureNear(float b, RowSource basicRow, float *heightDifference, float *distance, double pointA[3],
                double pointB[3]) {
  const int32_t col = gPickedCol, row = gPickedRow;
  const float h = gHeights[(size_t)row * gGridCountX + col];
  const double pitch = gWorkPitch, d = (double)h - b;
  SetPoint(pointA, col, row, b);
  SetPoint(pointB, col, row, b);
  *heightDifference = (float)d;
  if (std::fabs(d) <= pitch) {
    if (std::fabs(d) < 0.000001) *heightDifference = 0.0f, *distance = 0.0f;
    else *distance = (float)d;
    return 1;
  }
  double best = std::fabs(d);
  const double most = (double)std::max(gGridLastX, gGridLastY);
  const int32_t n = (int32_t)std::min(std::ceil(std::fabs(d) / pitch), most);
  for (int32_t r = std::max(row - n, 0); r <= std::min(row + n, gGridLastY); r++) {
    const float *line = basicRow(r);
    if (!line) return 0;
    for (int32_t c = std::max(col - n, 0); c <= std::min(col + n, gGridLastX); c++) {
      const double bb = line[c];
      const double g2 = ((double)(r - row) * (r - row) + (double)(c - col) * (c - col)) * gCellArea;
      const int otherSide = d >= 0 ? bb > h : bb <= h;
      const double e = otherSide ? std::sqrt(g2) : std::sqrt(g2 + (h - bb) * (h - bb));
      if (e < best) {
        best = e;
        SetPoint(pointB, c, r, otherSide ? (double)h : bb);
      }
    }
  }
  *distance = (float)(d < 0 ? -best : best);
  return 1;
}

}  // namespace

int32_t MeasureToBasicModel(float *heightDifference, float *distance, double pointA[3], double pointB[3]) {
  *heightDifference = 0.0f;
  if (!IsPickedInside()) return MEASURE_OUTSIDE;
  const size_t node = (size_t)gPickedRow * gGridCountX + gPickedCol;
  if (!gBasicHeights || gBasicHeights[node] <= MODEL_NO_DATA) return MEASURE_NO_DATA;
  const float b = gBasicHeights[node], h = gHeights[node];
  if (gWorkState == WORK_STATE_UNIFORM) {
    SetPoint(pointA, gPickedCol, gPickedRow, b);
    SetPoint(pointB, gPickedCol, gPickedRow, b);
    *heightDifference = *distance = h - b;
    return MEASURE_DONE;
  }
  const int32_t nx = gGridCountX;
  MeasureNear(b, [nx](int32_t r) { return (const float *)gBasicHeights + (size_t)r * nx; }, heightDifference,
              distance, pointA, pointB);
  return MEASURE_DONE;
}

int32_t MeasureToBasicModelInDmf(float *heightDifference, float *distance, double pointA[3], double pointB[3]) {
  if (gBasicHeights) return MeasureToBasicModel(heightDifference, distance, pointA, pointB);
  *heightDifference = 0.0f;
  if (!IsPickedInside()) return MEASURE_OUTSIDE;
  int32_t match = CheckDmfGridMatch(gBasicModelPath);
  if (match != 0) return match;
  if (!OpenDmfForRead(gBasicModelPath)) return MEASURE_OUTSIDE;
  double origin[3];
  int32_t nx = 0, ny = 0;
  float *picked = nullptr, *window = nullptr;
  int ok = ReadDmfHeader(origin, &nx, &ny) == 1 && nx == gGridCountX;
  if (ok) {
    picked = (float *)malloc((size_t)nx * sizeof(float));
    window = (float *)malloc((size_t)nx * sizeof(float));
    ok = picked && window && ReadDmfHeightRow(gPickedRow, picked);
  }
  if (ok && GetDmfBodyForm() == DMF_FORM_UNIFORM) {
    const float b = picked[0], h = gHeights[(size_t)gPickedRow * gGridCountX + gPickedCol];
    SetPoint(pointA, gPickedCol, gPickedRow, b);
    SetPoint(pointB, gPickedCol, gPickedRow, b);
    *heightDifference = *distance = h - b;
  } else if (ok) {
    ok = MeasureNear(picked[gPickedCol],
                     [window](int32_t r) { return ReadDmfHeightRow(r, window) ? (const float *)window : nullptr; },
                     heightDifference, distance, pointA, pointB);
  }
  CloseDmfFile();
  free(picked);
  free(window);
  return ok ? MEASURE_DONE : MEASURE_OUTSIDE;
}
