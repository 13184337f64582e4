// Stand-ins until the application shell's own files exist; see the header.
#include "app/pending_settings.h"

int32_t gSyncMachineAccepted = 0;
