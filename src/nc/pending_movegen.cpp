// Stand-in definitions; see pending_movegen.h.
#include "nc/pending_movegen.h"

#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "nc/pending_ncread.h"

double gCornerArcCentre[3] = {0.0, 0.0, 0.0};
NurbsCurve gNurbsCurve = {nullptr, nullptr, nullptr, nullptr, nullptr, 4, 0, 0};

void StartCutterCompensation() { gCompState = 0; }
void NextCompensatedMove() { gCompState = 0; }
void ShiftBlockStates() {}
void NextMoveWithLookAhead() { NextMoveOneBlockAhead(); }
