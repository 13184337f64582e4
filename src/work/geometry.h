// Small numeric functions shared across subsystems: three-vector arithmetic
// on double[3], rounding half away from zero, and the bounding boxes of
// circular arcs (with and without a tool radius) that the fast-run sweep and
// the data check use to limit their work.
#ifndef PAXLOM_WORK_GEOMETRY_H
#define PAXLOM_WORK_GEOMETRY_H

#include <cstdint>

void AddVec3(const double a[3], const double b[3], double out[3]);
void SubVec3(const double a[3], const double b[3], double out[3]);
void CrossVec3(const double a[3], const double b[3], double out[3]);
double DotVec3(const double a[3], const double b[3]);
double LengthVec3(const double a[3]);
double DistanceVec3(const double p[3], const double q[3]);
int64_t RoundHalfAway(double x);

// 0 when the XY distance is below 0.001, else 1-4 by the quarter of the
// angle of (point - from). Reads X and Y only.
int GetDirectionQuadrant(const double *point, const double *from);

// direction: 2 clockwise, 3 counter-clockwise; sweep in radians, positive.
void ComputeArcExtent(int axis1, int axis2, int normalAxis, int direction, const double start[3],
                      const double end[3], const double centre[3], double radius, double sweep,
                      double min[3], double max[3]);
// The same for an arc whose radius goes from startRadius to endRadius in
// step with the angle swept (I/J that give two radii), as it is cut.
void ComputeSpiralArcExtent(int axis1, int axis2, int normalAxis, int direction, const double start[3],
                            const double end[3], const double centre[3], double startRadius, double endRadius,
                            double sweep, double min[3], double max[3]);
// The box of an arc stepped in a rotated plane: the points
// centre + r (cos a u + sin a v) + f travel w, f = |a| / sweep, a from 0 to
// the sweep (negative for a clockwise arc, direction 2), r from startRadius
// to endRadius with f. u, v and w are unit vectors; start and end are the
// move's ends.
void ComputeTiltedArcExtent(int direction, const double start[3], const double end[3], const double centre[3],
                            const double u[3], const double v[3], const double w[3], double startRadius,
                            double endRadius, double sweep, double travel, double min[3], double max[3]);
void ComputeToolArcExtent(int direction, const double start[2], const double end[2],
                          const double centre[2], double radius, double sweep, double toolRadius,
                          double min[2], double max[2]);

#endif
