// The open dialog's filters, titles, remembered choices and OK texts; see
// file_dialogs.h.
#include "app/file_dialogs.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/command_line.h"      // gLoadTilt, gLoadReverse
#include "app/menus.h"
#include "app/plugin_loader.h"
#include "app/title_paths.h"   // TrimPathToFolder, GetFileNameOfPath
#include "defs/text_fields.h"  // FindLastCharDbcs, SameTextNoCaseDbcs
#include "work/model_load.h"  // gLoadMerge

// Each kind needs its own 1 here: an element without an initializer would start at 0, which is no
// valid 1-based index.
int32_t gOpenFilterIndex[OPEN_KIND_COUNT] = {1, 1, 1, 1, 1, 1};
int32_t gLoadFormat = 1;
int32_t gLoadBasicModel = 0;
int32_t gSaveFilterIndex[SAVE_KIND_COUNT] = {1, 1, 1};
int32_t gSaveFormat = 1;

namespace {
OpenFileResponder gResponder = nullptr;
SaveFileResponder gSaveResponder = nullptr;

// One line of the dialog's type list. A table ends with an empty entry, whose null pattern stops
// the loop in BuildFilter.
struct FilterEntry {
  const char *english, *japanese, *pattern;
};
// A work model may also be compressed: the DMF entries list ".DMFZ" too.
const FilterEntry kToolTable[] = {{"TTL(*.TTL)", "工具設定ﾌｧｲﾙ(*.TTL)", "*.TTL"}, {}};
const FilterEntry kController[] = {{"CTL(*.CTL)", "ｺﾝﾄﾛ-ﾗ定義ﾌｧｲﾙ(*.CTL)", "*.CTL"}, {}};
// The order is fixed: the 1-based position chosen here becomes gLoadFormat, and plug-in types
// follow from 4.
const FilterEntry kWork[] = {{"DMF(*.DMF)", "DMFﾌｧｲﾙ(*.DMF)", "*.DMF;*.DMFZ"},
                             {"STL Format(*.STL)", "STLﾌｫｰﾏｯﾄ(*.STL)", "*.STL"},
                             {"MODEL(*.DMF;*.STL)", "形状ﾌｧｲﾙ(*.DMF;*.STL)", "*.DMF;*.DMFZ;*.STL"},
                             {}};
const FilterEntry kOutputNc[] = {{"Output NC-data File(*.NC)", "出力NCﾃﾞ-ﾀﾌｧｲﾙ(*.NC)", "*.NC"}, {}};
const FilterEntry kMachine[] = {{"MTL(*.MTL)", "機械定義ﾌｧｲﾙ(*.MTL)", "*.MTL"}, {}};

// The position is the save format, so the order matters. SaveFormatOfFilterIndex counts on exactly
// six entries here: the first plug-in type is number 7.
const FilterEntry kSaveWork[] = {
    {"DMF(*.DMF)", "被切削材定義ﾌｧｲﾙ(*.DMF)", "*.DMF"},
    {"STL Format/Text(*.STL)", "STLﾌｫｰﾏｯﾄ/ﾃｷｽﾄ(*.STL)", "*.STL"},
    {"STL Format/Binary/Intel(*.STL)", "STLﾌｫｰﾏｯﾄ/ﾊﾞｲﾅﾘ/ｲﾝﾃﾙ系(*.STL)", "*.STL"},
    {"STL Format/Binary/Motolora系(*.STL)", "STLﾌｫｰﾏｯﾄ/ﾊﾞｲﾅﾘ/ﾓﾄﾛｰﾗ系(*.STL)", "*.STL"},
    {"VRML2.0/Facet(*.WRL)", "VRML2.0/多面体出力(*.WRL)", "*.WRL"},
    {"VRML2.0/Points(*.WRL)", "VRML2.0/格子点出力(*.WRL)", "*.WRL"},
    {}};
const FilterEntry kSaveNc[] = {{"NC-data File(*.NC)", "出力NCﾃﾞ-ﾀﾌｧｲﾙ(*.NC)", "*.NC"}, {}};
const FilterEntry kSaveImage[] = {{"Image File(*.PNG)", "画像ﾌｧｲﾙ(*.PNG)", "*.PNG"}, {}};

const FilterEntry *FilterOf(int kind) {
  switch (kind) {
    case OPEN_KIND_TOOL_TABLE: return kToolTable;
    case OPEN_KIND_CONTROLLER: return kController;
    case OPEN_KIND_WORK:
    // A basic model is chosen from the same types as a work model, so both kinds share one table.
    case OPEN_KIND_BASIC_MODEL: return kWork;
    case OPEN_KIND_OUTPUT_NC: return kOutputNc;
    case OPEN_KIND_MACHINE: return kMachine;
    default: return nullptr;
  }
}

// Appends text and its NUL; 0 when it does not fit.
int AppendEntry(char *out, size_t capacity, size_t *length, const char *text) {
  size_t n = strlen(text) + 1;
  // The extra 1 keeps a byte free for the second NUL that ends the whole list. With capacity 18,
  // "TTL(*.TTL)" and "*.TTL" take 11 and 6 bytes, and 17 + 1 just fits.
  if (*length + n + 1 > capacity) return 0;
  memcpy(out + *length, text, n);
  *length += n;
  return 1;
}
}  // namespace

namespace {
// The entries in the user's language, then the file types of the plug-in
// slots given (null: none).
template <typename Plugin>
size_t BuildFilter(const FilterEntry *entries, const Plugin *plugins, char *out, size_t capacity) {
  if (!entries || capacity < 2) return 0;
  // The built-in types are gathered here first, so out is not touched when they do not fit in 512
  // bytes.
  char own[512];
  size_t length = 0;
  for (const FilterEntry *e = entries; e->pattern; e++)
    if (!AppendEntry(own, sizeof own, &length, gEnglishUi ? e->english : e->japanese) ||
        !AppendEntry(own, sizeof own, &length, e->pattern))
      return 0;
  length--;  // without the last entry's NUL
  if (plugins) {
    LibraryModule *modules[PLUGIN_SLOTS];
    const char *kinds[PLUGIN_SLOTS], *suffixes[PLUGIN_SLOTS];
    // Empty slots are passed along too, with a null module, so the position in these arrays stays
    // the slot number.
    for (int s = 0; s < PLUGIN_SLOTS; s++) {
      modules[s] = plugins[s].module;
      kinds[s] = plugins[s].kindText;
      suffixes[s] = plugins[s].suffixes;
    }
    size_t n = AppendPluginFileTypes(length, PLUGIN_SLOTS, modules, kinds, suffixes, own, out, capacity);
    if (n) return n;  // else out holds our own types alone, when they fit
  }
  // Copies the text and adds both closing NULs. For the English tool table length is 16 at this
  // point, so out needs 18 bytes and 16 is returned.
  if (length + 2 > capacity) return 0;
  memcpy(out, own, length);
  out[length] = out[length + 1] = 0;
  return length;
}
}  // namespace

size_t BuildOpenFileFilter(int kind, char *out, size_t capacity) {
  const bool model = kind == OPEN_KIND_WORK || kind == OPEN_KIND_BASIC_MODEL;
  // FilterOf gives null for an unknown kind, which BuildFilter turns into 0. Plug-in types are
  // added for the two model kinds only, and only when a load plug-in is counted.
  return BuildFilter(FilterOf(kind), model && gLoadPluginCount > 0 ? gLoadPlugins : nullptr, out, capacity);
}

size_t BuildSaveFileFilter(int kind, char *out, size_t capacity) {
  switch (kind) {
    case SAVE_KIND_WORK: return BuildFilter(kSaveWork, gSavePluginCount > 0 ? gSavePlugins : nullptr, out, capacity);
    // The plug-in type has to be named here, because it cannot be deduced from a null pointer.
    case SAVE_KIND_NC: return BuildFilter<SavePlugin>(kSaveNc, nullptr, out, capacity);
    case SAVE_KIND_IMAGE: return BuildFilter<SavePlugin>(kSaveImage, nullptr, out, capacity);
    default: return 0;
  }
}

const char *GetSaveFileTitle(int kind) {
  switch (kind) {
    case SAVE_KIND_WORK: return gEnglishUi ? "Save Work" : "形状データを保存";
    case SAVE_KIND_NC: return gEnglishUi ? "Save NC-data" : "NCデータを保存";
    case SAVE_KIND_IMAGE: return gEnglishUi ? "Save Image" : "画像保存";
    default: return nullptr;
  }
}

// Output NC has no case of its own and gets null, so its dialog keeps the system's title.
const char *GetOpenFileTitle(int kind) {
  switch (kind) {
    case OPEN_KIND_TOOL_TABLE: return gEnglishUi ? "TTL" : "工具設定ファイル";
    case OPEN_KIND_CONTROLLER: return gEnglishUi ? "CTL" : "コントローラ定義ファイル";
    case OPEN_KIND_WORK: return gEnglishUi ? "DMF" : "被切削材定義ファイル";
    case OPEN_KIND_MACHINE: return gEnglishUi ? "MTL" : "機械定義ファイル";
    case OPEN_KIND_BASIC_MODEL: return gEnglishUi ? "Basis Model" : "基準形状ファイル";
    default: return nullptr;
  }
}

const char *GetFileDialogOkText() {
  // The order of the tests is the priority: when several flags are set, the first one names the
  // button.
  if (gLoadTilt) return gEnglishUi ? "&GO" : "これを振る";
  if (gLoadReverse) return gEnglishUi ? "&Reverse" : "これを反転";
  if (gLoadBasicModel) return gEnglishUi ? "&OK" : "これを基準に";
  if (gLoadMerge) return gEnglishUi ? "&Merge" : "これをマージ";
  return nullptr;
}

void TakeOpenFileChoice(int kind, const char *chosen, int filterIndex, char *folder, char *path) {
  snprintf(path, FILE_DIALOG_PATH_SIZE, "%s", chosen);
  // The folder is cut from the copy in path, so path has to be filled first.
  TrimPathToFolder(path, folder, FILE_DIALOG_PATH_SIZE);
  // An index of 0 or less leaves the remembered type and the load format alone, while path and
  // folder are still taken.
  if (kind >= 0 && kind < OPEN_KIND_COUNT && filterIndex > 0) gOpenFilterIndex[kind] = filterIndex;
  if ((kind == OPEN_KIND_WORK || kind == OPEN_KIND_BASIC_MODEL) && filterIndex > 0) gLoadFormat = filterIndex;
}

int ShowOpenFileDialog(WindowHandle owner, int kind, char *folder, char *path) {
  if (kind < 0 || kind >= OPEN_KIND_COUNT) return 0;
  // The dialog works on a local copy of the path and of the filter index, so a cancel leaves the
  // caller's buffers and the remembered index unchanged.
  char chosen[FILE_DIALOG_PATH_SIZE] = "";
  // Only the basic model's dialog starts at the file it had.
  if (kind == OPEN_KIND_BASIC_MODEL) snprintf(chosen, sizeof chosen, "%s", path);
  int filterIndex = gOpenFilterIndex[kind];
  int taken = gResponder ? gResponder(kind, chosen, sizeof chosen, &filterIndex)
                         : RunOpenFileDialog(owner, kind, folder, chosen, sizeof chosen, &filterIndex);
  if (!taken || !chosen[0]) return 0;
  TakeOpenFileChoice(kind, chosen, filterIndex, folder, path);
  return 1;
}

void SetOpenFileResponder(OpenFileResponder responder) { gResponder = responder; }

int SaveFormatOfFilterIndex(int filterIndex) {
  if (filterIndex < 7) return filterIndex;
  // The filter lists loaded slots only: the n-th plug-in type is the n-th
  // loaded slot, whichever slot that is.
  for (int s = 0, n = 7; s < PLUGIN_SLOTS; s++)
    if (gSavePlugins[s].module && n++ == filterIndex) return 7 + s;
  // No loaded slot matches this index, so it is passed back unchanged.
  return filterIndex;
}

void FilterEntrySuffix(const char *filter, int index, char *out, size_t capacity) {
  if (!capacity) return;
  out[0] = 0;
  // Entries are pairs of strings, description then pattern. An empty description is the second
  // closing NUL and ends the walk, so an index past the end leaves out empty.
  for (int entry = 1; filter && *filter; entry++) {
    const char *pattern = filter + strlen(filter) + 1;
    if (entry == index) {
      const char *dot = strrchr(pattern, '.');
      // "*.PNG" gives "PNG". "*.*" gives nothing, because a wildcard after the dot is no suffix to
      // write.
      if (dot && dot[1] && !strpbrk(dot + 1, "*?;")) snprintf(out, capacity, "%s", dot + 1);
      return;
    }
    filter = pattern + strlen(pattern) + 1;
  }
}

namespace {
// Writes "." and the suffix in small letters at name[at]. 0 when it does not
// fit (the name is left as it was).
int PutSuffix(char *name, size_t at, const char *suffix, size_t capacity) {
  size_t m = strlen(suffix);
  // The NUL lands at name[at + 1 + m], which must lie inside the buffer. "part.v1" with "PNG" has
  // at = 7 and m = 3, so it needs 12 bytes.
  if (at + 1 + m >= capacity) return 0;
  name[at] = '.';
  // Runs up to and including the NUL, which also cuts off what is left of a longer old suffix. The
  // cast is needed because tolower is undefined for negative char values.
  for (size_t i = 0; i <= m; i++) name[at + 1 + i] = (char)tolower((unsigned char)suffix[i]);
  return 1;
}

// 1 when some pattern of the filter ("*.DMF", "*.A;*.B") is "*." + suffix.
int FilterListsSuffix(const char *filter, const char *suffix) {
  size_t m = strlen(suffix);
  while (*filter) {
    const char *pattern = filter + strlen(filter) + 1;
    for (const char *p = pattern; *p;) {
      size_t n = strcspn(p, ";");
      // The length test asks for the whole pattern: "DMF" has m = 3 and needs n = 5, so it does
      // not match "*.DMFZ" with n = 6.
      if (n == m + 2 && p[0] == '*' && p[1] == '.' && SameTextNoCaseDbcs(p + 2, suffix, m)) return 1;
      // Steps over the ";" but not over the closing NUL, so the loop stops at the end of the
      // pattern.
      p += n + (p[n] ? 1 : 0);
    }
    filter = pattern + strlen(pattern) + 1;
  }
  return 0;
}

// A proposed work or image name is the loaded file's name without its
// suffix; one with dots of its own ("part.v1") looks suffixed to the
// dialog, which would add none. It is proposed with the type's suffix, so
// that the dialog still asks before an existing file is replaced.
void AddTypeSuffixToProposal(int kind, int filterIndex, char *proposal, size_t capacity) {
  if (kind == SAVE_KIND_NC) return;  // NC files keep any suffix given
  char name[FILE_DIALOG_PATH_SIZE];
  GetFileNameOfPath(proposal, 1, name, sizeof name);
  const char *dot = FindLastCharDbcs(name, '.');
  char filter[1024], suffix[16];
  // A name without a dot is left for the dialog to complete, and one that already ends in a listed
  // suffix stays as it is. "part.v1" passes these tests and, as an image, becomes "part.v1.png".
  if (!dot || !BuildSaveFileFilter(kind, filter, sizeof filter) || FilterListsSuffix(filter, dot + 1)) return;
  FilterEntrySuffix(filter, filterIndex, suffix, sizeof suffix);
  size_t n = strlen(proposal);
  if (suffix[0]) PutSuffix(proposal, n, suffix, capacity);
}
}  // namespace

int SwapTypeSuffix(const char *filter, int filterIndex, char *name, size_t capacity) {
  const char *slash = FindLastCharDbcs(name, '\\');
  const char *dot = FindLastCharDbcs(name, '.');
  // A dot before the last "\" belongs to a folder, as in "C:\v1.2\part". A suffix the filter does
  // not list is taken as part of the name and kept.
  if (!dot || (slash && dot < slash) || !FilterListsSuffix(filter, dot + 1)) return 0;
  char suffix[16];
  FilterEntrySuffix(filter, filterIndex, suffix, sizeof suffix);
  size_t m = strlen(suffix);
  // The lengths are compared as well, since the text comparison covers only m characters and a
  // longer suffix could begin the same way.
  if (!m || (strlen(dot + 1) == m && SameTextNoCaseDbcs(dot + 1, suffix, m))) return 0;
  // Writing starts at the old dot, so "part.stl" saved as the DMF type becomes "part.dmf".
  return PutSuffix(name, (size_t)(dot - name), suffix, capacity);
}

int ShowSaveFileDialog(WindowHandle owner, int kind, char *folder, char *path) {
  // Save kinds count from 1, unlike open kinds, hence kind - 1 for the remembered index below.
  if (kind < 1 || kind > SAVE_KIND_COUNT) return 0;
  char chosen[FILE_DIALOG_PATH_SIZE];
  snprintf(chosen, sizeof chosen, "%s", path);
  int filterIndex = gSaveFilterIndex[kind - 1];
  // Works on the copy, so a cancelled dialog does not leave the added suffix in the caller's path.
  AddTypeSuffixToProposal(kind, filterIndex, chosen, sizeof chosen);
  int taken = gSaveResponder ? gSaveResponder(kind, chosen, sizeof chosen, &filterIndex)
                             : RunSaveFileDialog(owner, kind, folder, chosen, sizeof chosen, &filterIndex);
  if (!taken || !chosen[0]) return 0;
  snprintf(path, FILE_DIALOG_PATH_SIZE, "%s", chosen);
  TrimPathToFolder(path, folder, FILE_DIALOG_PATH_SIZE);
  if (filterIndex > 0) {
    // The raw index is remembered to preselect the type next time, while gSaveFormat gets the
    // slot-based number. The two differ when an empty plug-in slot comes before the chosen one.
    gSaveFilterIndex[kind - 1] = filterIndex;
    if (kind == SAVE_KIND_WORK) gSaveFormat = SaveFormatOfFilterIndex(filterIndex);
  }
  return 1;
}

void SetSaveFileResponder(SaveFileResponder responder) { gSaveResponder = responder; }

// Puts the remembered choices back to their start values; responders that were set stay in place.
void ResetFileDialogState() {
  for (int32_t &i : gOpenFilterIndex) i = 1;
  gLoadFormat = 1;
  gLoadBasicModel = 0;
  for (int32_t &i : gSaveFilterIndex) i = 1;
  gSaveFormat = 1;
}
