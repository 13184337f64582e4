// The radius mill's compute-mode maximum of the tool requirement list,
// declared here until the requirement list lands.
#ifndef PAXLOM_NC_PENDING_KERNELS_H
#define PAXLOM_NC_PENDING_KERNELS_H

extern double gMaxCentreHeight;  // highest material above the flat centre; reset per requirement line

void ResetPendingNcForKernels();

#endif
