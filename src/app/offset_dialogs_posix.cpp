// Natively there is no window to show a dialog over: every dialog answers
// Cancel.
#include "app/offset_dialogs.h"

int ShowOffsetDialog(WindowHandle, int32_t) { return 0; }
