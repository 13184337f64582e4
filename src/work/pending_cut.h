// The radius-mill and scribing kernels that the cutting step hands their
// tools to, until those kernels land: stand-ins that cut nothing.
#ifndef PAXLOM_WORK_PENDING_CUT_H
#define PAXLOM_WORK_PENDING_CUT_H

#include <cstdint>

void CutRadiusMillMove(float *heights, uint8_t *attrs, int32_t *lineNumbers, int nx, int ny, int lastX,
                       int lastY, double pitch, double cellArea, int runMode, int stepIndex, int sweepMode,
                       double dx, double dy);
void ScribeMove(float *heights, uint8_t *attrs, int32_t *lineNumbers, int runMode, int stepIndex);

#endif
