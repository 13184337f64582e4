// Stand-ins; see pending_reports.h.
#include "app/pending_reports.h"

#include "port/port.h"

FILE *gLogFile = nullptr;
int32_t gNoOpenReports = 0;

void AppendLogLine(const char *text) {
  if (!gLogFile) return;
  LocalClock c;
  GetLocalClock(&c);
  fprintf(gLogFile, "%04d/%02d/%02d %02d:%02d:%02d：%s", c.year, c.month, c.day, c.hour, c.minute, c.second,
          text ? text : "");
}

void RepaintToolBrowser() {}
void UpdateSubProgramProgress(int32_t) {}

void ResetPendingAppForReports() {
  gLogFile = nullptr;
  gNoOpenReports = 0;
}
