// Stand-in definitions; see pending_run.h.
#include "app/pending_run.h"

#include <cstring>

#include "defs/text_fields.h"
#include "port/port.h"

int32_t gPumpMessages = 0;
int32_t gCommandLineRunMode = -1;
int32_t gNoOpenResults = 0;
int32_t gNoOpenReports = 0;
int32_t gExitAfterRun = 0;

void OpenProgressForRun(const char *, const char *) {}
void UpdateProgressForRun(int32_t) {}
void UpdateSubProgramProgress(int32_t) {}
void CloseProgressForRun() {}
uint32_t GetProgress() { return 0; }
void PumpMessages() {}
void OpenLogFile() {}
void AppendLogLine(const char *) {}

FILE *OpenFileForWriteOrAppend(const char *path, int32_t append) { return OpenStream(path, append ? "a" : "w"); }

int32_t DefineToolFromPathReader() { return 0; }

void GetDirectoryOfPath(const char *path, char *out) {
  const char *slash = FindLastCharDbcs(path, '\\');
  size_t len = slash ? (size_t)(slash - path) + 1 : 0;
  if (len >= 260) len = 0;
  memcpy(out, path, len);
  out[len] = 0;
}

void ResetPendingAppForRun() {
  gPumpMessages = 0;
  gCommandLineRunMode = -1;
  gNoOpenResults = gNoOpenReports = gExitAfterRun = 0;
}
