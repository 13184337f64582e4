// The calls of menus.h on menus in memory, for the native tests: a menu is a
// list of items, each a command, a separator or a popup with its own list.
#include <memory>
#include <string>
#include <vector>

#include "app/menus.h"

namespace {

struct TestMenu;

// A non-null popup is what makes an item a popup. The pointer does not own the list: items are
// copied into their menu by value, and each list belongs to sMenus.
struct TestItem {
  int id = 0;
  std::string text;
  bool separator = false, checked = false, enabled = true;
  TestMenu *popup = nullptr;
};

struct TestMenu {
  std::vector<TestItem> items;
};

// Holding each menu by pointer keeps its address fixed while this vector grows, so the void *
// handles already given out stay valid until FreeTestMenus.
std::vector<std::unique_ptr<TestMenu>> sMenus;
int sRedraws = 0;

TestMenu *AsMenu(void *menu) { return static_cast<TestMenu *>(menu); }

// Null for a null menu or a position outside 0 to size - 1, which lets the callers skip their own
// range checks. The pointer goes into the vector, so it must not be kept across an insertion into
// the same menu.
TestItem *ItemAt(void *menu, int position) {
  TestMenu *m = AsMenu(menu);
  if (!m || position < 0 || position >= (int)m->items.size()) return nullptr;
  return &m->items[position];
}

// Searches depth first in menu order, and the first match wins. Popups and separators carry id 0
// and are passed over, so a search for 0 cannot hit them. The null test also ends the recursion at
// plain items.
TestItem *FindCommand(TestMenu *menu, int commandId) {
  if (!menu) return nullptr;
  for (TestItem &item : menu->items) {
    if (!item.popup && !item.separator && item.id == commandId) return &item;
    if (TestItem *found = FindCommand(item.popup, commandId)) return found;
  }
  return nullptr;
}

}  // namespace

int MenuItemCount(void *menu) { return AsMenu(menu) ? (int)AsMenu(menu)->items.size() : 0; }

void *MenuPopupAt(void *menu, int position) {
  TestItem *item = ItemAt(menu, position);
  return item ? item->popup : nullptr;
}

int IsMenuSeparatorAt(void *menu, int position) {
  TestItem *item = ItemAt(menu, position);
  return item && item->separator;
}

int MenuCommandAt(void *menu, int position) {
  TestItem *item = ItemAt(menu, position);
  return item && !item->popup && !item->separator ? item->id : 0;
}

void SetMenuTextAt(void *menu, int position, const char *text) {
  if (TestItem *item = ItemAt(menu, position)) item->text = text;
}

void SetMenuTextOf(void *menu, int commandId, const char *text) {
  if (TestItem *item = FindCommand(AsMenu(menu), commandId)) item->text = text;
}

void CheckMenuCommand(void *menu, int commandId, int checked) {
  if (TestItem *item = FindCommand(AsMenu(menu), commandId)) item->checked = checked != 0;
}

void EnableMenuCommand(void *menu, int commandId, int enabled) {
  if (TestItem *item = FindCommand(AsMenu(menu), commandId)) item->enabled = enabled != 0;
}

// Only the popup's own item changes: commands inside a greyed popup still report their own state
// through IsTestMenuCommandEnabled.
void EnableMenuAt(void *menu, int position, int enabled) {
  if (TestItem *item = ItemAt(menu, position)) item->enabled = enabled != 0;
}

void RedrawMenuBar(WindowHandle) { sRedraws++; }

void *CreateTestMenu() {
  sMenus.push_back(std::make_unique<TestMenu>());
  return sMenus.back().get();
}

void AppendTestMenuItem(void *menu, int commandId, const char *text) {
  InsertTestMenuItem(menu, MenuItemCount(menu), commandId, text);
}

void *AppendTestMenuPopup(void *menu, const char *text) {
  TestItem item;
  item.text = text;
  item.popup = AsMenu(CreateTestMenu());
  AsMenu(menu)->items.push_back(item);
  return item.popup;
}

void AppendTestMenuSeparator(void *menu) {
  TestItem item;
  item.separator = true;
  AsMenu(menu)->items.push_back(item);
}

// The position runs from 0 to the item count, where the count itself appends. Items from there on
// move down by one, so positions taken earlier must be adjusted.
void InsertTestMenuItem(void *menu, int position, int commandId, const char *text) {
  TestItem item;
  item.id = commandId;
  item.text = text;
  std::vector<TestItem> &items = AsMenu(menu)->items;
  items.insert(items.begin() + position, item);
}

const char *TestMenuTextAt(void *menu, int position) {
  TestItem *item = ItemAt(menu, position);
  return item ? item->text.c_str() : nullptr;
}

// Returns -1 for an unknown id, so a test can tell a missing item from an unchecked one.
int IsTestMenuCommandChecked(void *menu, int commandId) {
  TestItem *item = FindCommand(AsMenu(menu), commandId);
  return item ? item->checked : -1;
}

int IsTestMenuCommandEnabled(void *menu, int commandId) {
  TestItem *item = FindCommand(AsMenu(menu), commandId);
  return item ? item->enabled : -1;
}

int IsTestMenuEnabledAt(void *menu, int position) {
  TestItem *item = ItemAt(menu, position);
  return item ? item->enabled : -1;
}

int CountMenuBarRedraws() { return sRedraws; }

// Popups are in sMenus too, so this frees every menu at once and leaves no earlier handle usable.
void FreeTestMenus() {
  sMenus.clear();
  sRedraws = 0;
}
