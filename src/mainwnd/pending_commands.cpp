// Stand-ins; see pending_commands.h.
#include "mainwnd/pending_commands.h"

#include "app/command_line.h"  // gBatchMode
#include "app/command_report.h"
#include "app/menus.h"
#include "port/port.h"

namespace {
// A user who picks it sees that nothing was done; a batch job tells it in
// its log.
int NotBuilt() {
  if (!gBatchMode && !gCommandReport.inJob)
    ShowMessageBox("PAXLOM2000",
                   gEnglishUi ? "This command is not available in this version."
                              : "このコマンドはこの版では使えません。",
                   MSGBOX_OK | MSGBOX_TOPMOST);
  return 0;
}
}  // namespace


int HandlePrint(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandleSaveImage(WindowHandle, int, intptr_t) { return NotBuilt(); }

int HandleAutoResize(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandlePitch(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandleControlPoint(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandleStartupState(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandleShowCommandMenu(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandleColorSettings(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandleSelectDefinitionFile(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandleSound(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandlePathToggle(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandleExpandRate(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandleShowToolDialog(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandleDiscoloration(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandleShowAxes(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandleShowProgress(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandleShowBoundaryBox(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandleRapidCheck(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandleArborCheck(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandleFluteCheck(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandleChipCheck(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandleOffsetTable(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandleWorkCoordinates(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandleColorMode(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandleMesh(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandleOptimizeDrawing(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandleDifferenceMode(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandleBlockSkip(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandleStopOption(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandleSaveLevel(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandleDataLevel(WindowHandle, int, intptr_t) { return NotBuilt(); }
int HandleDisableNcCom(WindowHandle, int, intptr_t) { return NotBuilt(); }
