// Stand-in definitions; see pending_run.h.
#include "app/pending_run.h"

#include <cstring>

#include "defs/text_fields.h"
#include "port/port.h"

int32_t gPumpMessages = 0;

uint32_t GetProgress() { return 0; }
void PumpMessages() {}

void GetDirectoryOfPath(const char *path, char *out) {
  const char *slash = FindLastCharDbcs(path, '\\');
  size_t len = slash ? (size_t)(slash - path) + 1 : 0;
  if (len >= 260) len = 0;
  memcpy(out, path, len);
  out[len] = 0;
}

void ResetPendingAppForRun() {
  gPumpMessages = 0;
}
