// Stand-in definitions; see pending_mainwnd.h.
#include "app/pending_mainwnd.h"

void CloseEditorWindow(int32_t) {}
