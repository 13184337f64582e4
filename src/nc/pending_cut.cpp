// Initial values of the globals declared in pending_cut.h.
#include "nc/pending_cut.h"

double gArborLengthLimit = 0;
double gNeededUnderHeadLength = 0;
double gNeededExtraLength = 0;
double gMaxCutHeight = 0;
double gMaxChipWidth = 0;
double gNeededTaperSlope = 0;

void ResetPendingNcForCut() {
  gArborLengthLimit = gNeededUnderHeadLength = gNeededExtraLength = 0;
  gMaxCutHeight = gMaxChipWidth = gNeededTaperSlope = 0;
}
