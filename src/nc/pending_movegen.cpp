// Stand-in definitions; see pending_movegen.h.
#include "nc/pending_movegen.h"

#include "nc/interpreter.h"
#include "nc/pending_ncread.h"

double gCornerArcCentre[3] = {0.0, 0.0, 0.0};
NurbsCurve gNurbsCurve = {nullptr, nullptr, nullptr, nullptr, nullptr, 4, 0, 0};

void StartCutterCompensation() { gCompState = 0; }
void NextCompensatedMove() { gCompState = 0; }
void ShiftBlockStates() {}
void NextMoveWithLookAhead() { gProgramEndState = 2; }

void ExpandDrillCycle(int32_t, const double[3], double[3], const double *, const double *,
                      const double *, const double *, const int32_t *, const int32_t *,
                      const int32_t *, const double *, const double *, const int32_t *,
                      const int32_t *, int32_t *count, int32_t[], double[][3], int32_t *status) {
  *count = 0;
  *status = 0;
}
