// Stand-ins of pending_runview.h.
#include "app/pending_runview.h"

void EnableMenusAfterRun(WindowHandle, void *) {}
