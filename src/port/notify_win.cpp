// Shell open and system sounds on Windows.
#include <windows.h>
#include <mmsystem.h>
#include <shellapi.h>

#include "port/port.h"
#include "port/port_internal.h"

int OpenPlatformShell(const char *path) {
  // ShellExecuteA reports success with a value above 32.
  return (INT_PTR)ShellExecuteA(nullptr, nullptr, path, nullptr, nullptr, SW_SHOWNORMAL) > 32 ? 1 : 0;
}

void PlayPlatformSystemSound(const char *alias) { PlaySoundA(alias, nullptr, SND_ALIAS | SND_SYNC); }
