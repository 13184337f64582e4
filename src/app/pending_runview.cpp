// Stand-ins of pending_runview.h.
#include "app/pending_runview.h"

#include <cstdio>

#include "app/command_line.h"       // gBatchMode
#include "app/pending_settings.h"  // gEnglishUi
#include "port/port.h"

void OpenFileInEditor(WindowHandle, const char *, const char *file) {
  if (gBatchMode) return;
  char text[400];
  snprintf(text, sizeof text,
           gEnglishUi ? "Opening files in the text editor is not available in this version:\n%s"
                      : "テキストエディタでファイルを開く機能はこの版では使えません：\n%s",
           file);
  ShowMessageBox("PAXLOM2000", text, MSGBOX_OK | MSGBOX_TOPMOST);
}
