// Definition of pending_dmf.h.
#include "work/pending_dmf.h"

#include "app/command_line.h"

void RotatePointAboutCentre(double point[3]) {
  // The two coordinates the axis turns, in the order of the formulas.
  int a = gLoadTiltAxis == 0 ? 1 : 0;
  int b = gLoadTiltAxis == 2 ? 1 : 2;
  double c = gLoadTiltCos, s = gLoadTiltSin;
  double u = point[a] - gLoadTiltCentre[a], v = point[b] - gLoadTiltCentre[b];
  double nu, nv;
  if (gLoadTiltAxis == 1) {
    nu = c * u + s * v;
    nv = c * v - s * u;
  } else {
    nu = c * u - s * v;
    nv = s * u + c * v;
  }
  point[a] = gLoadTiltCentre[a] + nu;
  point[b] = gLoadTiltCentre[b] + nv;
}
