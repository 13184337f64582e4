// Stand-in state of pending_overlay.h.
#include "app/pending_overlay.h"

SyncPlugin gSyncPlugin = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
