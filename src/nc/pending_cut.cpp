// Initial values of the globals declared in pending_cut.h.
#include "nc/pending_cut.h"

int32_t gMoveFromLookAhead = 0;
double gArborLengthLimit = 0;
double gNeededUnderHeadLength = 0;
double gNeededExtraLength = 0;
double gMaxCutHeight = 0;
double gMaxChipWidth = 0;
double gNeededTaperSlope = 0;

void ResetPendingNcForCut() {
  gMoveFromLookAhead = 0;
  gArborLengthLimit = gNeededUnderHeadLength = gNeededExtraLength = 0;
  gMaxCutHeight = gMaxChipWidth = gNeededTaperSlope = 0;
}
