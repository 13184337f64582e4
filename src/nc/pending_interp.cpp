// Stand-in definitions; see pending_interp.h.
#include "nc/pending_interp.h"

char gNurbsKnotLetter = 'K';
double gCycleFeed = 0.0;

void ReadNurbsBlocks(int32_t) {}
void ReadCycleParameterWord(int32_t *, const char *) {}
