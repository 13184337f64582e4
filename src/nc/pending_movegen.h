// Stand-ins for the cutter compensation, its look-ahead and the NURBS curve
// that the move generator drives before their owners land. They do the least
// harmful thing: no compensation.
#ifndef PAXLOM_NC_PENDING_MOVEGEN_H
#define PAXLOM_NC_PENDING_MOVEGEN_H

#include <cstdint>

// Compensation: centre of a G39 corner arc.
extern double gCornerArcCentre[3];

// Compensation start-up after a G41/G42 block. Stand-in: compensation is
// dropped (state 0) and the block's move stays as programmed.
void StartCutterCompensation();
// One move while compensation runs (states 1 and 2). Stand-in: compensation
// is dropped; no move.
void NextCompensatedMove();
// Stand-in: nothing to shift.
void ShiftBlockStates();
// "PRE READ" look-ahead. Stand-in: the moves of the one-block-ahead road,
// which are the look-ahead's own while compensation is off (and the
// compensation stand-ins above keep it off).
void NextMoveWithLookAhead();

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
