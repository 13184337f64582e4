// Stand-in values of pending_kernels.h.
#include "nc/pending_kernels.h"

double gMaxCentreHeight = 0;

void ResetPendingNcForKernels() { gMaxCentreHeight = 0; }
