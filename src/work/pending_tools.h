// Work-grid and cutting-engine globals that the current tool and the tool
// table reader use, declared here with their initial values until the grid
// and the cutting step land.
#ifndef PAXLOM_WORK_PENDING_TOOLS_H
#define PAXLOM_WORK_PENDING_TOOLS_H

#include <cstdint>

extern double gWorkPitch;  // node spacing, "PITCH(WORK)" 1.0
extern double gCellArea;  // pitch x pitch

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
