// Stand-in definitions; see pending_mainwnd.h.
#include "app/pending_mainwnd.h"

void OpenMessageFile() {}
void TranslateMenus(void *) {}
void UpdateMenuChecks(void *) {}
void CloseEditorWindow(int32_t) {}
