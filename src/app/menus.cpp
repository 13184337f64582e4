// Check marks and grey states of the main menu. The settings commands, the
// work loaders and the run pause call these after they changed what the menu
// shows; the menu's layout (resource 109, with the plug-in items inserted at
// WM_CREATE) fixes the positions used here.
#include "app/menus.h"

#include "../../resources/resource.h"
#include "app/command_line.h"  // gBasicModelPath
#include "app/plugin_loader.h"
#include "defs/controller.h"  // gStopOption
#include "defs/define_settings.h"
#include "defs/settings.h"
#include "nc/comment_tools.h"  // gNcComEnabled
#include "work/work_grid.h"    // gGridAllocated

namespace {

enum {
  TOP_NC = 0,
  TOP_WORK = 1,
  TOP_MACHINING = 2,
  TOP_SETTING_FILES = 3,
  TOP_OPTIONS = 5,
  OPTIONS_DATA_LEVEL = 5,  // the data retention popup
  WORK_MOD_PLUGINS = 13,   // where the mod plug-in items start
  MACHINING_D_OFFSETS = 19,
};

// The items the plug-in loader inserted: the loaded slots, one after another.
template <class Slot>
int CountLoaded(const Slot (&slots)[PLUGIN_SLOTS]) {
  int n = 0;
  for (const Slot &s : slots) n += s.module != nullptr;
  return n;
}

void CheckRadio(void *menu, const int *ids, int count, int chosen) {
  for (int i = 0; i < count; i++) CheckMenuCommand(menu, ids[i], 0);
  CheckMenuCommand(menu, chosen, 1);
}

// Check modes to the radio item: off, compute, abort, pause (others pause).
int CheckModeItem(int mode, const int *ids) { return mode >= 0 && mode <= 2 ? ids[mode] : ids[3]; }

// The items a run must not be disturbed by, as (menu, position).
template <class Visit>
void ForEachRunMenuItem(void *menu, Visit visit) {
  void *nc = MenuPopupAt(menu, TOP_NC);
  for (int p = 0; p <= 2; p++) visit(nc, p);
  void *work = MenuPopupAt(menu, TOP_WORK);
  for (int p = 0; p <= 3; p++) visit(work, p);
  int modItems = CountLoaded(gModPlugins);
  for (int p = 7; p <= 12 + modItems; p++) visit(work, p);
  visit(MenuPopupAt(menu, TOP_MACHINING), MACHINING_D_OFFSETS + CountLoaded(gSimPlugins));
  visit(menu, TOP_SETTING_FILES);
}

void SetRunMenus(WindowHandle window, void *menu, int enabled) {
  ForEachRunMenuItem(menu, [enabled](void *m, int p) { EnableMenuAt(m, p, enabled); });
  RedrawMenuBar(window);
}

// 1 when the item at the position is the command or a popup holding it.
int HoldsCommand(void *menu, int position, int commandId) {
  void *popup = MenuPopupAt(menu, position);
  if (!popup) return menu && MenuCommandAt(menu, position) == commandId;
  for (int p = 0; p < MenuItemCount(popup); p++)
    if (HoldsCommand(popup, p, commandId)) return 1;
  return 0;
}

}  // namespace

void UpdateMenuChecks(void *menu) {
  const struct {
    int id;
    int32_t on;
  } toggles[] = {
      {IDM_SOUND, gSoundOn},
      {IDM_PATH_WHILE_CUTTING, gPathWhileCutting},
      {IDM_PATH_WITH_RESULT, gPathWithResult},
      {IDM_PATH_POINTS, gConstructionPointDisplay},
      {IDM_SHOW_BOUNDARY_BOX, gBoundaryBox},
      {IDM_OPTIMIZE_DRAWING, gOptimizeDrawing},
      {IDM_MESH, gMeshMode},
      {IDM_SHOW_AXES, gBasicAxis},
      {IDM_SHOW_COMMAND_MENU, gShowCommandMenu},
      {IDM_TOOL_DISPLAY, gToolDisplay},
      {IDM_SHOW_TOOL_DIALOG, gShowToolDialog},
      {IDM_SHOW_PROGRESS, gProgressBar},
      {IDM_DISABLE_NCCOM, gNcComPlugin.module != nullptr && !gNcComEnabled},
  };
  for (const auto &t : toggles) CheckMenuCommand(menu, t.id, t.on != 0);

  static const int stops[] = {IDM_STOP_NONE, IDM_STOP_M00, IDM_STOP_M01, IDM_STOP_SINGLE, IDM_STOP_DEFINED};
  CheckRadio(menu, stops, 5, IDM_STOP_NONE + gStopOption);
  static const int rapid[] = {IDM_RAPID_CHECK_OFF, IDM_RAPID_CHECK_ABORT, IDM_RAPID_CHECK_PAUSE};
  CheckRadio(menu, rapid, 3, rapid[gRapidCutCheck >= 0 && gRapidCutCheck <= 2 ? gRapidCutCheck : 0]);
  static const int arbor[] = {IDM_ARBOR_CHECK_OFF, IDM_ARBOR_CHECK_COMPUTE, IDM_ARBOR_CHECK_FORCE,
                              IDM_ARBOR_CHECK_ABORT, IDM_ARBOR_CHECK_PAUSE};
  CheckRadio(menu, arbor, 5, arbor[gArborCheck >= 0 && gArborCheck <= 3 ? gArborCheck : 4]);
  static const int flute[] = {IDM_FLUTE_CHECK_OFF, IDM_FLUTE_CHECK_COMPUTE, IDM_FLUTE_CHECK_ABORT,
                              IDM_FLUTE_CHECK_PAUSE};
  CheckRadio(menu, flute, 4, CheckModeItem(gHeightCheck, flute));
  static const int chip[] = {IDM_CHIP_CHECK_OFF, IDM_CHIP_CHECK_COMPUTE, IDM_CHIP_CHECK_ABORT,
                             IDM_CHIP_CHECK_PAUSE};
  CheckRadio(menu, chip, 4, CheckModeItem(gChipWidthCheck, chip));
  static const int colors[] = {IDM_COLOR_BY_PEN, IDM_COLOR_BY_DIRECTION};
  CheckRadio(menu, colors, 2, gColorMode == 0 ? IDM_COLOR_BY_PEN : IDM_COLOR_BY_DIRECTION);
  static const int saves[] = {IDM_SAVE_LEVEL_1, IDM_SAVE_LEVEL_2, IDM_SAVE_LEVEL_3};
  CheckRadio(menu, saves, 3, IDM_SAVE_LEVEL_1 - 1 + gDmfSaveLevel);
  static const int data[] = {IDM_DATA_LEVEL_1, IDM_DATA_LEVEL_2, IDM_DATA_LEVEL_3, IDM_DATA_LEVEL_4};
  CheckRadio(menu, data, 4,
             gKeepReferenceLayer ? (gKeepLineNumberLayer ? IDM_DATA_LEVEL_1 : IDM_DATA_LEVEL_2)
                                 : (gKeepLineNumberLayer ? IDM_DATA_LEVEL_3 : IDM_DATA_LEVEL_4));
  static const int differences[] = {IDM_DIFFERENCE_TEMPORARY, IDM_DIFFERENCE_ALWAYS};
  CheckRadio(menu, differences, 2, gDifferenceMode == 1 ? IDM_DIFFERENCE_ALWAYS : IDM_DIFFERENCE_TEMPORARY);

  // The mesh draws no colours; the layers kept are fixed once a work exists.
  EnableMenuCommand(menu, IDM_COLOR_BY_PEN, !gMeshMode);
  EnableMenuCommand(menu, IDM_COLOR_BY_DIRECTION, !gMeshMode);
  EnableMenuAt(MenuPopupAt(menu, TOP_OPTIONS), OPTIONS_DATA_LEVEL, !gGridAllocated);

  gAnyCheckStops = gRapidCutCheck == 2 || gArborCheck == 4 || gHeightCheck == 3 || gChipWidthCheck == 3 ||
                   gSpindleCheck == 2;
}

void DisableMenusDuringRun(WindowHandle window, void *menu) { SetRunMenus(window, menu, 0); }

void EnableMenusAfterRun(WindowHandle window, void *menu) { SetRunMenus(window, menu, 1); }

int IsCommandHeldDuringRun(void *menu, int commandId) {
  if (commandId == IDM_EXIT) return 1;
  int held = 0;
  ForEachRunMenuItem(menu, [&held, commandId](void *m, int p) { held |= HoldsCommand(m, p, commandId); });
  return held;
}

void EnableWorkEditMenus(void *menu) {
  static const int always[] = {
      IDM_WORK_SAVE,       IDM_WORK_MERGE,       IDM_WORK_ROTATE_MIRROR, IDM_WORK_MOVE,        IDM_WORK_OFFSET,
      IDM_WORK_XYZ_CUT,    IDM_WORK_THIN,        IDM_WORK_PAINT_ALL,     IDM_WORK_STRIP_PAINT, IDM_WORK_EMPHASIS,
      IDM_WORK_BASIC_MODEL, IDM_PRINT,           IDM_SAVE_IMAGE,
  };
  for (int id : always) EnableMenuCommand(menu, id, 1);
  for (int s = 0; s < PLUGIN_SLOTS; s++) {
    if (gModPlugins[s].module) EnableMenuCommand(menu, IDM_MOD_PLUGIN_1 + s, 1);
  }
  EnableMenuCommand(menu, IDM_WORK_STRIP_PEN, gColorMode == 0);
  EnableMenuCommand(menu, IDM_REMOVED_VOLUME, gKeepReferenceLayer != 0);
  EnableMenuCommand(menu, IDM_WORK_DIFFERENCE_PAINT, gBasicModelPath[0] != 0);
}
