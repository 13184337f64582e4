// Sounds in the native build: none; the tests only check what is loaded.
#include "port/port.h"

void PlaySoundImage(const void *, unsigned) {}
