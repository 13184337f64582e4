// Stand-in for the NURBS curve that the move generator and the position
// transforms use before its owner lands.
#ifndef PAXLOM_NC_PENDING_MOVEGEN_H
#define PAXLOM_NC_PENDING_MOVEGEN_H

#include <cstdint>

// NURBS curve being read (buffers allocated on first use).
struct NurbsCurve {
  double *x, *y, *z, *weights;  // control points in the program frame
  double *knots;
  int32_t order;  // default 4
  int32_t controlCount;
  int32_t knotCount;
};
extern NurbsCurve gNurbsCurve;

#endif
