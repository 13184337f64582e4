// Stand-in definitions; see pending_interp.h.
#include "nc/pending_interp.h"

char gNurbsKnotLetter = 'K';

void ReadNurbsBlocks(int32_t) {}
