// Natively there is no window to show a dialog over: every dialog answers
// Cancel.
#include "app/option_dialogs.h"

int ShowOptionDialog(WindowHandle, int32_t) { return 0; }
