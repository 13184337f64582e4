// Stand-ins for the worker band records of the cutting step and the work
// offset, whose arrays start-up allocates before those parts land. Fields
// follow the records' documented order.
#ifndef PAXLOM_WORK_PENDING_MAINWND_H
#define PAXLOM_WORK_PENDING_MAINWND_H

#include <cstdint>

struct CutBand {
  int32_t firstRow;
  int32_t lastRow;  // inclusive
  int32_t state;
  int32_t hasThread;
};
struct OffsetBand {
  int32_t firstRow;
  int32_t endRow;  // exclusive
  int32_t hasThread;
};

extern CutBand *gCutBands;            // "threadnc" records
extern OffsetBand *gOffsetBands;      // "threadno" records
extern void **gCutWorkerHandles;      // max("threadnc", "threadno") handles
extern uint32_t *gOffsetExitCodes;    // one per offset worker

#endif
