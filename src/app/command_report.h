// How a main-window command tells the batch job whether it did its work.
//
// The batch job (batch_job.h) sends each step as a WM_COMMAND and, once the
// handler has returned, asks the report below. A handler says what came of
// it, on every road (menu, drop, job), with one of two calls:
//
//   ReportCommandDone();                          the command did its work
//   ReportCommandFailed("%s: %s", why, path);     it did not, and why
//
// The reason is one line without a line end, in the user's language; the job
// writes it to the run log after the step's name, so it should name the
// value or file at fault. A handler that reports nothing has not been built
// yet (a stand-in): the job takes the step as failed, "not available". A
// failure stays: a later ReportCommandDone (of a command the handler sent
// itself) does not clear it. Outside a job nobody reads the report.
//
// Message boxes stay the handler's own business (ShowMessageOrLog); the
// report only carries the outcome to the job.
#ifndef PAXLOM_APP_COMMAND_REPORT_H
#define PAXLOM_APP_COMMAND_REPORT_H

#include <cstdint>

enum CommandOutcome : int32_t {
  COMMAND_NOT_REPORTED = 0,  // no handler said anything: not served
  COMMAND_DONE = 1,
  COMMAND_FAILED = 2,
};

struct CommandReport {
  int32_t outcome;   // CommandOutcome
  char reason[512];  // set with COMMAND_FAILED
  int32_t inJob;     // 1 while the batch job is carrying out a step
};
extern CommandReport gCommandReport;

// The handler's side.
void ReportCommandDone();
void ReportCommandFailed(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// The job's side: clears the report before a step is sent, and ends the
// step (inJob back to 0) once it has been read.
void BeginCommandReport();
void EndCommandReport();

#endif
