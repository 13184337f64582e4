// Batch-mode flag read by the view functions, until the command line lands.
#ifndef PAXLOM_APP_PENDING_GRID_H
#define PAXLOM_APP_PENDING_GRID_H

#include <cstdint>

extern int32_t gBatchMode;

#endif
