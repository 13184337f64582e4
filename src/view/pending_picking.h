// What a pick needs from parts not built yet: the last cell of a hand
// stroke.
#ifndef PAXLOM_VIEW_PENDING_PICKING_H
#define PAXLOM_VIEW_PENDING_PICKING_H

#include <cstdint>

extern int32_t gStrokeLastCol, gStrokeLastRow;  // -1: no stroke cell

void ResetPendingViewForPicking();

#endif
