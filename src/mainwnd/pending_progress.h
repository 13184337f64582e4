// Run and mouse state that the title, the message pump and the view-spin end
// read before the run driver and the mouse handling land.
#ifndef PAXLOM_MAINWND_PENDING_PROGRESS_H
#define PAXLOM_MAINWND_PENDING_PROGRESS_H

#include <cstdint>

#include "mainwnd/pending_render.h"  // gSpinActive
#include "mainwnd/pending_tools.h"   // gRunMode, gFastRun

extern int32_t gRunPaused;        // blink phase of a paused run
extern int32_t gWaitFilePending;  // a paused run waits for a wait-file or a partner
extern int32_t gWaitFileIndex;    // its "WAIT M-CODE" entry
extern int32_t gNcSelected;       // above 0 once an NC file is selected
extern int32_t gPumpMessages;     // long operations let messages through
struct CursorPoint {
  int32_t x, y;  // laid out like the Win32 POINT
};
extern CursorPoint gCursorPos;  // last mouse point, client pixels

void ResetPendingRunForProgress();

#endif
