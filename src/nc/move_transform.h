// Position transforms of a move: AdvanceBlockPosition turns the programmed
// move of gCurrentMove into the machine-side move that is cut, with the
// tool-length offset, the nested G68 rotations and the G51.1 mirror (and the
// arc-direction swap a mirror makes). The active work offset is not added
// here; whoever places the move on the work model adds it. Called by the run
// loop and the data check after NextMove, and for single points by the NURBS
// display.
#ifndef PAXLOM_NC_MOVE_TRANSFORM_H
#define PAXLOM_NC_MOVE_TRANSFORM_H

#include <cstdint>

struct CurrentMove;

// Sets machineStart, machineEnd and machineCentre of gCurrentMove and, for
// arcs, carries the centre, start direction and plane normal along.
void AdvanceBlockPosition();
// Rotates the coordinates axes[0] and axes[1] of point by (cos, sin) about
// centre, in the form the first rotation level asks for (in the plane, or
// about an axis chosen by I/J/K).
void RotatePlanePoint(double point[3], const int32_t axes[3], double cos, double sin,
                      const double centre[3]);
// Rotates the two named components of a direction.
void RotatePairInVector(double v[3], const int32_t axes[2], double cos, double sin);
// The rotation (every active level, last first) and the mirror of a point.
void TransformPoint(double point[3]);
// TransformPoint for every control point of the NURBS curve.
void TransformPointList();
// An arc's travel along its own plane normal, machine start to end: the
// helical rise of an arc in a rotated plane.
double ArcNormalTravel(const CurrentMove &m);

#endif
