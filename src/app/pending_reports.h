// Application-shell pieces that the alarms, the reports and the data check
// use before their owners land: the run log, the command line's report
// option, the tool browser and the progress window of a run.
#ifndef PAXLOM_APP_PENDING_REPORTS_H
#define PAXLOM_APP_PENDING_REPORTS_H

#include <cstdint>
#include <cstdio>

#include "app/batch_job.h"     // gLogFile, AppendLogLine
#include "app/command_line.h"  // gNoOpenReports
#include "app/pending_settings.h"


// The local time and the text as one run-log entry, without a line end;
// nothing when the log is not open.

// Stand-ins: the tool browser and the progress window are not built yet.
void RepaintToolBrowser();
void OpenProgressForRun(const char *path, const char *title);
void UpdateProgressForRun(int32_t level);
void UpdateSubProgramProgress(int32_t level);
void CloseProgressForRun();

void ResetPendingAppForReports();

#endif
