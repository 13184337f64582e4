// The plug-in runs; see sim_plugin_run.h. The run keeps the cutting run's
// state (gRunMode 3, gRunBusy, the control point) so that the other
// commands see a run, and shares its pieces: the start from the command
// line, the NC input, the preparation of a move, the alarm display.
#include "mainwnd/sim_plugin_run.h"

#include <cmath>
#include <cstring>

#include "../../resources/resource.h"
#include "app/command_line.h"
#include "app/command_report.h"
#include "app/menus.h"
#include "app/plugin_loader.h"
#include "app/startup.h"  // gMainWindow
#include "app/title_paths.h"  // StopViewSpin
#include "defs/current_tool.h"
#include "defs/tool_table.h"
#include "mainwnd/data_check_commands.h"
#include "mainwnd/mouse_modes.h"  // gSpinTimerId
#include "mainwnd/plugin_commands.h"  // gPluginStatus, AdoptPluginGrid
#include "mainwnd/run_driver.h"
#include "mainwnd/run_pause.h"
#include "mainwnd/run_steps.h"
#include "mainwnd/work_commands.h"  // UpdateGridBookkeeping
#include "nc/alarms.h"
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "nc/nc_source.h"
#include "nc/plugin_tools.h"
#include "port/port.h"
#include "work/cut_step.h"
#include "work/snapshot.h"
#include "work/sweep.h"  // WorkTipPoint
#include "work/work_grid.h"

int32_t gActiveSimSlot = -1;
int32_t gSimPathTypeArc = 1, gSimPathTypeAnyPlane = 1, gSimPathTypeHelix = 1;

namespace {

const char *Text(const char *english, const char *japanese) { return gEnglishUi ? english : japanese; }

void SetWait(int on) {
  if (gRunHooks.setWaitCursor) gRunHooks.setWaitCursor(on);
}

bool IsFinite3(const double v[3]) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// The tool the plug-in was last told of. A comment or path-reader tool
// replaces tool 0 in place, and the interpreter changes tools inside a
// block, so the run compares the tool itself rather than its number.
struct HandedTool {
  int32_t number;
  ToolRecord tool;
  ToolLengthRecord length;
  ArborRecord arbor;
};
HandedTool sHandedTool;

bool ToolChangedSinceHandOver() {
  const HandedTool &h = sHandedTool;
  return h.number != gCurrentToolNo || memcmp(&h.tool, &gCurTool, sizeof h.tool) != 0 ||
         memcmp(&h.length, &gCurToolLength, sizeof h.length) != 0 ||
         memcmp(&h.arbor, &gCurToolArbor, sizeof h.arbor) != 0;
}

// The current tool to the plug-in, each part when it has the entry.
void HandOverTool(const SimPlugin &p) {
  HandedTool &h = sHandedTool;
  memset(&h, 0, sizeof h);
  h.number = gCurrentToolNo;
  memcpy(&h.tool, &gCurTool, sizeof h.tool);
  memcpy(&h.length, &gCurToolLength, sizeof h.length);
  memcpy(&h.arbor, &gCurToolArbor, sizeof h.arbor);
  if (p.getTool) {
    ToolRecord tool = gCurTool;
    CompleteToolGeometry(&tool);
    PluginToolArgs a;
    ToolRecordToPluginArgs(tool, &a);
    p.getTool(&a.kind, &a.diameter, a.radii, &a.cornerCentreRadius, &a.cornerCentreHeight, &a.bottomAngle, a.side,
              a.values, &a.cuttingLength);
  }
  if (p.getToolLen) {
    PluginToolLengthArgs l;
    ToolLengthRecordToPluginArgs(gCurToolLength, &l);
    p.getToolLen(&l.kind, &l.length, &l.neckLength, &l.taperLength, l.values);
  }
  if (p.getArbor) {
    // The table's own holder, not the copy widened for the grid.
    ArborRecord a = gToolArbors && IsToolNumberInTable(gCurrentToolNo) ? gToolArbors[gCurrentToolNo] : gCurToolArbor;
    p.getArbor(&a.present, &a.kind, &a.stepCount, a.diameters, a.lengths, a.stepCodes);
  }
}

// GETWORK: the plug-in receives the work and may replace it within the
// work's buffers. 0 when it refused or handed back a grid that does not fit
// (the work is then put back as it was).
// `lines` keeps the line numbers the plug-in is given for the whole run.
int HandOverWork(const SimPlugin &p, PluginLineNumbers *lines) {
  PluginGridCopy copy;
  if (!copy.Take()) return 0;
  int32_t *lineNumbers = lines->Get(gCellLineNumbers, copy.cells);
  if (!lineNumbers) {
    ReportPluginMemoryOver();
    return 0;
  }
  double maximum[3] = {gWorkMaxX, gWorkMaxY, gWorkTopZ};
  double origin[3] = {gWorkOriginX, gWorkOriginY, gWorkBaseZ};
  double pitch = gWorkPitch;
  int32_t nx = gGridCountX, ny = gGridCountY;
  gPluginStatus = 1;
  p.getWork(maximum, origin, &pitch, &nx, &ny, gHeights, gCellAttrs, lineNumbers, &gPluginStatus);
  if (gPluginStatus == 0) {
    ReportCommandFailed("%s", Text("the plug-in refused the work", "プラグインが被切削材を受け付けませんでした"));
    return 0;
  }
  if (!IsFinite3(origin)) nx = 0;  // refused below like any grid that does not fit
  const bool moved = nx != gGridCountX || ny != gGridCountY || pitch != gWorkPitch || origin[0] != gWorkOriginX ||
                     origin[1] != gWorkOriginY;
  if (moved ? !AdoptPluginGrid(nx, ny, pitch, origin[0], origin[1]) : !AcceptPluginHeights(gGridCellCount)) {
    copy.PutBack();
    return 0;
  }
  if (moved) {
    gWorkBaseZ = gWorkBottomZ = origin[2];
    UpdateGridBookkeeping(0);
  }
  return 1;
}

enum SimEnd { SIM_ENDED, SIM_STOPPED, SIM_FAILED, SIM_NC_ERROR };

// One CUTWORK; false when its status ends the run. The points go in the
// frame of the work the plug-in was given, as the cutting engine places them.
bool CallCutWork(const SimPlugin &p, int32_t motion, const double from[3], const double to[3]) {
  const CurrentMove &m = gCurrentMove;
  int32_t line = MoveNcLine(), plane = gPlane;
  double start[3], end[3], centre[3], feed = m.feed, result[PX_SIM_RESULT_SIZE] = {};
  WorkTipPoint(from, start);
  WorkTipPoint(to, end);
  WorkTipPoint(m.machineCentre, centre);
  gPluginStatus = 1;
  p.cutWork(&line, &motion, start, end, centre, &plane, &feed, result, &gPluginStatus);
  return gPluginStatus > 0;
}

// A planned move as straight cuts from step to step.
bool CallSteps(const SimPlugin &p, MoveStepPlan *plan) {
  for (int64_t i = 1; i <= plan->count; i++) {
    for (int a = 0; a < 3; a++) gPrevControlPoint[a] = i == 1 ? plan->start[a] : gControlPoint[a];
    ComputeStepPoint(plan, i, gControlPoint);
    if (!CallCutWork(p, MOTION_LINE, gPrevControlPoint, gControlPoint)) return false;
  }
  return true;
}

// The current move to the plug-in, whole or in steps; false when its status
// ends the run.
bool CutMoveWithPlugin(const SimPlugin &p, const double delta[3], int pureZ) {
  const CurrentMove &m = gCurrentMove;
  if (m.motion == MOTION_NURBS) {
    const SimPlugin *plugin = &p;
    return StepNurbsMove(
               [](const double *, double, int, void *context) {
                 const SimPlugin &q = *static_cast<const SimPlugin *>(context);
                 return CallCutWork(q, MOTION_LINE, gPrevControlPoint, gControlPoint) ? 0 : 1;
               },
               nullptr, const_cast<SimPlugin *>(plugin)) == 0;
  }
  const bool arc = m.motion == MOTION_CW || m.motion == MOTION_CCW;
  if (!arc && (std::fabs(delta[0]) > 0.1 || std::fabs(delta[1]) > 0.1))
    return CallCutWork(p, m.motion, m.machineStart, m.machineEnd);
  if (arc && gSimPathTypeArc && gRotationState != 2 && (gPlaneNormalAxis == 2 || gSimPathTypeAnyPlane) &&
      (delta[gPlaneNormalAxis] == 0.0 || gSimPathTypeHelix))
    return CallCutWork(p, m.motion, m.machineStart, m.machineEnd);
  MoveStepPlan plan;
  if (PlanMoveSteps(delta, &plan) == 0) return true;  // shorter than half the least increment
  if (!arc) SetMoveStepCount(&plan, delta, CountFastMoveSteps(plan.length, pureZ));
  return CallSteps(p, &plan);
}

int RunMoves(const SimPlugin &p) {
  while (gProgramEndState < 2) {
    NextMove();
    if (gNcErrorCode > 0) return SIM_NC_ERROR;
    double delta[3];
    int pureZ = 0;
    const int prepared = PrepareRunMove(delta, &pureZ);
    if (ToolChangedSinceHandOver()) {
      HandOverTool(p);
      if (!gBatchMode && gRunHooks.refreshView) gRunHooks.refreshView(RUN_VIEW_SHARED_REFRESH);
    }
    if (prepared < 0) return SIM_NC_ERROR;
    if (prepared == 0) continue;
    if (!CutMoveWithPlugin(p, delta, pureZ)) return gPluginStatus < 0 ? SIM_FAILED : SIM_STOPPED;
  }
  return SIM_ENDED;
}

// 1 when a node's height differs from the first node's.
int AnyHeightDiffers() {
  for (int32_t i = 1; i < gGridCellCount; i++)
    if (gHeights[i] != gHeights[0]) return 1;
  return 0;
}

void EndSimRun(const SimPlugin &p, int end, int32_t status) {
  if (p.end) p.end();
  CloseRunNcInput();
  // The plug-in cut in the work's own buffers: heights no DMF could hold
  // give back the work of the run's start (the snapshot keeps it for undo
  // as well).
  const bool broken = gGridCellCount > 0 && !AcceptPluginHeights(gGridCellCount);
  if (broken) {
    SwapWorkSnapshot();
    SaveWorkSnapshot();
    end = SIM_FAILED;
  }
  if (gGridCellCount > 0 && AnyHeightDiffers()) gWorkState = WORK_STATE_MODIFIED;
  TakePanelBlockText();
  if (!gBatchMode && gRunHooks.drawNcLine) gRunHooks.drawNcLine();
  const bool failed = end == SIM_FAILED || end == SIM_NC_ERROR;
  if (failed) {
    gContactExtent.toolNumber = gCurrentToolNo;
    gContactExtent.minRadius = gContactExtent.maxRadius = 0;
    gContactExtent.depthAtMin = gContactExtent.depthAtMax = 0;
    memcpy(gContactExtent.position, gControlPoint, sizeof gContactExtent.position);
    for (int a = 0; a < 3; a++) {
      gControlPoint[a] = gRunStartPoint[a];
      gActiveWorkOffset[a] = gRunStartWorkOffset[a];
    }
  } else {
    gContactExtent.toolNumber = -1;
  }
  if (!gBatchMode && gRunHooks.endRunDrawing) gRunHooks.endRunDrawing(!failed);
  gAlarmCode = 0;
  gRunMode = RUN_MODE_IDLE;
  SettleMissingStartCode();
  int32_t alarm = 0;
  if (gNcErrorCode > 0) {
    PlayRunSound(RUN_SOUND_SYSTEM_HAND);
    alarm = 100 + gNcErrorCode;
  } else if (end == SIM_FAILED && !broken) {
    alarm = AlarmCodeOfPluginStatus(status);
  }
  if (alarm) {
    gAlarmCode = alarm;
    ShowRunAlarm();
    gAlarmCode = 0;
  }
  CloseAlarmFile();
  CloseInterferenceFile();
  if (!gBatchMode && gRunHooks.refreshView) gRunHooks.refreshView(RUN_VIEW_FINAL_REDRAW);
  SetWait(0);
  gRunAborted = 0;
  if (alarm)
    ReportCommandFailed(Text("stopped by ALARM %d", "ALARM %dで中止しました"), (int)alarm);
  else if (!broken)
    ReportCommandDone();
}

}  // namespace

int HandleSimPluginRun(WindowHandle, int id, intptr_t) {
  const int slot = id - IDM_SIM_PLUGIN_1;
  const SimPlugin *p = slot >= 0 && slot < PLUGIN_SLOTS && gSimPlugins[slot].module ? &gSimPlugins[slot] : nullptr;
  if (gRunBusy || gBlockHeld) {
    ReportCommandFailed("%s", Text("another run is in progress or paused", "他の加工が実行中または一時停止中です"));
    return 0;
  }
  if (gWorkState == WORK_STATE_EMPTY || !gHeights || !gCellAttrs) {
    ReportCommandFailed("%s", Text("there is no work model", "被切削材がありません"));
    return 0;
  }
  if (!p || !p->getWork || !p->cutWork) {
    ReportCommandFailed(Text("no sim plug-in in slot %d", "シミュレーションプラグイン%dがありません"), slot + 1);
    return 0;
  }
  gActiveSimSlot = slot;
  TakeRunStartFromCommandLine();
  gRunMode = RUN_MODE_RESULT;
  gStopRequest = 0;
  gRunAborted = 0;
  gPluginStatus = 1;
  if (p->parameter) {
    p->parameter(&gPluginStatus);
    if (gPluginStatus == 0) {
      gRunMode = RUN_MODE_IDLE;
      ReportCommandFailed("%s", Text("cancelled by the plug-in", "プラグインで取り消されました"));
      return 0;
    }
  }
  int32_t arc = 1, anyPlane = 1, helix = 1;
  if (p->pathType) p->pathType(&arc, &anyPlane, &helix);
  gSimPathTypeArc = arc != 0, gSimPathTypeAnyPlane = anyPlane != 0, gSimPathTypeHelix = helix != 0;
  StopViewSpin(gMainWindow, gSpinTimerId);
  TakeRunSnapshot();
  SetWait(1);
  PluginLineNumbers lines;
  if (!HandOverWork(*p, &lines)) {
    gRunMode = RUN_MODE_IDLE;
    SetWait(0);
    return 0;
  }
  if (p->start) {
    gPluginStatus = 1;
    p->start(&gPluginStatus);
    if (gPluginStatus == 0) {
      if (p->end) p->end();
      gRunMode = RUN_MODE_IDLE;
      SetWait(0);
      ReportCommandFailed("%s", Text("the plug-in did not start", "プラグインが開始しませんでした"));
      return 0;
    }
  }
  HandOverTool(*p);
  KeepOffsetTablesAtRunStart();
  ResetNcState();
  gSyncDisplayCounter = 0;
  ClearSyncBarrierForRun();
  OpenRunNcInput();
  if (!gBatchMode && gRunHooks.beginRunDrawing) gRunHooks.beginRunDrawing();
  gRunBusy = 1;
  const int end = RunMoves(*p);
  const int32_t status = gPluginStatus;
  gRunBusy = 0;
  EndSimRun(*p, end, status);
  return 0;
}

void ResetSimPluginRunState() {
  gActiveSimSlot = -1;
  gSimPathTypeArc = gSimPathTypeAnyPlane = gSimPathTypeHelix = 1;
}
