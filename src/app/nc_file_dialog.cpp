// The NC open dialog's filter, title and what a choice leaves; see
// nc_file_dialog.h.
#include "app/nc_file_dialog.h"

#include <cstdio>
#include <cstring>

#include "app/menus.h"
#include "app/plugin_loader.h"
#include "app/title_paths.h"  // TrimPathToFolder

int32_t gNcFilterIndex = 1;
NcDialogResponder gNcDialogResponder = nullptr;

namespace {
// Appends text and its NUL; 0 when it does not fit (with room for the
// closing NUL).
int PutEntry(char *out, size_t capacity, size_t *n, const char *text) {
  size_t k = strlen(text);
  if (*n + k + 2 > capacity) return 0;
  memcpy(out + *n, text, k + 1);
  *n += k + 1;
  return 1;
}
}  // namespace

const char *GetNcDialogTitle() { return gEnglishUi ? "NC DATA FILE" : "NCデータファイル"; }

size_t BuildNcFileFilter(const char *userPattern, char *out, size_t capacity) {
  if (!out || capacity < 2) return 0;
  char user[320];
  snprintf(user, sizeof user, "%s(%s)", gEnglishUi ? "user specified files" : "ユーザー指定", userPattern);
  const char *entries[] = {user,
                           userPattern,
                           gEnglishUi ? "NC-File(*.NC)" : "NCファイル(*.NC)",
                           "*.NC",
                           gEnglishUi ? "All(*.*)" : "すべてのﾌｧｲﾙ(*.*)",
                           "*.*"};
  size_t n = 0;
  for (const char *e : entries)
    if (!PutEntry(out, capacity, &n, e)) return 0;
  LibraryModule *modules[PLUGIN_SLOTS];
  const char *kinds[PLUGIN_SLOTS], *suffixes[PLUGIN_SLOTS];
  for (int s = 0; s < PLUGIN_SLOTS; s++) {
    modules[s] = gReadPlugins[s].module;
    kinds[s] = gReadPlugins[s].kindText;
    suffixes[s] = gReadPlugins[s].suffixes;
  }
  char base[2048];
  if (n - 1 > sizeof base) return 0;
  memcpy(base, out, n - 1);
  return AppendPluginFileTypes(n - 1, PLUGIN_SLOTS, modules, kinds, suffixes, base, out, capacity);
}

int ShowOpenNcDialog(WindowHandle owner, char *folder, char *path) {
  char filter[2048];
  if (!BuildNcFileFilter(path, filter, sizeof filter)) return 0;
  char chosen[256] = "";
  int32_t index = gNcFilterIndex;
  int ok = gNcDialogResponder ? gNcDialogResponder(filter, chosen, sizeof chosen, &index)
                              : RunNcFileDialog(owner, folder, filter, chosen, sizeof chosen, &index);
  if (!ok || !chosen[0]) return 0;
  gNcFilterIndex = index;
  snprintf(path, 256, "%s", chosen);
  TrimPathToFolder(chosen, folder, 256);
  return 1;
}
