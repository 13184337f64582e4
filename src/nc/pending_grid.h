// NC-side globals that the work snapshot saves and restores, until the
// interpreter lands.
#ifndef PAXLOM_NC_PENDING_GRID_H
#define PAXLOM_NC_PENDING_GRID_H

extern double gControlPoint[3];      // machine coordinates of the control point
extern double gActiveWorkOffset[3];  // work offset in force

#endif
