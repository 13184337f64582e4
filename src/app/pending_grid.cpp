// Definition of pending_grid.h.
#include "app/pending_grid.h"

int32_t gBatchMode = 0;
