// Stand-ins for the work offset's band records, whose arrays start-up
// allocates before the offset lands. Fields follow the record's documented
// order.
#ifndef PAXLOM_WORK_PENDING_MAINWND_H
#define PAXLOM_WORK_PENDING_MAINWND_H

#include <cstdint>

struct OffsetBand {
  int32_t firstRow;
  int32_t endRow;  // exclusive
  int32_t hasThread;
};

extern OffsetBand *gOffsetBands;    // "threadno" records
extern uint32_t *gOffsetExitCodes;  // one per offset worker

#endif
