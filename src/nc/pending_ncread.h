// Stand-ins for interpreter state and functions that the NC source and the
// block filters use before the interpreter lands. Values are the documented
// defaults; functions do the least harmful thing.
#ifndef PAXLOM_NC_PENDING_NCREAD_H
#define PAXLOM_NC_PENDING_NCREAD_H

#include <cstdint>

#include "nc/pending_grid.h"

struct NcModalState {
  int32_t incremental;  // 0 G90, 1 G91
};
extern NcModalState gNcModalState;
extern int32_t gPlane;            // 17, 18, 19 (negative when reversed)
extern int32_t gProgramEndState;  // 0 running, 1 end with sub-moves pending, 2 ended
extern int32_t gNcErrorCode;
extern int32_t gCompState;  // cutter compensation, 0 off

struct CurrentMove {
  int32_t lineNo;
  int32_t motion;  // MOTION: 0 rapid, 1 line, 2/3 arcs
  double feed;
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
