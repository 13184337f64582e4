// Stand-ins for globals and functions of the canned cycles, NURBS curves,
// data check and alarms that the interpreter uses before
// their owners land. Values are the documented defaults; functions do the
// least harmful thing.
#ifndef PAXLOM_NC_PENDING_INTERP_H
#define PAXLOM_NC_PENDING_INTERP_H

#include <cstdint>

#include "nc/move_gen.h"  // gStartCodeSeen

// Data check: codes 0-199 read while the scan runs are marked used.
extern int32_t gDataCheckMode;
extern uint8_t gGCodeUsed[200];
extern uint8_t gMCodeUsed[200];

// Alarms: 0 nothing recorded in this step.
extern int32_t gInterferenceState;

// NURBS: knot letter of the block being read ('K' for G06.2, 'Q' for G132).
extern char gNurbsKnotLetter;
// Stand-in: reads nothing.
void ReadNurbsBlocks(int32_t position);

// Canned cycles: the feed of a HEIDENHAIN cycle (its feed parameter).
extern double gCycleFeed;
// Stand-in: reads nothing.
void ReadCycleParameterWord(int32_t *position, const char *block);

#endif
