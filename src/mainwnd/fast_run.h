// The cut of one move in a fast run (IDM_FAST_RUN_SKIP, IDM_FAST_RUN_RESULT):
// a horizontal line, any line of a ball mill and a plane arc without travel
// on its normal axis (XY for any tool, XZ and YZ for a ball mill) are swept
// whole by CutMoveSingleThread; every other move, every move of a radius
// mill or scribing tool, and an arc the sweep refuses, is stepped on the window thread with trunc(L / "PITCH(MOVE)" +
// 0.99) steps, one for a plunge. The run driver owns the rest of the fast
// run (start, block loop, pause, end) and calls this for every move it cuts.
#ifndef PAXLOM_MAINWND_FAST_RUN_H
#define PAXLOM_MAINWND_FAST_RUN_H

// Whether the current move (after AdvanceBlockPosition) is swept whole.
int IsMoveSweptWhole(const double delta[3], int pureZ);
// Cuts the current move; 0 the move is done, 1 a check ends the run, -1 the
// run was aborted (as CutMoveInSteps).
int CutFastMove(const double delta[3], int pureZ);

#endif
