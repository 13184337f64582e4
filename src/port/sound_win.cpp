// Sounds on Windows: PlaySoundA on a WAV image in memory.
#include <windows.h>
#include <mmsystem.h>

#include "port/port.h"

void PlaySoundImage(const void *image, unsigned flags) {
  if (!image) {
    PlaySoundA(nullptr, nullptr, 0);
    return;
  }
  PlaySoundA((LPCSTR)image, nullptr, SND_MEMORY | SND_NODEFAULT | flags);
}
