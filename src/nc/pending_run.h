// Stand-ins for the interpreter, move generator, NC output and report
// functions that the cutting run calls, until their owners land. Values are
// the documented defaults; functions do the least harmful thing (the move
// generator ends the program at once, the writers write nothing).
#ifndef PAXLOM_NC_PENDING_RUN_H
#define PAXLOM_NC_PENDING_RUN_H

#include <cstdint>
#include <cstdio>

#include "nc/alarms.h"
#include "nc/comp_lookahead.h"  // HasPendingCompSegments
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "nc/pending_movegen.h"
#include "nc/pending_cut.h"
#include "nc/pending_ncread.h"
#include "nc/pending_reports.h"
#include "view/view_state.h"  // WindowHandle

// ---- interpreter and move generator ----
extern double gPendingLengthShift;    // the Z shift a pending length change still owes
extern double gArcNormalTravel;  // normal-axis travel of an arc in a rotated plane

// ---- NURBS ----
void EvaluateBsplineBasis(int32_t order, int32_t ignored, const double knots[], int32_t span, double u, double out[]);
double MeasureNurbsSpan(int32_t span);

// ---- optimised NC and cut data ----
extern FILE *gOptNcFile;
extern FILE *gCutDataFile;
extern char gOptNcPath[260];
extern char gCutDataPath[260];
void OpenNcOutputs();
void CloseNcOutputs();
void EmitNcMove(int32_t stepKind, int32_t stepNo);
// What EmitNcMove was handed since the last reset, so that the run's air
// and cutting decisions can be seen before the real output exists.
struct EmittedNcMoves {
  int32_t airSteps, cutSteps, lastStepNo;
};
extern EmittedNcMoves gEmittedNcMoves;
void FinishNcBlock();
void WriteNcStartBlock();

// ---- tool requirement list ----
extern double gMaxCentreHeight;  // the others are in pending_cut.h
extern int32_t gToolMoved;
void WriteToolUsageLine(int32_t stopped, int32_t alarm);

void ResetPendingNcForRun();

#endif
