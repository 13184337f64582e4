// Work-model load and save commands of the main window; see
// work_commands.h. The load takes its file from a drop, from the command
// line (resolved against the work folder, the program folder only with
// consent) or from the open dialog; a given block instead of a file becomes
// a plain block. In batch mode the messages go to the run log, so a job's
// failure is read there and from the work state it leaves.
#include "mainwnd/work_commands.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "../../resources/resource.h"
#include "app/batch_job.h"
#include "app/command_line.h"
#include "app/command_report.h"
#include "app/file_dialogs.h"
#include "app/menus.h"
#include "app/plugin_loader.h"
#include "app/progress.h"
#include "app/sounds.h"
#include "app/sysinfo.h"
#include "app/title_paths.h"
#include "app/work_dialogs.h"
#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "defs/settings.h"
#include "defs/text_fields.h"
#include "defs/tool_table.h"
#include "mainwnd/commands.h"
#include "mainwnd/main_window.h"
#include "mainwnd/plugin_commands.h"  // gPluginStatus
#include "mainwnd/run_driver.h"  // gRunHooks
#include "mainwnd/view_keys.h"  // gStartControlPoint
#include "mainwnd/work_define.h"  // gWorkDefineHooks
#include "nc/interpreter.h"   // ResetWorkOffset
#include "port/port.h"
#include "view/picking.h"     // gPointCount
#include "view/quad_color.h"  // ComputeVisibleSubgrid
#include "view/render.h"           // gDifferenceShown
#include "view/view_state.h"
#include "work/dmf.h"
#include "work/dmfz.h"
#include "work/model_load.h"
#include "work/snapshot.h"
#include "work/stl_export.h"
#include "work/stl_import.h"
#include "work/work_edits.h"  // TurnWorkOver
#include "work/work_grid.h"
#include "work/work_shell.h"

int32_t gLoadKind = 0;
int32_t gPluginStartPointMode = 0;
double gPluginStartPoint[3] = {0, 0, 0};
char gImagePath[260] = "";
int32_t gSaveKind = 1;
int32_t gSaveResult = 1;

namespace {

void SetWait(int on) {
  if (gCommandHooks.setWaitCursor) gCommandHooks.setWaitCursor(on);
}

const char *Text(const char *english, const char *japanese) { return gEnglishUi ? english : japanese; }

// A load that failed after the old model was given up leaves no picture; one
// refused before anything changed keeps the picture of the model still there.
void ClearViewAfterFailedLoad() {
  if (gWorkState == WORK_STATE_EMPTY && gWorkDefineHooks.clearView) gWorkDefineHooks.clearView();
}

int CanRead(const char *path) {
  FILE *f = path[0] ? OpenStream(path, "rb") : nullptr;
  if (!f) return 0;
  fclose(f);
  return 1;
}

// A grid of nx x ny nodes could not be allocated.
void ShowMemoryOver(int64_t nx = gGridCountX, int64_t ny = gGridCountY) {
  ShowMessageOrLog("Work Size", "Memory over! Try again!", MSGBOX_OK | MSGBOX_TOPMOST);
  ReportCommandFailed("Memory over: %lld x %lld %s", (long long)nx, (long long)ny, Text("nodes", "格子点"));
}

void ShowGridSideRefusal() {
  char text[160];
  snprintf(text, sizeof text,
           Text("Too many nodes on one side of the work (at most %d).", "被切削材の一辺の点数が多すぎます（%d点まで）"),
           (int)GRID_SIDE_MAX);
  ShowMessageOrLog("Work Size", text, MSGBOX_OK | MSGBOX_TOPMOST);
  ReportCommandFailed("%s", text);
}

// A grid wider than the view can count is refused with the limit.
int AcceptGridSides(double nx, double ny) {
  if (IsGridSideAllowed(nx, ny)) return 1;
  ShowGridSideRefusal();
  return 0;
}

// What a fresh attribute byte holds: no paint, no pen, no direction.
const uint8_t kBackgroundAttribute = 0;

// The first load plug-in whose suffix list the name matches; -1 none.
int LoadPluginSlotOf(const char *path) {
  for (int s = 0; s < PLUGIN_SLOTS; s++)
    if (MatchPluginSuffix(gLoadPlugins[s].module, path, gLoadPlugins[s].suffixes) && gLoadPlugins[s].getWorkSize &&
        gLoadPlugins[s].loadWork)
      return s;
  return -1;
}

// The grid for gGridCountX x gGridCountY nodes with its coordinate table;
// the difference display is off. 0, with no usable model, when it cannot
// be allocated (told).
int AllocateNewGrid() {
  gDifferenceShown = 0;
  if (AllocateWorkGridLayers(1)) return 1;
  gWorkState = WORK_STATE_EMPTY;
  gGridAllocated = 0;
  ShowMemoryOver();
  ClearViewAfterFailedLoad();
  return 0;
}

void SetLoadControlPoint() { PlaceControlPoint(gLoadControlPointMode, gLoadSpecifiedPoint); }

// The load plug-in's box and pitch into the grid globals. 0 when the
// plug-in refused (pitch below 0) or gave a box no grid can hold (told),
// with nothing changed.
int TakePluginWorkSize(const LoadPlugin &plugin, const char *path) {
  double maximum[3] = {gWorkMaxX, gWorkMaxY, gWorkTopZ};
  double origin[3] = {gWorkOriginX, gWorkOriginY, gWorkBaseZ};
  double pitch = 0.0;
  plugin.getWorkSize(path, maximum, origin, &pitch);
  if (pitch < 0.0) {
    ReportCommandFailed("%s: %s", Text("refused by the plug-in", "プラグインが読み込みを拒否しました"), path);
    return 0;
  }
  int sound = std::isfinite(pitch);
  for (int a = 0; a < 3; a++) sound = sound && IsWorkCoordinateSound(maximum[a]) && IsWorkCoordinateSound(origin[a]);
  if (!sound) {
    ShowMessageOrLog("Data error", "Data Destroyed!", MSGBOX_OK | MSGBOX_TOPMOST);
    ReportCommandFailed("Data Destroyed!: %s", path);
    return 0;
  }
  // The automatic pitch reads the box from the globals; a refused size puts
  // everything back.
  double boxMin[3], boxMax[3];
  memcpy(boxMin, gWorkBoxMin, sizeof boxMin);
  memcpy(boxMax, gWorkBoxMax, sizeof boxMax);
  const double workPitch = gWorkPitch, pitchSetting = gWorkPitchSetting, movePitch = gMovePitch;
  for (int a = 0; a < 3; a++) {
    gWorkBoxMin[a] = origin[a];
    gWorkBoxMax[a] = maximum[a];
  }
  if (pitch == 0.0)
    ChooseAutoPitch();
  else
    gWorkPitch = pitch;
  int64_t nx = CountGridNodes(maximum[0] - origin[0], gWorkPitch);
  int64_t ny = CountGridNodes(maximum[1] - origin[1], gWorkPitch);
  int sides = gWorkPitch > 0.0 && AcceptGridSides(std::floor((maximum[0] - origin[0]) / gWorkPitch + 1.5),
                                                  std::floor((maximum[1] - origin[1]) / gWorkPitch + 1.5));
  if (sides && nx * ny > WORK_GRID_MAX_CELLS) ShowMemoryOver(nx, ny);
  if (!sides || nx * ny > WORK_GRID_MAX_CELLS) {
    memcpy(gWorkBoxMin, boxMin, sizeof boxMin);
    memcpy(gWorkBoxMax, boxMax, sizeof boxMax);
    gWorkPitch = workPitch;
    gWorkPitchSetting = pitchSetting;
    gMovePitch = movePitch;
    return 0;
  }
  if (pitch > 0.0 && gMovePitchAuto) gMovePitch = pitch * gMovePitchFactor;
  gWorkOriginX = origin[0];
  gWorkOriginY = origin[1];
  gWorkBaseZ = gWorkBottomZ = origin[2];
  gWorkMaxX = maximum[0];
  gWorkMaxY = maximum[1];
  gWorkTopZ = maximum[2];
  return 1;
}

// The model written out and read back tilted; the untilted model stays
// when it cannot be written.
void TiltPluginWork() {
  char temp[260];
  int made = CreateTempFile(temp, sizeof temp);
  gSaveResult = made ? SaveDmfFile(temp) : 0;
  if (gSaveResult == 1) {
    if (OpenDmfForRead(temp) && ScanTransformedDmf() == 1) {
      gDifferenceShown = 0;
      if (AllocateWorkGridLayers(0)) {
        RasteriseTransformedDmf();
      } else {
        gWorkState = WORK_STATE_EMPTY;
        ShowMemoryOver();
      }
    }
    CloseDmfFile();
  } else {
    ShowMessageOrLog("Disk Over?", "Write Error", MSGBOX_OK | MSGBOX_TOPMOST);
    ReportCommandFailed("Disk Over?: Write Error: %s", made ? temp : Text("no temporary file", "一時ファイルがありません"));
  }
  if (made) RemoveFile(temp);
  ResetHeightMap();
  ClearLineNumberLayer();
  ClearAttributeLayers();
}

// A model of the load plug-in of the slot. 1 loaded (the control point set
// from the plug-in's start point); 0 refused (nothing changed) or failed.
int LoadPluginWork(int slot, const char *path) {
  const LoadPlugin &plugin = gLoadPlugins[slot];
  gPluginStatus = 1;
  if (plugin.parameter) plugin.parameter(&gPluginStatus);
  if (gPluginStatus != 1) {
    ReportCommandFailed("%s: %s", Text("cancelled by the plug-in", "プラグインで取り消されました"), path);
    return 0;
  }
  SetWait(1);
  gPluginStartPointMode = 0;
  if (plugin.startPoint) plugin.startPoint(&gPluginStartPointMode, gPluginStartPoint);
  if (!TakePluginWorkSize(plugin, path)) return 0;
  gCellArea = gWorkPitch * gWorkPitch;
  SelectTool(gCurrentToolNo, 0, gWorkPitch);
  // Within the limits TakePluginWorkSize held the counts to.
  gGridCountX = (int32_t)CountGridNodes(gWorkMaxX - gWorkOriginX, gWorkPitch);
  gGridCountY = (int32_t)CountGridNodes(gWorkMaxY - gWorkOriginY, gWorkPitch);
  gGridLastX = gGridCountX - 1;
  gGridLastY = gGridCountY - 1;
  gGridCellCount = gGridCountX * gGridCountY;
  if (!AllocateNewGrid()) return 0;
  memset(gCellAttrs, kBackgroundAttribute, (size_t)gGridCellCount);
  // Heights the plug-in does not write stay at the base rather than be
  // whatever the memory held.
  for (int32_t i = 0; i < gGridCellCount; i++) gHeights[i] = (float)gWorkBaseZ;
  double pitch = gWorkPitch;
  int32_t nx = gGridCountX, ny = gGridCountY;
  PluginLineNumbers lines;
  int32_t *lineNumbers = lines.Get(gCellLineNumbers, (size_t)gGridCellCount);
  if (!lineNumbers) {
    gWorkState = WORK_STATE_EMPTY;
    ShowMemoryOver();
    return 0;
  }
  plugin.loadWork(path, &pitch, &nx, &ny, gHeights, gCellAttrs, lineNumbers);
  if (!AdoptPluginGrid(nx, ny, pitch, gWorkOriginX, gWorkOriginY)) {
    gWorkState = WORK_STATE_EMPTY;
    return 0;
  }
  gWorkState = gShareMode ? WORK_STATE_MODIFIED : WORK_STATE_UNIFORM;
  double top = -999999.0;
  for (int32_t i = 0; i < gGridCellCount; i++)
    if (gHeights[i] > top) top = gHeights[i];
  gWorkTopZ = gWorkBoxMax[2] = top;
  for (int32_t i = 0; i < gGridCellCount; i++) {
    if (gHeights[i] != (float)top || gCellAttrs[i] != 0) {
      gWorkState = WORK_STATE_MODIFIED;
      break;
    }
  }
  ResetHeightMap();
  if (gLoadTilt) TiltPluginWork();
  if (gWorkState == WORK_STATE_EMPTY) return 0;
  PlaceControlPoint(gPluginStartPointMode, gPluginStartPoint);
  return 1;
}

// The given file: the work folder first, then the program folder's copy,
// with consent (never in batch mode, where nobody could answer). 1 with the
// path in gWorkFilePath, 0 when there is none (reported).
int ResolveGivenWorkFile() {
  char name[260], resolved[260], programCopy[260];
  snprintf(name, sizeof name, "%s", gWorkFilePath);
  if (FindGivenDataFile(gDmfDir, name, resolved, sizeof resolved)) {
    snprintf(gWorkFilePath, sizeof gWorkFilePath, "%s", resolved);
    return 1;
  }
  // Without a program folder there is no second place to offer.
  if (!gProgramDir[0] || !JoinPath(gProgramDir, name, programCopy, sizeof programCopy)) programCopy[0] = 0;
  if (CanRead(programCopy)) {
    gFileCommandBusy = 0;
    if (!AcceptProgramFolderCopy(programCopy)) return 0;
    snprintf(gWorkFilePath, sizeof gWorkFilePath, "%s", programCopy);
    return 1;
  }
  gFileCommandBusy = 0;
  // A file held by another program without sharing is there all the same.
  const char *problem = IsGivenDataFileThere(gDmfDir, name)
                            ? Text("The Work data cannot be opened.", "被切削材データを開けません")
                            : Text("The Work data does not exist.", "被切削材データが存在しません");
  int batchEdit = gBatchOffsetKind || gBatchPaintKind || gBatchPeelPen;
  if (gCommandLineRunMode < 5 && !batchEdit) {
    ShowMessageOrLog(problem, gWorkFilePath, MSGBOX_OK | MSGBOX_TOPMOST);
  } else {
    LogProblemEntry(gWorkFilePath, problem);
  }
  ReportCommandFailed("%s: %s", problem, gWorkFilePath);
  return 0;
}

// The grid for the file's counts, then its body (plain or tilted). A body
// cut short leaves a half-read grid: no model rather than a wrong one.
int FillGridFromDmf(int (*readBody)()) {
  gDifferenceShown = 0;
  int allocated = AllocateWorkGridLayers(0);
  int read = allocated ? readBody() : 0;
  int ok = read == 1;
  CloseDmfFile();
  if (!ok) gWorkState = WORK_STATE_EMPTY;
  if (!allocated) {
    ShowMemoryOver();
  } else if (read == DMF_BROKEN) {
    ReportCommandFailed("Broken Data?: %s", gDmfReadPath);
  } else if (!ok) {
    ReportCommandFailed("%s: %s", Text("the file is cut short", "ファイルが途中で切れています"), gDmfReadPath);
  }
  if (!ok) ClearViewAfterFailedLoad();
  return ok;
}

// A file the DMF reader refused; the reader has shown "Broken Data?".
int RefusedDmf() {
  CloseDmfFile();
  ReportCommandFailed("Broken Data?: %s", gDmfReadPath);
  return 0;
}

// Header, allocation and body of a DMF into the grid. 1 read; 0 when the
// file was refused (nothing changed) or the grid is not usable (reported).
int ReadDmfWork() {
  if (!OpenDmfForRead(gDmfReadPath)) {
    // Chosen or dropped, and there a moment ago: another program holds it.
    // A job's log gets the reason from the report.
    if (!gBatchMode)
      ShowFileMessageBox(Text("The Work data cannot be opened.", "被切削材データを開けません"), gWorkFilePath,
                         MSGBOX_OK | MSGBOX_TOPMOST);
    ReportCommandFailed("%s: %s", Text("cannot be opened", "開けません"), gDmfReadPath);
    return 0;
  }
  if (gLoadTilt) {
    int scanned = ScanTransformedDmf();
    if (scanned == DMF_TOO_WIDE) {
      CloseDmfFile();
      ShowGridSideRefusal();
      return 0;
    }
    if (scanned != 1) return RefusedDmf();
    if (!FillGridFromDmf(RasteriseTransformedDmf)) return 0;
    ResetHeightMap();
    ClearLineNumberLayer();
    ClearAttributeLayers();
    return 1;
  }
  double origin[3];
  int32_t nx = 0, ny = 0;
  if (ReadDmfHeader(origin, &nx, &ny) != 1) return RefusedDmf();
  if (!AcceptGridSides(nx, ny)) {
    CloseDmfFile();
    return 0;
  }
  gWorkOriginX = origin[0];
  gWorkOriginY = origin[1];
  gWorkBaseZ = origin[2];
  gGridCountX = nx;
  gGridCountY = ny;
  gGridLastX = nx - 1;
  gGridLastY = ny - 1;
  gGridCellCount = nx * ny;
  for (int a = 0; a < 3; a++) gWorkBoxMin[a] = origin[a];
  if (!FillGridFromDmf(ReadDmfBody)) return 0;
  ResetHeightMap();
  return 1;
}

// The open dialog, then the tilt or reverse dialog a special load needs.
// 1 with the file in gWorkFilePath; 0 when a dialog was cancelled
// (reported), the tilt and reverse flags then cleared.
int ChooseWorkFile(WindowHandle window) {
  if (!MayAskUser()) return 0;
  char loaded[sizeof gWorkFilePath];
  memcpy(loaded, gWorkFilePath, sizeof loaded);
  if (!ShowOpenFileDialog(window, OPEN_KIND_WORK, gDmfDir, gWorkFilePath)) {
    ReportCommandFailed("%s", Text("no file was chosen", "ファイルが選ばれていません"));
    return 0;
  }
  // The dialogs offer what the chosen file's kind allows.
  int32_t kind = LoadKindOfPath(gWorkFilePath);
  if (gLoadTilt || gLoadReverse) {
    int ok = gLoadTilt ? ShowRotaryTiltDialog(window, kind) : ShowReverseSettingDialog(window, kind);
    if (!ok) {
      // The model stays, and so does the name of its file (the title and
      // the save's proposed name).
      memcpy(gWorkFilePath, loaded, sizeof loaded);
      gLoadTilt = gLoadReverse = 0;
      ReportCommandFailed("%s", Text("cancelled", "取り消されました"));
      return 0;
    }
    if (gLoadTilt) {
      gLoadTiltSin = std::sin(gLoadTiltAngle * 0.0174532925199433);
      gLoadTiltCos = std::cos(gLoadTiltAngle * 0.0174532925199433);
    }
    // A tilted or turned model is no basic model of the work.
    gBasicModelPath[0] = 0;
    FreeBasicModelGrid();
    if (gCommandHooks.enableCommand) gCommandHooks.enableCommand(IDM_WORK_DIFFERENCE_PAINT, 0);
  } else if (!gBasicModelGiven) {
    snprintf(gBasicModelPath, sizeof gBasicModelPath, "%s", gWorkFilePath);
    FreeBasicModelGrid();
  }
  return 1;
}

// Steps 2 to 12 of the load. Returns the handler's result; *tried 1 once a
// file is to be read, *loaded 1 when a model was made.
int LoadWork(WindowHandle window, int *tried, int *loaded) {
  int take = 0;
  if (gFileCommandBusy) {
    if (gCommandHooks.bringToFront) gCommandHooks.bringToFront();
    take = 1;
  } else if (gWorkFileGiven) {
    if (gWorkFilePath[0] && !ResolveGivenWorkFile()) return 1;
    take = 1;
  } else {
    take = ChooseWorkFile(window);
    SendToMainWindow(JOB_WM_PAINT);
    UpdateMenuChecks(gMainMenu);
    if (!take) return 0;
  }

  *tried = gWorkFilePath[0] != 0;
  snprintf(gDmfReadPath, sizeof gDmfReadPath, "%s", gWorkFilePath);
  gLoadKind = gWorkFilePath[0] ? LoadKindOfPath(gWorkFilePath) : LOAD_KIND_DMF;
  if (gWorkFilePath[0] && gLoadKind == LOAD_KIND_DMF) {
    // Compressed content is read from a decompressed temporary file.
    int prepared = PrepareDmfRead(gWorkFilePath);
    if (prepared != 1) {
      const char *caption, *text;
      DescribeDmfReadRefusal(prepared, &caption, &text);
      ReportCommandFailed("%s: %s: %s", caption, text, gWorkFilePath);
      ClearViewAfterFailedLoad();
      return 0;
    }
  }

  if (gWorkFilePath[0]) GetDirectoryOfPath(gWorkFilePath, gDmfDir, sizeof gDmfDir);
  gFileCommandBusy = 0;
  SetWait(1);
  EnableWorkEditMenus(gMainMenu);

  if (!gWorkFilePath[0]) {
    if (!DefineBoxWork()) return 0;
    if (!gControlPointGiven) SetLoadControlPoint();
  } else {
    if (gLoadKind == LOAD_KIND_DMF) {
      int ok = ReadDmfWork();
      EndDmfRead();
      if (!ok) return 0;
      gWorkPitchSetting = gWorkPitch;
      if (gMovePitchAuto) gMovePitch = gWorkPitch * gMovePitchFactor;
    } else if (gLoadKind >= LOAD_KIND_PLUGIN) {
      if (!LoadPluginWork(gLoadKind - LOAD_KIND_PLUGIN, gWorkFilePath)) return 0;
    } else {
      int kind = gLoadKind == LOAD_KIND_STL ? DetectStlKind(gWorkFilePath) : LOAD_KIND_DME;
      if (kind == 0) {
        ShowMessageOrLog("Data error", "Data Destroyed!", MSGBOX_OK | MSGBOX_TOPMOST);
        ReportCommandFailed("Data Destroyed!: %s", gWorkFilePath);
        ClearViewAfterFailedLoad();
        return 0;
      }
      gLoadKind = kind;
      // A file without a single facet is broken; a solid whose grid at the
      // pitch cannot be had is told by its size, as a block's is.
      int64_t counts[2] = {0, 0};
      const int scanned = ScanStlBounds(window, kind, gWorkFilePath, counts);
      if (scanned == STL_GRID_TOO_WIDE) {
        ShowGridSideRefusal();
        return 0;
      }
      if (scanned == STL_GRID_TOO_LARGE) {
        ShowMemoryOver(counts[0], counts[1]);
        return 0;
      }
      if (scanned != 1) {
        ShowMessageOrLog("Data error", "Data Destroyed!", MSGBOX_OK | MSGBOX_TOPMOST);
        ReportCommandFailed("Data Destroyed!: %s", gWorkFilePath);
        return 0;
      }
      if (!AllocateNewGrid()) return 0;
      CalculateWorkZ(window, kind, gWorkFilePath);
      ResetHeightMap();
      ClearLineNumberLayer();
      ClearAttributeLayers();
    }
    if (gLoadReverse) {
      TurnWorkOver(gTurnOverKind);
      if (gSoundOn) PlaySoundBlock(gSoundPress, 0);
    }
    if (!gControlPointGiven && gLoadKind < LOAD_KIND_PLUGIN) SetLoadControlPoint();
  }

  gControlPointGiven = 0;
  gCellMarkState = 0;
  gGridAllocated = 1;
  SaveWorkSnapshot();
  if (gLoadKind > LOAD_KIND_DMF && gStlFilter) FilterStlSlits();
  if (gLoadKind == LOAD_KIND_DMF && gWorkFilePath[0] && gBottomFilter) ClampHeightsToBottom();
  gPointCount = 0;
  ResetWorkOffsetKeepingControlPoint();
  if (gLoadKind >= LOAD_KIND_PLUGIN && gLoadKind < LOAD_KIND_DME)
    memcpy(gStartControlPoint, gControlPoint, sizeof gStartControlPoint);

  if (!gBatchMode) {
    UpdateViewRotation();
    FitViewToWindow();
    if (gCommandHooks.redrawWork) gCommandHooks.redrawWork();
    // Over the finished picture: the redraw paints the whole client.
    if (gStlCheck && !gLoadTilt && !gLoadReverse && HasSuffixNoCase(gWorkFilePath, ".STL") &&
        gWorkDefineHooks.drawStlWireframe)
      gWorkDefineHooks.drawStlWireframe(gLoadKind, gWorkFilePath);
    if (gSoundOn && !gLoadReverse) PlaySoundBlock(gSoundWorkset, SOUND_ASYNC);
    UpdateMenuChecks(gMainMenu);
  }
  *loaded = 1;
  ReportCommandDone();
  return 0;
}

}  // namespace

int32_t LoadKindOfPath(const char *path) {
  if (HasSuffixNoCase(path, ".DMF") || HasSuffixNoCase(path, ".DMFZ")) return LOAD_KIND_DMF;
  if (int slot = LoadPluginSlotOf(path); slot >= 0) return LOAD_KIND_PLUGIN + slot;
  if (HasSuffixNoCase(path, ".DME")) return LOAD_KIND_DME;
  return LOAD_KIND_STL;
}

int MayAskUser() {
  if (!gBatchMode) return 1;
  ReportCommandFailed("%s", Text("a dialog cannot be answered in a batch job", "バッチ処理ではダイアログに答えられません"));
  return 0;
}

int RefuseWorkChangeDuringRun() {
  if (!IsRunInProgress()) return 0;
  ReportCommandFailed("%s", Text("a run is in progress or paused", "加工が実行中または一時停止中です"));
  return 1;
}

void PlaceControlPoint(int32_t mode, const double point[3]) {
  const double *offset = gActiveWorkOffset;
  if (mode == 0) {
    gControlPoint[0] = gWorkOriginX - offset[0];
    gControlPoint[1] = gWorkOriginY - offset[1];
    gControlPoint[2] = gWorkTopZ - offset[2];
  } else if (mode == 1) {
    if (gControlPoint[2] + offset[2] < gWorkTopZ) gControlPoint[2] = gWorkTopZ - offset[2];
  } else if (mode == 2) {
    for (int a = 0; a < 3; a++) gControlPoint[a] = point[a] - offset[a];
  }
}

void ResetWorkOffsetKeepingControlPoint() {
  double before[3];
  for (int a = 0; a < 3; a++) before[a] = gActiveWorkOffset[a];
  ResetWorkOffset();
  for (int a = 0; a < 3; a++) gControlPoint[a] += before[a] - gActiveWorkOffset[a];
}

int AcceptWorkReach(const double lo[3], const double hi[3]) {
  int sound = 1;
  for (int a = 0; a < 3; a++) sound = sound && IsWorkCoordinateSound(lo[a]) && IsWorkCoordinateSound(hi[a]);
  if (sound) return 1;
  char text[160];
  snprintf(text, sizeof text,
           Text("The block reaches farther than %.0f mm from the zero point.",
                "被切削材が原点から%.0fmmより遠くまであります"),
           kWorkCoordinateMax);
  ShowMessageOrLog("Work Size", text, MSGBOX_OK | MSGBOX_TOPMOST);
  ReportCommandFailed("%s", text);
  return 0;
}

int DefineBoxWork() {
  SetWait(1);
  const double pitchSetting = gWorkPitchSetting, workPitch = gWorkPitch, movePitch = gMovePitch;
  ChooseAutoPitch();
  // 64 bits: a fine pitch over a large block passes any 32-bit count. A
  // grid too wide for the view or past the cells any grid may have is
  // refused before anything changes.
  int64_t nx = CountGridNodes(gWorkBoxMax[0] - gWorkBoxMin[0], gWorkPitch);
  int64_t ny = CountGridNodes(gWorkBoxMax[1] - gWorkBoxMin[1], gWorkPitch);
  int sides = AcceptGridSides(std::floor((gWorkBoxMax[0] - gWorkBoxMin[0]) / gWorkPitch + 1.5),
                              std::floor((gWorkBoxMax[1] - gWorkBoxMin[1]) / gWorkPitch + 1.5));
  if (sides && nx * ny > WORK_GRID_MAX_CELLS) ShowMemoryOver(nx, ny);
  // The far sides snap to the grid: a coarse pitch may put them out of reach.
  const double snapped[3] = {gWorkBoxMin[0] + (double)(nx - 1) * gWorkPitch,
                             gWorkBoxMin[1] + (double)(ny - 1) * gWorkPitch, gWorkBoxMax[2]};
  if (!sides || nx * ny > WORK_GRID_MAX_CELLS || !AcceptWorkReach(gWorkBoxMin, gWorkBoxMax) ||
      !AcceptWorkReach(gWorkBoxMin, snapped)) {
    gWorkPitchSetting = pitchSetting;  // the current work keeps its pitches
    gWorkPitch = workPitch;
    gMovePitch = movePitch;
    return 0;
  }
  EnableWorkEditMenus(gMainMenu);
  gCellArea = gWorkPitch * gWorkPitch;
  SelectTool(gCurrentToolNo, 0, gWorkPitch);
  gDifferenceShown = 0;
  gGridCountX = (int32_t)nx;
  gGridCountY = (int32_t)ny;
  gGridLastX = gGridCountX - 1;
  gGridLastY = gGridCountY - 1;
  gGridCellCount = gGridCountX * gGridCountY;
  // The block starts at the box minimum; its far sides snap to the grid.
  gWorkOriginX = gWorkBoxMin[0];
  gWorkOriginY = gWorkBoxMin[1];
  gWorkBaseZ = gWorkBoxMin[2];
  gWorkMaxX = gWorkBoxMax[0] = gWorkOriginX + gGridLastX * gWorkPitch;
  gWorkMaxY = gWorkBoxMax[1] = gWorkOriginY + gGridLastY * gWorkPitch;
  gWorkTopZ = gWorkBoxMax[2];
  if (!AllocateNewGrid()) return 0;
  gPointCount = 0;
  gGridAllocated = 1;
  gCellMarkState = 0;
  gWorkState = WORK_STATE_EMPTY;
  ResetHeightMap();
  ClearLineNumberLayer();
  ClearAttributeLayers();
  return 1;
}

void UpdateGridBookkeeping(int recomputeState) {
  gGridLastX = gGridCountX - 1;
  gGridLastY = gGridCountY - 1;
  gGridCellCount = gGridCountX * gGridCountY;
  int32_t side = gGridCountX > gGridCountY ? gGridCountX : gGridCountY;
  if (gCellCoord)
    for (int32_t i = 0; i < side; i++) gCellCoord[i] = (double)i * gWorkPitch;
  gWorkPitchSetting = gWorkPitch;
  if (gMovePitchAuto) gMovePitch = gWorkPitch * gMovePitchFactor;
  gCellArea = gWorkPitch * gWorkPitch;
  SelectTool(gCurrentToolNo, 1, gWorkPitch);
  ComputeDrawStep(1);
  ComputeVisibleSubgrid();
  if (!recomputeState || !gHeights) return;
  gWorkState = gShareMode ? WORK_STATE_MODIFIED : WORK_STATE_UNIFORM;
  double top = -999999.9;
  for (int32_t i = 0; i < gGridCellCount; i++)
    if (gHeights[i] > top) top = gHeights[i];
  gWorkTopZ = top;
  for (int32_t i = 0; i < gGridCellCount; i++) {
    if (gHeights[i] != (float)top || (gCellAttrs && gCellAttrs[i] != 0)) {
      gWorkState = WORK_STATE_MODIFIED;
      break;
    }
  }
}

int HandleWorkLoad(WindowHandle window, int id, intptr_t) {
  InstallWorkShellHooks();
  if (id == IDM_WORK_LOAD_TILT) gLoadTilt = 1;
  if (id == IDM_WORK_LOAD_REVERSE) gLoadReverse = 1;
  int tried = 0, loaded = 0;
  int result = LoadWork(window, &tried, &loaded);
  // A file chosen or dropped and refused names no model: the title and the
  // next save must not offer it (a save there would overwrite the file with
  // another model). A given file keeps it: the job sees the failure by it.
  if (tried && !loaded && !gBatchMode && !gWorkFileGiven) {
    gWorkFilePath[0] = 0;
    // The title took the name when the open dialog closed.
    SendToMainWindow(JOB_WM_PAINT);
  }
  gLoadTilt = 0;
  gLoadReverse = 0;
  if (gWorkFilePath[0]) GetFileNameOfPath(gWorkFilePath, 0, gImagePath, sizeof gImagePath);
  SetWait(0);
  return result;
}

namespace {

// "Write Error" with what is wrong and where, in the box and the report.
void TellWriteError(const char *what, const char *where) {
  char text[400];
  snprintf(text, sizeof text, "%s: %s", what, where);
  ShowMessageOrLog("Write Error", text, MSGBOX_OK | MSGBOX_TOPMOST);
  ReportCommandFailed("%s", text);
}

// A save that wrote nothing: a missing folder, a read-only file, a folder
// that takes no new file and a write that ran short are told apart, so that
// the message says which. The probe file is made only on this failure road.
void ReportWriteFailure(const char *path) {
  char folder[260], probe[300];
  // A "/" never ends a Shift-JIS character: any is a separator.
  std::string separated = path;
  for (char &c : separated)
    if (c == '/') c = '\\';
  TrimPathToFolder(separated.c_str(), folder, sizeof folder);
  if (folder[0] && !FileExists(folder)) {
    TellWriteError(Text("The folder does not exist", "フォルダがありません"), folder);
    return;
  }
  // Made read-only by its user, whom "Disk Over?" would send looking for room.
  if (IsReadOnlyFile(path)) {
    TellWriteError(Text("The file is read-only", "ファイルは読み取り専用です"), path);
    return;
  }
  snprintf(probe, sizeof probe, "%s%spaxlom_write_test.tmp", folder, folder[0] ? "\\" : "");
  FILE *f = FileExists(probe) ? nullptr : OpenStream(probe, "wb");
  int creatable = f != nullptr;
  if (f) {
    fclose(f);
    RemoveFile(probe);
  }
  if (!creatable && !FileExists(probe)) {
    TellWriteError(Text("No file can be created in the folder (write-protected?)",
                        "フォルダにファイルを作れません（書き込み禁止？）"),
                   folder[0] ? folder : ".");
    return;
  }
  // The file named: the box is as wide as its text, and beside the bare
  // "Write Error" the caption was cut away whole.
  char text[300];
  snprintf(text, sizeof text, "Write Error\n%s", path);
  ShowMessageOrLog("Disk Over?", gBatchMode ? "Write Error" : text, MSGBOX_OK | MSGBOX_TOPMOST);
  ReportCommandFailed("Disk Over?: Write Error: %s", path);
}

// A name ending in ".DMFZ" is saved compressed.
int SaveWorkDmf(const char *path) {
  return HasSuffixNoCase(path, ".DMFZ") ? SaveCompressedDmf(path) : SaveDmfFile(path);
}

// The writer's result as a message and a report.
void ReportSaveResult(const char *path) {
  if (gSaveResult == 1) {
    ReportCommandDone();
  } else if (gSaveResult == DMF_NO_RESOURCES) {
    ShowMessageOrLog("Resource Over!", "Please close some applications and try again!", MSGBOX_OK | MSGBOX_TOPMOST);
    ReportCommandFailed("Resource Over!: %s", path);
  } else if (gSaveResult == DMFZ_SAVE_NO_API) {
    ShowMessageOrLog("Compress DMF?", "Please run on Windows 8 or later.", MSGBOX_OK | MSGBOX_TOPMOST);
    ReportCommandFailed("Compress DMF?: Please run on Windows 8 or later.: %s", path);
  } else {
    ReportWriteFailure(path);
  }
}

// A grid without a usable model (a load or an allocation that failed) is
// never written: its own reader would refuse the file or take it for a work.
int HasWorkToSave() {
  if (gWorkState != WORK_STATE_EMPTY && gHeights && gCellAttrs && gGridCellCount > 0) return 1;
  const char *text = Text("There is no work model to save.", "保存する被切削材がありません");
  ShowMessageOrLog("PAXLOM2000", text, MSGBOX_OK | MSGBOX_TOPMOST);
  ReportCommandFailed("%s", text);
  gSaveResult = 0;
  return 0;
}

// The work through the save plug-in of the slot. The plug-in gets copies
// of the grid's counts and pitch: a save leaves the work as it is.
void SavePluginWork(WindowHandle window, int slot, int interactive) {
  gSaveResult = 0;
  const SavePlugin *plugin = slot >= 0 && slot < PLUGIN_SLOTS && gSavePlugins[slot].module ? &gSavePlugins[slot] : nullptr;
  if (!plugin) {
    ReportCommandFailed(Text("no save plug-in in slot %d: %s", "保存プラグイン%dがありません: %s"), slot + 1,
                        gWorkOutputPath);
    return;
  }
  gPluginStatus = 1;
  if (plugin->parameter) plugin->parameter(&gPluginStatus);
  if (gPluginStatus == 0) {
    ReportCommandFailed("%s: %s", Text("cancelled by the plug-in", "プラグインで取り消されました"), gWorkOutputPath);
    return;
  }
  if (plugin->getBasicModel) {
    if (gBasicModelPath[0] && LoadBasicOrMergeModel(window, gBasicModelPath, &gBasicHeights) == 1 &&
        gCommandHooks.enableCommand)
      gCommandHooks.enableCommand(IDM_WORK_DIFFERENCE_PAINT, 1);
    plugin->getBasicModel(gBasicHeights);
    if (!gBasicHeights) {
      if (interactive) ShowMessageOrLog("Basic Model", "Please select!", MSGBOX_OK | MSGBOX_TOPMOST);
      ReportCommandFailed("Basic Model: Please select!: %s", gWorkOutputPath);
      return;
    }
  }
  if (plugin->getSaveLevel) plugin->getSaveLevel(&gDmfSaveLevel);
  double maximum[3] = {gWorkMaxX, gWorkMaxY, gWorkTopZ};
  double origin[3] = {gWorkOriginX, gWorkOriginY, gWorkBaseZ};
  double pitch = gWorkPitch;
  int32_t nx = gGridCountX, ny = gGridCountY;
  // The entry tells nothing: a save that left no file, or left the file of
  // an earlier save as it was, is no save.
  int64_t before = 0, after = 0;
  const int existed = GetFileWriteTime(gWorkOutputPath, &before);
  PluginLineNumbers lines;
  int32_t *lineNumbers = lines.Get(gCellLineNumbers, (size_t)gGridCellCount);
  if (!lineNumbers) {
    ShowMemoryOver();
    return;
  }
  plugin->saveWork(gWorkOutputPath, maximum, origin, &pitch, &nx, &ny, gHeights, gCellAttrs, lineNumbers);
  gSaveResult = GetFileWriteTime(gWorkOutputPath, &after) && (!existed || after != before) ? 1 : 0;
  if (gSaveResult)
    ReportCommandDone();
  else
    ReportCommandFailed("%s: %s", Text("not written", "書き込めません"), gWorkOutputPath);
}

// The exporters tell only written or not; a failure gets the message of a
// failed DMF save, and a batch job does not take it for a save.
void ExportWork(int kind, int elevationGrid) {
  gSaveResult = elevationGrid ? ExportElevationGrid() : ExportWorkMesh(kind);
  ReportSaveResult(gWorkOutputPath);
}

void SaveBatch(int kind) {
  if (!HasFolderPart(gWorkOutputPath)) {
    char joined[260];
    if (!JoinPath(gStartDmfDir, gWorkOutputPath, joined, sizeof joined) || strlen(joined) >= sizeof gWorkOutputPath) {
      gSaveResult = 0;
      ReportCommandFailed("%s: %s%s", Text("the output path is too long", "出力パスが長すぎます"), gStartDmfDir,
                          gWorkOutputPath);
      return;
    }
    memcpy(gWorkOutputPath, joined, strlen(joined) + 1);  // fits: checked above
  }
  if (!HasWorkToSave()) return;
  if (HasSuffixNoCase(gWorkOutputPath, ".STL") || HasSuffixNoCase(gWorkOutputPath, ".WRL")) {
    gSaveKind = kind;
    ExportWork(kind, kind == 6 && HasSuffixNoCase(gWorkOutputPath, ".WRL"));
    return;
  }
  if (kind > 6) {
    SavePluginWork(nullptr, kind - 7, 0);
    return;
  }
  gSaveResult = SaveWorkDmf(gWorkOutputPath);
  ReportSaveResult(gWorkOutputPath);
}
}  // namespace

int HandleWorkSave(WindowHandle window, int, intptr_t lParam) {
  SetWait(1);
  if (lParam > 0) {
    SaveBatch((int)lParam);
  } else {
    if (gWorkFilePath[0]) GetFileNameOfPath(gWorkFilePath, 0, gWorkOutputPath, sizeof gWorkOutputPath);
    if (!ShowSaveFileDialog(window, 1, gDmfDir, gWorkOutputPath)) {
      ReportCommandFailed("%s", Text("no file was chosen", "ファイルが選ばれていません"));
    } else if (HasWorkToSave()) {
      gSaveKind = gSaveFormat;  // the file type chosen in the dialog
      if (gSaveKind == 1) {
        gSaveResult = SaveWorkDmf(gWorkOutputPath);
        ReportSaveResult(gWorkOutputPath);
      } else if (gSaveKind >= 2 && gSaveKind <= 6) {
        ExportWork(gSaveKind, gSaveKind == 6);
      } else if (gSaveKind >= 7) {
        SavePluginWork(window, gSaveKind - 7, 1);
      }
    }
  }
  SetWait(0);
  return 0;
}

namespace {
void OpenCountedProgress(void *owner, uint32_t total, const char *japanese, const char *english) {
  OpenProgressWindow(owner, PROGRESS_TOTAL_COUNT, total, "", japanese, english);
}

void PumpWhenAllowed() {
  if (gPumpMessages) PumpMessages();
}

// A long edit ends on the escape key, or when the window waits to close;
// never in a batch job.
int IsEditEscapeDown() {
  if (gBatchMode) return 0;
  return gCloseRequested || (gRunHooks.isKeyDown && gRunHooks.isKeyDown(RUN_KEY_ESCAPE));
}
}  // namespace

void InstallWorkShellHooks() {
  gWorkShellHooks.openProgress = OpenCountedProgress;
  gWorkShellHooks.addProgress = AddProgress;
  gWorkShellHooks.updateProgress = UpdateProgress;
  gWorkShellHooks.closeProgress = CloseProgressWindow;
  gWorkShellHooks.pumpMessages = PumpWhenAllowed;
  gWorkShellHooks.showMessage = ShowMessageOrLog;
  gWorkShellHooks.isEscapeDown = IsEditEscapeDown;
}

void ResetWorkCommandState() {
  gLoadKind = 0;
  gPluginStartPointMode = 0;
  for (double &v : gPluginStartPoint) v = 0;
  gImagePath[0] = 0;
  gSaveKind = 1;
  gSaveResult = 1;
}
