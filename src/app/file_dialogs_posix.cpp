// The native build shows no dialog: one that no test answers is cancelled.
#include "app/file_dialogs.h"

int RunOpenFileDialog(WindowHandle, int, const char *, char *, size_t, int *) { return 0; }
int RunSaveFileDialog(WindowHandle, int, const char *, char *, size_t, int *) { return 0; }
