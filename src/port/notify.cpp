// Opening reports with the shell and the alert sound: the recording shared by
// both sides. Tests run with message-box recording on, and then nothing is
// opened or played (a test must never start an editor or wait for a sound);
// the calls are counted instead. The real work is OpenPlatformShell and
// PlayPlatformSystemSound (notify_win.cpp, notify_posix.cpp).
#include <string>

#include "port/port.h"
#include "port/port_internal.h"

namespace {
int gShellOpens = 0;
std::string gLastShellPath;
int gSystemSounds = 0;
}  // namespace

int OpenWithShell(const char *path) {
  if (!path || !*path) return 0;
  if (!IsMessageBoxRecording()) return OpenPlatformShell(path);
  gShellOpens++;
  gLastShellPath = path;
  return 1;
}

void PlaySystemSound(const char *alias) {
  if (!alias) return;
  if (!IsMessageBoxRecording()) {
    PlayPlatformSystemSound(alias);
    return;
  }
  gSystemSounds++;
}

int CountRecordedShellOpens() { return gShellOpens; }
const char *GetLastShellOpenPath() { return gLastShellPath.c_str(); }
int CountRecordedSystemSounds() { return gSystemSounds; }

void ClearRecordedNotifications() {
  gShellOpens = 0;
  gLastShellPath.clear();
  gSystemSounds = 0;
}
