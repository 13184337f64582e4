// No dialogs natively.
#include "app/version_dialog.h"

void ShowVersionDialog(WindowHandle) {}
