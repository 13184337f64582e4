// The mod plug-in commands and the check of a grid a plug-in hands back; see
// plugin_commands.h. The plug-in writes into the work's own buffers, so a
// copy of them is kept until its result has been checked: a result that
// does not fit puts the copy back.
#include "mainwnd/plugin_commands.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "../../resources/resource.h"
#include "app/batch_job.h"  // ShowMessageOrLog
#include "app/command_line.h"
#include "app/command_report.h"
#include "app/menus.h"
#include "app/plugin_loader.h"
#include "mainwnd/commands.h"
#include "mainwnd/work_commands.h"
#include "port/port.h"
#include "work/model_load.h"
#include "work/snapshot.h"
#include "work/work_grid.h"

int32_t gPluginStatus = 0;

void ReportPluginMemoryOver() {
  ShowMessageOrLog("Work Size", "Memory over! Try again!", MSGBOX_OK | MSGBOX_TOPMOST);
  ReportCommandFailed("Memory over: %d x %d %s", (int)gGridCountX, (int)gGridCountY, gEnglishUi ? "nodes" : "格子点");
}

bool PluginGridCopy::Take() {
  cells = (size_t)gGridCellCount;
  heights = (float *)malloc(cells * sizeof(float));
  attributes = (uint8_t *)malloc(cells);
  lines = gCellLineNumbers ? (int32_t *)malloc(cells * sizeof(int32_t)) : nullptr;
  if (!heights || !attributes || (gCellLineNumbers && !lines)) {
    ReportPluginMemoryOver();
    return false;
  }
  memcpy(heights, gHeights, cells * sizeof(float));
  memcpy(attributes, gCellAttrs, cells);
  if (lines) memcpy(lines, gCellLineNumbers, cells * sizeof(int32_t));
  return true;
}

void PluginGridCopy::PutBack() const {
  memcpy(gHeights, heights, cells * sizeof(float));
  memcpy(gCellAttrs, attributes, cells);
  if (lines && gCellLineNumbers) memcpy(gCellLineNumbers, lines, cells * sizeof(int32_t));
}

PluginGridCopy::~PluginGridCopy() {
  free(heights);
  free(attributes);
  free(lines);
}


namespace {

const char *Text(const char *english, const char *japanese) { return gEnglishUi ? english : japanese; }

void SetWait(int on) {
  if (gCommandHooks.setWaitCursor) gCommandHooks.setWaitCursor(on);
}

bool IsFinite3(const double v[3]) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// MODWORK on the work, its result taken when it fits.
void RunModWork(const ModPlugin &plugin) {
  PluginGridCopy copy;
  if (!copy.Take()) return;
  double maximum[3] = {gWorkMaxX, gWorkMaxY, gWorkTopZ};
  double origin[3] = {gWorkOriginX, gWorkOriginY, gWorkBaseZ};
  double pitch = gWorkPitch;
  int32_t nx = gGridCountX, ny = gGridCountY;
  PluginLineNumbers lines;
  int32_t *lineNumbers = lines.Get(gCellLineNumbers, copy.cells);
  if (!lineNumbers) {
    ReportPluginMemoryOver();
    return;
  }
  gPluginStatus = 1;
  plugin.modWork(maximum, origin, &pitch, &nx, &ny, gHeights, gCellAttrs, lineNumbers, &gPluginStatus);
  if (!IsFinite3(origin)) nx = 0;  // refused below like any grid that does not fit
  if (!AdoptPluginGrid(nx, ny, pitch, origin[0], origin[1])) {
    if (gHeights) copy.PutBack();
    return;
  }
  gWorkBaseZ = gWorkBottomZ = origin[2];
  if (gPluginStatus == 0)
    ReportCommandFailed("%s", Text("the plug-in refused the edit", "プラグインが変更を拒否しました"));
  else
    ReportCommandDone();
}

}  // namespace

int PluginGridFits(int32_t nx, int32_t ny, double pitch) {
  if (nx < 2 || ny < 2 || !std::isfinite(pitch) || !(pitch > 0.0) || !IsGridSideAllowed(nx, ny)) return 0;
  return (int64_t)nx * ny <= (int64_t)gGridAllocX * gGridAllocY;
}

int AcceptPluginHeights(int32_t cells) {
  // A height beyond any machine stalls the next cut; a DMF reader refuses
  // the same values.
  if (AllSoundHeights(gHeights, cells > 0 ? (size_t)cells : 0)) return 1;
  ShowMessageOrLog("Data error", "Data Destroyed!", MSGBOX_OK | MSGBOX_TOPMOST);
  ReportCommandFailed("Data Destroyed!: %s", Text("the plug-in's heights", "プラグインの高さ"));
  return 0;
}

int AdoptPluginGrid(int32_t nx, int32_t ny, double pitch, double originX, double originY) {
  if (!PluginGridFits(nx, ny, pitch)) {
    char text[400];
    snprintf(text, sizeof text,
             Text("The plug-in's work grid (%d x %d nodes, pitch %g) does not fit the work model (%d x %d nodes); "
                  "it is not taken.",
                  "プラグインの格子（%d x %d 点、ピッチ %g）は被切削材（%d x %d 点）に収まらないため使いません。"),
             (int)nx, (int)ny, pitch, (int)gGridAllocX, (int)gGridAllocY);
    ShowMessageOrLog("PAXLOM2000", text, MSGBOX_OK | MSGBOX_ICON_WARNING | MSGBOX_TOPMOST);
    ReportCommandFailed("%s", text);
    return 0;
  }
  if (!AcceptPluginHeights(nx * ny)) return 0;
  int grown = nx > gGridAllocX || ny > gGridAllocY;
  // Basic heights lie on the old nodes; the model is read again when wanted.
  if (nx != gGridCountX || ny != gGridCountY || pitch != gWorkPitch || originX != gWorkOriginX ||
      originY != gWorkOriginY)
    FreeBasicModelGrid();
  gWorkPitch = pitch;
  gGridCountX = nx;
  gGridCountY = ny;
  gGridLastX = nx - 1;
  gGridLastY = ny - 1;
  gGridCellCount = nx * ny;
  gWorkOriginX = originX;
  gWorkOriginY = originY;
  gWorkMaxX = originX + (nx - 1) * pitch;
  gWorkMaxY = originY + (ny - 1) * pitch;
  // The same nodes in other rows: the row buffers follow, the heights stay.
  if (grown && !AllocateWorkGridLayers(0)) {
    ShowMessageOrLog("Work Size", "Memory over! Try again!", MSGBOX_OK | MSGBOX_TOPMOST);
    ReportCommandFailed("Memory over: %d x %d %s", (int)nx, (int)ny, Text("nodes", "格子点"));
    return 0;
  }
  return 1;
}

int HandleModPlugin(WindowHandle window, int id, intptr_t) {
  int slot = id - IDM_MOD_PLUGIN_1;
  const ModPlugin *plugin = slot >= 0 && slot < PLUGIN_SLOTS && gModPlugins[slot].module ? &gModPlugins[slot] : nullptr;
  if (gWorkState == WORK_STATE_EMPTY || !gHeights || !gCellAttrs) {
    ReportCommandFailed("%s", Text("there is no work model", "被切削材がありません"));
    return 0;
  }
  if (!plugin) {
    ReportCommandFailed(Text("no mod plug-in in slot %d", "変更プラグイン%dがありません"), slot + 1);
    return 0;
  }
  gPluginStatus = 1;
  if (plugin->parameter) {
    plugin->parameter(&gPluginStatus);
    if (gPluginStatus == 0) {
      ReportCommandFailed("%s", Text("cancelled by the plug-in", "プラグインで取り消されました"));
      return 0;
    }
  }
  if (plugin->getBasicModel) {
    if (gBasicModelPath[0] && LoadBasicOrMergeModel(window, gBasicModelPath, &gBasicHeights) == 1 &&
        gCommandHooks.enableCommand)
      gCommandHooks.enableCommand(IDM_WORK_DIFFERENCE_PAINT, 1);
    plugin->getBasicModel(gBasicHeights);
  }
  SetWait(1);
  if (plugin->getBasicModel && !gBasicHeights) {
    // The edit never runs: the snapshot keeps what undo would give back.
    ShowMessageOrLog("Basic Model", "Please select!", MSGBOX_OK | MSGBOX_TOPMOST);
    ReportCommandFailed("Basic Model: Please select!");
  } else {
    SaveWorkSnapshot();
    RunModWork(*plugin);
  }
  UpdateGridBookkeeping(1);
  if (!gBatchMode && gCommandHooks.redrawWork) gCommandHooks.redrawWork();
  SetWait(0);
  return 0;
}

void ResetPluginCommandState() { gPluginStatus = 0; }
