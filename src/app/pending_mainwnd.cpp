// Stand-in definitions; see pending_mainwnd.h.
#include "app/pending_mainwnd.h"

uint8_t *gSyncBarrier = nullptr;
uint8_t *gSyncPositionArea = nullptr;

void CloseEditorWindow(int32_t) {}
