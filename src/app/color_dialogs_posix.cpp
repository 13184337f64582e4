// Natively there is no window to show a dialog over and no drawing object
// to rebuild: every dialog answers Cancel.
#include "app/color_dialogs.h"

int ShowColorDialog(WindowHandle, int32_t) { return 0; }
void RebuildColorObjects(const ColorRebuild &) {}
