// Stand-in state of pending_overlay.h.
#include "view/pending_overlay.h"

double gLastPoint[3] = {0, 0, 0};
double gMeasureDeltaX = 0, gMeasureDeltaY = 0, gMeasureDeltaZ = 0, gMeasureDistance = 0;
double gSlopeRadiusX = 0, gSlopeRadiusY = 0, gRadius3Pt = 0;
ScreenPoint gTriadOrigin = {0, 0};

void ResetPendingViewForOverlay() {
  for (double &v : gLastPoint) v = 0;
  gMeasureDeltaX = gMeasureDeltaY = gMeasureDeltaZ = gMeasureDistance = 0;
  gSlopeRadiusX = gSlopeRadiusY = gRadius3Pt = 0;
  gTriadOrigin = ScreenPoint{0, 0};
}
