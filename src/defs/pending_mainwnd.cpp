// Stand-in definitions; see pending_mainwnd.h.
#include "defs/pending_mainwnd.h"

void SaveSettings(WindowHandle) {}
void ReloadChangedDefinitionFiles(WindowHandle) {}
