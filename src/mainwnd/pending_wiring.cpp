// Stand-ins until their owners land; see pending_wiring.h.
#include "mainwnd/pending_wiring.h"

#include "app/command_report.h"
#include "app/pending_settings.h"  // gEnglishUi

namespace {
// What a job step that reaches a stand-in says in the run log.
void ReportNotBuilt(const char *english, const char *japanese) { ReportCommandFailed("%s", gEnglishUi ? english : japanese); }
}  // namespace

int32_t gDroppedWorkLoaded = 0;

int ExportWorkMesh(int) {
  ReportNotBuilt("STL and VRML output is not available in this version", "STL・VRML出力はこの版では使えません");
  return 0;
}
int ExportElevationGrid() {
  ReportNotBuilt("VRML output is not available in this version", "VRML出力はこの版では使えません");
  return 0;
}

