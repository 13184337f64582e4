// Move-generator and NURBS state that the alarm texts and the
// data check read before their owners land. Values are the documented
// initial values; functions do the least harmful thing.
#ifndef PAXLOM_NC_PENDING_REPORTS_H
#define PAXLOM_NC_PENDING_REPORTS_H

#include <cstdint>

#include "nc/pending_ncread.h"

extern int32_t gStartCodeSeen;   // an EOR line opened the program
extern int32_t gStartCodeBlock;  // this call met an EOR line
extern int32_t gNurbsBuffersAllocated;

// Stand-in: the program ends at once (program end state 2, no move).
void NextMove();
// Stand-in: no compensated segments are held back.
int HasPendingCompSegmentsAtEnd();
// Stand-in: machine start, end and centre equal the program's (no offset,
// rotation or mirror).
void AdvanceBlockPosition();
// Stand-in: a curve of no length.
double MeasureNurbsCurve();
// Stand-in: the read plug-in's start entry; nothing is opened.
void DefineToolFromPathReader();
void FreeNurbsBuffers();

void ResetPendingNcForReports();

#endif
