// Stand-ins; see pending_reports.h.
#include "app/pending_reports.h"

#include "port/port.h"

void UpdateSubProgramProgress(int32_t) {}

void ResetPendingAppForReports() {
}
