// The Windows side of the plug-in loader: its menu items go into the main
// menu and the focus to the main window.
#include <windows.h>

#include "app/plugin_loader.h"

void InsertPluginMenuItem(void *menu, int topPosition, int position, int id, const char *text, int enabled) {
  HMENU popup = menu ? GetSubMenu((HMENU)menu, topPosition) : nullptr;
  if (!popup) return;
  MENUITEMINFOA item = {};
  item.cbSize = sizeof item;
  item.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_STATE | MIIM_ID;
  item.fType = MFT_STRING;
  item.fState = enabled ? MFS_ENABLED : MFS_GRAYED;
  item.wID = (UINT)id;
  item.dwTypeData = const_cast<char *>(text);
  InsertMenuItemA(popup, (UINT)position, TRUE, &item);
}

void FocusPluginWindow(WindowHandle window) {
  if (window) SetFocus((HWND)window);
}
