// Hit flags of the last cutting step that the interference checks read,
// declared here until the cutting step lands.
#ifndef PAXLOM_WORK_PENDING_REPORTS_H
#define PAXLOM_WORK_PENDING_REPORTS_H

#include <cstdint>

#include "work/pending_tools.h"  // gContactExtent

extern int32_t gArborHit, gTaperHit, gAttachmentHit, gOverLengthHit, gOverChipHit;
extern int32_t gMoveCutSomething;

void ResetPendingWorkForReports();

#endif
