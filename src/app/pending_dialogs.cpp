// Stand-ins for the option, colour and offset dialogs until they land: the
// user is told the dialog is not there, and the command goes on as after
// Cancel.
#include "app/batch_job.h"  // ShowMessageOrLog
#include "app/color_dialogs.h"
#include "app/menus.h"  // gEnglishUi
#include "app/offset_dialogs.h"
#include "port/port.h"

namespace {
int NotAvailable() {
  ShowMessageOrLog("PAXLOM2000",
                   gEnglishUi ? "This dialog is not available in this version." : "このダイアログはこの版では使えません。",
                   MSGBOX_OK | MSGBOX_TOPMOST);
  return 0;
}
}  // namespace

int RunColorDialog(WindowHandle, int32_t) { return NotAvailable(); }
int32_t gOffsetTableKind = 0;
int RunOffsetDialog(WindowHandle, int32_t) { return NotAvailable(); }
