// NURBS curves: a G06.2 block (knots after K) or a G132 block (knots after
// Q) starts a rational B-spline that the program gives over several blocks,
// one control point a block (coordinates, weight R, knot), then blocks with
// the remaining knots only. The interpreter reads the whole curve here and
// hands on one move of motion MOTION_NURBS; the run steps along the curve
// span by span, the data check measures it and the path display draws it
// (DrawNurbsCurve, in the view).
//
// This file holds the curve, its reader and the evaluation; it does not cut
// or draw. The sizes of the tables are fixed: a curve that does not fit them
// is an NC error, never a write past them.
#ifndef PAXLOM_NC_NURBS_H
#define PAXLOM_NC_NURBS_H

#include <cstdint>

enum {
  NURBS_CONTROL_POINTS_MAX = 1000,
  NURBS_KNOTS_MAX = 1010,
  NURBS_ORDER_MAX = 17,  // the width of the basis triangle
  NURBS_ORDER_DEFAULT = 4,
};

// The curve being read or run, in the program's frame. The buffers are
// there while gNurbsBuffersAllocated is set (null otherwise).
struct NurbsCurve {
  double *x, *y, *z, *weights;  // control points
  double *knots;
  int32_t order;  // P; 4 unless the first block gives another
  int32_t controlCount;
  int32_t knotCount;  // controlCount + order for a complete curve
};
extern NurbsCurve gNurbsCurve;
extern int32_t gNurbsBuffersAllocated;
// The knot letter of the curve being read: 'K' for G06.2, 'Q' for G132.
extern char gNurbsKnotLetter;

void AllocNurbsBuffers();
void FreeNurbsBuffers();

// Reads the curve from gBlockText at position (just after the G word) and
// from the blocks that follow (NextBlock), leaving the last control point as
// the move's target. NC error 7 (at the word) for an order outside
// 1..NURBS_ORDER_MAX or a curve larger than the tables.
void ReadNurbsBlocks(int32_t position);
// The same for a block held elsewhere (the interpreter's argument).
void ReadNurbsBlocksFrom(const char *block, int32_t position);

// The order non-zero basis values at u in knot span `span` (knots[span] <= u
// <= knots[span + 1]), Cox-de Boor in a triangle; out[k] belongs to control
// point span - order + 1 + k. A quotient whose two knots are equal counts 0.
// An order outside 1..NURBS_ORDER_MAX gives no values.
void EvaluateBsplineBasis(int32_t order, int32_t ignored, const double knots[], int32_t span, double u,
                          double out[]);
// The curve point at u in span `span`: the weighted sum of the span's control
// points over the sum of the weights. 0 (point unchanged) when the span is
// outside the curve or the weights add up to 0.
int32_t EvaluateNurbsPoint(int32_t span, double u, double point[3]);
// One span's length: the polyline through its points at 0, 1/10 ... 1 of the
// span.
double MeasureNurbsSpan(int32_t span);
// The sum of the spans order - 1 ... knotCount - order - 1 whose knots differ.
double MeasureNurbsCurve();

#endif
