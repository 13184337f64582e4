// Application-shell pieces that the alarms, the reports and the data check
// use before their owners land: the sub-program progress.
#ifndef PAXLOM_APP_PENDING_REPORTS_H
#define PAXLOM_APP_PENDING_REPORTS_H

#include <cstdint>
#include <cstdio>

#include "app/batch_job.h"
#include "app/command_line.h"
#include "app/pending_progress.h"  // gMainWindow
#include "app/pending_settings.h"
#include "app/progress.h"          // the progress window of a run

// Stand-in: the sub-program progress is not built yet.
void UpdateSubProgramProgress(int32_t level);

void ResetPendingAppForReports();

#endif
