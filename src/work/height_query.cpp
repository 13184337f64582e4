// Height queries along a move: the first node of a box above the tool tip,
// the seat of the tool over one XY position and the height the tool must
// keep along an air move. Nothing here writes the grid.
//
// The seat is found like the cutting kernel walks the nodes: half rows
// outward from the axis with a running profile value, so a node under the
// profile of the last node measured is passed over. Each node that would
// still reach into the tool lifts the seat by as much.
#include "work/height_query.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <cmath>

#include "defs/controller.h"
#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "defs/tool_table.h"
#include "mainwnd/run_driver.h"
#include "nc/interpreter.h"
#include "work/special_kernels.h"
#include "work/work_grid.h"

namespace {

const double kNoHeight = -9999999.0;

bool AxesValid() {
  return gAxisIndexX >= 0 && gAxisIndexX < 3 && gAxisIndexY >= 0 && gAxisIndexY < 3 && gAxisIndexZ >= 0 &&
         gAxisIndexZ < 3;
}

bool GridUsable() {
  return gWorkState != WORK_STATE_EMPTY && gHeights && gCellCoord && gWorkPitch > 0 && gGridCountX > 0 &&
         gGridCountY > 0;
}

// Grid-local XY of a machine point.
void ToLocal(const double *p, double *x, double *y) {
  *x = p[gAxisIndexX] + gActiveWorkOffset[gAxisIndexX] - gWorkOriginX;
  *y = p[gAxisIndexY] + gActiveWorkOffset[gAxisIndexY] - gWorkOriginY;
}

// Node range of [lo, hi] on one axis of count nodes; false when it misses.
bool NodeRange(double lo, double hi, int count, int *first, int *last) {
  double f = std::ceil(lo / gWorkPitch), l = std::trunc(hi / gWorkPitch);
  if (!(f < count) || !(l >= 0)) return false;
  *first = (int)std::max(f, 0.0);
  *last = (int)std::min(l, (double)(count - 1));
  return true;
}

double SearchRadius() {
  if (gArborCheck == 0 || !gCurToolArbor.present) return std::max(gCutClearRadius, gCutShankRadius);
  if (gCheckAttachment) return gAttachmentTopHalfWidth;
  int steps = std::max(0, std::min((int)gCurToolArbor.stepCount, (int)ARBOR_MAX_STEPS));
  if (gCurToolArbor.kind == ARBOR_KIND_ARBOR3 && steps > 0 && gCurToolArbor.stepCodes[steps - 1] != 0)
    return gArborProfileRadii[steps + 1];
  return gArborProfileRadii[steps];
}

// Tip, corner and side of the cutter, above the tip, at squared distance d2.
double CutterHeight(double d2) {
  if (d2 <= gCutCornerCentreRadiusSq) {
    if (gCutBottomSlope == 0) return 0;
    if (gCurTool.kind == TOOL_KIND_OVAL) {
      if (d2 >= gCutOvalHalfWidthSq) return gCutOvalHalfHeight;
      return gCutOvalHalfHeight * (1 - std::sqrt(1 - d2 / gCutOvalHalfWidthSq));
    }
    if (gCutTipRadius == 0) return std::sqrt(d2) * gCutBottomSlope;
    if (d2 > gCutTipRadiusSq) return (std::sqrt(d2) - gCutTipRadius) * gCutBottomSlope;
    return 0;
  }
  const double C = gCutCornerCentreHeight, rho = gCutCornerRadius;
  if (d2 <= gCutSideStartRadiusSq) {
    if (gCutBottomEndRadius == 0) return d2 < gCutCornerRadiusSq ? C - std::sqrt(gCutCornerRadiusSq - d2) : C;
    double r = std::sqrt(d2);
    if (gCurTool.cornerRadius <= 0) {
      double t = rho - r + gCutBottomEndRadius;
      return t >= rho ? C - rho : C - rho + std::sqrt(gCutCornerRadiusSq - t * t);
    }
    double t = r - gCutBottomEndRadius;
    return t >= rho ? C : C - std::sqrt(gCutCornerRadiusSq - t * t);
  }
  return std::sqrt(d2) * gCutSideSlope + gCutSideOffset;
}

// The taper widened by the grid allowance, so that a node between two grid
// lines does not slip past the body.
double GridTaperHeight(double e, double e2) {
  double N = gCurToolLength.neckLength;
  int length3 = gCurToolLength.kind == LENGTH_KIND_NECK_TAPER || gCurToolLength.kind == LENGTH_KIND_NECK_TAPER_CUTTING;
  if (length3 && e2 <= gCutNeckTopRadiusSq)
    return N + (e2 > gCutGridRadiusSq ? (e - gCutGridRadius) * gCutNeckSlope : 0);
  if (length3)
    return N + gCurToolLength.taperLength +
           (e2 > gCutNeckGridRadiusSq ? (e - gCutNeckGridRadius) * gCutTaperSlope : 0);
  return N + (e2 > gCutGridRadiusSq ? (e - gCutGridRadius) * gCutTaperSlope : 0);
}

// Lifts the seat S over one half row; v is the running profile value.
void SeatHalfRow(double X, double dy, int row, int start, int end, int step, double *S) {
  const int nx = gGridCountX;
  double v = *S;
  for (int col = start; step > 0 ? col <= end : col >= end; col += step) {
    double h = gHeights[row * nx + col];
    if (!(h > v)) continue;
    double dx = X - gCellCoord[col];
    double e = std::max(0.0, std::sqrt(dx * dx + dy * dy) - gToolClearance);
    double e2 = e * e;
    if (gArborCheck == 0 && e2 > gCutRadiusSq) break;
    if (gArborCheck != 0 && !gCheckAttachment && e2 > gArborTopRadiusSq) break;
    double above;
    if (e2 <= gCutRadiusSq) {
      above = CutterHeight(e2);
    } else if (e2 <= gCutShankRadiusSq) {
      above = GridTaperHeight(e, e2);
    } else if (!HolderProfileHeight(e2, std::fabs(dx), std::fabs(dy), &above)) {
      continue;
    }
    v = *S + above;
    if (h > v) *S += h - v;
  }
}

}  // namespace

int FindCellAboveInBox(const double *p0, const double *p1, double z, double *out) {
  if (gWorkState == WORK_STATE_EMPTY || gRunMode > 3) return 0;
  if (!GridUsable() || !AxesValid()) return 0;
  double ax, ay, bx, by;
  ToLocal(p0, &ax, &ay);
  ToLocal(p1, &bx, &by);
  int x0, x1, y0, y1;
  if (!NodeRange(std::min(ax, bx), std::max(ax, bx), gGridCountX, &x0, &x1)) return 0;
  if (!NodeRange(std::min(ay, by), std::max(ay, by), gGridCountY, &y0, &y1)) return 0;
  float threshold = (float)(z + gActiveWorkOffset[gAxisIndexZ] - gCurToolShift);
  for (int row = y0; row <= y1; row++)
    for (int col = x0; col <= x1; col++) {
      if (gHeights[row * gGridCountX + col] > threshold) {
        out[0] = gWorkOriginX + gCellCoord[col] - gActiveWorkOffset[gAxisIndexX];
        out[1] = gWorkOriginY + gCellCoord[row] - gActiveWorkOffset[gAxisIndexY];
        return 1;
      }
    }
  return 0;
}

double GetToolSeatHeight(const double *pos) {
  if (!GridUsable()) return pos[2];
  double X = pos[0], Y = pos[1];
  double radius = SearchRadius();
  int x0, x1, y0, y1;
  if (!NodeRange(X - radius, X + radius, gGridCountX, &x0, &x1)) return pos[2];
  if (!NodeRange(Y - radius, Y + radius, gGridCountY, &y0, &y1)) return pos[2];
  double S = pos[2];
  double fc = std::floor(X / gWorkPitch);
  int c = (int)std::max(-1.0, std::min(fc, (double)gGridCountX));
  for (int row = y0; row <= y1; row++) {
    double dy = Y - gCellCoord[row];
    SeatHalfRow(X, dy, row, std::min(c, x1), x0, -1, &S);
    SeatHalfRow(X, dy, row, std::max(c + 1, x0), x1, +1, &S);
  }
  return S;
}

double GetMaxSeatHeightAlongMove(const double *from, const double *to) {
  if (!GridUsable() || !AxesValid()) return kNoHeight;
  double fx, fy, tx, ty;
  ToLocal(from, &fx, &fy);
  ToLocal(to, &tx, &ty);
  if (from[gAxisIndexX] == to[gAxisIndexX] || from[gAxisIndexY] == to[gAxisIndexY]) {
    double length = std::hypot(tx - fx, ty - fy);
    // As finely as the run steps moves, in 64 bits.
    double pitch = std::max(gMovePitch, gWorkPitch * kMinMovePitchRatio);
    double steps = std::ceil(length / pitch);
    int64_t n = steps >= 1 ? (int64_t)std::min(steps, 9007199254740992.0) : 1;
    // A sample farther from the grid than the search radius leaves the seat
    // as it is, so only the samples over the grid are taken: a move far
    // longer than the work costs what the work costs.
    int64_t first = 0, last = n;
    double from1 = fx, to1 = tx, count = gGridCountX;
    if (fx == tx) from1 = fy, to1 = ty, count = gGridCountY;
    if (from1 != to1) {
      double margin = SearchRadius() + 2 * gWorkPitch;
      double a = (double)n * (-margin - from1) / (to1 - from1);
      double b = (double)n * ((count - 1) * gWorkPitch + margin - from1) / (to1 - from1);
      if (a > b) std::swap(a, b);
      if (std::isfinite(a) && std::isfinite(b)) {
        first = (int64_t)std::min(std::max(std::floor(a) - 1, 0.0), (double)n + 1);
        last = (int64_t)std::max(std::min(std::ceil(b) + 1, (double)n), -1.0);
      }
    }
    double best = kNoHeight;
    for (int64_t i = first; i <= last; i++) {
      double pos[3];
      double f = (double)i / (double)n;
      pos[0] = i == n ? tx : fx + f * (tx - fx);
      pos[1] = i == n ? ty : fy + f * (ty - fy);
      pos[2] = best;
      best = std::max(best, GetToolSeatHeight(pos));
    }
    return best;
  }
  double radius = SearchRadius();
  int x0, x1, y0, y1;
  if (!NodeRange(std::min(fx, tx) - radius, std::max(fx, tx) + radius, gGridCountX, &x0, &x1) ||
      !NodeRange(std::min(fy, ty) - radius, std::max(fy, ty) + radius, gGridCountY, &y0, &y1))
    return std::max(from[gAxisIndexZ], to[gAxisIndexZ]);
  double best = kNoHeight;
  for (int row = y0; row <= y1; row++)
    for (int col = x0; col <= x1; col++) best = std::max(best, (double)gHeights[row * gGridCountX + col]);
  return best;
}
