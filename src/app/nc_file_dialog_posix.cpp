// No dialogs natively: the NC open dialog is cancelled.
#include "app/nc_file_dialog.h"

int RunNcFileDialog(WindowHandle, const char *, const char *, char *, size_t, int32_t *) { return 0; }
