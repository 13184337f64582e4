// Cutting-engine globals that the current tool uses, declared here with their
// initial values until the cutting step lands.
#ifndef PAXLOM_WORK_PENDING_TOOLS_H
#define PAXLOM_WORK_PENDING_TOOLS_H

#include <cstdint>

struct ContactExtent {
  int32_t toolNumber;
  int32_t overloadSide;
  double minRadius;
  double depthAtMin;
  double maxRadius;
  double depthAtMax;
  double position[3];
};
extern ContactExtent gContactExtent;

void ResetPendingWorkForTools();

#endif
