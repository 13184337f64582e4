// Stand-ins for globals and functions of the NURBS curves
// that the interpreter uses before their owners land. Values are the
// documented defaults; functions do the least harmful thing.
#ifndef PAXLOM_NC_PENDING_INTERP_H
#define PAXLOM_NC_PENDING_INTERP_H

#include <cstdint>

// NURBS: knot letter of the block being read ('K' for G06.2, 'Q' for G132).
extern char gNurbsKnotLetter;
// Stand-in: reads nothing.
void ReadNurbsBlocks(int32_t position);

#endif
