// Application-shell pieces that the alarms, the reports and the data check
// use before their owners land: the run log, the command line's report
// option, the tool browser and the sub-program progress.
#ifndef PAXLOM_APP_PENDING_REPORTS_H
#define PAXLOM_APP_PENDING_REPORTS_H

#include <cstdint>
#include <cstdio>

#include "app/pending_progress.h"  // gMainWindow
#include "app/pending_settings.h"
#include "app/progress.h"          // the progress window of a run

extern FILE *gLogFile;          // the run log "paxlom.log", open for appending, or null
extern int32_t gNoOpenReports;  // the command line asked not to open reports

// The local time and the text as one run-log entry, without a line end;
// nothing when the log is not open.
void AppendLogLine(const char *text);

// Stand-ins: the tool browser and the sub-program progress are not built yet.
void RepaintToolBrowser();
void UpdateSubProgramProgress(int32_t level);

void ResetPendingAppForReports();

#endif
