// Block definitions, the basic model and the merge; see work_define.h.
#include "mainwnd/work_define.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "../../resources/resource.h"
#include "app/batch_job.h"  // ShowMessageOrLog
#include "app/command_line.h"
#include "app/command_report.h"
#include "app/file_dialogs.h"
#include "app/menus.h"  // UpdateMenuChecks
#include "app/sounds.h"
#include "app/work_dialogs.h"
#include "defs/controller.h"  // gWorkOffsets
#include "defs/define_settings.h"
#include "defs/settings.h"
#include "defs/settings_writer.h"
#include "mainwnd/commands.h"
#include "mainwnd/main_window.h"
#include "mainwnd/view_keys.h"  // gStartControlPoint
#include "mainwnd/work_commands.h"
#include "nc/interpreter.h"   // gActiveWorkOffsetIndex
#include "port/port.h"
#include "view/render.h"  // gDifferenceShown
#include "view/view_state.h"
#include "work/model_load.h"
#include "work/snapshot.h"
#include "work/work_edits.h"
#include "work/work_grid.h"

WorkDefineHooks gWorkDefineHooks = {};

namespace {

const char *Text(const char *english, const char *japanese) { return gEnglishUi ? english : japanese; }

void SetWait(int on) {
  if (gCommandHooks.setWaitCursor) gCommandHooks.setWaitCursor(on);
}

void DrawWorkBoxRaised() {
  if (!gBatchMode && gWorkDefineHooks.drawWorkBoxRaised) gWorkDefineHooks.drawWorkBoxRaised();
}

// The control point of a new block by "NEW CONTROL POINT", whose choice is
// written to the settings file at once.
void PlaceDefinedControlPoint() {
  static const char *const kWords[] = {"BOX-TOP", "CURRENT", "SPECIFY"};
  int mode = gNewControlPointMode;
  if (mode >= 0 && mode <= 2) WriteSettingNow("Define", "NEW CONTROL POINT", kWords[mode]);
  PlaceControlPoint(mode, gSpecifiedPoint);
  memcpy(gStartControlPoint, gControlPoint, sizeof gStartControlPoint);
  gWorkFilePath[0] = 0;
}

void ShowDefinedWork(int workset) {
  UpdateViewRotation();
  FitViewToWindow();
  if (gCommandHooks.redrawWork) gCommandHooks.redrawWork();
  if (workset && gSoundOn) PlaySoundBlock(gSoundWorkset, SOUND_ASYNC);
}

// The box of the model before a definition, for a refused one to put back.
struct SavedBox {
  double lo[3], hi[3];
  SavedBox() {
    memcpy(lo, gWorkBoxMin, sizeof lo);
    memcpy(hi, gWorkBoxMax, sizeof hi);
  }
  void Restore() const {
    memcpy(gWorkBoxMin, lo, sizeof lo);
    memcpy(gWorkBoxMax, hi, sizeof hi);
  }
};

// The block of gWorkBoxMin / gWorkBoxMax set up and kept as the snapshot.
// 0 when refused or out of memory (told); a refusal keeps the old model.
int DefineBlockFromBox() {
  if (!DefineBoxWork()) {
    if (gWorkState == WORK_STATE_EMPTY && gWorkDefineHooks.clearView) gWorkDefineHooks.clearView();
    return 0;
  }
  SaveWorkSnapshot();
  return 1;
}

// A box whose maximum is not above its minimum on some axis is told by the
// first such axis; 1 when refused.
int RefuseReversedBox() {
  static const char *const kEnglish[] = {"The maximum and the minimum of X value are reversed.",
                                         "The maximum and the minimum of Y value are reversed.",
                                         "The maximum and the minimum of Z value are reversed."};
  static const char *const kJapanese[] = {"X値の最大最小が逆転しています", "Y値の最大最小が逆転しています",
                                          "Z値の最大最小が逆転しています"};
  for (int a = 0; a < 3; a++) {
    if (!(gWorkBoxMax[a] > gWorkBoxMin[a])) {
      const char *text = Text(kEnglish[a], kJapanese[a]);
      ShowMessageOrLog("PAXLOM2000", text, MSGBOX_OK | MSGBOX_TOPMOST);
      ReportCommandFailed("%s", text);
      return 1;
    }
  }
  return 0;
}

}  // namespace

int HandleWorkDefineTwoPoints(WindowHandle window, int, intptr_t) {
  InstallWorkShellHooks();
  // The panel's work box posts this also while a run is paused (its menu
  // item is grey then) and a run's pump may hand it over: the run keeps the
  // work it cuts.
  if (RefuseWorkChangeDuringRun()) {
    DrawWorkBoxRaised();
    return 0;
  }
  if (!MayAskUser()) return 0;
  const SavedBox old;
  if (ShowDefineWorkByTwoPointsDialog(window) != 1) {
    ReportCommandFailed("%s", Text("cancelled", "取り消されました"));
    DrawWorkBoxRaised();
    return 0;
  }
  if (RefuseReversedBox()) {
    // The model stays, and so does the box that describes it (the
    // settings keep it as the next block).
    old.Restore();
    DrawWorkBoxRaised();
    return 0;
  }
  if (!DefineBlockFromBox()) {
    if (gWorkState != WORK_STATE_EMPTY) {  // refused: the old model and its box stay
      old.Restore();
    }
    SetWait(0);
    DrawWorkBoxRaised();
    return 0;
  }
  PlaceDefinedControlPoint();
  ResetWorkOffsetKeepingControlPoint();
  ShowDefinedWork(1);
  UpdateMenuChecks(gMainMenu);
  DrawWorkBoxRaised();
  SetWait(0);
  ReportCommandDone();
  return 0;
}

void ComputeOriginBlock(double boxMin[3], double boxMax[3]) {
  const double current[3] = {gWorkOriginX, gWorkOriginY, gWorkBaseZ};
  double origin[3];
  for (int a = 0; a < 3; a++) {
    const double size = gOriginBoxSize[a];
    switch (gOriginPlacement[a]) {
      case -1: origin[a] = 0.0; break;
      case 0: origin[a] = -size / 2; break;
      case 1: origin[a] = -size; break;
      default: origin[a] = current[a]; break;
    }
    origin[a] += gWorkOffsets[0][a];
    if (gActiveWorkOffsetIndex > 0 && gActiveWorkOffsetIndex < WORK_OFFSET_COUNT)
      origin[a] += gWorkOffsets[gActiveWorkOffsetIndex][a];
  }
  // Margins per axis: low side at 2 x axis, high side after it. The bottom
  // margin lowers the block; it does not add to its height.
  const double *m = gOriginMargins;
  boxMin[0] = origin[0] - m[0];
  boxMin[1] = origin[1] - m[2];
  boxMin[2] = origin[2] - m[4];
  boxMax[0] = boxMin[0] + m[0] + m[1] + gOriginBoxSize[0];
  boxMax[1] = boxMin[1] + m[2] + m[3] + gOriginBoxSize[1];
  boxMax[2] = boxMin[2] + m[5] + gOriginBoxSize[2];
}

int HandleWorkDefineByOrigin(WindowHandle window, int, intptr_t) {
  InstallWorkShellHooks();
  // Its menu item stays live in a pause.
  if (RefuseWorkChangeDuringRun() || !MayAskUser()) return 0;
  if (ShowDefineWorkByOriginDialog(window) != 1) {
    ReportCommandFailed("%s", Text("cancelled", "取り消されました"));
    return 0;
  }
  // The new block's box is in place before the automatic pitch is chosen,
  // so that the pitch fits this block and not the one before.
  const SavedBox old;
  ComputeOriginBlock(gWorkBoxMin, gWorkBoxMax);
  // A width or height typed as 0 or below (margins below 0 too) leaves no
  // block: its top would lie under its bottom.
  if (RefuseReversedBox()) {
    old.Restore();
    return 0;
  }
  if (!DefineBlockFromBox()) {
    if (gWorkState != WORK_STATE_EMPTY) {  // refused: the old model and its box stay
      old.Restore();
    }
    SetWait(0);
    return 0;
  }
  PlaceDefinedControlPoint();
  ShowDefinedWork(1);
  SetWait(0);
  ReportCommandDone();
  return 0;
}

int HandleWorkBasicModel(WindowHandle window, int, intptr_t) {
  InstallWorkShellHooks();
  int chosen = 1;
  gLoadBasicModel = 1;
  if (!gFileCommandBusy) chosen = MayAskUser() && ShowOpenFileDialog(window, OPEN_KIND_BASIC_MODEL, gDmfDir, gBasicModelPath);
  gFileCommandBusy = 0;
  gLoadBasicModel = 0;
  if (!chosen) {
    ReportCommandFailed("%s", Text("no file was chosen", "ファイルが選ばれていません"));
    return 0;
  }
  gBasicModelGiven = 0;
  SetWait(1);
  if (!gBasicModelPath[0]) {
    SetWait(0);
    ReportCommandFailed("%s", Text("no file was chosen", "ファイルが選ばれていません"));
    return 0;
  }
  if (LoadBasicOrMergeModel(window, gBasicModelPath, &gBasicHeights) != 1) {
    SetWait(0);
    ReportCommandFailed("%s: %s", Text("cannot read the basic model", "基準形状を読めません"), gBasicModelPath);
    return 0;
  }
  if (gCommandHooks.enableCommand) gCommandHooks.enableCommand(IDM_WORK_DIFFERENCE_PAINT, 1);
  // A difference on show is drawn again against the new model.
  if (gDifferenceMode == 1 && gDifferenceShown > 0 && gWorkDefineHooks.rerenderView) gWorkDefineHooks.rerenderView();
  SetWait(0);
  ReportCommandDone();
  return 0;
}

namespace {
// The merge model read, merged with the priority and released. 1 merged.
int MergeModel(WindowHandle window, int32_t priority) {
  if (LoadBasicOrMergeModel(window, gMergeModelPath, &gMergeHeights) != 1) {
    ReportCommandFailed("%s: %s", Text("cannot read the model to merge", "マージする形状を読めません"), gMergeModelPath);
    return 0;
  }
  SaveWorkSnapshot();
  int merged = MergeHeightGrid(priority);
  free(gMergeHeights);
  gMergeHeights = nullptr;
  if (merged != WORK_EDIT_DONE) {
    ReportCommandFailed("%s", Text("there is no work model to merge into", "マージ先の被切削材がありません"));
    return 0;
  }
  ReportCommandDone();
  return 1;
}
}  // namespace

int HandleWorkMerge(WindowHandle window, int, intptr_t lParam) {
  InstallWorkShellHooks();
  gLoadMerge = 1;
  if (lParam != 0) {
    MergeModel(window, (int32_t)lParam);
  } else if (!MayAskUser()) {
  } else if (!ShowOpenFileDialog(window, OPEN_KIND_WORK, gDmfDir, gMergeModelPath)) {
    ReportCommandFailed("%s", Text("no file was chosen", "ファイルが選ばれていません"));
  } else if (ShowMergeWorkDialog(window) != 1) {
    ReportCommandFailed("%s", Text("cancelled", "取り消されました"));
  } else {
    SetWait(1);
    if (MergeModel(window, gMergePriority) && gCommandHooks.redrawWork) gCommandHooks.redrawWork();
    SetWait(0);
  }
  gLoadMerge = 0;
  return 0;
}
