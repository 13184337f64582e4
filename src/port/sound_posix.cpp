// Sounds in the native build: none; the tests check what is loaded and
// count the stops.
#include "port/port.h"

static int gSoundStops = 0;

void PlaySoundImage(const void *image, unsigned) {
  if (!image) gSoundStops++;
}

int CountSoundStops() { return gSoundStops; }
