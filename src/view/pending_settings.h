// Stand-ins for view-state globals that the settings reader fills before the
// view state's own files exist. Initial values are the view state's.
#ifndef PAXLOM_VIEW_PENDING_SETTINGS_H
#define PAXLOM_VIEW_PENDING_SETTINGS_H

#include <cstdint>

extern float gViewAngleA;         // 315
extern float gViewAngleB;         // 45
extern float gInitialViewAngleA;  // 315
extern float gInitialViewAngleB;  // 45
extern int32_t gPerspective;      // 1
extern double gLightDir[3];       // (0, 0, 1)
extern double gLightAzimuthDeg;
extern double gLightPolarDeg;

#endif
