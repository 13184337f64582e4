// Stand-ins of pending_strokes.h.
#include "mainwnd/pending_strokes.h"

#include "app/command_report.h"
#include "app/command_line.h"       // gBatchMode
#include "app/pending_settings.h"  // gEnglishUi
#include "port/port.h"

int32_t gBrushPaints = 0;
int32_t gDragHera = 0;
float gGrinderLevel = 999999.0f;

int OfferHandToolMode(int) {
  const char *english = "The hand tools (welding, grinder, sander, brush and spatula) are not available in this version.";
  const char *japanese = "手仕上げ工具（溶接・グラインダー・ペーパー・刷毛・へら）はこの版では使えません。";
  if (!gBatchMode && !gCommandReport.inJob)
    ShowMessageBox("PAXLOM2000", gEnglishUi ? english : japanese, MSGBOX_OK | MSGBOX_TOPMOST);
  ReportCommandFailed("%s", gEnglishUi ? english : japanese);
  return 0;
}

void ApplyHandToolStroke(WindowHandle, int, float, float) {}
void ApplyMarkStroke(WindowHandle, float) {}
