// Application-shell pieces that the alarms, the reports and the data check
// use before their owners land: the tool browser and the progress window of a
// run.
#ifndef PAXLOM_APP_PENDING_REPORTS_H
#define PAXLOM_APP_PENDING_REPORTS_H

#include <cstdint>
#include <cstdio>

#include "app/batch_job.h"
#include "app/command_line.h"
#include "app/pending_settings.h"

// Stand-ins: the tool browser and the progress window are not built yet.
void RepaintToolBrowser();
void OpenProgressForRun(const char *path, const char *title);
void UpdateProgressForRun(int32_t level);
void UpdateSubProgramProgress(int32_t level);
void CloseProgressForRun();

void ResetPendingAppForReports();

#endif
