// Stand-in for the option dialogs until they land: the
// user is told the dialog is not there, and the command goes on as after
// Cancel.
#include "app/batch_job.h"  // ShowMessageOrLog
#include "app/menus.h"  // gEnglishUi
#include "app/option_dialogs.h"
#include "port/port.h"

namespace {
int NotAvailable() {
  ShowMessageOrLog("PAXLOM2000",
                   gEnglishUi ? "This dialog is not available in this version." : "このダイアログはこの版では使えません。",
                   MSGBOX_OK | MSGBOX_TOPMOST);
  return 0;
}
}  // namespace

int RunOptionDialog(WindowHandle, int32_t) { return NotAvailable(); }
