// Interpreter, move-generator and NURBS state that the alarm texts and the
// data check read before their owners land. Values are the documented
// initial values; functions do the least harmful thing.
#ifndef PAXLOM_NC_PENDING_REPORTS_H
#define PAXLOM_NC_PENDING_REPORTS_H

#include <cstdint>

#include "nc/pending_ncread.h"

extern double gSpindleSpeed;  // last S
extern int32_t gCode;         // last G number of the block (501 G50.1, 511 G51.1)
extern int32_t gRotationState;  // 0 off, 1 G68 read, 2 active, 3 G69 read
extern int32_t gDwellBlock;     // G04 in the block
extern int32_t gAxisWordInBlock;
extern int32_t gTargetGiven;
extern int32_t gRigidTapMode;  // M29 read
extern double gRigidTapSpeed, gRigidTapFeed;
extern int32_t gLengthOffsetPending;  // 1 G49 kept pending, 2 an axis word followed
extern int32_t gStartCodeSeen;   // an EOR line opened the program
extern int32_t gStartCodeBlock;  // this call met an EOR line
extern int32_t gNurbsBuffersAllocated;

// Stand-in: the program ends at once (program end state 2, no move).
void NextMove();
// Stand-in: modal state and start code back to their initial values.
void ResetNcState();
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
