// Stream opening with fault injection, shared by both sides: tests make the
// Nth open fail to check that every writer and reader reports it.
#include "port/port.h"
#include "port/port_internal.h"

namespace {
int gFaultCountdown = -1;
int gFaultPersistent = 0;
}  // namespace

void SetOpenStreamFault(int count, int persistent) {
  gFaultCountdown = count;
  gFaultPersistent = persistent;
}

int TakeOpenFault() {
  if (gFaultCountdown != 0) return 0;
  if (!gFaultPersistent) gFaultCountdown = -1;
  return 1;
}

void CountOpenSuccess() {
  if (gFaultCountdown > 0) gFaultCountdown--;
}

FILE *OpenStream(const char *path, const char *mode) {
  if (!path || !mode) return nullptr;
  if (TakeOpenFault()) return nullptr;
  FILE *stream = OpenPlatformStream(path, mode);
  if (stream) CountOpenSuccess();
  return stream;
}
