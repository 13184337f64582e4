// The main menu's calls of menus.h on Win32 menus.
#include <windows.h>

#include "app/menus.h"

// GetMenuItemCount returns -1 on failure; turning that into 0 keeps loops over the items from
// running.
int MenuItemCount(void *menu) {
  int n = menu ? GetMenuItemCount((HMENU)menu) : 0;
  return n > 0 ? n : 0;
}

void *MenuPopupAt(void *menu, int position) { return menu ? GetSubMenu((HMENU)menu, position) : nullptr; }

int IsMenuSeparatorAt(void *menu, int position) {
  MENUITEMINFOA item = {};
  item.cbSize = sizeof item;
  item.fMask = MIIM_FTYPE;
  if (!menu || !GetMenuItemInfoA((HMENU)menu, (UINT)position, TRUE, &item)) return 0;
  return (item.fType & MFT_SEPARATOR) != 0;
}

// GetMenuItemID gives -1 for a popup and 0 for a separator, so each item that is no command ends
// up as 0.
int MenuCommandAt(void *menu, int position) {
  if (!menu || MenuPopupAt(menu, position)) return 0;
  UINT id = GetMenuItemID((HMENU)menu, position);
  return id == (UINT)-1 ? 0 : (int)id;
}

// Only the text changes: submenu, id and state stay.
static void SetText(void *menu, UINT item, BOOL byPosition, const char *text) {
  if (!menu) return;
  MENUITEMINFOA info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STRING;
  // The field is not const because the same structure also serves for reading; SetMenuItemInfoA
  // only reads the text.
  info.dwTypeData = const_cast<char *>(text);
  SetMenuItemInfoA((HMENU)menu, item, byPosition, &info);
}

void SetMenuTextAt(void *menu, int position, const char *text) { SetText(menu, (UINT)position, TRUE, text); }

// By command id, Windows searches the submenus as well, so the top menu is enough as the starting
// point.
void SetMenuTextOf(void *menu, int commandId, const char *text) { SetText(menu, (UINT)commandId, FALSE, text); }

void CheckMenuCommand(void *menu, int commandId, int checked) {
  if (menu) CheckMenuItem((HMENU)menu, (UINT)commandId, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

// MF_GRAYED both dims the item and stops it from being chosen.
void EnableMenuCommand(void *menu, int commandId, int enabled) {
  if (menu) EnableMenuItem((HMENU)menu, (UINT)commandId, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void EnableMenuAt(void *menu, int position, int enabled) {
  if (menu) EnableMenuItem((HMENU)menu, (UINT)position, MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
}

// Windows does not repaint the bar by itself after a change to its items, so a greyed top-level
// caption would keep its old look without this call.
void RedrawMenuBar(WindowHandle window) {
  if (window) DrawMenuBar((HWND)window);
}
