// Stand-ins; see pending_reports.h.
#include "work/pending_reports.h"

int32_t gArborHit = 0, gTaperHit = 0, gAttachmentHit = 0, gOverLengthHit = 0, gOverChipHit = 0;
int32_t gMoveCutSomething = 0;

void ResetPendingWorkForReports() {
  gArborHit = gTaperHit = gAttachmentHit = gOverLengthHit = gOverChipHit = 0;
  gMoveCutSomething = 0;
}
