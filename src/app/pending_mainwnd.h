// Stand-ins for the application shell's pieces that start-up, shutdown and
// the main window call before their owners land: the message file and menus
// and the editor link. Functions do the least harmful thing (nothing).
#ifndef PAXLOM_APP_PENDING_MAINWND_H
#define PAXLOM_APP_PENDING_MAINWND_H

#include <cstdint>

#include "view/view_state.h"  // WindowHandle

// Message file and menus; menu handles are HMENUs on the Win32 side.
void OpenMessageFile();
void TranslateMenus(void *menu);
void UpdateMenuChecks(void *menu);

void CloseEditorWindow(int32_t kind);

#endif
