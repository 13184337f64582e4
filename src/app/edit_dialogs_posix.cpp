// Natively there is no window to show a dialog over: every dialog answers
// Cancel.
#include "app/edit_dialogs.h"

int ShowEditDialog(WindowHandle, int32_t) { return 0; }
