// Definition of pending_grid.h.
#include "mainwnd/pending_grid.h"

int32_t gCtrlHeld = 0;
