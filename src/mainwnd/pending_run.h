// Stand-ins for globals of the main window and the information panel that
// the cutting run uses, until their owners land.
#ifndef PAXLOM_MAINWND_PENDING_RUN_H
#define PAXLOM_MAINWND_PENDING_RUN_H

#include <cstdint>

#include "mainwnd/pending_progress.h"  // gNcSelected
#include "view/info_panel.h"  // gNcPanelState, gPanelBlockText
#include "view/view_state.h"  // WindowHandle

extern double gStartControlPoint[3];  // the I key exchanges it with the control point

void ResetPendingMainForRun();

#endif
