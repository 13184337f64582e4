// Stand-ins of pending_runview.h.
#include "app/pending_runview.h"

void EnableMenusAfterRun(WindowHandle, void *) {}
void OpenFileInEditor(WindowHandle, const char *, const char *) {}
