// Load modifiers of the work-model load command that the tilted DMF load
// reads, until the main window's load command lands.
#ifndef PAXLOM_MAINWND_PENDING_DMF_H
#define PAXLOM_MAINWND_PENDING_DMF_H

#include <cstdint>

extern int32_t gLoadTilt;           // 1 while a tilted load is asked for
extern int32_t gLoadTiltAxis;       // 0 X, 1 Y, 2 Z
extern double gLoadTiltCentre[3];   // X, Y, Z of the axis
extern double gLoadTiltAngle;       // degrees
extern double gLoadTiltSin, gLoadTiltCos;

#endif
