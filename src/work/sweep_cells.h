// What the line and arc sweeps share: the move's set-up (tip points, scan
// radius, corner-centre height, the grid) and the update of one cell. Only
// sweep.cpp and sweep_arc.cpp include it.
#ifndef PAXLOM_WORK_SWEEP_CELLS_H
#define PAXLOM_WORK_SWEEP_CELLS_H

#include <cmath>
#include <cstdint>
#include <cstring>

#include "work/cut_step.h"
#include "work/sweep.h"

struct SweepMove {
  float *heights;
  uint8_t *attrs;
  int32_t *lineNumbers;
  int32_t nx, ny, lastX, lastY;
  double pitch;
  const double *coord;  // node coordinate by index
  double S[3], E[3];    // tip at the start and end, grid-local
  double R, R2;         // scan radius (horizontal lines and XY arcs) and square
  double Zc;            // corner-centre height at the start tip
  // What the cell update does besides lowering.
  int32_t reproject;     // run mode 2 outside batch mode
  int32_t watchedIndex;  // -1 when no watched cell counts
  int32_t watchedSurfaceOnly;
  float watchedHeight;
  int32_t rapidMark;     // straight rapid through material with the check on
  int32_t alarmPatch;    // an offset alarm of this block marks the cut cells
  int32_t beyondChecks;  // taper and holder contacts (horizontal lines, XY arcs)
  double cutRadiusSq;
  uint8_t pen;
  int32_t stamp;         // written into the line-number layer
  int32_t cutSomething;
  int32_t watchedCut;
};

// A point of the move in grid-local coordinates, as the cutting step forms
// its tip: the work offset added, the grid origin and (on the tool axis) the
// tool's shift taken off (WorkTipPoint, less the origin).
void SweepGridPoint(const double machine[3], double out[3]);

// The largest float below v: a pre-test bound that rounding in the
// candidate heights cannot undercut.
inline float FloatBelow(double v) {
  float f = (float)v;
  if (!(f == f) || f == -INFINITY) return f;
  if (f == 0) return -1e-45f;
  uint32_t bits;
  memcpy(&bits, &f, sizeof bits);
  bits += f > 0 ? -1 : 1;  // the neighbour toward minus infinity
  memcpy(&f, &bits, sizeof f);
  return f;
}

// The nodes of a coordinate interval [a, b] (NodeIndexSpan); 0 also when it
// holds none.
int SweepNodeRange(double a, double b, double pitch, int32_t count, int32_t *first, int32_t *last);

// A cell cut beyond the cutting edge: the paint mark, or with the check in
// force its mark patch, the taper or holder hit and the contact.
void MarkSweptBeyondEdge(SweepMove &m, int32_t index, int32_t col, int32_t row, double dSq, float z);

// The update of node (col, row) with the candidate height z: lowered, its
// attribute replaced by the pen code, stamped and marked when z is below
// its height. dSq is the squared horizontal distance from the tool axis
// that gave z. Returns 1 when the cell was lowered.
inline int SweepCell(SweepMove &m, int32_t col, int32_t row, int32_t index, float z, double dSq) {
  const float h = m.heights[index];
  if (!(z < h)) return 0;
  if (index == m.watchedIndex && (!m.watchedSurfaceOnly || h == m.watchedHeight)) m.watchedCut = 1;
  m.heights[index] = z;
  if (m.reproject) ReprojectCutCell(col, row, index, z);
  m.attrs[index] = m.pen;
  if (m.lineNumbers) m.lineNumbers[index] = m.stamp;
  if (m.alarmPatch || m.rapidMark) MarkCellPatch(index, col, row);
  m.cutSomething = 1;
  if (m.beyondChecks && dSq > m.cutRadiusSq) MarkSweptBeyondEdge(m, index, col, row, dSq, z);
  return 1;
}

// The arcs of the XY, XZ and YZ planes (sweep_arc.cpp); results as
// CutMoveSingleThread.
int32_t SweepArcMove(SweepMove &m);

#endif
