// Stand-in definitions; see pending_interp.h.
#include "nc/pending_interp.h"

int32_t gDataCheckMode = 0;
uint8_t gGCodeUsed[200];
uint8_t gMCodeUsed[200];
int32_t gInterferenceState = 0;
char gNurbsKnotLetter = 'K';
double gCycleFeed = 0.0;

void ReadNurbsBlocks(int32_t) {}
void ReadCycleParameterWord(int32_t *, const char *) {}
