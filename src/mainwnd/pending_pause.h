// Stand-ins for the mouse-gesture state that the run-wait timer reads, until
// the mouse modes land.
#ifndef PAXLOM_MAINWND_PENDING_PAUSE_H
#define PAXLOM_MAINWND_PENDING_PAUSE_H

#include <cstdint>

#include "mainwnd/pending_mainwnd.h"  // gSpinTimerId

extern int32_t gDragRotate;  // a view drag is in progress
extern int32_t gDragLight;   // a light drag is in progress

void ResetPendingMouseForPause();

#endif
