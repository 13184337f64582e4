// Stand-in for the sub-program progress hook that start-up and shutdown call.
#ifndef PAXLOM_NC_PENDING_MAINWND_H
#define PAXLOM_NC_PENDING_MAINWND_H

void UpdateSubProgramProgress();

#endif
