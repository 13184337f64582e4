// The load tilt of a point, shared with the STL import, until that lands.
#ifndef PAXLOM_WORK_PENDING_DMF_H
#define PAXLOM_WORK_PENDING_DMF_H

// Turns the point about gLoadTiltCentre by the angle of gLoadTiltSin and
// gLoadTiltCos about the axis gLoadTiltAxis: X turns (y, z) into
// (c y - s z, s y + c z); Y turns (x, z) into (c x + s z, c z - s x);
// Z turns (x, y) into (c x - s y, s x + c y).
void RotatePointAboutCentre(double point[3]);

#endif
