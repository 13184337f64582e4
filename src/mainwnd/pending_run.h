// Stand-ins for globals of the main window and the information panel that
// the cutting run uses, until their owners land.
#ifndef PAXLOM_MAINWND_PENDING_RUN_H
#define PAXLOM_MAINWND_PENDING_RUN_H

#include <cstdint>

#include "mainwnd/pending_progress.h"  // gNcSelected
#include "view/view_state.h"  // WindowHandle

extern double gStartControlPoint[3];  // the I key exchanges it with the control point
extern int32_t gNcPanelState;         // NcPanelState of the NC line, 1 idle, 2 running
extern char gPanelBlockText[256];

void ResetPendingMainForRun();

#endif
