// Canned drilling cycles: a cycle block with an axis word becomes a list of
// rapid and feed points along the tool axis (positioning, R level, the
// drilling or pecking, the return, and further holes of a G91 K/L repeat),
// which the move generator then serves one move per call. Also the
// HEIDENHAIN cycle parameters (numbered P words).
//
// The interpreter keeps the cycle's words (bottom, R, Q, repeat, return
// level); this file only turns them into points. It does not cut or move
// anything. Called by NextMove (move_gen.cpp) and by the P-word reader.
#ifndef PAXLOM_NC_DRILL_CYCLES_H
#define PAXLOM_NC_DRILL_CYCLES_H

#include <cstdint>

enum {
  CYCLE_POINTS_MAX = 1000,    // the segment list's room
  CYCLE_PECK_POINTS_MAX = 995,  // a peck loop ends once the list holds more
  CYCLE_STATUS_DONE = 0,
  CYCLE_STATUS_LIST_FULL = -1,  // holes were left out for lack of room
};

// Feed of a HEIDENHAIN cycle (its feed parameter), used by the M99 call.
extern double gCycleFeed;

// Fills kinds/points (0 rapid, 1 feed) with the cycle's moves from `start`;
// *count points, never more than CYCLE_POINTS_MAX. `end` is advanced to the
// last hole when holes repeat. The dwell is not used here. *status is
// CYCLE_STATUS_DONE, or CYCLE_STATUS_LIST_FULL when holes did not fit.
void ExpandDrillCycle(int32_t code, const double start[3], double end[3], const double *bottom,
                      const double *r, const double *q, const double *dwell, const int32_t *repeat,
                      const int32_t *incremental, const int32_t *returnLevel,
                      const double *initialLevel, const double *ospLevel, const int32_t *axis1,
                      const int32_t *axis2, int32_t *count, int32_t kinds[], double points[][3],
                      int32_t *status);

// Holes the last ExpandDrillCycle put in the list.
int32_t DrillCycleHolesDone();

// HEIDENHAIN P word; *position is on the character after "P". "P01" is the
// set-up clearance (gCycleRLevel), "P02" the depth (gCycleBottom, also an
// axis word), then for G73/G83 the peck, dwell and feed, for the other
// cycles the dwell and feed.
void ReadCycleParameterWord(int32_t *position, const char *block);

// Back to the start values before a run.
void ResetDrillCycleState();

#endif
