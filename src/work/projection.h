// Projection of a grid-local point (X and Y relative to the grid origin, Z
// absolute) to pixels of the current view. The kernels re-project each node
// they lower; the view projects boxes and outlines. Reads the view state and
// evaluates no trigonometric function.
#ifndef PAXLOM_WORK_PROJECTION_H
#define PAXLOM_WORK_PROJECTION_H

#include <cstdint>

// 16-bit results, clamped into the int16 range.
void ProjectPointShort(double x, double y, double z, int16_t *sx, int16_t *sy);
// 32-bit results, clamped into the int32 range.
void ProjectPointInt(double x, double y, double z, int32_t *sx, int32_t *sy);

// Truncates toward zero and clamps into [lo, hi]; NaN gives 0.
int32_t ClampToScreenInt(double v, int32_t lo, int32_t hi);

#endif
