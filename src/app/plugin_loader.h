// The plug-in loader: finds the px libraries at start, lets them initialise
// and puts their menu items into the main menu once the window exists, lets
// them free their data when the window goes and unloads them at the end.
// Also the suffix matching and the file-dialog filters of the plug-in file
// types, which the command line, the dialogs and the work loader use.
//
// Five families of up to three slots each (read, sim, load, mod, save) and
// three single libraries (pxnccom, pxeditor, pxsync). Each family tries its
// base name and the same name followed by 1, 2 and 3 ("pxread", "pxread1",
// ...), loaded by full path from the program's own folder only. A slot whose
// module is null is empty: slots never move once filled, and a slot that its
// INIT refused keeps its number with a null module, so every caller tests the
// module before it calls an entry; an entry a library lacks is null and is
// skipped by its caller.
//
// Texts that a library fills (suffix lists, KIND and menu texts) are taken
// into a guard buffer and copied bounded and terminated into the slot.
#ifndef PAXLOM_APP_PLUGIN_LOADER_H
#define PAXLOM_APP_PLUGIN_LOADER_H

#include <cstddef>
#include <cstdint>

#include "app/plugin_api.h"
#include "port/port.h"        // LibraryModule
#include "view/view_state.h"  // WindowHandle

enum {
  PLUGIN_SLOTS = 3,
  // Room for the longest key hint (" or F8キー") after a full menu text.
  PLUGIN_MENU_TEXT_SIZE = PX_MENU_SIZE + 16,
};

struct ReadPlugin {
  LibraryModule *module;
  PxReadSuffixFn suffix;
  PxReadInitFn init;
  PxReadKindFn kind;
  PxReadPathColorFn pathColor;
  PxReadTotalBlockFn totalBlock;
  PxReadOpenFn open;
  PxReadToolFn tool;
  PxReadToolLenFn toolLen;
  PxReadArborFn arbor;
  PxReadStartPointFn startPoint;
  PxReadPathFn path;
  PxReadCloseFn close;
  PxReadFreeFn free;
  char suffixes[PX_SUFFIX_SIZE];
  char kindText[PX_KIND_SIZE];
  int32_t pathColorCount;  // 0 to PX_PATH_COLORS
  PxColor pathColors[PX_PATH_COLORS];
};

struct SimPlugin {
  LibraryModule *module;
  PxSimInitFn init;
  PxSimMenuItemFn menuItem;
  PxSimParameterFn parameter;
  PxSimPathTypeFn pathType;
  PxSimGetWorkFn getWork;
  PxSimStartFn start;
  PxSimGetToolFn getTool;
  PxSimGetToolLenFn getToolLen;
  PxSimGetArborFn getArbor;
  PxSimCutWorkFn cutWork;
  PxSimEndFn end;
  PxSimFreeFn free;
  char menuText[PLUGIN_MENU_TEXT_SIZE];  // with the key hint of slots 0 and 1
};

struct LoadPlugin {
  LibraryModule *module;
  PxLoadSuffixFn suffix;
  PxLoadInitFn init;
  PxLoadKindFn kind;
  PxLoadParameterFn parameter;
  PxLoadStartPointFn startPoint;
  PxLoadGetWorkSizeFn getWorkSize;
  PxLoadLoadWorkFn loadWork;
  PxLoadFreeFn free;
  char suffixes[PX_SUFFIX_SIZE];
  char kindText[PX_KIND_SIZE];
};

struct ModPlugin {
  LibraryModule *module;
  PxModInitFn init;
  PxModMenuItemFn menuItem;
  PxModParameterFn parameter;
  PxModGetBasicModelFn getBasicModel;
  PxModModWorkFn modWork;
  PxModFreeFn free;
  char menuText[PLUGIN_MENU_TEXT_SIZE];
};

struct SavePlugin {
  LibraryModule *module;
  PxSaveSuffixFn suffix;
  PxSaveInitFn init;
  PxSaveKindFn kind;
  PxSaveParameterFn parameter;
  PxSaveGetBasicModelFn getBasicModel;
  PxSaveGetSaveLevelFn getSaveLevel;
  PxSaveSaveWorkFn saveWork;
  PxSaveFreeFn free;
  char suffixes[PX_SUFFIX_SIZE];
  char kindText[PX_KIND_SIZE];
};

struct NcComPlugin {
  LibraryModule *module;
  PxNcComInitFn init;
  PxNcComToolFn tool;
  PxNcComToolFn toolFile;
  PxNcComToolLenFn toolLen;
  PxNcComToolLenFn toolLenFile;
  PxNcComArborFn arbor;
  PxNcComArborFn arborFile;
  PxNcComFreeFn free;
};

struct EditorPlugin {
  LibraryModule *module;
  PxEditorExecProgramFn execProgram;
  PxEditorExecOptionFn execOption;
  PxEditorFindWindowFn findWindow;
  PxEditorTopFn top;
  PxEditorDownFn down;
  PxEditorDown2Fn down2;
  PxEditorJumpFn jump;
  PxEditorJump2Fn jump2;
  PxEditorExitFn exit;
};

struct SyncPlugin {
  LibraryModule *module;
  PxSyncInitFn init;
  PxSyncGetNameFn getName;
  PxSyncTablesFn get;
  PxSyncTablesFn put;
  PxSyncFreeFn free;
};

extern ReadPlugin gReadPlugins[PLUGIN_SLOTS];
extern SimPlugin gSimPlugins[PLUGIN_SLOTS];
extern LoadPlugin gLoadPlugins[PLUGIN_SLOTS];
extern ModPlugin gModPlugins[PLUGIN_SLOTS];
extern SavePlugin gSavePlugins[PLUGIN_SLOTS];
extern NcComPlugin gNcComPlugin;
extern EditorPlugin gEditorPlugin;
extern SyncPlugin gSyncPlugin;
// Accepted slots per family; a slot that INIT refused still counts.
extern int32_t gReadPluginCount, gSimPluginCount, gLoadPluginCount, gModPluginCount, gSavePluginCount;
// For "pxmod", "pxmod1" .. "pxmod3": the 1-based slot that library went to,
// 0 when it was not loaded (the -Xpxmod option).
extern int32_t gModPluginSlotByName[4];
// The read plug-in that serves the selected NC file; -1 the built-in reader.
extern int32_t gReadPluginIndex;

// Loads the libraries from the program's folder (before the command line is
// read, so that their suffixes are known to it). Missing libraries, entries
// and refusals disable only that plug-in, without a message.
void LoadPluginLibraries();
// The same from a given folder (tests).
void LoadPluginLibrariesFrom(const char *folder);
// WM_CREATE: INIT and KIND of the read, load and save slots; INIT and the
// greyed menu items of the sim and mod slots; pxnccom's INIT and its enabled
// "disable" item; pxsync's INIT. A refused INIT frees the library.
void InitPluginsAndMenus(WindowHandle window, void *menu, int32_t english);
// WM_DESTROY: FREE of every used slot and of pxnccom and pxsync.
void CallPluginFreeEntries();
// After the message loop: every library released and every slot cleared.
void UnloadPluginLibraries();
// The editor is no plug-in editor: pxeditor is released and the editor
// option read again from the settings file.
void ResetEditorPlugin();

// Where InitPluginsAndMenus puts the menu items and the focus (the Win32
// side: plugin_menus_win.cpp; natively a recorder for tests). `topPosition`
// is the menu bar's popup, `position` the place in it; `enabled` 0 greys.
void InsertPluginMenuItem(void *menu, int topPosition, int position, int id, const char *text, int enabled);
void FocusPluginWindow(WindowHandle window);

// Natively only: the items InsertPluginMenuItem was given, for tests.
struct RecordedPluginMenuItem {
  int topPosition, position, id, enabled;
  char text[PLUGIN_MENU_TEXT_SIZE + 8];
};
int CountRecordedPluginMenuItems();
const RecordedPluginMenuItem *GetRecordedPluginMenuItem(int n);  // null past the end
void ClearRecordedPluginMenuItems();

// 1 when the module is loaded and the name ends, compared without regard to
// case, in one of the ";"-separated suffixes of the list.
int MatchPluginSuffix(const void *module, const char *name, const char *suffixList);
// The filter pattern of a suffix list: ".A;.B" gives "*.A;*.B", ".A" gives
// "*.A". Returns its length; the pattern is cut to fit the capacity.
size_t MakeFilterPattern(char *out, size_t capacity, const char *suffixList);
// Copies the `length` bytes of an OPENFILENAME filter (its entries separated
// by NULs, without the closing ones) and appends, for each slot whose module
// is set, a NUL, the KIND text, a NUL and the suffix pattern; ends with two
// NULs. Returns the length without those two, or 0 when the result does not
// fit the capacity (out then holds the input filter alone when it fits).
size_t AppendPluginFileTypes(size_t length, int slotCount, LibraryModule *const modules[], const char *const kinds[],
                             const char *const suffixes[], const char *filterIn, char *filterOut, size_t capacity);

// The plug-in entries of the settings and machine readers: 1 when a loaded
// plug-in took the text (the editor program; the machine name, accepted by
// the sync plug-in), else 0.
int CallEditorPluginProgram(const char *program);
int CallEditorPluginOption(const char *option);
int CallSyncPluginGetName(const char *machineName);

// The read plug-in's close entry when one serves the NC file (the end of a
// run or a data check). 1 when a plug-in input was closed.
int CloseReadPluginInput();

// Clears every slot without calling a library (tests).
void ResetPluginLoaderState();

#endif
