// The native build shows no dialog: one that no test answers is cancelled.
#include "app/work_dialogs.h"

int RunWorkDialog(WindowHandle, int, void *) { return 0; }
