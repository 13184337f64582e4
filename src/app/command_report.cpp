// The outcome of the command being carried out; see command_report.h.
#include "app/command_report.h"

#include <cstdarg>
#include <cstdio>

CommandReport gCommandReport = {COMMAND_NOT_REPORTED, "", 0};

void ReportCommandDone() {
  if (gCommandReport.outcome != COMMAND_FAILED) gCommandReport.outcome = COMMAND_DONE;
}

void ReportCommandFailed(const char *format, ...) {
  if (gCommandReport.outcome == COMMAND_FAILED) return;  // the first reason is the one that counts
  gCommandReport.outcome = COMMAND_FAILED;
  va_list args;
  va_start(args, format);
  vsnprintf(gCommandReport.reason, sizeof gCommandReport.reason, format ? format : "", args);
  va_end(args);
}

void BeginCommandReport() {
  gCommandReport.outcome = COMMAND_NOT_REPORTED;
  gCommandReport.reason[0] = 0;
  gCommandReport.inJob = 1;
}

void EndCommandReport() { gCommandReport.inJob = 0; }
