// Move and tool-requirement values that the cutting kernels read and widen,
// declared here until the move generator and the tool requirement list land.
#ifndef PAXLOM_NC_PENDING_CUT_H
#define PAXLOM_NC_PENDING_CUT_H

#include <cstdint>

#include "nc/move_gen.h"
#include "nc/pending_ncread.h"


// Per-tool maxima of the compute checks; reset after each requirement line.
extern double gArborLengthLimit;  // -1: no length is possible
extern double gNeededUnderHeadLength;
extern double gNeededExtraLength;
extern double gMaxCutHeight;
extern double gMaxChipWidth;
extern double gNeededTaperSlope;

void ResetPendingNcForCut();

#endif
