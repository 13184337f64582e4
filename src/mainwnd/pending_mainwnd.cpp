// Stand-in definitions; see pending_mainwnd.h.
#include "mainwnd/pending_mainwnd.h"

#include "app/batch_job.h"  // ShowMessageOrLog
#include "app/command_report.h"
#include "app/pending_settings.h"  // gEnglishUi
#include "port/port.h"

int32_t gPrintSetupDone = 0;

int WritePointPathNc() {
  const char *text = gEnglishUi ? "Writing the picked points as an NC program is not available in this version."
                                : "点列のNC出力はこの版では使えません。";
  ReportCommandFailed("%s", text);
  ShowMessageOrLog(gPointPathNcPath, text, MSGBOX_OK | MSGBOX_TOPMOST);
  return 0;
}

void ResetPendingMainWindowState() {
  gPrintSetupDone = 0;
  gPointPathNcPath[0] = '\0';
}
