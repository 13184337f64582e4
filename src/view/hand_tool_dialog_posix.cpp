// The native build has no dialogs: dialog 137 is always cancelled.
#include "view/strokes.h"

int ShowHandToolParametersDialog(WindowHandle) { return 0; }
