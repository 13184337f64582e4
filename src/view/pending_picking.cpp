// Stand-ins of pending_picking.h.
#include "view/pending_picking.h"

int32_t gStrokeLastCol = -1, gStrokeLastRow = -1;

void ResetPendingViewForPicking() { gStrokeLastCol = gStrokeLastRow = -1; }
