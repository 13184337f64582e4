// Stand-ins; see pending_reports.h.
#include "app/pending_reports.h"

#include "port/port.h"

void RepaintToolBrowser() {}
void OpenProgressForRun(const char *, const char *) {}
void UpdateProgressForRun(int32_t) {}
void UpdateSubProgramProgress(int32_t) {}
void CloseProgressForRun() {}

void ResetPendingAppForReports() {
}
