// Plane geometry of the cutter compensation: where two offset elements meet
// (line with line, line with arc, arc with arc) and the extra points that
// carry the tool round an outside corner. Pure functions of their arguments
// in the plane axes given; the third coordinate of a result is interpolated
// along its element. Called by the corner resolution of compensation.cpp.
#include <cmath>

#include "nc/compensation.h"
#include "nc/interpreter.h"

namespace {

const double kTwoPi = 6.283185307179586;
const double kPi = 3.141592653589793;
// Parameters this close outside [0, 1] still count as inside: a meeting
// exactly at an element's end must not be lost to rounding.
const double kRangeSlack = 1e-9;

int InRange(double u) { return u >= -kRangeSlack && u <= 1.0 + kRangeSlack; }
int IsLine(int32_t motion) { return motion == MOTION_RAPID || motion == MOTION_LINE; }

double Along(const double start[3], const double end[3], int32_t axis, double u) {
  return start[axis] + u * (end[axis] - start[axis]);
}

// The normal axis: the one that is neither plane axis.
int32_t NormalAxis(int32_t a1, int32_t a2) { return 3 - a1 - a2; }

// A meeting point with its parameter along each element.
struct Meeting {
  double p1, p2;  // plane coordinates
  double s, t;
};

void StoreMeeting(const Meeting &m, int32_t a1, int32_t a2, const double start1[3], const double end1[3],
                  const double start2[3], const double end2[3], double *s, double *t, double point1[3],
                  double point2[3]) {
  const int32_t n = NormalAxis(a1, a2);
  *s = m.s;
  *t = m.t;
  point1[a1] = point2[a1] = m.p1;
  point1[a2] = point2[a2] = m.p2;
  point1[n] = Along(start1, end1, n, m.s);
  point2[n] = Along(start2, end2, n, m.t);
}

// Of the candidates, the one within both elements that lies nearest the
// corner (the end of the first element, the start of the second). Returns
// the status: 0 taken, -1 none within both (the first candidate is stored).
int32_t TakeNearestMeeting(const Meeting *c, int count, Meeting *out) {
  int best = -1;
  for (int i = 0; i < count; i++) {
    if (!InRange(c[i].s) || !InRange(c[i].t)) continue;
    if (best < 0 || (1.0 - c[i].s) + c[i].t < (1.0 - c[best].s) + c[best].t) best = i;
  }
  if (best < 0) {
    *out = c[0];
    return -1;
  }
  *out = c[best];
  return 0;
}

// Line from ls to le against an arc; u is the line's parameter, the arc's is
// returned in the meeting's s or t as lineFirst says.
int32_t MeetLineArc(const double ls[3], const double le[3], int32_t arcMotion, const double as[3], const double ae[3],
                    const double centre[3], double radius, int32_t a1, int32_t a2, int lineFirst, Meeting out[2],
                    int *count) {
  *count = 0;
  const double r = std::fabs(radius);
  const double d1 = le[a1] - ls[a1], d2 = le[a2] - ls[a2];
  const double len2 = d1 * d1 + d2 * d2;
  if (r == 0 || len2 == 0) return -2;
  const double foot = ((centre[a1] - ls[a1]) * d1 + (centre[a2] - ls[a2]) * d2) / len2;
  const double f1 = ls[a1] + foot * d1 - centre[a1], f2 = ls[a2] + foot * d2 - centre[a2];
  const double dist2 = f1 * f1 + f2 * f2;
  if (dist2 > r * r) return -1;
  const double h = std::sqrt(r * r - dist2) / std::sqrt(len2);
  double u[2] = {foot - h, foot + h};
  const int n = h == 0 ? 1 : 2;
  for (int i = 0; i < n; i++) {
    if (u[i] < -kRangeSlack || u[i] > 1.0 + kRangeSlack) continue;
    double p[3] = {0, 0, 0};
    p[a1] = ls[a1] + u[i] * d1;
    p[a2] = ls[a2] + u[i] * d2;
    const double w = ArcParameterOf(arcMotion, centre, as, ae, p, a1, a2);
    Meeting &m = out[(*count)++];
    m.p1 = p[a1];
    m.p2 = p[a2];
    m.s = lineFirst ? u[i] : w;
    m.t = lineFirst ? w : u[i];
  }
  return *count > 0 ? 0 : -1;
}

int32_t MeetArcArc(int32_t motion1, const double s1[3], const double e1[3], const double c1[3], double radius1,
                   int32_t motion2, const double s2[3], const double e2[3], const double c2[3], double radius2,
                   int32_t a1, int32_t a2, Meeting out[2], int *count) {
  *count = 0;
  const double r1 = std::fabs(radius1), r2 = std::fabs(radius2);
  const double d1 = c2[a1] - c1[a1], d2 = c2[a2] - c1[a2];
  const double dist = std::hypot(d1, d2);
  // Concentric, apart, or one circle inside the other: no points.
  if (r1 == 0 || r2 == 0 || dist == 0 || r1 + r2 < dist || dist < std::fabs(r1 - r2)) return -2;
  const double a = (r1 * r1 - r2 * r2 + dist * dist) / (2 * dist);
  const double hh = r1 * r1 - a * a;
  const double h = hh > 0 ? std::sqrt(hh) : 0.0;
  const double b1 = c1[a1] + a * d1 / dist, b2 = c1[a2] + a * d2 / dist;
  const int n = h == 0 ? 1 : 2;
  for (int i = 0; i < n; i++) {
    const double sign = i == 0 ? -1.0 : 1.0;
    double p[3] = {0, 0, 0};
    p[a1] = b1 - sign * h * d2 / dist;
    p[a2] = b2 + sign * h * d1 / dist;
    Meeting &m = out[(*count)++];
    m.p1 = p[a1];
    m.p2 = p[a2];
    m.s = ArcParameterOf(motion1, c1, s1, e1, p, a1, a2);
    m.t = ArcParameterOf(motion2, c2, s2, e2, p, a1, a2);
  }
  return 0;
}

}  // namespace

double ArcAngleBetween(int32_t motion, const double centre[3], const double a[3], const double b[3], int32_t axis1,
                       int32_t axis2) {
  const double ua = a[axis1] - centre[axis1], va = a[axis2] - centre[axis2];
  const double ub = b[axis1] - centre[axis1], vb = b[axis2] - centre[axis2];
  double angle = std::atan2(ua * vb - va * ub, ua * ub + va * vb);  // counter-clockwise, (-pi, pi]
  if (motion == MOTION_CW) angle = -angle;
  if (angle < 0) angle += kTwoPi;
  if (angle >= kTwoPi) angle = 0;
  return angle;
}

double ArcParameterOf(int32_t motion, const double centre[3], const double start[3], const double end[3],
                      const double point[3], int32_t axis1, int32_t axis2) {
  double sweep = ArcAngleBetween(motion, centre, start, end, axis1, axis2);
  const int same = start[axis1] == end[axis1] && start[axis2] == end[axis2];
  if (same || sweep == 0) sweep = kTwoPi;
  const double full = kTwoPi / sweep;
  double u = ArcAngleBetween(motion, centre, start, point, axis1, axis2) / sweep;
  if (u > (full + 1) / 2) u -= full;
  return u;
}

void IntersectPathElements(int32_t motion1, const double start1[3], const double end1[3], const double centre1[3],
                           double radius1, int32_t motion2, const double start2[3], const double end2[3],
                           const double centre2[3], double radius2, int32_t axis1, int32_t axis2, int32_t *found,
                           double *s, double *t, double point1[3], double point2[3], int32_t *status) {
  const int32_t a1 = axis1, a2 = axis2;
  Meeting c[2];
  int count = 0;
  int32_t result;
  *found = 0;
  if (IsLine(motion1) && IsLine(motion2)) {
    const double dA1 = end1[a1] - start1[a1], dA2 = end1[a2] - start1[a2];
    const double dB1 = end2[a1] - start2[a1], dB2 = end2[a2] - start2[a2];
    const double den = dB2 * dA1 - dB1 * dA2;
    if (den == 0) {
      *status = -2;
      return;
    }
    Meeting &m = c[count++];
    m.s = ((start2[a1] - start1[a1]) * dB2 - (start2[a2] - start1[a2]) * dB1) / den;
    m.p1 = start1[a1] + m.s * dA1;
    m.p2 = start1[a2] + m.s * dA2;
    m.t = std::fabs(dB1) >= std::fabs(dB2) ? (m.p1 - start2[a1]) / dB1 : (m.p2 - start2[a2]) / dB2;
    result = 0;
  } else if (IsLine(motion1)) {
    result = MeetLineArc(start1, end1, motion2, start2, end2, centre2, radius2, a1, a2, 1, c, &count);
  } else if (IsLine(motion2)) {
    result = MeetLineArc(start2, end2, motion1, start1, end1, centre1, radius1, a1, a2, 0, c, &count);
  } else {
    result = MeetArcArc(motion1, start1, end1, centre1, radius1, motion2, start2, end2, centre2, radius2, a1, a2, c,
                        &count);
  }
  if (count == 0) {
    *status = result < 0 ? result : -1;
    return;
  }
  Meeting m;
  *status = TakeNearestMeeting(c, count, &m);
  *found = 1;
  StoreMeeting(m, a1, a2, start1, end1, start2, end2, s, t, point1, point2);
}

void AddRadiusCompCorner(int32_t kind, const double p1[3], const double p2[3], const double corner[3], double r,
                         int32_t axis1, int32_t axis2, int32_t *count, double points[][3], int32_t *status) {
  const int32_t a1 = axis1, a2 = axis2;
  *status = 0;
  *count = 0;
  auto add = [&](const double p[3]) {
    for (int i = 0; i < 3; i++) points[*count][i] = p[i];
    (*count)++;
  };
  if (std::fabs(p1[a1] - p2[a1]) + std::fabs(p1[a2] - p2[a2]) < 0.001) {
    add(p2);
    return;
  }
  const double u1 = p1[a1] - corner[a1], u2 = p1[a2] - corner[a2];
  const double w1 = p2[a1] - corner[a1], w2 = p2[a2] - corner[a2];
  const double cosine = (u1 * w1 + u2 * w2) / (r * r);
  if (!(cosine < 1.0)) {
    add(p2);
    return;
  }
  double theta = std::acos(cosine < -1.0 ? -1.0 : cosine);
  const double turn = w2 * u1 - w1 * u2;
  if ((kind == 3 && turn < 0) || (kind == 2 && turn > 0)) theta = kTwoPi - theta;
  // Tangents of length r at both ends, pointing along the corner's way round.
  double t1a, t1b, t2a, t2b;
  if (kind == 2) {
    t1a = u2, t1b = -u1, t2a = w2, t2b = -w1;
  } else {
    t1a = -u2, t1b = u1, t2a = -w2, t2b = w1;
  }
  if (theta > kPi / 2) {
    double q1[3] = {p1[0], p1[1], p1[2]}, q2[3] = {p2[0], p2[1], p2[2]};
    q1[a1] += t1a;
    q1[a2] += t1b;
    q2[a1] -= t2a;
    q2[a2] -= t2b;
    add(q1);
    if (q2[a1] != q1[a1] || q2[a2] != q1[a2]) add(q2);
  } else {
    const double k = std::tan(theta / 2);
    double q[3] = {p1[0], p1[1], p1[2]};
    q[a1] += k * t1a;
    q[a2] += k * t1b;
    add(q);
  }
  add(p2);
}
