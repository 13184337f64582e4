// Interference report state that the title reads before the reports land.
#ifndef PAXLOM_NC_PENDING_PROGRESS_H
#define PAXLOM_NC_PENDING_PROGRESS_H

#include <cstdint>

extern int32_t gInterferenceState;  // 0 nothing, 1 recorded in this step, 2 written

#endif
