// Stand-ins for the tool-display calls declared in pending_tools.h: they do
// the least harmful thing, nothing.
#include "view/pending_tools.h"

int32_t gSilhouetteMode = 0;

void AllocToolDrawBuffers() {}

void RefreshToolPenAndOutline(const ArborRecord *) {}

void ResetPendingViewForTools() { gSilhouetteMode = 0; }
