// Stand-ins until their owners land; see pending_wiring.h.
#include "mainwnd/pending_wiring.h"

#include "app/batch_job.h"  // ShowMessageOrLog
#include "app/command_report.h"
#include "app/pending_settings.h"  // gEnglishUi
#include "port/port.h"

namespace {
// What a job step that reaches a stand-in says in the run log.
void ReportNotBuilt(const char *english, const char *japanese) { ReportCommandFailed("%s", gEnglishUi ? english : japanese); }
}  // namespace

void ApplyColorSettings() {
  ShowMessageOrLog("PAXLOM2000",
                   gEnglishUi ? "Colour files cannot be applied in this version; the colours are unchanged."
                              : "この版では色ファイルを適用できません。色は変わりません。",
                   MSGBOX_OK | MSGBOX_TOPMOST);
}

int ShowSaveFileDialog(WindowHandle, int, char *, char *) {
  ShowMessageOrLog("PAXLOM2000",
                   gEnglishUi ? "The save dialog is not available in this version." : "保存ダイアログはこの版では使えません。",
                   MSGBOX_OK | MSGBOX_TOPMOST);
  return 0;
}

int ExportWorkMesh(int) {
  ReportNotBuilt("STL and VRML output is not available in this version", "STL・VRML出力はこの版では使えません");
  return 0;
}
int ExportElevationGrid() {
  ReportNotBuilt("VRML output is not available in this version", "VRML出力はこの版では使えません");
  return 0;
}

