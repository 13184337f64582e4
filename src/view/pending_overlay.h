// Picking, measuring and triad state that the information panel reads
// before their own code lands. Values are the owners' initial values.
#ifndef PAXLOM_VIEW_PENDING_OVERLAY_H
#define PAXLOM_VIEW_PENDING_OVERLAY_H

#include <cstdint>

#include "view/pending_mainwnd.h"  // gPointCount
#include "work/work_grid.h"

// PointList and the measure results.
extern double gLastPoint[3];  // last picked point, work coordinates
extern double gMeasureDeltaX, gMeasureDeltaY, gMeasureDeltaZ, gMeasureDistance;
extern double gSlopeRadiusX, gSlopeRadiusY, gRadius3Pt;
// Origin of the orientation triad, screen pixels.
extern ScreenPoint gTriadOrigin;

void ResetPendingViewForOverlay();

#endif
