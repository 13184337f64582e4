// Height query that the rapid splitting of "G00MODE" UNKNOWN uses before the
// height queries land.
#ifndef PAXLOM_WORK_PENDING_MOVEGEN_H
#define PAXLOM_WORK_PENDING_MOVEGEN_H

// 1 and the node's machine XY in out when a node of the XY box of p0 and p1
// lies above the tool tip at z, else 0. Stand-in: nothing above (0).
int FindCellAboveInBox(const double p0[3], const double p1[3], double z, double out[2]);

#endif
