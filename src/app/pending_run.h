// Stand-ins for the application-shell services that the cutting run calls
// (message pumping, the progress counter, the folder of a path), until their
// owners land. They do nothing.
#ifndef PAXLOM_APP_PENDING_RUN_H
#define PAXLOM_APP_PENDING_RUN_H

#include <cstdint>
#include <cstdio>

#include "app/batch_job.h"
#include "app/command_line.h"
#include "app/pending_cmdline.h"
#include "app/pending_reports.h"
#include "app/pending_settings.h"

extern int32_t gPumpMessages;  // dispatch waiting messages during long work
uint32_t GetProgress();
void PumpMessages();

// Drive and folder of the path with the trailing "\" into out (260 bytes).
void GetDirectoryOfPath(const char *path, char *out);

void ResetPendingAppForRun();

#endif
