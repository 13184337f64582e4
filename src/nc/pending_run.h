// Stand-ins for the interpreter, move generator and NURBS functions that the
// cutting run calls, until their owners land. Values are the documented
// defaults; functions do the least harmful thing.
#ifndef PAXLOM_NC_PENDING_RUN_H
#define PAXLOM_NC_PENDING_RUN_H

#include <cstdint>
#include <cstdio>

#include "nc/alarms.h"
#include "nc/comp_lookahead.h"  // HasPendingCompSegments
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "nc/pending_movegen.h"
#include "nc/pending_ncread.h"
#include "nc/pending_reports.h"
#include "view/view_state.h"  // WindowHandle

// ---- interpreter and move generator ----
extern double gPendingLengthShift;    // the Z shift a pending length change still owes
extern double gArcNormalTravel;  // normal-axis travel of an arc in a rotated plane

// ---- NURBS ----
void EvaluateBsplineBasis(int32_t order, int32_t ignored, const double knots[], int32_t span, double u, double out[]);
double MeasureNurbsSpan(int32_t span);

void ResetPendingNcForRun();

#endif
