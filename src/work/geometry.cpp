// Vector arithmetic, rounding and arc boxes. Pure functions without state;
// the sweep of the fast runs, STL import and export and the data check call
// them.
#include "work/geometry.h"

#include <algorithm>
#include <cmath>

static const double kPi = 3.14159265358979323846;
static const double kTwoPi = 2.0 * kPi;
static const double kAngleEps = 1e-05;

void AddVec3(const double a[3], const double b[3], double out[3]) {
  for (int i = 0; i < 3; i++) out[i] = a[i] + b[i];
}

void SubVec3(const double a[3], const double b[3], double out[3]) {
  for (int i = 0; i < 3; i++) out[i] = a[i] - b[i];
}

void CrossVec3(const double a[3], const double b[3], double out[3]) {
  double x = a[1] * b[2] - a[2] * b[1];
  double y = a[2] * b[0] - a[0] * b[2];
  double z = a[0] * b[1] - a[1] * b[0];
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

double DotVec3(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

double LengthVec3(const double a[3]) { return std::sqrt(DotVec3(a, a)); }

double DistanceVec3(const double p[3], const double q[3]) {
  double d[3];
  SubVec3(p, q, d);
  return LengthVec3(d);
}

int64_t RoundHalfAway(double x) {
  if (x > 0) return (int64_t)std::trunc(x + 0.5);
  if (x < 0) return (int64_t)std::trunc(x - 0.5);
  return 0;
}

// Angle of (u, v) in [0, 2 pi).
static double PlaneAngle(double u, double v) {
  double c = u / std::sqrt(u * u + v * v);
  double a = std::acos(std::min(1.0, std::max(-1.0, c)));
  return v < 0 ? kTwoPi - a : a;
}

int GetDirectionQuadrant(const double *point, const double *from) {
  double u = point[0] - from[0], v = point[1] - from[1];
  if (std::sqrt(u * u + v * v) < 0.001) return 0;
  double a = PlaneAngle(u, v);
  if (a < kPi / 2) return 1;
  if (a < kPi) return 2;
  if (a < 3 * kPi / 2) return 3;
  return 4;
}

// Angular interval [lo, hi] swept from the start angle.
static void ArcInterval(int direction, double startAngle, double sweep, double *lo, double *hi) {
  if (direction == 2) {
    *hi = startAngle;
    *lo = startAngle - sweep;
  } else {
    *lo = startAngle;
    *hi = startAngle + sweep;
  }
  if (*hi >= kTwoPi) {
    *lo -= kTwoPi;
    *hi -= kTwoPi;
  }
}

static bool Covers(double lo, double hi, double angle) {
  return hi >= angle - kAngleEps && lo <= angle + kAngleEps;
}

// Which of the angles 0, pi/2, pi and 3 pi/2 the interval passes, also one
// turn lower; 0 is also tested one turn higher when `zeroAbove` is set.
struct AxisCrossings {
  bool east, north, west, south;
};

static AxisCrossings FindCrossings(double lo, double hi, bool zeroAbove) {
  AxisCrossings c;
  c.east = Covers(lo, hi, 0) || (zeroAbove && Covers(lo, hi, kTwoPi));
  c.north = Covers(lo, hi, kPi / 2) || Covers(lo, hi, -3 * kPi / 2);
  c.west = Covers(lo, hi, kPi) || Covers(lo, hi, -kPi);
  c.south = Covers(lo, hi, 3 * kPi / 2) || Covers(lo, hi, -kPi / 2);
  return c;
}

void ComputeArcExtent(int axis1, int axis2, int normalAxis, int direction, const double start[3],
                      const double end[3], const double centre[3], double radius, double sweep,
                      double min[3], double max[3]) {
  ComputeSpiralArcExtent(axis1, axis2, normalAxis, direction, start, end, centre, radius, radius, sweep, min, max);
}

// The radius where the arc passes the angle a of its interval [lo, hi], or
// the same angle one turn lower.
static double RadiusAtAngle(int direction, double lo, double hi, double a, double startRadius, double endRadius) {
  if (!Covers(lo, hi, a)) a -= kTwoPi;
  const double span = hi - lo;
  double f = span > 0 ? (direction == 2 ? hi - a : a - lo) / span : 0;
  f = std::min(1.0, std::max(0.0, f));
  return startRadius + (endRadius - startRadius) * f;
}

void ComputeSpiralArcExtent(int axis1, int axis2, int normalAxis, int direction, const double start[3],
                            const double end[3], const double centre[3], double startRadius, double endRadius,
                            double sweep, double min[3], double max[3]) {
  const double radius = startRadius;
  min[normalAxis] = std::min(start[normalAxis], end[normalAxis]);
  max[normalAxis] = std::max(start[normalAxis], end[normalAxis]);
  if (std::fabs(kTwoPi - sweep) < 0.01) {
    for (int axis : {axis1, axis2}) {
      min[axis] = centre[axis] - radius;
      max[axis] = centre[axis] + radius;
    }
    return;
  }
  for (int axis : {axis1, axis2}) {
    min[axis] = std::min(start[axis], end[axis]);
    max[axis] = std::max(start[axis], end[axis]);
  }
  double u = start[axis1] - centre[axis1], v = start[axis2] - centre[axis2];
  if (std::sqrt(u * u + v * v) < 0.001) return;
  double lo, hi;
  ArcInterval(direction, PlaneAngle(u, v), sweep, &lo, &hi);
  AxisCrossings c = FindCrossings(lo, hi, false);
  const double r0 = startRadius, r1 = endRadius;
  // A circle reaches past its ends where it crosses an axis; a spiral may
  // not, so there the box only grows.
  const bool spiral = r0 != r1;
  const auto Grow = [spiral](double bound, double v, bool up) {
    return !spiral ? v : up ? std::max(bound, v) : std::min(bound, v);
  };
  if (c.east) max[axis1] = Grow(max[axis1], centre[axis1] + RadiusAtAngle(direction, lo, hi, 0, r0, r1), true);
  if (c.north) max[axis2] = Grow(max[axis2], centre[axis2] + RadiusAtAngle(direction, lo, hi, kPi / 2, r0, r1), true);
  if (c.west) min[axis1] = Grow(min[axis1], centre[axis1] - RadiusAtAngle(direction, lo, hi, kPi, r0, r1), false);
  if (c.south)
    min[axis2] = Grow(min[axis2], centre[axis2] - RadiusAtAngle(direction, lo, hi, 3 * kPi / 2, r0, r1), false);
}

void ComputeTiltedArcExtent(int direction, const double start[3], const double end[3], const double centre[3],
                            const double u[3], const double v[3], const double w[3], double startRadius,
                            double endRadius, double sweep, double travel, double min[3], double max[3]) {
  for (int k = 0; k < 3; k++) {
    min[k] = std::min(start[k], end[k]);
    max[k] = std::max(start[k], end[k]);
  }
  if (!(sweep > 0)) return;
  const double sense = direction == 2 ? -1.0 : 1.0;
  const auto Include = [&](double a) {  // a: the angle swept, 0 .. sweep
    if (a < 0 || a > sweep) return;
    const double f = a / sweep, r = startRadius + (endRadius - startRadius) * f;
    const double cs = std::cos(sense * a), sn = std::sin(sense * a);
    for (int k = 0; k < 3; k++) {
      double p = centre[k] + r * (cs * u[k] + sn * v[k]) + f * travel * w[k];
      min[k] = std::min(min[k], p);
      max[k] = std::max(max[k], p);
    }
  };
  // Coordinate k is c + r A cos(sense a - phi) + a travel w / sweep: its
  // derivative is 0 where sin(sense a - phi) = sense travel w / (sweep r A).
  for (int k = 0; k < 3; k++) {
    const double amplitude = std::hypot(u[k], v[k]) * startRadius;
    if (!(amplitude > 0)) continue;
    const double q = sense * travel * w[k] / (sweep * amplitude);
    if (std::fabs(q) > 1) continue;
    const double phi = std::atan2(v[k], u[k]), s = std::asin(q);
    for (double t : {phi + s, phi + kPi - s}) {
      // t is sense a, up to whole turns.
      double a = sense * t;
      a -= kTwoPi * std::floor(a / kTwoPi);
      for (; a <= sweep; a += kTwoPi) Include(a);
    }
  }
}

void ComputeToolArcExtent(int direction, const double start[2], const double end[2],
                          const double centre[2], double radius, double sweep, double toolRadius,
                          double min[2], double max[2]) {
  double r = radius + toolRadius, t = toolRadius;
  if (std::fabs(kTwoPi - sweep) < 0.01) {
    for (int i = 0; i < 2; i++) {
      min[i] = centre[i] - r;
      max[i] = centre[i] + r;
    }
    return;
  }
  double u = start[0] - centre[0], v = start[1] - centre[1];
  double len = std::sqrt(u * u + v * v);
  if (len < 0.001) return;
  double cs = u / len, sn = v / len;
  min[0] = std::min(start[0] + t * cs, start[0] - t * cs);
  max[0] = std::max(start[0] + t * cs, start[0] - t * cs);
  min[1] = std::min(start[1] + t * sn, start[1] - t * sn);
  max[1] = std::max(start[1] + t * sn, start[1] - t * sn);

  // The end point widened on the two sides its quarter faces.
  int q = GetDirectionQuadrant(end, centre);
  bool cw = direction == 2;
  bool widenMaxX = false, widenMinX = false, widenMaxY = false, widenMinY = false;
  switch (q) {
    case 1: (cw ? widenMaxX : widenMinX) = true; (cw ? widenMinY : widenMaxY) = true; break;
    case 2: (cw ? widenMaxX : widenMinX) = true; (cw ? widenMaxY : widenMinY) = true; break;
    case 3: (cw ? widenMinX : widenMaxX) = true; (cw ? widenMaxY : widenMinY) = true; break;
    case 4: (cw ? widenMinX : widenMaxX) = true; (cw ? widenMinY : widenMaxY) = true; break;
    default: break;
  }
  if (widenMaxX) max[0] = std::max(max[0], end[0] + t);
  if (widenMinX) min[0] = std::min(min[0], end[0] - t);
  if (widenMaxY) max[1] = std::max(max[1], end[1] + t);
  if (widenMinY) min[1] = std::min(min[1], end[1] - t);

  double lo, hi;
  ArcInterval(direction, PlaneAngle(u, v), sweep, &lo, &hi);
  AxisCrossings c = FindCrossings(lo, hi, true);
  if (c.east) max[0] = centre[0] + r;
  if (c.north) max[1] = centre[1] + r;
  if (c.west) min[0] = centre[0] - r;
  if (c.south) min[1] = centre[1] - r;
}
