// The plug-in loader; see plugin_loader.h. Libraries are opened only by the
// full path of the program's own folder: a library of the same name in the
// current (data) folder or anywhere on the search path is never taken.
#include "app/plugin_loader.h"

#include <cctype>
#include <cstring>

#include "../../resources/resource.h"
#include "defs/settings.h"  // gEditorOption, gSettingsFilePath
#include "defs/text_fields.h"

ReadPlugin gReadPlugins[PLUGIN_SLOTS];
SimPlugin gSimPlugins[PLUGIN_SLOTS];
LoadPlugin gLoadPlugins[PLUGIN_SLOTS];
ModPlugin gModPlugins[PLUGIN_SLOTS];
SavePlugin gSavePlugins[PLUGIN_SLOTS];
NcComPlugin gNcComPlugin;
EditorPlugin gEditorPlugin;
SyncPlugin gSyncPlugin;
int32_t gReadPluginCount = 0, gSimPluginCount = 0, gLoadPluginCount = 0, gModPluginCount = 0, gSavePluginCount = 0;
int32_t gModPluginSlotByName[4] = {0, 0, 0, 0};
int32_t gReadPluginIndex = -1;

namespace {

// What a library writes into a text gets this much room, whatever the
// interface allows; the slot keeps at most the interface's size.
const size_t kTextGuard = 256;
const int kColorGuard = 64;

// Resolves entries by their plain or their underscore name, as the family's
// first entry decided.
struct EntryFinder {
  LibraryModule *module;
  int underscore;
  template <typename Fn>
  void operator()(const char *name, Fn *out) const {
    char decorated[64];
    snprintf(decorated, sizeof decorated, "%s%s", underscore ? "_" : "", name);
    *out = reinterpret_cast<Fn>(FindLibraryEntry(module, decorated));
  }
};

// -1: neither name of the first entry is there, the library is not ours.
int NameForm(LibraryModule *module, const char *firstEntry) {
  if (FindLibraryEntry(module, firstEntry)) return 0;
  char decorated[64];
  snprintf(decorated, sizeof decorated, "_%s", firstEntry);
  return FindLibraryEntry(module, decorated) ? 1 : -1;
}

// Copies a text a library filled, bounded by the slot's size. A suffix list
// that does not fit loses its last, cut suffix rather than match a shorter
// one; a text is never cut inside a double-byte character.
void TakeText(char *out, size_t size, char *scratch, int suffixList) {
  scratch[kTextGuard - 1] = 0;
  size_t n = size > 0 ? WholeCharsLength(scratch, strlen(scratch), size - 1) : 0;
  if (suffixList && scratch[n]) {
    while (n > 0 && scratch[n] != ';') n--;
  }
  memcpy(out, scratch, n);
  out[n] = 0;
}

template <typename Fn>
void CallSuffix(Fn entry, char *out) {
  char scratch[kTextGuard] = {};
  if (entry) entry(scratch);
  TakeText(out, PX_SUFFIX_SIZE, scratch, 1);
}

template <typename Fn>
void CallText(Fn entry, int32_t english, char *out, size_t size) {
  char scratch[kTextGuard] = {};
  int32_t flag = english;
  if (entry) entry(&flag, scratch);
  TakeText(out, size, scratch, 0);
}

// INIT's answer; a library without INIT consents.
template <typename Fn>
int CallInit(Fn entry) {
  if (!entry) return 1;
  int32_t ok = 0;
  entry(&ok);
  return ok != 0;
}

template <typename Record>
void Release(Record *record) {
  CloseLibrary(record->module);
  memset(record, 0, sizeof *record);
}

void JoinLibraryPath(const char *folder, const char *name, char *path, size_t capacity) {
  char file[32];
  snprintf(file, sizeof file, "%s.dll", name);
  if (!JoinPath(folder, file, path, capacity)) path[0] = 0;
}

// Each family's rules: the first entry that makes a library ours, how its
// entries are resolved and which of them it needs to be accepted.
template <typename Record>
struct Family;

template <>
struct Family<ReadPlugin> {
  static constexpr const char *kBase = "pxread";
  static constexpr const char *kFirst = "PXREADSUFFIX";
  static void Resolve(ReadPlugin &p, const EntryFinder &e) {
    e("PXREADSUFFIX", &p.suffix);
    e("PXREADINIT", &p.init);
    e("PXREADKIND", &p.kind);
    e("PXREADPATHCOLOR", &p.pathColor);
    e("PXREADTOTALBLOCK", &p.totalBlock);
    e("PXREADOPEN", &p.open);
    e("PXREADTOOL", &p.tool);
    e("PXREADTOOLLEN", &p.toolLen);
    e("PXREADARBOR", &p.arbor);
    e("PXREADSTARTPOINT", &p.startPoint);
    e("PXREADPATH", &p.path);
    e("PXREADCLOSE", &p.close);
    e("PXREADFREE", &p.free);
  }
  static bool Accepted(const ReadPlugin &p) { return p.kind && p.path; }
};

template <>
struct Family<SimPlugin> {
  static constexpr const char *kBase = "pxsim";
  static constexpr const char *kFirst = "PXSIMMENUITEM";
  static void Resolve(SimPlugin &p, const EntryFinder &e) {
    e("PXSIMINIT", &p.init);
    e("PXSIMMENUITEM", &p.menuItem);
    e("PXSIMPARAMETER", &p.parameter);
    e("PXSIMPATHTYPE", &p.pathType);
    e("PXSIMGETWORK", &p.getWork);
    e("PXSIMSTART", &p.start);
    e("PXSIMGETTOOL", &p.getTool);
    e("PXSIMGETTOOLLEN", &p.getToolLen);
    e("PXSIMGETARBOR", &p.getArbor);
    e("PXSIMCUTWORK", &p.cutWork);
    e("PXSIMEND", &p.end);
    e("PXSIMFREE", &p.free);
  }
  static bool Accepted(const SimPlugin &p) { return p.getWork && p.cutWork; }
};

template <>
struct Family<LoadPlugin> {
  static constexpr const char *kBase = "pxload";
  static constexpr const char *kFirst = "PXLOADSUFFIX";
  static void Resolve(LoadPlugin &p, const EntryFinder &e) {
    e("PXLOADSUFFIX", &p.suffix);
    e("PXLOADINIT", &p.init);
    e("PXLOADKIND", &p.kind);
    e("PXLOADPARAMETER", &p.parameter);
    e("PXLOADSTARTPOINT", &p.startPoint);
    e("PXLOADGETWORKSIZE", &p.getWorkSize);
    e("PXLOADLOADWORK", &p.loadWork);
    e("PXLOADFREE", &p.free);
  }
  static bool Accepted(const LoadPlugin &p) { return p.kind && p.getWorkSize && p.loadWork; }
};

template <>
struct Family<ModPlugin> {
  static constexpr const char *kBase = "pxmod";
  static constexpr const char *kFirst = "PXMODMENUITEM";
  static void Resolve(ModPlugin &p, const EntryFinder &e) {
    e("PXMODINIT", &p.init);
    e("PXMODMENUITEM", &p.menuItem);
    e("PXMODPARAMETER", &p.parameter);
    e("PXMODGETBASICMODEL", &p.getBasicModel);
    e("PXMODMODWORK", &p.modWork);
    e("PXMODFREE", &p.free);
  }
  static bool Accepted(const ModPlugin &p) { return p.modWork != nullptr; }
};

template <>
struct Family<SavePlugin> {
  static constexpr const char *kBase = "pxsave";
  static constexpr const char *kFirst = "PXSAVESUFFIX";
  static void Resolve(SavePlugin &p, const EntryFinder &e) {
    e("PXSAVESUFFIX", &p.suffix);
    e("PXSAVEINIT", &p.init);
    e("PXSAVEKIND", &p.kind);
    e("PXSAVEPARAMETER", &p.parameter);
    e("PXSAVEGETBASICMODEL", &p.getBasicModel);
    e("PXSAVEGETSAVELEVEL", &p.getSaveLevel);
    e("PXSAVESAVEWORK", &p.saveWork);
    e("PXSAVEFREE", &p.free);
  }
  static bool Accepted(const SavePlugin &p) { return p.kind && p.saveWork; }
};

// The base name and the names with 1, 2 and 3; each accepted library takes
// the next slot, and after the third the rest are not tried. `accepted`
// receives, per name, the 1-based slot it went to (0 none).
template <typename Record>
int32_t LoadFamily(const char *folder, Record slots[PLUGIN_SLOTS], int32_t accepted[4]) {
  int32_t count = 0;
  for (int k = 0; k < 4 && count < PLUGIN_SLOTS; k++) {
    char name[16], path[300];
    snprintf(name, sizeof name, "%s%s", Family<Record>::kBase, k == 0 ? "" : k == 1 ? "1" : k == 2 ? "2" : "3");
    JoinLibraryPath(folder, name, path, sizeof path);
    LibraryModule *module = path[0] ? OpenLibrary(path) : nullptr;
    if (!module) continue;
    int form = NameForm(module, Family<Record>::kFirst);
    Record record = {};
    record.module = module;
    if (form >= 0) Family<Record>::Resolve(record, EntryFinder{module, form});
    if (form < 0 || !Family<Record>::Accepted(record)) {
      CloseLibrary(module);
      continue;
    }
    slots[count++] = record;
    if (accepted) accepted[k] = count;
  }
  return count;
}

void LoadNcCom(const char *folder) {
  char path[300];
  JoinLibraryPath(folder, "pxnccom", path, sizeof path);
  LibraryModule *module = OpenLibrary(path);
  if (!module) return;
  NcComPlugin p = {};
  p.module = module;
  for (int form = 0; form < 2; form++) {
    EntryFinder e{module, form};
    e("PXNCCOMTOOL", &p.tool);
    e("PXNCCOMTOOLF", &p.toolFile);
    if (!p.tool && !p.toolFile) continue;
    e("PXNCCOMINIT", &p.init);
    e("PXNCCOMTOOLLEN", &p.toolLen);
    e("PXNCCOMTOOLLENF", &p.toolLenFile);
    e("PXNCCOMARBOR", &p.arbor);
    e("PXNCCOMARBORF", &p.arborFile);
    e("PXNCCOMFREE", &p.free);
    gNcComPlugin = p;
    return;
  }
  CloseLibrary(module);
}

void LoadEditor(const char *folder) {
  char path[300];
  JoinLibraryPath(folder, "pxeditor", path, sizeof path);
  LibraryModule *module = OpenLibrary(path);
  if (!module) return;
  int form = NameForm(module, "PXEDITORFINDWINDOW");
  if (form < 0) {
    CloseLibrary(module);
    return;
  }
  EditorPlugin p = {};
  p.module = module;
  EntryFinder e{module, form};
  e("PXEDITOREXECPROGRAM", &p.execProgram);
  e("PXEDITOREXECOPTION", &p.execOption);
  e("PXEDITORFINDWINDOW", &p.findWindow);
  e("PXEDITORTOP", &p.top);
  e("PXEDITORDOWN", &p.down);
  e("PXEDITORDOWN2", &p.down2);
  e("PXEDITORJUMP", &p.jump);
  e("PXEDITORJUMP2", &p.jump2);
  e("PXEDITOREXIT", &p.exit);
  gEditorPlugin = p;
}

void LoadSync(const char *folder) {
  char path[300];
  JoinLibraryPath(folder, "pxsync", path, sizeof path);
  LibraryModule *module = OpenLibrary(path);
  if (!module) return;
  SyncPlugin p = {};
  p.module = module;
  for (int form = 0; form < 2; form++) {
    EntryFinder e{module, form};
    e("PXSYNCGET", &p.get);
    e("PXSYNCPUT", &p.put);
    if (!p.get && !p.put) continue;
    e("PXSYNCINIT", &p.init);
    e("PXSYNCGETNAME", &p.getName);
    e("PXSYNCFREE", &p.free);
    gSyncPlugin = p;
    return;
  }
  CloseLibrary(module);
}

// The folder of the program file, without its last separator; empty when
// it cannot be told (then nothing is loaded).
void ProgramFolder(char *folder, size_t capacity) {
  folder[0] = 0;
  char path[300];
  if (!GetProgramPath(path, sizeof path)) return;
  size_t cut = 0;
  for (size_t i = 0; path[i]; i++) {
    if (IsLeadByte((unsigned char)path[i]) && path[i + 1]) {
      i++;
      continue;
    }
    if (path[i] == '\\') cut = i;
  }
  if (cut == 0 || cut >= capacity) return;
  memcpy(folder, path, cut);
  folder[cut] = 0;
}

const char *Pick(int32_t english, const char *en, const char *ja) { return english ? en : ja; }

}  // namespace

void LoadPluginLibraries() {
  char folder[300];
  ProgramFolder(folder, sizeof folder);
  LoadPluginLibrariesFrom(folder);
}

void LoadPluginLibrariesFrom(const char *folder) {
  if (!folder || !folder[0]) return;
  gReadPluginCount = LoadFamily(folder, gReadPlugins, nullptr);
  gSimPluginCount = LoadFamily(folder, gSimPlugins, nullptr);
  gLoadPluginCount = LoadFamily(folder, gLoadPlugins, nullptr);
  gModPluginCount = LoadFamily(folder, gModPlugins, gModPluginSlotByName);
  gSavePluginCount = LoadFamily(folder, gSavePlugins, nullptr);
  LoadNcCom(folder);
  LoadEditor(folder);
  LoadSync(folder);
  for (ReadPlugin &p : gReadPlugins) {
    if (!p.module) continue;
    CallSuffix(p.suffix, p.suffixes);
    if (!p.pathColor) continue;
    int32_t count = 0;
    PxColor colors[kColorGuard] = {};
    p.pathColor(&count, colors);
    p.pathColorCount = count < 0 ? 0 : count > PX_PATH_COLORS ? PX_PATH_COLORS : count;
    memcpy(p.pathColors, colors, sizeof p.pathColors);
  }
  for (LoadPlugin &p : gLoadPlugins)
    if (p.module) CallSuffix(p.suffix, p.suffixes);
  for (SavePlugin &p : gSavePlugins)
    if (p.module) CallSuffix(p.suffix, p.suffixes);
}

void InitPluginsAndMenus(WindowHandle window, void *menu, int32_t english) {
  FocusPluginWindow(window);
  for (ReadPlugin &p : gReadPlugins) {
    if (!p.module) continue;
    if (!CallInit(p.init))
      Release(&p);
    else
      CallText(p.kind, english, p.kindText, sizeof p.kindText);
  }
  for (LoadPlugin &p : gLoadPlugins) {
    if (!p.module) continue;
    if (!CallInit(p.init))
      Release(&p);
    else
      CallText(p.kind, english, p.kindText, sizeof p.kindText);
  }
  for (SavePlugin &p : gSavePlugins) {
    if (!p.module) continue;
    if (!CallInit(p.init))
      Release(&p);
    else
      CallText(p.kind, english, p.kindText, sizeof p.kindText);
  }
  // Items stand together from their first place on, also when a slot
  // before them was refused.
  int inserted = 0;
  for (int s = 0; s < PLUGIN_SLOTS; s++) {
    SimPlugin &p = gSimPlugins[s];
    if (!p.module) continue;
    if (!CallInit(p.init)) {
      Release(&p);
      continue;
    }
    CallText(p.menuItem, english, p.menuText, PX_MENU_SIZE);
    const char *hint = s == 0 ? Pick(english, " or F8", " or F8キー") : s == 1 ? Pick(english, " or F9", " or F9キー") : "";
    size_t n = strlen(p.menuText);
    snprintf(p.menuText + n, sizeof p.menuText - n, "%s", hint);
    InsertPluginMenuItem(menu, 2, 6 + inserted++, IDM_SIM_PLUGIN_1 + s, p.menuText, 0);
  }
  inserted = 0;
  for (int s = 0; s < PLUGIN_SLOTS; s++) {
    ModPlugin &p = gModPlugins[s];
    if (!p.module) continue;
    if (!CallInit(p.init)) {
      Release(&p);
      continue;
    }
    CallText(p.menuItem, english, p.menuText, PX_MENU_SIZE);
    InsertPluginMenuItem(menu, 1, 13 + inserted++, IDM_MOD_PLUGIN_1 + s, p.menuText, 0);
  }
  if (gNcComPlugin.module) {
    if (!CallInit(gNcComPlugin.init))
      Release(&gNcComPlugin);
    else
      InsertPluginMenuItem(menu, 3, 0, IDM_DISABLE_NCCOM,
                           Pick(english, "Disable pxnccom.dll(&N)", "pxnccom.dllの無効化(&N)"), 1);
  }
  if (gSyncPlugin.module && gSyncPlugin.init && !CallInit(gSyncPlugin.init)) Release(&gSyncPlugin);
}

void CallPluginFreeEntries() {
  for (ReadPlugin &p : gReadPlugins)
    if (p.module && p.free) p.free();
  for (SimPlugin &p : gSimPlugins)
    if (p.module && p.free) p.free();
  for (LoadPlugin &p : gLoadPlugins)
    if (p.module && p.free) p.free();
  for (ModPlugin &p : gModPlugins)
    if (p.module && p.free) p.free();
  for (SavePlugin &p : gSavePlugins)
    if (p.module && p.free) p.free();
  if (gNcComPlugin.module && gNcComPlugin.free) gNcComPlugin.free();
  if (gSyncPlugin.module && gSyncPlugin.free) gSyncPlugin.free();
}

void UnloadPluginLibraries() {
  for (ReadPlugin &p : gReadPlugins) Release(&p);
  for (SimPlugin &p : gSimPlugins) Release(&p);
  for (LoadPlugin &p : gLoadPlugins) Release(&p);
  for (ModPlugin &p : gModPlugins) Release(&p);
  for (SavePlugin &p : gSavePlugins) Release(&p);
  Release(&gNcComPlugin);
  Release(&gEditorPlugin);
  Release(&gSyncPlugin);
  ResetPluginLoaderState();
}

void ResetEditorPlugin() {
  Release(&gEditorPlugin);
  ReadIniString("ExecEditor", "EXEC_OPTION", "%1", gEditorOption, sizeof gEditorOption, gSettingsFilePath);
}

int MatchPluginSuffix(const void *module, const char *name, const char *suffixList) {
  if (!module || !name || !suffixList) return 0;
  size_t nameLength = strlen(name);
  const char *p = suffixList;
  while (*p) {
    const char *end = strchr(p, ';');
    size_t n = end ? (size_t)(end - p) : strlen(p);
    if (n > 0 && n <= nameLength) {
      const char *tail = name + nameLength - n;
      size_t i = 0;
      while (i < n && tolower((unsigned char)tail[i]) == tolower((unsigned char)p[i])) i++;
      if (i == n) return 1;
    }
    if (!end) break;
    p = end + 1;
  }
  return 0;
}

size_t MakeFilterPattern(char *out, size_t capacity, const char *suffixList) {
  if (!out || capacity == 0) return 0;
  size_t n = 0;
  auto put = [&](char c) {
    if (n + 1 < capacity) out[n++] = c;
  };
  if (!suffixList) suffixList = "";
  if (!strchr(suffixList, ';')) put('*');
  for (const char *p = suffixList; *p; p++) {
    if (*p == '.' && strchr(suffixList, ';')) put('*');
    put(*p);
  }
  out[n] = 0;
  return n;
}

size_t AppendPluginFileTypes(size_t length, int slotCount, LibraryModule *const modules[], const char *const kinds[],
                             const char *const suffixes[], const char *filterIn, char *filterOut, size_t capacity) {
  if (!filterOut || capacity < 2) return 0;
  size_t n = 0;
  bool fits = length + 2 <= capacity && (filterIn || length == 0);
  if (fits && length) {
    memcpy(filterOut, filterIn, length);
    n = length;
  }
  for (int s = 0; fits && s < slotCount && s < PLUGIN_SLOTS; s++) {
    if (!modules[s]) continue;
    char pattern[64];
    size_t p = MakeFilterPattern(pattern, sizeof pattern, suffixes[s]);
    size_t k = strlen(kinds[s]);
    if (n + 1 + k + 1 + p + 2 > capacity) {
      fits = false;
      break;
    }
    filterOut[n++] = 0;
    memcpy(filterOut + n, kinds[s], k);
    n += k;
    filterOut[n++] = 0;
    memcpy(filterOut + n, pattern, p);
    n += p;
  }
  if (!fits) {
    n = length + 2 <= capacity ? length : 0;
    if (n && filterIn) memcpy(filterOut, filterIn, n);
  }
  filterOut[n] = 0;
  filterOut[n + 1] = 0;
  return fits ? n : 0;
}

int CallEditorPluginProgram(const char *program) {
  if (!gEditorPlugin.module || !gEditorPlugin.execProgram) return 0;
  gEditorPlugin.execProgram(program);
  return 1;
}

int CallEditorPluginOption(const char *option) {
  if (!gEditorPlugin.module || !gEditorPlugin.execOption) return 0;
  gEditorPlugin.execOption(option);
  return 1;
}

int CallSyncPluginGetName(const char *machineName) {
  if (!gSyncPlugin.module || !gSyncPlugin.getName) return 0;
  int32_t accepted = 0;
  gSyncPlugin.getName(machineName, &accepted);
  return accepted != 0;
}

int CloseReadPluginInput() {
  if (gReadPluginIndex < 0 || gReadPluginIndex >= PLUGIN_SLOTS) return 0;
  ReadPlugin &p = gReadPlugins[gReadPluginIndex];
  if (!p.module) return 0;
  if (p.close) p.close();
  return 1;
}

void ResetPluginLoaderState() {
  memset(gReadPlugins, 0, sizeof gReadPlugins);
  memset(gSimPlugins, 0, sizeof gSimPlugins);
  memset(gLoadPlugins, 0, sizeof gLoadPlugins);
  memset(gModPlugins, 0, sizeof gModPlugins);
  memset(gSavePlugins, 0, sizeof gSavePlugins);
  memset(&gNcComPlugin, 0, sizeof gNcComPlugin);
  memset(&gEditorPlugin, 0, sizeof gEditorPlugin);
  memset(&gSyncPlugin, 0, sizeof gSyncPlugin);
  gReadPluginCount = gSimPluginCount = gLoadPluginCount = gModPluginCount = gSavePluginCount = 0;
  for (int32_t &k : gModPluginSlotByName) k = 0;
  gReadPluginIndex = -1;
}
