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
