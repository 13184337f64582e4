// The two tools the row-band kernel cannot cut: the radius mill, whose
// concave profile does not rise from the axis outward, and the scribing tool,
// which engraves a fixed depth below the work as it was when the run started.
// CutToolMove (cut_step.cpp) hands a step of either kind here; both kernels
// run on the calling thread and never use the worker bands.
//
// Also the holder profile (arbor and machine attachment) beyond the cutting
// edge, which the height queries (height_query.cpp) measure the same way.
#ifndef PAXLOM_WORK_SPECIAL_KERNELS_H
#define PAXLOM_WORK_SPECIAL_KERNELS_H

#include <cstdint>

void CutRadiusMillMove(float *heights, uint8_t *attrs, int32_t *lineNumbers, int nx, int ny, int lastX,
                       int lastY, double pitch, double cellArea, int runMode, int stepIndex, int sweepMode,
                       double dx, double dy);
// Not for rapids. Without the snapshot buffers (DATA LEVEL 3 and 4) it
// scribes nothing and says so once.
void ScribeMove(float *heights, uint8_t *attrs, int32_t *lineNumbers, int runMode, int stepIndex);

enum HOLDER_ZONE : int32_t {
  HOLDER_ZONE_NONE = 0,  // no section covers the node
  HOLDER_ZONE_ARBOR = 1,
  HOLDER_ZONE_ATTACHMENT = 2,
};
// Height above the tip of the arbor or the attachment at squared distance d2
// (adx, ady: the node's absolute offsets from the axis, for the square
// attachment). Only for nodes beyond the shank radius.
int32_t HolderProfileHeight(double d2, double adx, double ady, double *height);

// Back to the initial values (the refusal message may be shown again).
void ResetSpecialKernelsState();

#endif
