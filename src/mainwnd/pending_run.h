// Stand-ins for globals and functions of the main window, the information
// panel and the run pause that the cutting run uses, until their owners
// land. The pause stand-ins request no stop and only keep the run state.
#ifndef PAXLOM_MAINWND_PENDING_RUN_H
#define PAXLOM_MAINWND_PENDING_RUN_H

#include <cstdint>

#include "mainwnd/pending_progress.h"  // gNcSelected
#include "view/info_panel.h"  // gNcPanelState, gPanelBlockText
#include "view/view_state.h"  // WindowHandle

extern double gStartControlPoint[3];  // the I key exchanges it with the control point

// Polls the stop sources at the head of a fresh block pass: 0 go on,
// -1 end the run as aborted.
int32_t PollRunStopSources();
// Pauses the run before the held block (gBlockHeld is 1).
void PauseRunAtHeldBlock();

void ResetPendingMainForRun();

#endif
