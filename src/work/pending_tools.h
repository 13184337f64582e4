// Cutting-engine globals that the current tool uses; the contact extent now
// lives with the cutting step.
#ifndef PAXLOM_WORK_PENDING_TOOLS_H
#define PAXLOM_WORK_PENDING_TOOLS_H

#include "work/cut_step.h"

void ResetPendingWorkForTools();

#endif
