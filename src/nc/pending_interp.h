// Stand-ins for globals and functions of the canned cycles and NURBS curves
// that the interpreter uses before their owners land. Values are the
// documented defaults; functions do the least harmful thing.
#ifndef PAXLOM_NC_PENDING_INTERP_H
#define PAXLOM_NC_PENDING_INTERP_H

#include <cstdint>

// NURBS: knot letter of the block being read ('K' for G06.2, 'Q' for G132).
extern char gNurbsKnotLetter;
// Stand-in: reads nothing.
void ReadNurbsBlocks(int32_t position);

// Canned cycles: the feed of a HEIDENHAIN cycle (its feed parameter).
extern double gCycleFeed;
// Stand-in: reads nothing.
void ReadCycleParameterWord(int32_t *position, const char *block);

#endif
