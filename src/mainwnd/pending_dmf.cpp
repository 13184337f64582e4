// Definitions of pending_dmf.h.
#include "mainwnd/pending_dmf.h"

int32_t gLoadTilt = 0;
int32_t gLoadTiltAxis = 0;
double gLoadTiltCentre[3] = {0.0, 0.0, 0.0};
double gLoadTiltAngle = 0.0;
double gLoadTiltSin = 0.0, gLoadTiltCos = 1.0;
