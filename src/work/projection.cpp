// World-to-screen projection of one grid-local point with the view state.
// Screen y grows downward. Results are truncated toward zero and clamped
// into the target range, so points far outside the view stay on its side
// instead of wrapping.
#include "work/projection.h"

#include <cmath>
#include <cstdint>

#include "view/view_state.h"

int32_t ClampToScreenInt(double v, int32_t lo, int32_t hi) {
  if (std::isnan(v)) return 0;
  v = std::trunc(v);
  if (v <= (double)lo) return lo;
  if (v >= (double)hi) return hi;
  return (int32_t)v;
}

static void Project(double x, double y, double z, double *px, double *py) {
  double u = x - gRotCentre[0], v = y - gRotCentre[1], h = z - gRotCentre[2];
  double c = gCosTurn, s = gSinTurn, k = gViewScale;
  double a = u * c - v * s;  // across the view
  double w = u * s + v * c;  // into the view
  if (gViewTilt == 0.0) {
    *px = gScreenCentre[0] + k * a;
    *py = gScreenCentre[1] - k * w;
  } else if (gViewTilt == 90.0) {
    *px = gScreenCentre[0] + k * a;
    *py = gScreenCentre[1] - k * h;
  } else {
    double q = gCosTilt * w - gSinNegTilt * h;
    double f = k;
    if (gPerspective && gViewTurn != 0.0 && gViewTurn != 90.0 && gViewTurn != 180.0 && gViewTurn != 270.0) {
      double e = gEyeDistance;
      f = e * k / (e - (gCosTilt * h + gSinNegTilt * w));
    }
    *px = gScreenCentre[0] + f * a;
    *py = gScreenCentre[1] - f * q;
  }
}

void ProjectPointShort(double x, double y, double z, int16_t *sx, int16_t *sy) {
  double px, py;
  Project(x, y, z, &px, &py);
  *sx = (int16_t)ClampToScreenInt(px, INT16_MIN, INT16_MAX);
  *sy = (int16_t)ClampToScreenInt(py, INT16_MIN, INT16_MAX);
}

void ProjectPointInt(double x, double y, double z, int32_t *sx, int32_t *sy) {
  double px, py;
  Project(x, y, z, &px, &py);
  *sx = ClampToScreenInt(px, INT32_MIN, INT32_MAX);
  *sy = ClampToScreenInt(py, INT32_MIN, INT32_MAX);
}
