// Stand-ins until their owners land; see pending_wiring.h.
#include "mainwnd/pending_wiring.h"

#include "app/batch_job.h"  // ShowMessageOrLog
#include "app/menus.h"
#include "port/port.h"

void ApplyColorSettings() {
  ShowMessageOrLog("PAXLOM2000",
                   gEnglishUi ? "Colour files cannot be applied in this version; the colours are unchanged."
                              : "この版では色ファイルを適用できません。色は変わりません。",
                   MSGBOX_OK | MSGBOX_TOPMOST);
}
