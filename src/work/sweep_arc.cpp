// The single-pass sweep of arcs: XY arcs of any tool with the full profile,
// the scan radius and the contacts beyond the cutting edge; XZ and YZ arcs
// of a ball mill with the ball's section in the arc plane and no checks. A
// vertical arc whose horizontal range its two ends do not span (it passes
// its extreme point) is refused, as is an arc whose envelope this sweep
// cannot form or whose radius changes along it (a spiral); the run steps
// those.
#include <algorithm>
#include <cmath>

#include "defs/controller.h"
#include "defs/current_tool.h"
#include "nc/interpreter.h"
#include "work/geometry.h"
#include "work/sweep_cells.h"
#include "work/tool_profile.h"
#include "work/work_grid.h"

namespace {

const double kTwoPi = 6.283185307179586;

// The columns of a row interval [xa, xb] in [c0, c1], widened by a node for
// rounding (each cell is judged on its own).
int RowColumns(double xa, double xb, double pitch, int32_t c0, int32_t c1, int32_t *first, int32_t *last) {
  double lo = std::ceil(xa / pitch) - 1, hi = std::trunc(xb / pitch) + 1;
  if (!(lo <= c1) || !(hi >= c0)) return 0;
  *first = (int32_t)std::max(lo, (double)c0);
  *last = (int32_t)std::min(hi, (double)c1);
  return *first <= *last;
}

// One cell of an XY arc.
void SweepXyArcCell(SweepMove &m, const double C[3], double r, double dy, int32_t col, int32_t row, float lowest) {
  const CurrentMove &mv = gCurrentMove;
  const int32_t index = row * m.nx + col;
  if (!(m.heights[index] > lowest)) return;
  const double x = m.coord[col], dx = x - C[0];
  const double rho = std::sqrt(dx * dx + dy * dy), delta = std::fabs(rho - r);
  if (delta > m.R) return;
  double theta = 0;  // the centre is as near every point of the path
  if (rho > 0) {
    double c = (dx / rho) * mv.startDir[0] + (dy / rho) * mv.startDir[1];
    theta = std::acos(std::max(-1.0, std::min(1.0, c)));
    double cross = (dy / rho) * mv.startDir[0] - (dx / rho) * mv.startDir[1];
    if ((mv.motion == MOTION_CW && cross > 0) || (mv.motion == MOTION_CCW && cross < 0)) theta = kTwoPi - theta;
  }
  if (theta <= mv.sweep) {
    const double dSq = delta * delta;
    SweepCell(m, col, row, index, (float)ToolProfileZ(m.E[2], m.Zc, delta, dSq), dSq);
    return;
  }
  // Angularly nearer the start than the end: the start cap, which the move
  // before cut.
  if (theta - mv.sweep > kTwoPi - theta) return;
  const double ex = x - m.E[0], ey = m.coord[row] - m.E[1], dSq = ex * ex + ey * ey;
  if (dSq > m.R2) return;
  SweepCell(m, col, row, index, (float)ToolProfileZFromSquare(m.E[2], m.Zc, dSq), dSq);
}

int32_t SweepXyArc(SweepMove &m, const double C[3]) {
  const CurrentMove &mv = gCurrentMove;
  if (m.S[2] != m.E[2]) return -1;  // helical: stepped
  if (m.S[2] > gWorkTopZ) return 0;
  const double r = mv.startRadius, R = m.R;
  // The full circle's box stands where the start lies on the centre.
  double lo[2] = {mv.machineCentre[0] - r - R, mv.machineCentre[1] - r - R};
  double hi[2] = {mv.machineCentre[0] + r + R, mv.machineCentre[1] + r + R};
  ComputeToolArcExtent(mv.motion, mv.machineStart, mv.machineEnd, mv.machineCentre, r, mv.sweep, R, lo, hi);
  // The box widens the end point on two sides only; a tool wider than the
  // arc's radius reaches past the others with its end cap.
  for (int i = 0; i < 2; i++) {
    lo[i] = std::min(lo[i], mv.machineEnd[i] - R);
    hi[i] = std::max(hi[i], mv.machineEnd[i] + R);
  }
  const double shiftX = gActiveWorkOffset[0] - gWorkOriginX, shiftY = gActiveWorkOffset[1] - gWorkOriginY;
  const double xmin = lo[0] + shiftX, xmax = hi[0] + shiftX;
  int32_t c0, c1, r0, r1;
  if (!SweepNodeRange(xmin, xmax, m.pitch, m.nx, &c0, &c1) ||
      !SweepNodeRange(lo[1] + shiftY, hi[1] + shiftY, m.pitch, m.ny, &r0, &r1))
    return 0;
  m.beyondChecks = 1;
  const double outerSq = (r + R) * (r + R), inner = r - R;
  for (int32_t row = r0; row <= r1; row++) {
    const double dy = m.coord[row] - C[1], e = std::fabs(dy) - r;
    if (e > R || dy * dy > outerSq) continue;
    const float lowest = FloatBelow(e <= 0 ? m.E[2] : ToolProfileZ(m.E[2], m.Zc, e, e * e));
    const double outer = std::sqrt(outerSq - dy * dy);
    int32_t first, last;
    if (inner > 0 && inner * inner > dy * dy) {
      // The row crosses the inner circle: two bands, one on each side.
      const double in = std::sqrt(inner * inner - dy * dy);
      if (RowColumns(C[0] - outer, C[0] - in, m.pitch, c0, c1, &first, &last))
        for (int32_t col = first; col <= last; col++) SweepXyArcCell(m, C, r, dy, col, row, lowest);
      if (RowColumns(C[0] + in, C[0] + outer, m.pitch, c0, c1, &first, &last))
        for (int32_t col = first; col <= last; col++) SweepXyArcCell(m, C, r, dy, col, row, lowest);
    } else if (RowColumns(C[0] - outer, C[0] + outer, m.pitch, c0, c1, &first, &last)) {
      for (int32_t col = first; col <= last; col++) SweepXyArcCell(m, C, r, dy, col, row, lowest);
    }
  }
  return 0;
}

// XZ (walk along X) and YZ (walk along Y) arcs of a ball mill.
int32_t SweepVerticalArc(SweepMove &m, const double C[3]) {
  const CurrentMove &mv = gCurrentMove;
  const int h = gPlaneNormalAxis == 1 ? 0 : 1, across = 1 - h;
  if (m.S[across] != m.E[across]) return -1;  // helical: stepped
  const double r = mv.startRadius, rc = gCutRadius, cch = gCutCornerCentreHeight;
  double bmin[3], bmax[3];
  ComputeArcExtent(gPlaneAxis1, gPlaneAxis2, gPlaneNormalAxis, mv.motion, mv.machineStart, mv.machineEnd,
                   mv.machineCentre, r, mv.sweep, bmin, bmax);
  double gmin[3], gmax[3];
  SweepGridPoint(bmin, gmin);
  SweepGridPoint(bmax, gmax);
  if (gmin[2] > gWorkTopZ && gmax[2] > gWorkTopZ) return 0;
  const int32_t alongCount = h == 0 ? m.nx : m.ny, acrossCount = h == 0 ? m.ny : m.nx;
  int32_t j0, j1, i0, i1;
  if (!SweepNodeRange(gmin[h] - rc, gmax[h] + rc, m.pitch, alongCount, &j0, &j1) ||
      !SweepNodeRange(gmin[across] - rc, gmax[across] + rc, m.pitch, acrossCount, &i0, &i1))
    return 0;

  // Which way the arc bulges, from its box against its ends (YZ arcs turn
  // the other way round their normal).
  const double sh = mv.machineStart[h], eh = mv.machineEnd[h];
  bool ccw = mv.motion == MOTION_CCW;
  if (h == 1) ccw = !ccw;
  const bool spansUp = bmin[h] == sh && bmax[h] == eh, spansDown = bmin[h] == eh && bmax[h] == sh;
  const bool upward = (spansUp && ccw) || (spansDown && !ccw);
  const bool downward = (spansUp && !ccw) || (spansDown && ccw);
  // An upward arc under a ball wider than its radius has its lowest
  // surface on the far side of the centre, which this envelope does not form.
  const bool refused = (!upward && !downward) || (upward && rc > r);

  const bool startLeft = m.S[h] <= m.E[h];
  const double *leftTip = startLeft ? m.S : m.E, *rightTip = startLeft ? m.E : m.S;
  const double *leftMachine = startLeft ? mv.machineStart : mv.machineEnd;
  const double *rightMachine = startLeft ? mv.machineEnd : mv.machineStart;
  const double xl = leftTip[h], xr = rightTip[h];
  const double zl = leftTip[2] + cch, zr = rightTip[2] + cch, zc = C[2] + cch;
  const float lowest = FloatBelow(gmin[2]);
  // Where the end circle meets the centre circle, for a section of radius w.
  auto tangent = [&](const double *machine, double x, double w) {
    const double dx = machine[h] - mv.machineCentre[h], dz = machine[2] - mv.machineCentre[2];
    if (dx == 0) return x;
    const double shift = w * dx / std::sqrt(dx * dx + dz * dz);
    return upward ? x - shift : x + shift;
  };
  for (int32_t i = i0; i <= i1; i++) {
    const double dy = std::fabs(m.coord[i] - m.S[across]);
    if (dy > rc) continue;
    if (refused) return -1;
    const double w2 = gCutRadiusSq - dy * dy;
    if (w2 < 0) continue;
    const double w = std::sqrt(w2);
    const double tl = tangent(leftMachine, xl, w), tr = tangent(rightMachine, xr, w);
    const double band = upward ? (r - w) * (r - w) : (r + w) * (r + w);
    for (int32_t j = j0; j <= j1; j++) {
      const double x = m.coord[j];
      if (x < xl - w) continue;
      if (x >= xr + w) break;
      double z;
      if (x < tl) {
        z = zl - std::sqrt(std::max(0.0, w2 - (x - xl) * (x - xl)));
      } else if (x < tr) {
        const double q = std::sqrt(std::max(0.0, band - (x - C[h]) * (x - C[h])));
        z = upward ? zc + q : zc - q;
      } else {
        z = zr - std::sqrt(std::max(0.0, w2 - (x - xr) * (x - xr)));
      }
      const int32_t col = h == 0 ? j : i, row = h == 0 ? i : j, index = row * m.nx + col;
      if (!(m.heights[index] > lowest)) continue;
      SweepCell(m, col, row, index, (float)z, 0.0);
    }
  }
  return 0;
}

}  // namespace

int32_t SweepArcMove(SweepMove &m) {
  CurrentMove &mv = gCurrentMove;
  if (mv.startRadius < 0) {
    // Later readers of the move see it the same way round.
    mv.startRadius = -mv.startRadius;
    mv.endRadius = -mv.endRadius;
    for (int i = 0; i < 3; i++) {
      mv.startDir[i] = -mv.startDir[i];
      mv.endDir[i] = -mv.endDir[i];
    }
  }
  // The sweep follows one circle; I/J that put the end off the start's
  // circle by more than the NC rounding make a spiral, which the stepped
  // cut follows.
  if (std::fabs(mv.endRadius - mv.startRadius) > 2 * gUnitHalfStep) return -1;
  double C[3];
  SweepGridPoint(mv.machineCentre, C);
  if (gPlaneNormalAxis == 2) return SweepXyArc(m, C);
  if ((gPlaneNormalAxis == 0 || gPlaneNormalAxis == 1) && gCurTool.kind == TOOL_KIND_BALL)
    return SweepVerticalArc(m, C);
  return -1;
}
