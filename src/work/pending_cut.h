// The cutting step still includes this name for the radius-mill and scribing
// kernels; they live in special_kernels.h.
#ifndef PAXLOM_WORK_PENDING_CUT_H
#define PAXLOM_WORK_PENDING_CUT_H

#include "work/special_kernels.h"

#endif
