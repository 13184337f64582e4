// NURBS and read plug-in state that the alarm texts and the data check read
// before their owners land. Values are the documented
// initial values; functions do the least harmful thing.
#ifndef PAXLOM_NC_PENDING_REPORTS_H
#define PAXLOM_NC_PENDING_REPORTS_H

#include <cstdint>

#include "nc/comp_lookahead.h"  // HasPendingCompSegmentsAtEnd
#include "nc/move_gen.h"        // NextMove, gStartCodeSeen, gStartCodeBlock
#include "nc/move_transform.h"  // AdvanceBlockPosition
#include "nc/pending_ncread.h"

extern int32_t gNurbsBuffersAllocated;

// Stand-in: a curve of no length.
double MeasureNurbsCurve();
void FreeNurbsBuffers();

void ResetPendingNcForReports();

#endif
