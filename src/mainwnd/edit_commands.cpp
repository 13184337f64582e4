// The work-model edit commands of the main window; see edit_commands.h. The
// edits themselves are the work model's (work_edits.h, offset.h,
// compare.h, snapshot.h); this file owns the order of steps: parameters,
// snapshot, edit, the grid's derived values, view and sounds.
#include "mainwnd/edit_commands.h"

#include <cmath>
#include <cstdlib>

#include "../../resources/resource.h"
#include "app/batch_job.h"  // ShowMessageOrLog
#include "app/command_line.h"
#include "app/command_report.h"
#include "app/edit_dialogs.h"
#include "app/menus.h"
#include "app/progress.h"
#include "app/sounds.h"
#include "defs/define_settings.h"
#include "defs/settings.h"
#include "defs/text_fields.h"
#include "mainwnd/commands.h"
#include "mainwnd/work_commands.h"  // UpdateGridBookkeeping, InstallWorkShellHooks
#include "port/port.h"
#include "view/quad_color.h"  // ProjectGridToScreen
#include "view/render.h"      // gDifferenceShown
#include "view/view_state.h"
#include "work/compare.h"
#include "work/model_load.h"
#include "work/offset.h"
#include "work/snapshot.h"
#include "work/work_edits.h"
#include "work/work_grid.h"

EditCommandHooks gEditCommandHooks = {};

namespace {

const char *Text(const char *english, const char *japanese) { return gEnglishUi ? english : japanese; }

void SetWait(int on) {
  if (gCommandHooks.setWaitCursor) gCommandHooks.setWaitCursor(on);
}

int HasWorkModel() { return gWorkState > WORK_STATE_EMPTY && gHeights && gCellAttrs && gGridCellCount > 0; }

// The command needs a model; 0 (reported) when there is none.
int RequireWork() {
  if (HasWorkModel()) return 1;
  ReportCommandFailed("%s", Text("there is no work model", "被切削材がありません"));
  return 0;
}

// The dialog, or 0 (reported) when it was cancelled.
int AskDialog(WindowHandle window, int32_t dialogId) {
  if (RunEditDialog(window, dialogId)) return 1;
  ReportCommandFailed("%s", Text("cancelled", "キャンセルされました"));
  return 0;
}

// The redraw of the view after the grid changed.
void RedrawView() {
  if (gCommandHooks.redrawWork) gCommandHooks.redrawWork();
}

// The redraw wrapped in the sounds of a tool at work: the working sound
// plays out before the redraw (synchronous) or loops during it, then the
// ending sound follows.
void RedrawWithCutSound(const void *working, const void *ending, bool synchronous) {
  const bool sound = gSoundOn != 0;
  if (sound) PlaySoundBlock(working, synchronous ? 0u : (unsigned)(SOUND_ASYNC | SOUND_LOOP));
  RedrawView();
  if (!sound) return;
  StopSounds();
  SleepMilliseconds(200);
  PlaySoundBlock(ending, SOUND_ASYNC);
  SleepMilliseconds(0);
}

// A turned or moved model no longer fits the basic model's grid.
void DropBasicModel(int greyCommand) {
  gBasicModelPath[0] = 0;
  FreeBasicModelGrid();
  if (greyCommand && gCommandHooks.enableCommand) gCommandHooks.enableCommand(IDM_WORK_DIFFERENCE_PAINT, 0);
}

void ShowMemoryOver() {
  ShowMessageOrLog("Work Size", "Memory over! Try again!", MSGBOX_OK | MSGBOX_TOPMOST);
  ReportCommandFailed("Memory over: %d x %d %s", (int)gGridCountX, (int)gGridCountY, Text("nodes", "格子点"));
}

// An edit that released the grid for want of memory leaves no model.
void DropLostModel() {
  gWorkState = WORK_STATE_EMPTY;
  gGridAllocated = 0;
}

// The offset's result as a message and a report.
void ReportOffsetResult(int result) {
  if (result == OFFSET_DONE) {
    ReportCommandDone();
  } else if (result == OFFSET_ENDED) {
    ReportCommandFailed("%s", Text("the offset was ended by the escape key", "オフセットはエスケープキーで中断されました"));
  } else {
    ShowMessageOrLog("Work Size", "Memory over! Try again!", MSGBOX_OK | MSGBOX_TOPMOST);
    ReportCommandFailed("%s", Text("Memory over: the offset changed nothing", "メモリ不足: オフセットできません"));
  }
}

// The pen bits of every cell, or of the cells of one pen, cleared.
void StripPen(int32_t pen) {
  for (int32_t i = 0; i < gGridCellCount; i++) {
    uint8_t &a = gCellAttrs[i];
    if (pen == 8 || ((a >> 1) & 7) == pen) a &= 0xF1;
  }
}

}  // namespace

int ApplyOffsetKind(int32_t kind) {
  struct Row {
    int32_t kind, direction, paintOnly, boundary;  // boundary -1: unchanged
  };
  static const Row kKinds[] = {
      {1, OFFSET_NORMAL, 0, 0},     {2, OFFSET_NORMAL, 1, 0},     {3, OFFSET_NORMAL, 1, 1},
      {11, OFFSET_Z, 0, -1},        {12, OFFSET_Z, 1, -1},        {21, OFFSET_HORIZONTAL, 0, 0},
      {22, OFFSET_HORIZONTAL, 1, 0}, {23, OFFSET_HORIZONTAL, 1, 1},
  };
  for (const Row &r : kKinds) {
    if (r.kind != kind) continue;
    gOffsetDirection = r.direction;
    gOffsetPaintOnly = r.paintOnly;
    if (r.boundary >= 0) gOffsetObscureBoundary = r.boundary;
    return 1;
  }
  return 0;
}

int HandleWorkOffset(WindowHandle window, int, intptr_t lParam) {
  if (!RequireWork()) return 0;
  if (lParam > 0)
    ApplyOffsetKind((int32_t)lParam);
  else if (!AskDialog(window, DLG_OFFSET_WORK))
    return 0;
  const float amount = gOffsetAmount;
  if (!std::isfinite(amount)) {
    ReportCommandFailed("%s: %g", Text("the offset amount is not a number", "オフセット量が数値ではありません"),
                        (double)amount);
    return 0;
  }
  // Nothing to offset: no amount, or an untouched block grown sideways.
  if (amount == 0.0f || (gOffsetDirection == OFFSET_HORIZONTAL && gWorkState != WORK_STATE_MODIFIED)) {
    ReportCommandDone();
    return 0;
  }
  InstallWorkShellHooks();
  SetWait(1);
  SaveWorkSnapshot();
  int result = OFFSET_DONE;
  if (gWorkState == WORK_STATE_MODIFIED && gOffsetDirection != OFFSET_Z) {
    if (gProgressBar) OpenProgressWindow(window, PROGRESS_TOTAL_COUNT, (uint32_t)gGridCellCount, "", "オフセット中", "Offset");
    if (gOffsetPaintOnly && gOffsetObscureBoundary)
      result = OffsetPaintedRegionAlt();
    else if (gOffsetPaintOnly)
      result = OffsetPaintedRegion();
    else
      result = OffsetWholeWork(amount);
    if (gProgressBar) CloseProgressWindow();
  } else if (gOffsetPaintOnly) {
    ShiftPaintedZ();
  } else {
    ShiftWorkZ();
  }
  SetRotationCentreToWork();
  RedrawWithCutSound(amount > 0 ? gSoundWelding : gSoundGrinder2, amount > 0 ? gSoundWeldoku : gSoundGrindoff,
                     gWorkState == WORK_STATE_UNIFORM);
  ReportOffsetResult(result);
  SetWait(0);
  return 0;
}

int HandleWorkXyzCut(WindowHandle window, int, intptr_t) {
  if (!RequireWork() || !AskDialog(window, DLG_XYZ_CUT)) return 0;
  SetWait(1);
  SaveWorkSnapshot();
  int done = 1;
  if (gXyzCutMinX <= gWorkOriginX && gXyzCutMinY <= gWorkOriginY && gXyzCutMaxX >= gWorkMaxX &&
      gXyzCutMaxY >= gWorkMaxY) {
    CutAtZValue();
  } else {
    done = CropWork(gXyzCutMinX, gXyzCutMinY, gXyzCutMaxX, gXyzCutMaxY) == WORK_EDIT_DONE;
    ComputeDrawStep(1);
  }
  RedrawWithCutSound(gSoundGrinder2, gSoundGrindoff, true);
  if (done)
    ReportCommandDone();
  else
    ReportCommandFailed("%s: (%g, %g) - (%g, %g)",
                        Text("the rectangle keeps fewer than two nodes along a side", "範囲に格子点が2点未満です"),
                        gXyzCutMinX, gXyzCutMinY, gXyzCutMaxX, gXyzCutMaxY);
  SetWait(0);
  return 0;
}

int HandleWorkRotateMirror(WindowHandle window, int, intptr_t lParam) {
  if (!RequireWork()) return 0;
  const int batch = lParam > 0;
  if (batch)
    gRotateMirrorKind = (int32_t)lParam;
  else if (!AskDialog(window, DLG_ROTATE_MIRROR))
    return 0;
  const int32_t kind = gRotateMirrorKind;
  if (kind < 1 || kind > 5) {
    ReportCommandFailed("%s: %d", Text("no such rotation or mirror", "回転・ミラーの種類がありません"), (int)kind);
    return 0;
  }
  if (!batch) SetWait(1);
  DropBasicModel(!batch);
  SaveWorkSnapshot();
  // The edit exchanges the counts of a quarter turn and sizes the row
  // buffers for them itself.
  if (RotateMirrorWork() == WORK_EDIT_NO_MEMORY) {
    if (!gHeights) DropLostModel();
    ShowMemoryOver();
    if (!batch) {
      RedrawView();
      SetWait(0);
    }
    return 0;
  }
  if (!batch) {
    if (kind == 1 || kind == 3) {
      gDifferenceShown = 0;
      UpdateViewRotation();
      FitViewToWindow();
    }
    SetRotationCentreToWork();
    RedrawView();
    SetWait(0);
  }
  ReportCommandDone();
  return 0;
}

namespace {

// The work where the move would put it is within reach (told when not):
// heights and sides beyond it lose their digits, and the moved model is
// the snapshot, so no undo brings them back.
int AcceptMovedWork() {
  double lo[3], hi[3];
  if (gMoveWorkKind == 1) {
    const double *d = gMoveWorkAmount;
    lo[0] = gWorkOriginX + d[0], lo[1] = gWorkOriginY + d[1], lo[2] = gWorkBaseZ + d[2];
    hi[0] = gWorkMaxX + d[0], hi[1] = gWorkMaxY + d[1], hi[2] = gWorkTopZ + d[2];
  } else {
    const double *m = gMoveWorkMinimum;
    lo[0] = m[0], lo[1] = m[1], lo[2] = m[2];
    hi[0] = m[0] + (gWorkMaxX - gWorkOriginX), hi[1] = m[1] + (gWorkMaxY - gWorkOriginY);
    hi[2] = m[2] - gWorkBottomZ + gWorkTopZ;
  }
  return AcceptWorkReach(lo, hi);
}

}  // namespace

int HandleWorkMove(WindowHandle window, int, intptr_t lParam) {
  if (!RequireWork()) return 0;
  const int batch = lParam > 0;
  if (batch) {
    gMoveWorkKind = (int32_t)lParam;
    if (!AcceptMovedWork()) return 0;
    DropBasicModel(0);
    SaveWorkSnapshot();
    MoveWork();
    ReportCommandDone();
    return 0;
  }
  if (!AskDialog(window, DLG_MOVE_WORK) || !AcceptMovedWork()) return 0;
  SetWait(1);
  DropBasicModel(1);
  SaveWorkSnapshot();
  MoveWork();
  // The snapshot holds the moved model: undo keeps it where it was put.
  SaveWorkSnapshot();
  RedrawView();
  ReportCommandDone();
  SetWait(0);
  return 0;
}

int HandleWorkThin(WindowHandle window, int, intptr_t) {
  // Its menu item stays live in a pause; the paused run's steps hold the
  // grid's sides and pitch.
  if (RefuseWorkChangeDuringRun() || !RequireWork() || !AskDialog(window, DLG_THIN_WORK)) return 0;
  SetWait(1);
  SaveWorkSnapshot();
  CoarsenWorkGrid();
  UpdateGridBookkeeping(1);
  RedrawView();
  ReportCommandDone();
  SetWait(0);
  return 0;
}

int HandleWorkPaintAll(WindowHandle, int, intptr_t) {
  if (!RequireWork()) return 0;
  if (!gBatchMode) SetWait(1);
  gCellMarkState = 1;
  for (int32_t i = 0; i < gGridCellCount; i++) gCellAttrs[i] |= CELL_ATTR_PENKI;
  ReportCommandDone();
  if (gBatchMode) return 0;
  gRerender = 1;
  RedrawWithCutSound(gSoundHake, gSoundKanoku, gWorkState == WORK_STATE_UNIFORM);
  SetWait(0);
  return 0;
}

int HandleWorkStripPaint(WindowHandle, int, intptr_t) {
  if (!RequireWork()) return 0;
  if (!gBatchMode) SetWait(1);
  gCellMarkState = 0;
  for (int32_t i = 0; i < gGridCellCount; i++) gCellAttrs[i] &= (uint8_t)~CELL_ATTR_PENKI;
  ReportCommandDone();
  if (gBatchMode) return 0;
  gRerender = 1;
  PlaySoundBlock(gSoundHera1, 0);
  RedrawWithCutSound(gSoundHera2, gSoundHeraoku, gWorkState == WORK_STATE_UNIFORM);
  SetWait(0);
  return 0;
}

int HandleWorkStripPen(WindowHandle window, int, intptr_t lParam) {
  if (!RequireWork()) return 0;
  int32_t pen;
  if (lParam > 0) {
    pen = (int32_t)lParam;
  } else {
    if (!AskDialog(window, DLG_CLEAR_PEN_COLOR)) return 0;
    pen = gStripPenCode;
  }
  if (pen < 1 || pen > 8) {
    ReportCommandFailed("%s: %d", Text("no such pen", "ペン番号がありません"), (int)pen);
    return 0;
  }
  if (!gBatchMode) SetWait(1);
  StripPen(pen);
  if (!gBatchMode) {
    RedrawView();
    SetWait(0);
  }
  ReportCommandDone();
  return 0;
}

int HandleWorkEmphasis(WindowHandle window, int, intptr_t lParam) {
  if (!RequireWork()) return 0;
  if (lParam > 0)
    gEmphasisPen = (int32_t)lParam;
  else if (!AskDialog(window, DLG_EMPHASIS_COLOR))
    return 0;
  const int32_t pen = gEmphasisPen;
  if (!(pen >= 1 && pen <= 7) && pen != DILATE_PENKI) {
    ReportCommandFailed("%s: %d", Text("no such pen", "ペン番号がありません"), (int)pen);
    return 0;
  }
  if (!std::isfinite(gEmphasisRadius)) {
    ReportCommandFailed("%s: %g", Text("the width is not a number", "強調範囲が数値ではありません"), gEmphasisRadius);
    return 0;
  }
  if (!gBatchMode) SetWait(1);
  SaveWorkSnapshot();
  DilateColourBySphere(pen, gEmphasisRadius);
  if (!gBatchMode) {
    RedrawView();
    SetWait(0);
  }
  ReportCommandDone();
  return 0;
}

int HandleWorkDifferencePaint(WindowHandle window, int, intptr_t) {
  if (!RequireWork()) return 0;
  if (!gBatchDiffPaint && !AskDialog(window, DLG_DIFFERENCE_PAINT)) return 0;
  if (!gBasicHeights && gBasicModelPath[0] && LoadBasicOrMergeModel(window, gBasicModelPath, &gBasicHeights) != 1) {
    // The loader has told why.
    const char *name = gBasicModelGiven ? ChooseUnreadFileName(gBasicModelName, gBasicModelPath) : gBasicModelPath;
    ReportCommandFailed("%s: %s", Text("the basic model cannot be loaded", "基準形状を読み込めません"), name);
    return 0;
  }
  if (!gBasicHeights) {
    ReportCommandFailed("%s", Text("there is no basic model", "基準形状がありません"));
    return 0;
  }
  InstallWorkShellHooks();
  int32_t *mask = (int32_t *)malloc((size_t)gGridCellCount * sizeof(int32_t));
  if (!mask) {
    ShowMemoryOver();
    return 0;
  }
  void *dc = gEditCommandHooks.getViewDc ? gEditCommandHooks.getViewDc() : nullptr;
  SetWait(1);
  SaveWorkSnapshot();
  const int progress = gProgressBar && gDifferenceDirection == 1;
  if (progress)
    OpenProgressWindow(window, PROGRESS_TOTAL_COUNT, (uint32_t)gGridCellCount, "", "差分計算中",
                       "Checking of Difference");
  CompareWithBasicModel(dc, mask);
  if (progress) CloseProgressWindow();
  if (gDifferenceOffset > 0.0)
    DilateColourByMask(gDifferencePenColor ? gDifferencePen : DILATE_PENKI, gDifferenceOffset, mask);
  free(mask);
  SetWait(0);
  if (dc && gEditCommandHooks.releaseViewDc) gEditCommandHooks.releaseViewDc(dc);
  gSkipPanelPaint = 1;
  gRerender = 1;
  ProjectGridToScreen();
  if (gEditCommandHooks.repaintView) gEditCommandHooks.repaintView();
  ReportCommandDone();
  return 0;
}

int HandleRemovedVolume(WindowHandle window, int, intptr_t) {
  if (!RequireWork()) return 0;
  ComputeGridVolumeDifference();
  RunEditDialog(window, DLG_REMOVED_VOLUME);
  ReportCommandDone();
  return 0;
}
