// Shell open and system sounds natively: there is no shell association and no
// sound, so nothing is opened or played.
#include "port/port.h"
#include "port/port_internal.h"

int OpenPlatformShell(const char *) { return 0; }
void PlayPlatformSystemSound(const char *) {}
