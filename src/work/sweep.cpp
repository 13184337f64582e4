// The single-pass sweep: the set-up every move shares, the update of one
// cell and the straight moves (horizontal lines of any tool, sloped lines of
// a ball mill); see sweep.h. Arcs are sweep_arc.cpp.
//
// Every cell is judged by its own distance from the swept path, so the
// order of the walk changes nothing but the speed: a cell at or below the
// lowest height the tool can reach in its row or column is passed over
// before anything is computed.
#include "work/sweep.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "app/command_line.h"  // gBatchMode
#include "defs/controller.h"
#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "mainwnd/run_driver.h"
#include "mainwnd/run_steps.h"
#include "nc/alarms.h"  // gAlarmRaised
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "nc/nc_source.h"
#include "view/dirty_redraw.h"
#include "view/view_state.h"
#include "work/cut_step.h"
#include "work/projection.h"
#include "work/sweep_cells.h"
#include "work/tool_profile.h"
#include "work/work_grid.h"

int SweepNodeRange(double a, double b, double pitch, int32_t count, int32_t *first, int32_t *last) {
  return NodeIndexSpan(a, b, pitch, count, first, last) && *first <= *last;
}

void ReprojectCutCell(int32_t col, int32_t row, int32_t index, float z) {
  if (gBatchMode || !gScreenXY || !gCellCoord) return;
  int16_t *sx = &gScreenXY[index], *sy = &gScreenXY[gGridCellCount + index];
  const int32_t oldX = *sx, oldY = *sy;
  ProjectPointShort(gCellCoord[col], gCellCoord[row], z, sx, sy);
  gDirtyMinX = std::min(gDirtyMinX, (int32_t)*sx);
  gDirtyMaxX = std::max(gDirtyMaxX, (int32_t)*sx);
  gDirtyMinY = std::min(gDirtyMinY, (int32_t)*sy);
  gDirtyMaxY = std::max(gDirtyMaxY, (int32_t)*sy);
  const int32_t block = gDrawBlockCells > 0 ? gDrawBlockCells : 1;
  const bool displayRow = row == 0 || row == gGridLastY || row % block == 0;
  if (displayRow && (col % block == 0 || col == gGridLastX)) {
    gDirtyMinX = std::min(gDirtyMinX, oldX);
    gDirtyMaxX = std::max(gDirtyMaxX, oldX);
    gDirtyMinY = std::min(gDirtyMinY, oldY);
    gDirtyMaxY = std::max(gDirtyMaxY, oldY);
  }
}

void MarkSweptBeyondEdge(SweepMove &m, int32_t index, int32_t col, int32_t row, double dSq, float z) {
  if (gArborCheck < 3) {
    m.attrs[index] |= CELL_ATTR_PENKI;
    return;
  }
  MarkCellPatch(index, col, row);
  if (dSq <= gCutShankRadiusSq)
    gTaperHit = 1;
  else if (dSq <= gArborTopRadiusSq)
    gArborHit = 1;
  gCellMarkState = 2;
  RecordContactExtent(dSq, z, m.E[2]);
}

void WorkTipPoint(const double machine[3], double tip[3]) {
  for (int i = 0; i < 3; i++) tip[i] = machine[i] + gActiveWorkOffset[i];
  if (gAxisIndexZ >= 0 && gAxisIndexZ < 3) tip[gAxisIndexZ] -= gCurToolShift;
}

void SweepGridPoint(const double machine[3], double tip[3]) {
  WorkTipPoint(machine, tip);
  tip[0] -= gWorkOriginX;
  tip[1] -= gWorkOriginY;
}

namespace {

// The radius that lines and XY arcs scan: the holder step reaching into the
// work, else the shank (or, without the holder checks, the cutter).
double SweepScanRadius(double tipZ) {
  if (gCurToolArbor.present && gArborCheck >= 2) {
    int steps = std::max(0, std::min((int)gCurToolArbor.stepCount, (int)ARBOR_MAX_STEPS));
    for (int i = steps; i >= 1; i--) {
      if (!(tipZ + gArborProfileHeights[i - 1] < gWorkTopZ)) continue;
      if (gCurToolArbor.kind == ARBOR_KIND_ARBOR3 && gCurToolArbor.stepCodes[i - 1] != 0)
        return gArborProfileRadii[i + 1];
      return gArborProfileRadii[i];
    }
  }
  return gArborCheck >= 2 ? gCutShankRadius : gCutRadius;
}

inline int32_t NodeIndex(const SweepMove &m, int along, int32_t j, int32_t i, int32_t *col, int32_t *row) {
  *col = along == 0 ? j : i;
  *row = along == 0 ? i : j;
  return *row * m.nx + *col;
}

// A horizontal line along X (along 0) or Y (along 1): one body height per
// column across the move, walked from the start outward; the end cap beyond
// the end point.
void SweepAxisLine(SweepMove &m, int along) {
  const int across = 1 - along;
  const double s = m.S[along], e = m.E[along], c = m.S[across];
  const bool forward = e > s;
  const int32_t alongCount = along == 0 ? m.nx : m.ny, acrossCount = along == 0 ? m.ny : m.nx;
  int32_t i0, i1, j0, j1;
  if (!SweepNodeRange(c - m.R, c + m.R, m.pitch, acrossCount, &i0, &i1)) return;
  if (!SweepNodeRange(forward ? s : e - m.R, forward ? e + m.R : s, m.pitch, alongCount, &j0, &j1)) return;
  const int32_t start = forward ? j0 : j1, step = forward ? 1 : -1, stop = (forward ? j1 : j0) + step;
  for (int32_t i = i0; i <= i1; i++) {
    const double dx = c - m.coord[i], dx2 = dx * dx;
    if (dx2 > m.R2) continue;
    const float body = (float)ToolProfileZ(m.S[2], m.Zc, std::fabs(dx), dx2);
    float lowest = body;  // the profile only rises along the walk
    for (int32_t j = start; j != stop; j += step) {
      int32_t col, row;
      const int32_t index = NodeIndex(m, along, j, i, &col, &row);
      const double u = m.coord[j];
      if (forward ? u <= e : u >= e) {
        if (m.heights[index] > lowest) SweepCell(m, col, row, index, body, dx2);
        continue;
      }
      const double du = u - e, dSq = dx2 + du * du;
      if (dSq > m.R2) break;
      if (!(m.heights[index] > lowest)) continue;
      const float z = (float)ToolProfileZFromSquare(m.E[2], m.Zc, dSq);
      lowest = z;
      SweepCell(m, col, row, index, z, dSq);
    }
  }
}

// The columns of row y within half-width `half` of the XY line through S
// with direction D (D.y not 0), widened by a node for rounding, within
// [c0, c1]. 0 when none.
int StripColumns(const SweepMove &m, double y, const double D[2], double half, double L, int32_t c0, int32_t c1,
                 int32_t *first, int32_t *last) {
  // |(S.x - x) D.y - (S.y - y) D.x| <= half L, linear in x.
  const double k = m.S[0] * D[1] - (m.S[1] - y) * D[0];
  double xa = (k - half * L) / D[1], xb = (k + half * L) / D[1];
  if (xa > xb) std::swap(xa, xb);
  double lo = std::ceil(xa / m.pitch) - 1, hi = std::trunc(xb / m.pitch) + 1;
  if (!(lo <= c1) || !(hi >= c0)) return 0;
  *first = (int32_t)std::max(lo, (double)c0);
  *last = (int32_t)std::min(hi, (double)c1);
  return *first <= *last;
}

// A horizontal line in any other direction: the body strip, the end cap
// within R of the end point, nothing behind the start.
void SweepObliqueLine(SweepMove &m) {
  const double D[2] = {m.E[0] - m.S[0], m.E[1] - m.S[1]};
  const double L2 = D[0] * D[0] + D[1] * D[1], L = std::sqrt(L2);
  if (L < 0.0001) return;
  const double n[2] = {-D[1] / L * m.R, D[0] / L * m.R};
  const double cx[2] = {m.S[0] - n[0], m.S[0] + n[0]}, cy[2] = {m.S[1] - n[1], m.S[1] + n[1]};
  const double xa = D[0] <= 0 ? m.E[0] - m.R : std::min(cx[0], cx[1]);
  const double xb = D[0] <= 0 ? std::max(cx[0], cx[1]) : m.E[0] + m.R;
  const double ya = D[1] <= 0 ? m.E[1] - m.R : std::min(cy[0], cy[1]);
  const double yb = D[1] <= 0 ? std::max(cy[0], cy[1]) : m.E[1] + m.R;
  int32_t c0, c1, r0, r1;
  if (!SweepNodeRange(xa, xb, m.pitch, m.nx, &c0, &c1) || !SweepNodeRange(ya, yb, m.pitch, m.ny, &r0, &r1)) return;
  const float startZ = (float)m.S[2];
  const double capLimit = (L + m.R) / L;
  for (int32_t row = r0; row <= r1; row++) {
    const double y = m.coord[row];
    int32_t first, last;
    if (!StripColumns(m, y, D, m.R, L, c0, c1, &first, &last)) continue;
    for (int32_t col = first; col <= last; col++) {
      const int32_t index = row * m.nx + col;
      if (!(m.heights[index] > startZ)) continue;
      const double x = m.coord[col];
      const double t = ((x - m.S[0]) * D[0] + (y - m.S[1]) * D[1]) / L2;
      if (t <= 0) continue;
      double dSq, z;
      if (t <= 1) {
        const double dp = std::fabs((m.S[0] - x) * D[1] - (m.S[1] - y) * D[0]) / L;
        if (dp > m.R) continue;
        dSq = dp * dp;
        z = ToolProfileZ(m.E[2], m.Zc, dp, dSq);
      } else {
        const double ex = x - m.E[0], ey = y - m.E[1];
        dSq = ex * ex + ey * ey;
        if (t > capLimit || dSq > m.R2) continue;
        z = ToolProfileZFromSquare(m.E[2], m.Zc, dSq);
      }
      SweepCell(m, col, row, index, (float)z, dSq);
    }
  }
}

// A sloped line of a ball mill along X (along 0) or Y (along 1): in each row
// across the move the ball's section is a circle of radius w whose centre
// runs from the start to the end; its lowest surface is the common lower
// tangent of the start and end circles, then the end circle.
//
// Each row is walked from where that surface is lowest (the start tangent
// point of a rising move, the end centre of a falling one, from which a
// second walk goes on to the far edge), so the surface only rises along a
// walk: a cell not above the last height computed is passed over at once.
// Short moves of a chain cover the cells of the move before, most of them
// already at about that height.
// One row of a sloped axis line: the section's tangent line and end circle.
struct SlopedRow {
  double su, eu, sigma, slope, cs, ce, drop, w2;
  double tauStart, tauEnd;
  float lineAtJoin, circleAtJoin;  // below either piece where they meet
  int32_t base, stride, across, along;
};

// One walk of a row from node j toward `last` by `step` (+1 or -1); `low`
// lies below every height the walk computes.
void WalkSlopedRow(SweepMove &move, const SlopedRow &r, int32_t j, int32_t last, int32_t step, float low) {
  if (step > 0 ? j > last : j < last) return;
  // A copy of its own: the attribute stores could change any memory the
  // walk reaches through a pointer, so the move's fields would be read
  // again after every cell.
  SweepMove m = move;
  m.cutSomething = m.watchedCut = 0;
  struct Merge {
    SweepMove &to, &from;
    ~Merge() {
      to.cutSomething |= from.cutSomething;
      to.watchedCut |= from.watchedCut;
    }
  } merge{move, m};
  const double su = r.su, eu = r.eu, sigma = r.sigma, slope = r.slope, cs = r.cs, ce = r.ce, drop = r.drop;
  const double w2 = r.w2, tauStart = r.tauStart, tauEnd = r.tauEnd;
  const float *heights = m.heights;
  const double *coord = m.coord;
  const int32_t stride = r.stride;
  int32_t index = r.base + j * stride;
  const int32_t indexStep = step * stride;
  bool onLine = sigma * (coord[j] - su) < tauEnd;
  float lagging = low;  // the height of the last cell computed
  for (;;) {
    // Cells the moves before left at or below this walk's surface.
    while (!(heights[index] > low)) {
      if (j == last) return;
      j += step;
      index += indexStep;
    }
    const double u = coord[j], tau = sigma * (u - su);
    double z = 0;
    bool inside = tau >= tauStart;
    if (tau < tauEnd) {
      if (!onLine) low = std::min(low, r.lineAtJoin), lagging = std::min(lagging, low), onLine = true;
      z = cs + tau * slope - drop;
    } else {
      if (onLine) low = std::min(low, r.circleAtJoin), lagging = std::min(lagging, low), onLine = false;
      const double du = u - eu;
      inside = inside && du * du <= w2;
      if (inside) z = ce - std::sqrt(w2 - du * du);
    }
    if (inside) {
      const float zf = (float)z;
      // The bound follows a cell behind, so that the next cell's test need
      // not wait for this one's root.
      low = std::max(low, lagging);
      lagging = zf;
      SweepCell(m, r.along == 0 ? j : r.across, r.along == 0 ? r.across : j, index, zf, 0.0);
    }
    if (j == last) return;
    j += step;
    index += indexStep;
  }
}

#if defined(__SSE2__)
// A row along X of a sloped axis line in a run that draws nothing, where a
// cut only writes the cell: four nodes at a time, every node computed, since
// each short move of a chain lowers nearly all of them again. The same
// operations as the walks, so the same heights. Returns 1 when it cut.
int SweepSlopedRowPacked(SweepMove &m, const SlopedRow &r, int32_t j0, int32_t j1, float lowest) {
  float *heights = m.heights + r.base;
  uint8_t *attrs = m.attrs + r.base;
  int32_t *lines = m.lineNumbers ? m.lineNumbers + r.base : nullptr;
  const double *coord = m.coord;
  const __m128d su = _mm_set1_pd(r.su), eu = _mm_set1_pd(r.eu), sigma = _mm_set1_pd(r.sigma);
  const __m128d slope = _mm_set1_pd(r.slope), cs = _mm_set1_pd(r.cs), ce = _mm_set1_pd(r.ce);
  const __m128d drop = _mm_set1_pd(r.drop), w2 = _mm_set1_pd(r.w2), zero = _mm_setzero_pd();
  const __m128d tauStart = _mm_set1_pd(r.tauStart), tauEnd = _mm_set1_pd(r.tauEnd);
  const uint8_t pen = m.pen;
  const int32_t stamp = m.stamp;
  int cut = 0;
  int32_t j = j0;
  auto heightsOf = [&](int32_t at, __m128d *insideMask) {
    const __m128d u = _mm_loadu_pd(coord + at);
    const __m128d tau = _mm_mul_pd(sigma, _mm_sub_pd(u, su));
    const __m128d line = _mm_sub_pd(_mm_add_pd(cs, _mm_mul_pd(tau, slope)), drop);
    const __m128d du = _mm_sub_pd(u, eu);
    const __m128d q = _mm_sub_pd(w2, _mm_mul_pd(du, du));
    const __m128d circle = _mm_sub_pd(ce, _mm_sqrt_pd(_mm_max_pd(q, zero)));
    const __m128d onLine = _mm_cmplt_pd(tau, tauEnd);
    *insideMask = _mm_and_pd(_mm_cmpge_pd(tau, tauStart), _mm_or_pd(onLine, _mm_cmpge_pd(q, zero)));
    return _mm_cvtpd_ps(_mm_or_pd(_mm_and_pd(onLine, line), _mm_andnot_pd(onLine, circle)));
  };
  const __m128 bound = _mm_set1_ps(lowest);
  for (; j + 3 <= j1; j += 4) {
    // Cells the moves before left at or below the row's lowest surface
    // (the cut of the pass before, beside this one) need nothing computed.
    const __m128 h = _mm_loadu_ps(heights + j);
    if (!_mm_movemask_ps(_mm_cmpgt_ps(h, bound))) continue;
    __m128d in0, in1;
    const __m128 z = _mm_movelh_ps(heightsOf(j, &in0), heightsOf(j + 2, &in1));
    const int inside = _mm_movemask_pd(in0) | _mm_movemask_pd(in1) << 2;
    const int lower = _mm_movemask_ps(_mm_cmplt_ps(z, h)) & inside;
    if (!lower) continue;
    cut = 1;
    float zf[4];
    _mm_storeu_ps(zf, z);
    for (int k = 0; k < 4; k++) {
      const bool c = lower >> k & 1;
      heights[j + k] = c ? zf[k] : heights[j + k];
      attrs[j + k] = c ? pen : attrs[j + k];
      if (lines) lines[j + k] = c ? stamp : lines[j + k];
    }
  }
  for (; j <= j1; j++) {
    const double u = coord[j], tau = r.sigma * (u - r.su);
    if (!(tau >= r.tauStart)) continue;
    double z;
    if (tau < r.tauEnd) {
      z = r.cs + tau * r.slope - r.drop;
    } else {
      const double du = u - r.eu;
      if (!(r.w2 - du * du >= 0)) continue;
      z = r.ce - std::sqrt(r.w2 - du * du);
    }
    const float zf = (float)z;
    if (!(zf < heights[j])) continue;
    heights[j] = zf;
    attrs[j] = pen;
    if (lines) lines[j] = stamp;
    cut = 1;
  }
  return cut;
}
#endif

void SweepSlopedAxisLine(SweepMove &m, int along) {
  const int across = 1 - along;
  const double rc = gCutRadius, cch = gCutCornerCentreHeight;
  const double su = m.S[along], eu = m.E[along], v = m.S[across];
  const double run = eu - su, rise = m.E[2] - m.S[2];
  const double sigma = run > 0 ? 1.0 : -1.0, runAbs = std::fabs(run);
  const double len = std::sqrt(run * run + rise * rise);
  const double touch = std::fabs(rise) / len, sink = len / runAbs;  // per unit of w
  const int32_t alongCount = along == 0 ? m.nx : m.ny, acrossCount = along == 0 ? m.ny : m.nx;
  const int dj = sigma > 0 ? 1 : -1;  // j step of a walk with the motion
  SlopedRow r;
  r.su = su, r.eu = eu, r.sigma = sigma, r.slope = rise / runAbs;
  r.cs = m.S[2] + cch, r.ce = m.E[2] + cch;
  r.stride = along == 0 ? 1 : m.nx;
  r.along = along;
  int32_t i0, i1;
  if (!SweepNodeRange(v - rc, v + rc, m.pitch, acrossCount, &i0, &i1)) return;
  for (int32_t i = i0; i <= i1; i++) {
    const double dy = m.coord[i] - v, w2 = gCutRadiusSq - dy * dy;
    if (w2 < 0) continue;
    const double w = std::sqrt(w2);
    // The tangent touches each circle a along-units from its centre, ahead
    // of it for a rising move and behind it for a falling one.
    const double a = w * touch, off = rise > 0 ? a : -a;
    r.tauStart = off, r.tauEnd = runAbs + off;
    r.drop = w * sink;  // the tangent line below the centre line
    r.w2 = w2;
    int32_t j0, j1;
    const double ua = sigma > 0 ? su + r.tauStart : eu - w, ub = sigma > 0 ? eu + w : su - r.tauStart;
    if (!SweepNodeRange(ua, ub, m.pitch, alongCount, &j0, &j1)) continue;
    r.base = along == 0 ? i * m.nx : i;
    r.across = i;
#if defined(__SSE2__)
    // Nothing but the cell to write: no drawing, marks or watched cell.
    if (along == 0 && !m.reproject && !m.alarmPatch && !m.rapidMark &&
        (m.watchedIndex < r.base + j0 || m.watchedIndex > r.base + j1)) {
      const float lowest = FloatBelow(rise > 0 ? r.cs + r.tauStart * r.slope - r.drop : r.ce - w);
      if (SweepSlopedRowPacked(m, r, j0, j1, lowest)) m.cutSomething = 1;
      continue;
    }
#endif
    r.lineAtJoin = FloatBelow(r.cs + r.tauEnd * r.slope - r.drop);
    r.circleAtJoin = FloatBelow(r.ce - std::sqrt(std::max(0.0, w2 - off * off)));
    const int32_t first = dj > 0 ? j0 : j1, far = dj > 0 ? j1 : j0;
    if (rise > 0) {
      WalkSlopedRow(m, r, first, far, dj, FloatBelow(r.cs + r.tauStart * r.slope - r.drop));
      continue;
    }
    // The last node (with the motion) not beyond the end point.
    int32_t split = first - dj;
    while (split != far && sigma * (m.coord[split + dj] - su) <= runAbs) split += dj;
    WalkSlopedRow(m, r, split, first, -dj, FloatBelow(r.ce - w));
    WalkSlopedRow(m, r, split + dj, far, dj, FloatBelow(r.ce - w));
  }
}

// A sloped line of a ball mill in any other direction: the cylinder about
// the ball centres' line where its lowest point above the cell lies between
// the start and the end disc, the end sphere beyond it.
void SweepSlopedObliqueLine(SweepMove &m) {
  const double rc = gCutRadius, rcSq = gCutRadiusSq, cch = gCutCornerCentreHeight;
  const double D[2] = {m.E[0] - m.S[0], m.E[1] - m.S[1]}, dz = m.E[2] - m.S[2];
  const double L2 = D[0] * D[0] + D[1] * D[1], L = std::sqrt(L2), L3 = std::sqrt(L2 + dz * dz);
  const double k = std::fabs(dz) * rc / L3 / L, sink = rc * L3 / L, capLimit = (L + rc) / L;
  const double cs = m.S[2] + cch, ce = m.E[2] + cch;
  int32_t c0, c1, r0, r1;
  if (!SweepNodeRange(std::min(m.S[0], m.E[0]) - rc, std::max(m.S[0], m.E[0]) + rc, m.pitch, m.nx, &c0, &c1) ||
      !SweepNodeRange(std::min(m.S[1], m.E[1]) - rc, std::max(m.S[1], m.E[1]) + rc, m.pitch, m.ny, &r0, &r1))
    return;
  const float lowest = FloatBelow(std::min(m.S[2], m.E[2]));
  for (int32_t row = r0; row <= r1; row++) {
    const double y = m.coord[row];
    int32_t first, last;
    if (!StripColumns(m, y, D, rc, L, c0, c1, &first, &last)) continue;
    for (int32_t col = first; col <= last; col++) {
      const int32_t index = row * m.nx + col;
      if (!(m.heights[index] > lowest)) continue;
      const double x = m.coord[col];
      const double t = ((x - m.S[0]) * D[0] + (y - m.S[1]) * D[1]) / L2;
      const double dp = std::fabs((m.S[0] - x) * D[1] - (m.S[1] - y) * D[0]) / L;
      if (dp > rc) continue;
      const double c = std::sqrt(std::max(0.0, 1 - dp * dp / rcSq));
      const double s = dz > 0 ? t - k * c : t + k * c;
      double z;
      if (s < 0) continue;
      if (s <= 1) {
        z = cs + t * dz - c * sink;
      } else {
        const double ex = x - m.E[0], ey = y - m.E[1], dSq = ex * ex + ey * ey;
        if (dSq > rcSq || t > capLimit) continue;
        z = ce - std::sqrt(gCutCornerRadiusSq - dSq);
      }
      SweepCell(m, col, row, index, (float)z, 0.0);
    }
  }
}

int32_t SweepLine(SweepMove &m) {
  // The sloped sweep is the envelope of a ball; any other tool is stepped.
  if (m.S[2] != m.E[2] && gCurTool.kind != TOOL_KIND_BALL) return -1;
  if (m.S[2] > gWorkTopZ && m.E[2] > gWorkTopZ) return 0;
  const CurrentMove &mv = gCurrentMove;
  m.rapidMark = gRapidCutCheck >= 1 && (mv.motion == MOTION_RAPID || mv.feed >= gRapidFeedThreshold);
  if (m.S[2] != m.E[2]) {
    if (m.S[1] == m.E[1] && m.S[0] != m.E[0])
      SweepSlopedAxisLine(m, 0);
    else if (m.S[0] == m.E[0] && m.S[1] != m.E[1])
      SweepSlopedAxisLine(m, 1);
    else if (m.S[0] != m.E[0] && m.S[1] != m.E[1])
      SweepSlopedObliqueLine(m);
    else
      return -1;  // a plunge is stepped
    return 0;
  }
  m.beyondChecks = 1;
  if (m.S[0] == m.E[0] && m.S[1] == m.E[1]) return 0;
  if (m.S[0] == m.E[0])
    SweepAxisLine(m, 1);
  else if (m.S[1] == m.E[1])
    SweepAxisLine(m, 0);
  else
    SweepObliqueLine(m);
  return 0;
}

}  // namespace

int32_t CutMoveSingleThread(float *heights, uint8_t *attrs, int32_t *lineNumbers, int32_t nx, int32_t ny,
                            int32_t lastX, int32_t lastY, double pitch, int32_t runMode) {
  gOverChipHit = gOverLengthHit = gAttachmentHit = gTaperHit = gArborHit = 0;
  gMoveCutSomething = 0;
  gMoveRemovedVolume = gMoveRemovedTorque = 0.0;
  gClearanceResult = 0;
  // Each move is one step for the contact record, as each step of the
  // stepped cut is.
  gContactExtent.minRadius = 100000.0;
  gContactExtent.maxRadius = 0;

  const CurrentMove &mv = gCurrentMove;
  SweepMove m = {};
  m.heights = heights;
  m.attrs = attrs;
  m.lineNumbers = lineNumbers;
  m.nx = nx;
  m.ny = ny;
  m.lastX = lastX;
  m.lastY = lastY;
  m.pitch = pitch;
  m.coord = gCellCoord;
  SweepGridPoint(mv.machineStart, m.S);
  SweepGridPoint(mv.machineEnd, m.E);
  if (runMode == RUN_MODE_SKIP) {
    gDirtyMinX = gDirtyMinY = 999999;
    gDirtyMaxX = gDirtyMaxY = -999999;
  }
  if (!heights || !attrs || !m.coord || nx < 1 || ny < 1 || !(pitch > 0)) return 0;
  for (int i = 0; i < 3; i++)
    if (!std::isfinite(m.S[i]) || !std::isfinite(m.E[i])) return 0;
  // The mark patches work on this grid.
  SetCutTargetMaps(heights, attrs, lineNumbers, nx, ny, lastX, lastY, pitch * pitch);
  const bool straight = mv.motion == MOTION_RAPID || mv.motion == MOTION_LINE;
  m.R = gCutRadius;
  if ((straight || gPlaneNormalAxis == 2) && m.S[2] == m.E[2]) m.R = SweepScanRadius(m.S[2]);
  m.R2 = m.R * m.R;
  m.Zc = gCutCornerCentreHeight + m.S[2];
  m.reproject = runMode == RUN_MODE_SKIP && !gBatchMode && gScreenXY;
  m.watchedIndex = gBatchMode ? -1 : gWatchedCellIndex;
  m.watchedSurfaceOnly = gWatchedSurfaceOnly;
  m.watchedHeight = gWatchedCellHeight;
  m.alarmPatch = gOffsetAlarmPenki && gAlarmRaised;
  m.cutRadiusSq = gCutRadiusSq;
  m.pen = gCurPenCode;
  const int32_t line = gSubLevel != 0 ? gNcLineCounter : mv.lineNo;
  m.stamp = gMoveFromLookAhead ? -line : line;

  int32_t result = 0;
  if (straight)
    result = SweepLine(m);
  else if (mv.motion == MOTION_CW || mv.motion == MOTION_CCW)
    result = SweepArcMove(m);
  if (m.watchedCut) gWatchedCellCut = 1;
  if (m.cutSomething) {
    gMoveCutSomething = 1;
    gWorkState = WORK_STATE_MODIFIED;
  }
  return result;
}
