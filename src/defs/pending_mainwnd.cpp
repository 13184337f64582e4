// Stand-in definitions; see pending_mainwnd.h.
#include "defs/pending_mainwnd.h"

void ReloadChangedDefinitionFiles(WindowHandle) {}
