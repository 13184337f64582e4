// Stand-ins for work-model globals that the settings reader fills before the
// work grid's own files exist. Initial values are the work grid's.
#ifndef PAXLOM_WORK_PENDING_SETTINGS_H
#define PAXLOM_WORK_PENDING_SETTINGS_H

extern double gWorkBoxMin[3];   // (0, 0, 0)
extern double gWorkBoxMax[3];   // (100, 100, 30)
extern double gWorkPitch;       // 1.0
extern double gControlPoint[3];  // (0, 0, 0)

#endif
