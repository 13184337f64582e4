// What a pick needs from parts not built yet: the last cell of a hand
// stroke and the distance from the work to the basic model.
#ifndef PAXLOM_VIEW_PENDING_PICKING_H
#define PAXLOM_VIEW_PENDING_PICKING_H

#include <cstdint>

extern int32_t gStrokeLastCol, gStrokeLastRow;  // -1: no stroke cell

// Stand-in: tells the user that the distance is not available and returns
// 1 (nothing measured); the outputs stay as they are.
int32_t MeasureToBasicModelInDmf(float *heightDifference, float *distance, double pointA[3], double pointB[3]);

void ResetPendingViewForPicking();

#endif
