// Stand-in of pending_origin_popup.h.
#include "mainwnd/pending_origin_popup.h"

#include "app/command_line.h"       // gBatchMode
#include "app/menus.h"
#include "port/port.h"

WindowHandle OpenBasisPointPopup(WindowHandle, int, int) {
  if (!gBatchMode)
    ShowMessageBox("PAXLOM2000",
                   gEnglishUi ? "The origin popup is not available in this version."
                              : "原点ポップアップはこの版では使えません。",
                   MSGBOX_OK | MSGBOX_TOPMOST);
  return nullptr;
}
