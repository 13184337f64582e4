// Stand-ins for interpreter state and functions that the NC source and the
// block filters use before the interpreter lands. Values are the documented
// defaults; functions do the least harmful thing.
#ifndef PAXLOM_NC_PENDING_NCREAD_H
#define PAXLOM_NC_PENDING_NCREAD_H

#include <cstdint>

#include "nc/pending_grid.h"

struct NcModalState {
  int32_t incremental;  // 0 G90, 1 G91
  int32_t cycleCode;     // active canned cycle, 80 none
  int32_t mCode;         // last M number of the block, -1 none
  int32_t toolWord;      // last T number
  int32_t selectedTool;  // tool to be made current at the next change
  int32_t dNumber, hNumber;
  int32_t spindleDir;  // M3 +1, M4 -1, M5 0
  double feed;         // last F
  double dwell;        // seconds
  int32_t lengthDir;   // G43 +1, G44 -1, G49 0
  double lengthOffset;
  int32_t refReturn;  // per block: 0 none, 1 G28/G30, 2 G29, 3 G27
};
extern NcModalState gNcModalState;
extern int32_t gPlane;            // 17, 18, 19 (negative when reversed)
extern int32_t gProgramEndState;  // 0 running, 1 end with sub-moves pending, 2 ended
extern int32_t gNcErrorCode;
extern int32_t gCompState;  // cutter compensation, 0 off

struct CurrentMove {
  int32_t lineNo;
  int32_t motion;  // 0 rapid, 1 line, 2 CW, 3 CCW, 132 NURBS
  double start[3], end[3], centre[3];
  double startDir[3], endDir[3];
  double startRadius, endRadius, sweep, length, feed;
  double arcNormal[3], arcPerpDir[3];
  double machineStart[3], machineEnd[3], machineCentre[3];
};
extern CurrentMove gCurrentMove;

struct SegmentList {
  int32_t count;
  int32_t served;
};
extern SegmentList gSegmentList;

extern int32_t gActiveWorkOffsetIndex;
extern int32_t gAlarmRaised;
extern double gLocalOffsets[201][3];
extern double gG92Shift[3];

void SelectPlaneAxes();
void DefineToolFromComment();

#endif
