// The panel's boxes as buttons; see panel_clicks.h.
#include "mainwnd/panel_clicks.h"

#include "../../resources/resource.h"
#include "app/editor_link.h"       // OpenFileInEditor
#include "app/menus.h"             // gEnglishUi
#include "defs/machine.h"  // gSyncMachineAccepted
#include "app/plugin_loader.h"     // gSyncPlugin
#include "app/title_paths.h"       // StopViewSpin
#include "defs/controller.h"
#include "defs/offset_writeback.h"
#include "defs/settings.h"     // gCtlEditor
#include "defs/text_fields.h"  // FormatString
#include "mainwnd/main_window.h"  // TIMER_PANEL_REPEAT
#include "mainwnd/mouse_modes.h"  // gSpinTimerId
#include "mainwnd/run_pause.h"
#include "nc/nc_source.h"     // gBlockHeld
#include "nc/interpreter.h"  // gControlPoint
#include "port/port.h"
#include "view/info_panel.h"
#include "view/view_drag.h"  // gCursorPos, GetCursorClientPoint
#include "work/work_grid.h"  // gWorkPitch, gWorkState

int32_t gPanelButton = 0;
double gPanelRepeatStep = 1.0;
uintptr_t gPanelRepeatTimerId = 0;
float gSyncWorkOffsetBuffer[200][3];
PanelHooks gPanelHooks = {};

namespace {

const char *Text(const char *english, const char *japanese) { return gEnglishUi ? english : japanese; }

int IsIn(const ScreenRect &r, ScreenPoint p) { return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom; }

void BeginDraw(WindowHandle window) {
  if (gPanelHooks.beginDraw) gPanelHooks.beginDraw(window);
}
void EndDraw(WindowHandle window) {
  if (gPanelHooks.endDraw) gPanelHooks.endDraw(window);
}
void Post(WindowHandle window, int id) {
  if (gPanelHooks.postCommand) gPanelHooks.postCommand(window, id);
}
void ArmRepeatTimer(WindowHandle window, uint32_t ms) {
  gPanelRepeatTimerId = gPanelHooks.armRepeatTimer ? gPanelHooks.armRepeatTimer(window, ms) : (uintptr_t)TIMER_PANEL_REPEAT;
}

void StopSpin(WindowHandle window) {
  StopViewSpin(window, gSpinTimerId);
  gSpinTimerId = 0;
}

// A box drawn pressed and its command posted; the handler raises it again.
void PressAndPost(WindowHandle window, const ScreenRect &box, const char *text, int id) {
  StopSpin(window);
  BeginDraw(window);
  DrawPanelBox(box, text, PANEL_SUNKEN);
  EndDraw(window);
  Post(window, id);
}

// Rows r = 0, 1, 2 of the +/- buttons, their edges excluded.
int StepRowAt(int y) {
  for (int r = 0; r < 3; r++)
    if (gPanelRectsPlus[r].top < y && y < gPanelRectsPlus[r].bottom) return r;
  return -1;
}

int InStepColumn(int x) { return gPanelRectsPlus[0].left <= x && x < gPanelRectsMinus[0].right; }

// Moves coordinate r of the control point by whole NC units and keeps it on
// the unit grid.
void StepControlPoint(int r, int units) {
  gControlPoint[r] += units / (double)gUnitsPerMm;
  gControlPoint[r] = ScaleToIntUnits(gControlPoint[r]) / (double)gUnitsPerMm;
}

void DrawStepButton(int button, int style) {
  const int r = (button - 1) / 2;
  if (button % 2 == 0)
    DrawPanelBox(gPanelRectsPlus[r], "\t+", style);
  else
    DrawPanelBox(gPanelRectsMinus[r], "\t-", style);
}

void DrawStepButtonsRaised() {
  for (int button = 1; button <= 6; button++) DrawStepButton(button, PANEL_RAISED);
}

void PressStepButton(WindowHandle window) {
  BeginDraw(window);
  const int plus = gCursorPos.x < gPanelRectsPlus[0].right;
  const int r = StepRowAt(gCursorPos.y);
  if (r >= 0) {
    StepControlPoint(r, plus ? 1 : -1);
    gPanelButton = 2 * r + (plus ? 2 : 1);
    DrawStepButton(gPanelButton, PANEL_SUNKEN);
  }
  DrawPositionPanel(1);
  EndDraw(window);
  // Armed also off the rows: its first tick ends the repeat.
  ArmRepeatTimer(window, PANEL_REPEAT_FIRST_MS);
}

void SyncGet(WindowHandle window) {
  BeginDraw(window);
  DrawPanelBox(gPanelRectGet, "\tGET", PANEL_SUNKEN);
  int32_t store = 0;
  gSyncPlugin.get(&gDOffsetGeom[1], &gDOffsetWear[1], &gHOffsetGeom[1], &gHOffsetWear[1], &gSyncWorkOffsetBuffer[0][0],
                  &store);
  for (int n = 1; n <= 200; n++)
    for (int k = 0; k < 3; k++) gWorkOffsets[n][k] = gSyncWorkOffsetBuffer[n - 1][k];
  if (store) {
    // A failed save says so itself and leaves the file as it was.
    SaveToolOffsetMemory(0);
    SaveToolOffsetMemory(1);
    SaveWorkOffsetMemory();
  }
  SleepMilliseconds(PANEL_SYNC_PAUSE_MS);
  DrawPanelBox(gPanelRectGet, "\tGET", PANEL_RAISED);
  EndDraw(window);
}

void SyncPut(WindowHandle window) {
  BeginDraw(window);
  DrawPanelBox(gPanelRectPut, "\tPUT", PANEL_SUNKEN);
  for (int n = 1; n <= 200; n++)
    for (int k = 0; k < 3; k++) gSyncWorkOffsetBuffer[n - 1][k] = (float)gWorkOffsets[n][k];
  int32_t unused = 0;
  gSyncPlugin.put(&gDOffsetGeom[1], &gDOffsetWear[1], &gHOffsetGeom[1], &gHOffsetWear[1], &gSyncWorkOffsetBuffer[0][0],
                  &unused);
  SleepMilliseconds(PANEL_SYNC_PAUSE_MS);
  DrawPanelBox(gPanelRectPut, "\tPUT", PANEL_RAISED);
  EndDraw(window);
}

// A stop-option box: its own option, or back to the M00 stop when it is on.
void ToggleStopOption(WindowHandle window, int option) {
  gStopOption = gStopOption == option ? 1 : option;
  Post(window, IDM_STOP_NONE + gStopOption);
}

}  // namespace

int PanelStepButtonAt(ScreenPoint p) {
  if (!InStepColumn(p.x)) return 0;
  const int r = StepRowAt(p.y);
  if (r < 0) return 0;
  return 2 * r + (p.x < gPanelRectsPlus[0].right ? 2 : 1);
}

int PressPanelField(WindowHandle window) {
  const ScreenPoint p = gCursorPos;
  if (IsIn(gPanelRectTitle, p)) {
    StopSpin(window);
    OpenFileInEditor(window, gCtlEditor, gControllerFilePath);
    return 1;
  }
  const struct {
    const ScreenRect *box;
    const char *english, *japanese;
    int command;
  } dialogs[] = {
      {&gPanelRectControlPoint, "\tControl Point", "\t制御点座標値", IDM_CONTROL_POINT},
      {&gPanelRectDCode, "\tD-Code", "\t径補正値", IDM_D_OFFSETS},
      {&gPanelRectHCode, "\tH-Code", "\t長補正値", IDM_H_OFFSETS},
      {&gPanelRectWorkpiece, "\tWorkpiece", "\tﾜｰｸ座標", IDM_WORK_COORDINATES},
  };
  for (const auto &d : dialogs) {
    if (IsIn(*d.box, p)) {
      PressAndPost(window, *d.box, Text(d.english, d.japanese), d.command);
      return 1;
    }
  }
  for (int i = 0; i < 3; i++) {
    if (IsIn(gPanelRectsAxisLabel[i], p) || IsIn(gPanelRectsPosition[i], p)) {
      gPositionDisplayMode = 1 - gPositionDisplayMode;
      BeginDraw(window);
      DrawPositionAxisLabels();
      DrawPositionPanel(1);
      EndDraw(window);
      return 1;
    }
  }
  for (int k = 2; k <= 4; k++) {
    if (IsIn(gPanelRectsMeasure[k], p) || IsIn(gPanelRectsMeasureValues[k], p)) {
      gMeasureRelative = 1 - gMeasureRelative;
      BeginDraw(window);
      DrawMeasureAxisLabels();
      DrawPointPanel();
      EndDraw(window);
      return 1;
    }
  }
  // Without the plug-in's entry or its consent these are no buttons.
  if (IsIn(gPanelRectGet, p) && gSyncPlugin.get && gSyncMachineAccepted) {
    SyncGet(window);
    return 1;
  }
  if (IsIn(gPanelRectPut, p) && gSyncPlugin.put && gSyncMachineAccepted) {
    SyncPut(window);
    return 1;
  }
  const struct {
    const ScreenRect *box;
    int option;
  } stops[] = {{&gPanelRectNone, 0}, {&gPanelRectM01, 2}, {&gPanelRectSingle, 3}, {&gPanelRectDefine, 4}};
  for (const auto &s : stops) {
    if (IsIn(*s.box, p)) {
      ToggleStopOption(window, s.option);
      return 1;
    }
  }
  if (IsIn(gPanelRectGo, p) && gBlockHeld) {
    ResumePausedRun();
    return 1;
  }
  if (IsIn(gPanelRectEsc, p) && gBlockHeld) {
    EndPausedRun(0);
    return 1;
  }
  if (gPanelRectNcName.left <= p.x && p.x < gPanelRectNcText.right && gPanelRectNcName.top <= p.y &&
      p.y < gPanelRectNcText.bottom) {
    Post(window, IDM_NC_EDIT);
    return 1;
  }
  const ScreenRect &work = gPanelRectsWork[0];
  if (work.left <= p.x && p.x < gPanelRectsWorkValues[0].right && work.top <= p.y && p.y < work.bottom) {
    if (p.x < work.right) {
      PressAndPost(window, work, Text("\tWork\t", "\t被切削材\t"), IDM_WORK_DEFINE_TWO_POINTS);
    } else {
      char pitch[259];
      FormatString(pitch, sizeof pitch, Text("\tPitch:%5.3f\t", "\t精度:%5.3f\t"), gWorkPitch);
      PressAndPost(window, gPanelRectsWorkValues[0], pitch, IDM_PITCH);
    }
    return 1;
  }
  if (InStepColumn(p.x)) {
    PressStepButton(window);
    return 1;
  }
  return 0;
}

void HandlePanelRepeatTick(WindowHandle window) {
  // A tick still queued when the release killed the timer.
  if (!gPanelRepeatTimerId) return;
  GetCursorClientPoint(window, &gCursorPos);
  ArmRepeatTimer(window, PANEL_REPEAT_MS);
  const int button = PanelStepButtonAt(gCursorPos);
  if (button != 0 && button == gPanelButton) {
    if (gPanelRepeatStep < PANEL_REPEAT_MAX_STEP) gPanelRepeatStep += 0.5;
    const int units = (int)gPanelRepeatStep;
    StepControlPoint((button - 1) / 2, button % 2 == 0 ? units : -units);
    BeginDraw(window);
    DrawPositionPanel(1);
    EndDraw(window);
    return;
  }
  // Left the button: no more steps until the next press.
  if (gPanelButton == -1) return;
  gPanelButton = -1;
  BeginDraw(window);
  DrawStepButtonsRaised();
  EndDraw(window);
}

void EndPanelRepeat(WindowHandle window) {
  if (!gPanelRepeatTimerId) return;
  if (gPanelHooks.killRepeatTimer) gPanelHooks.killRepeatTimer(window, gPanelRepeatTimerId);
  gPanelRepeatTimerId = 0;
}

void ReleasePanelButton(WindowHandle window) {
  EndPanelRepeat(window);
  if (gPanelHooks.releaseCapture) gPanelHooks.releaseCapture();
  gPanelButton = 0;
  BeginDraw(window);
  DrawStepButtonsRaised();
  EndDraw(window);
  if (gWorkState > WORK_STATE_EMPTY && gPanelHooks.showViewAtControlPoint) gPanelHooks.showViewAtControlPoint(window);
}

void ResetPanelClickState() {
  gPanelButton = 0;
  gPanelRepeatStep = 1.0;
  gPanelRepeatTimerId = 0;
  for (auto &offset : gSyncWorkOffsetBuffer) offset[0] = offset[1] = offset[2] = 0.0f;
  gPanelHooks = PanelHooks{};
}
