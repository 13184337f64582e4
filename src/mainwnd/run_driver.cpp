// The cutting run driver; see run_driver.h. Owns the run state. The run
// never nests: a command that arrives while a run is inside its handler
// (through message pumping) or while another mode's run is paused is refused.
#include "mainwnd/run_driver.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "../../resources/resource.h"
#include "app/batch_job.h"
#include "app/command_line.h"
#include "app/command_report.h"
#include "app/editor_link.h"
#include "app/menus.h"
#include "app/plugin_loader.h"
#include "app/progress.h"
#include "app/startup.h"
#include "app/sysinfo.h"
#include "app/title_paths.h"
#include "app/tool_browser.h"  // RepaintToolBrowser
#include "defs/controller.h"
#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "defs/machine.h"
#include "defs/settings.h"
#include "defs/text_fields.h"
#include "defs/tool_reader.h"
#include "defs/tool_table.h"
#include "mainwnd/data_check_commands.h"
#include "mainwnd/fast_run.h"
#include "mainwnd/nc_commands.h"
#include "mainwnd/run_pause.h"
#include "mainwnd/run_steps.h"
#include "mainwnd/view_keys.h"  // gStartControlPoint
#include "nc/alarms.h"
#include "nc/block_filter.h"
#include "nc/comp_lookahead.h"
#include "nc/cut_data.h"
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "nc/move_transform.h"
#include "nc/nc_output.h"
#include "nc/nc_source.h"
#include "nc/nurbs.h"
#include "nc/plugin_tools.h"
#include "nc/tool_usage.h"
#include "nc/verify_report.h"
#include "port/port.h"
#include "view/info_panel.h"  // gNcPanelState, gPanelBlockText
#include "view/paths.h"  // gHideRapidPaths
#include "view/view_state.h"
#include "work/cut_step.h"
#include "work/snapshot.h"
#include "work/work_grid.h"

enum RunOutcome { RUN_OUTCOME_ENDED, RUN_OUTCOME_PAUSED, RUN_OUTCOME_ABORTED, RUN_OUTCOME_CHECK };

static int KeyDown(int key) { return gRunHooks.isKeyDown ? gRunHooks.isKeyDown(key) : 0; }
void PlayRunSound(int sound) {
  if (gSoundOn && gRunHooks.playSound) gRunHooks.playSound(sound);
}
static void FocusMainWindow() {
  if (!gBatchMode && gRunHooks.focusMainWindow) gRunHooks.focusMainWindow();
}

int IsFastRunCommand(int commandId) {
  return commandId == IDM_FAST_RUN_SKIP || commandId == IDM_FAST_RUN_RESULT;
}

static int RunModeOfCommand(int id) {
  switch (id) {
    case IDM_RUN_REAL: return RUN_MODE_REAL;
    case IDM_RUN_SKIP:
    case IDM_FAST_RUN_SKIP: return RUN_MODE_SKIP;
    case IDM_RUN_RESULT:
    case IDM_FAST_RUN_RESULT:
    case IDM_RUN_OPTIMIZE: return RUN_MODE_RESULT;
    case IDM_RUN_TIP_PATH: return RUN_MODE_TIP_PATH;
    case IDM_RUN_COMMAND_PATH: return RUN_MODE_COMMAND_PATH;
    default: return RUN_MODE_IDLE;
  }
}

int IsRunCommandRefused(int commandId) {
  if (RunModeOfCommand(commandId) == RUN_MODE_IDLE) return 1;
  if (gRunBusy) return 1;
  if (!gBlockHeld) return 0;
  if (gRunMode == RUN_MODE_IDLE) return 1;
  // A paused fast run continues only as a fast run, in the mode of the
  // command (skip or result), and a paused normal run only as a normal one.
  if (IsFastRunCommand(commandId) || gFastRun) return !IsFastRunCommand(commandId) || !gFastRun;
  // A paused run continues in the mode of the command that continues it
  // (its own resume id or another run mode); an optimising run cannot take
  // over, since its outputs open only at the start.
  return commandId == IDM_RUN_OPTIMIZE;
}

int IsRunEscapePressed() { return gCloseRequested || (gSyncMode == 0 && KeyDown(RUN_KEY_ESCAPE)); }

int PrepareMainWindowClose() {
  if (gPumpDepth > 0 || gRunBusy) {
    gCloseRequested = 1;
    return 0;
  }
  if (gBlockHeld) {
    gCloseRequested = 1;  // keeps the reports from opening
    if (EndPausedRun(0) && gExitAfterRun) gExitCode = -1;
  }
  gCloseRequested = 0;
  return 1;
}

// Reports and outputs are opened for the user unless the run was started
// from the command line or the window is closing.
static int MayOpenForUser() { return !gAutoStartedRun && !gCloseRequested; }

// How the run in the handler was aborted, for its report.
static int sAbortedByEscape = 0;
// The optimising run wrote every output the settings asked for.
static int sOutputsWritten = 1;

void AbortRunningRun(int byEscape) {
  PlayRunSound(RUN_SOUND_STOP_ALL);
  gRunAborted = 1;
  if (byEscape) sAbortedByEscape = 1;
  if (byEscape && gExitAfterRun) gExitCode = -1;
}

int BuildLengthReportPath() {
  gLengthReportPath[0] = 0;
  if (!IsAnyComputeCheckOn() || gRunMode >= RUN_MODE_TIP_PATH) return 0;
  if (gLengthReportNaming == 2) {
    const char *suffix = "_length.txt";
    size_t len = strlen(gNcFilePath);
    const char *slash = FindLastCharDbcs(gNcFilePath, '\\');
    const char *dot = FindLastCharDbcs(gNcFilePath, '.');
    if (dot && (!slash || dot > slash)) len = (size_t)(dot - gNcFilePath);
    if (len + strlen(suffix) >= sizeof gLengthReportPath) return 0;
    memcpy(gLengthReportPath, gNcFilePath, len);
    strcpy(gLengthReportPath + len, suffix);
    return 1;
  }
  const char *name = "length.txt";
  if (gLengthReportNaming == 0) {
    int check = gArborCheck == 1 ? 0 : gHeightCheck == 1 ? 1 : 2;
    static const char *const english[3] = {"length.txt", "height.txt", "chip-w.txt"};
    static const char *const japanese[3] = {"突出し長.txt", "有効刃長.txt", "チップ幅.txt"};
    name = gEnglishUi ? english[check] : japanese[check];
  }
  return JoinPath(gLengthReportDir, name, gLengthReportPath, sizeof gLengthReportPath) ? 1 : 0;
}

static void OpenLengthReport() {
  gLengthReportFile = nullptr;
  if (!BuildLengthReportPath()) {
    // Wanted, but its name is longer than a path may be (a long folder
    // setting or NC path): missing all the same, and a job must not pass.
    if (IsAnyComputeCheckOn() && gRunMode < RUN_MODE_TIP_PATH)
      ReportOutputFileProblem(gNcFilePath, "The name of the result file is too long.",
                              "結果ファイルの名前が長すぎます");
    return;
  }
  // Told through the run's own channel: a message box, or the run log. A
  // fresh list is written whole before it replaces the last one.
  gLengthReportFile = gLengthReportAppend ? OpenFileForAppending(gLengthReportPath, gLengthReportDir, 0)
                                          : OpenFileForSaving(gLengthReportPath, gLengthReportDir, 0);
  if (gLengthReportFile)
    fprintf(gLengthReportFile, "%s\n", gNcFilePath);
  else
    ReportCreateFailure(gLengthReportPath);
  ResetToolUsageValues();
}

void CloseLengthReport() {
  if (!gLengthReportFile) return;
  FILE *f = gLengthReportFile;
  gLengthReportFile = nullptr;
  if (!FinishRunOutput(f, gLengthReportPath)) return;
  if (MayOpenForUser() && !gNoOpenResults && gRunHooks.openWithShell) gRunHooks.openWithShell(gLengthReportPath);
}

static void TakePanelBlock(int32_t line, const char *text) {
  gNcPanelState = 2;
  gEditorLine = line;
  size_t len = strlen(text);
  if (len > 0) len--;
  if (len >= sizeof gPanelBlockText) len = sizeof gPanelBlockText - 1;
  memcpy(gPanelBlockText, text, len);
  gPanelBlockText[len] = 0;
}

// The line of the NC file the linked editor shows for the block the run
// stands at. A sub-program file is no part of that file: inside one the
// editor stays on the call that entered it.
static int32_t EditorLineOfHeldBlock() {
  if (gSubLevel < 1 || gLevelInMemory[gSubLevel]) return gEditorLine;
  for (int32_t level = gSubLevel - 1; level > 0; level--)
    if (gLevelInMemory[level]) return gLevelLine[level];
  return gNcLineCounter;
}

void TakePanelBlockText() { TakePanelBlock(gSubLevel > 0 ? gLevelLine[gSubLevel] : gNcLineCounter, gBlockText); }

// The panel's NC line from the current block (modes below 3).
static void ShowCurrentBlock() {
  if (gRunMode >= RUN_MODE_RESULT) return;
  TakePanelBlockText();
  if (gRunHooks.drawNcLine) gRunHooks.drawNcLine();
}

// The column the tool's own body has emptied since it last moved across the
// work: its placed XY and the lowest tip Z it reached there. Tools widen
// upwards, so the tool higher up on that axis lies inside what it filled
// lower down, and a rapid back down the column (a peck's re-approach) meets
// nothing, though the clearance ring would take the hole's wall for
// material.
struct ToolColumn {
  int valid;
  double x, y, lowestTipZ;
};
static ToolColumn sToolColumn;

static void ForgetToolColumn() { sToolColumn.valid = 0; }

static int IsInToolColumn(double x, double y) {
  return sToolColumn.valid && x == sToolColumn.x && y == sToolColumn.y;
}

static void NoteToolColumn(double x, double y, int pureZ, double tipZ) {
  if (pureZ && IsInToolColumn(x, y)) {
    if (tipZ < sToolColumn.lowestTipZ) sToolColumn.lowestTipZ = tipZ;
    return;
  }
  sToolColumn = ToolColumn{1, x, y, tipZ};
}

static int IsToolDefined(int tool) {
  return tool >= 0 && tool <= gMaxMagazine && gToolRecords && gToolRecords[tool].defined == 1;
}

// What the run tells the window at its end: a box deep inside the run could
// re-enter the window procedure.
static std::string sToldAtRunEnd;

// A tool the program names that the table does not hold: the run goes on
// with the tool it has, so what it cuts is not the program's. Told once a
// run and tool; an unattended job logs it and fails.
static void TellMissingTool(const char *tool) {
  char text[260];
  if (gEnglishUi)
    snprintf(text, sizeof text, "Tool %s of the program is not in the tool table: the run goes on with T%02d.", tool,
             (int)gCurrentToolNo);
  else
    snprintf(text, sizeof text, "プログラムの工具%sは工具テーブルにありません。T%02dのまま加工を続けます。", tool,
             (int)gCurrentToolNo);
  if (KeepReaderMessageForJob(text)) return;
  if (!sToldAtRunEnd.empty()) sToldAtRunEnd += "\n";
  sToldAtRunEnd += text;
}

static void TellToolNotInTable(int tool) {
  if (tool <= 0 || tool == gToldMissingTool) return;
  gToldMissingTool = tool;
  char number[16];
  snprintf(number, sizeof number, "T%02d", tool);
  TellMissingTool(number);
}

// A T="name" that matched no tool selected none; its change (DIRECT at once,
// otherwise M06) is where the program meant that tool to come in.
static void TellToolNameNotInTable() {
  if (!gUnmatchedToolName[0]) return;
  if (gAtcType != ATC_TYPE_DIRECT && !BlockHasMCode(6)) return;
  char name[sizeof gToldMissingToolName];
  snprintf(name, sizeof name, "\"%s\"", gUnmatchedToolName);
  gUnmatchedToolName[0] = 0;
  if (strcmp(name, gToldMissingToolName) == 0) return;
  strcpy(gToldMissingToolName, name);
  TellMissingTool(name);
}

// The last tool whose holder file was asked about in this run.
static int sHolderFileAskedTool = -1;

// A tool whose holder file was found nowhere cuts without a holder, so a
// run that checks or cuts with the holders passes where the holder meets
// the work. An unattended job logs it and fails; the window shows the tool
// without its holder and says nothing, as the change watch does. Asked at
// each move that reaches the work: a tool that never cuts needs no holder.
static void TellToolWithoutHolderFile(int tool) {
  if (tool == sHolderFileAskedTool) return;
  sHolderFileAskedTool = tool;
  if (gArborCheck < ARBOR_CHECK_CUT || !IsUnattendedJob()) return;
  const char *file = MissingArborFileOfTool(tool);
  if (!file) return;
  char text[400];
  if (gEnglishUi)
    snprintf(text, sizeof text, "The ATL-file of tool T%02d is not found; the run has no holder for it: %s", tool,
             file);
  else
    snprintf(text, sizeof text, "工具T%02dのアーバー定義ファイルが見つかりません。保持具なしで加工します: %s", tool,
             file);
  KeepReaderMessageForJob(text);
}

static void TellAtRunEnd() {
  if (sToldAtRunEnd.empty()) return;
  std::string text;
  text.swap(sToldAtRunEnd);
  ShowMessageBox("PAXLOM2000", text.c_str(), MSGBOX_OK | MSGBOX_TOPMOST);
}

static void MakeToolCurrent(int tool) {
  if (!IsToolDefined(tool)) {
    TellToolNotInTable(tool);
    return;
  }
  SettleQueuedSteps();  // their values belong to the tool that cut them
  if (gOptimizeOutput) WriteCutDataToolChange(tool);
  if (gToolLimits && gToolLimits[tool].kind > 10) {
    if (!gLimitLogFile) OpenLimitLog(tool);
    if (gLimitLogFile) fprintf(gLimitLogFile, "T%02d\n", tool);
  }
  WriteToolUsageLine(0, 0);
  if (gRunMode < RUN_MODE_RESULT && gSoundOn) {
    RepaintToolBrowser();
    PlayRunSound(RUN_SOUND_STOP_ALL);
    PlayRunSound(RUN_SOUND_TOOL_CHANGE);
    PlayRunSound(RUN_SOUND_AIR_LOOP);
    gCutSoundState = CUT_STATUS_IDLE;
  }
  gCurrentToolNo = tool;
  ForgetToolColumn();
  SelectTool(tool, 1, 0.0);
  SelectTool(tool, 0, gWorkPitch);
  RetakeBlockAutoLengthOffset();
  RepaintToolBrowser();
  FocusMainWindow();
}

void ChangeToolForBlock() {
  NcModalState &s = gNcModalState;
  if (s.selectedTool == 0) {
    TellToolNameNotInTable();
    return;
  }
  int m06 = BlockHasMCode(6);
  int tWord = s.toolWord > 0;
  if (gAtcType == ATC_TYPE_WAIT2 && m06 && tWord && gReadPluginIndex < 0) {
    if (IsToolDefined(s.toolWord)) {
      MakeToolCurrent(gInitialToolNo);
      gInitialToolNo = s.toolWord;
    } else {
      TellToolNotInTable(s.toolWord);
    }
    return;
  }
  if (gAtcType == ATC_TYPE_DIRECT || m06 || gReadPluginIndex >= 0) {
    MakeToolCurrent(s.selectedTool);
    s.selectedTool = 0;
    return;
  }
  if (IsToolDefined(s.selectedTool) && s.selectedTool != gInitialToolNo) {
    gInitialToolNo = s.selectedTool;
    RepaintToolBrowser();
    FocusMainWindow();
  }
}

// The spindle rules of the alarm choice: 9 or 10, else 0.
static int32_t SpindleAlarm() {
  if (gSpindleCheck == 1 && gNcModalState.spindleDir == 0 && gMoveCutSomething) return 9;
  if (gSpindleCheck && gMoveCutSomething && gSpindleCheckLimits && gNcModalState.spindleDir == 1 &&
      (gSpindleSpeed < gSpindleLowerLimit || gSpindleSpeed > gSpindleUpperLimit))
    return 10;
  return 0;
}

int32_t ChooseRunAlarm() {
  if (gTaperHit && gArborCheck == 3) return 5;
  if (gAttachmentHit && gArborCheck == 3) return 8;
  if (gArborHit && gArborCheck == 3) return 2;
  if (gOverLengthHit && gHeightCheck == 2) return 3;
  if (gOverChipHit && gChipWidthCheck == 2) return 4;
  if (int32_t spindle = SpindleAlarm()) return spindle;
  if (gNcErrorCode > 0) return 100 + gNcErrorCode;
  PlayRunSound(RUN_SOUND_POKIN);
  if (gCurrentMove.motion == MOTION_RAPID && gRapidCutCheck == 1) return 1;
  if (gLimitOverload) return 7;
  return 6;
}

int32_t ChooseFastRunAlarm() {
  if (gTaperHit) return 5;
  if (gAttachmentHit) return 8;
  if (gArborHit) return 2;
  if (gOverLengthHit) return 3;
  if (gOverChipHit) return 4;
  if (int32_t spindle = SpindleAlarm()) return spindle;
  if (gNcErrorCode > 0) return 100 + gNcErrorCode;
  PlayRunSound(RUN_SOUND_POKIN);
  return gCurrentMove.motion == MOTION_RAPID ? 1 : 6;
}

// The run's cutting workers. The system may refuse threads (too many for
// its memory): the run then goes on with those it got, and the run log says
// so.
static void StartCuttingThreads() {
  int wanted;
  int started = StartCutWorkers(&wanted);
  if (started >= wanted) return;
  char text[160];
  snprintf(text, sizeof text, "Only %d of %d cutting threads could be started; the run goes on with %d.", started + 1,
           wanted + 1, started + 1);
  int wasOpen = gLogFile != nullptr;
  OpenLogFile();
  AppendLogLine(text);
  EndLogLine(gLogFile);
  if (!wasOpen) CloseLogFile();
}

void TakeRunStartFromCommandLine() {
  if (gCommandLineRunMode > 4) {
    // A line of its own, so that a run that never ends still leaves it whole.
    OpenLogFile();
    AppendLogLine(gNcFilePath);
    EndLogLine(gLogFile);
    gAutoStartedRun = 1;
  } else {
    gAutoStartedRun = 0;
  }
  gCommandLineRunMode = -1;
}

void OpenRunNcInput() {
  if (gReadPluginIndex >= 0) {
    DefineToolFromPathReader();
  } else {
    if (gNcFile) fclose(gNcFile);
    gNcFile = OpenStream(gNcFilePath, "rb");
    NoteNcFileOpened();
    GetDirectoryOfPath(gNcFilePath, gNcDir, sizeof gNcDir);
    // Gone since its selection (deleted, renamed, its drive away): not an
    // empty run that ends as if all went well.
    if (!gNcFile) gNcErrorCode = NC_ERROR_NC_FILE;
  }
}

// Start of a fresh run. 0 when no run starts.
void TakeRunSnapshot() {
  SaveWorkSnapshot();
  gVolumeOfSelectedRun = 1;
}

static int StartRun(int commandId) {
  if (gWorkState == WORK_STATE_EMPTY) return 0;
  // First: the clearance and the kernels depend on it.
  const int fast = IsFastRunCommand(commandId);
  gFastRun = fast;
  if (gRunHooks.setWaitCursor) gRunHooks.setWaitCursor(1);
  SetCutTargetMaps(gHeights, gCellAttrs, gCellLineNumbers, gGridCountX, gGridCountY, gGridLastX, gGridLastY, gCellArea);
  gHideRapidPaths = KeyDown(RUN_KEY_SHIFT);
  TakeRunStartFromCommandLine();
  // A stop asked for in an earlier run belongs to that run.
  gStopRequest = 0;
  gRunAborted = 0;
  gOptimizeOutput = 0;
  gLimitOverload = 0;
  DeriveClearanceRadii();
  sHolderFileAskedTool = -1;
  gCutSoundState = CUT_STATUS_CUTTING;
  int mode = RunModeOfCommand(commandId);
  if (commandId == IDM_RUN_OPTIMIZE && !gBatchMode) {
    int ok = gRunHooks.askOptimizeOptions ? gRunHooks.askOptimizeOptions() : 1;
    if (gRunHooks.setWaitCursor) gRunHooks.setWaitCursor(1);
    if (ok != 1) {
      if (gRunHooks.setWaitCursor) gRunHooks.setWaitCursor(0);
      return 0;
    }
  }
  if (gProgressBar) {
    if (commandId == IDM_RUN_OPTIMIZE)
      OpenProgressForRun(gMainWindow, gNcFilePath, "最適化中", "Optimizing");
    else if (mode == RUN_MODE_TIP_PATH)
      OpenProgressForRun(gMainWindow, gNcFilePath, "工具先端パス表示", "Drawing Path");
    else if (mode == RUN_MODE_COMMAND_PATH)
      OpenProgressForRun(gMainWindow, gNcFilePath, "指令点パス表示", "Drawing Path");
    else if (fast)
      OpenProgressForRun(gMainWindow, gNcFilePath, "加工状況", "Cutting");
    else
      OpenProgressForRun(gMainWindow, gNcFilePath, "加工中", "Cutting");
  }
  if (mode <= RUN_MODE_RESULT) TakeRunSnapshot();
  gToldMissingTool = -1;
  gToldMissingToolName[0] = 0;
  sToldAtRunEnd.clear();
  gRunMode = mode;
  if (commandId == IDM_RUN_OPTIMIZE) {
    gOptimizeRequested = 1;
    gOptimizeOutput = 1;
    DeriveClearanceRadii();
  }
  // The fast runs keep no tool requirement list and no limit log and cut on
  // the window thread alone.
  if (!fast) OpenLengthReport();
  if (gSubProgramsInFile && !fast) PrescanNcFile();
  KeepOffsetTablesAtRunStart();
  ResetNcState();
  if (gNcThreadCount > 0 && !fast) StartCuttingThreads();
  gSyncDisplayCounter = 0;
  ClearSyncBarrierForRun();
  if (gOptimizeOutput) OpenNcOutputs();
  gLimitLogFile = nullptr;
  if (!fast) OpenLimitLog(gCurrentToolNo);
  OpenRunNcInput();
  return 1;
}

static void ShiftFrameForLengthChange() {
  CurrentMove &m = gCurrentMove;
  double d = gPendingLengthShift;
  for (int a = 0; a < 3; a++) {
    m.start[a] = m.machineStart[a];
    m.end[a] = m.machineEnd[a];
  }
  m.start[2] += d;
  m.end[2] += d;
  m.machineStart[2] += d;
  m.machineEnd[2] += d;
  gPendingLengthShift = 0.0;
}

static void RedrawToolAt(const double point[3]) {
  if (gToolDisplay && gRunMode < RUN_MODE_RESULT && gRunHooks.redrawTool) gRunHooks.redrawTool(point);
}

static int IsArcMotion(int motion) { return motion == MOTION_CW || motion == MOTION_CCW; }

// The T, M and S words of the call's block, as a line of the optimised NC.
static void WriteBlockWordsLine() {
  if (gOptimizeOutput) WriteNcCodeLine(gNcModalState.toolWord, gBlockMCodes, gBlockMCodeCount, gSpindleWord);
}

// Steps 4-13 of one move. Returns a RunOutcome to end the loop, or -1 to go on.
int PrepareRunMove(double delta[3], int *pureZMove) {
  CurrentMove &m = gCurrentMove;
  gMoveCutSide = CUT_SIDE_NONE;
  if (!gStartCodeSeen || gStartCodeBlock) return 0;
  ChangeToolForBlock();
  // The look-ahead's step to the next block it read: nothing moves, but the
  // block's M, T and S words act here.
  if (gPreReadBlocks > 0 && HasPendingCompSegmentsAtEnd()) {
    WriteBlockWordsLine();
    return 0;
  }
  if (gCode == 92) {
    ForgetToolColumn();
    if (gOptimizeOutput) {
      WriteNcStartBlock();
      gOptimizeRequested = 0;
    }
    return 0;
  }
  // Blocks that move nothing under a rotation still keep their T, M and S
  // words in the optimised program.
  if (gCode == 68) {
    WriteBlockWordsLine();
    return 0;
  }
  if (gRotationState == 2) {
    if (((m.motion == MOTION_RAPID || m.motion == MOTION_LINE) && !gAxisWordInBlock) ||
        (IsArcMotion(m.motion) && m.length == 0.0)) {
      WriteBlockWordsLine();
      return 0;
    }
  }
  if (gLengthOffsetPending == 1) {
    ForgetToolColumn();
    ShiftFrameForLengthChange();
    return 0;
  }
  if (gLengthOffsetPending == 2) gLengthOffsetPending = 0;
  AdvanceBlockPosition();
  if (gProgressBar) {
    if (gSubLevel == 0) UpdateProgressForRun(0);
    else if (gSubLevel == 1) UpdateSubProgramProgress(0);
  }
  if (gPumpMessages) PumpMessages();
  for (int a = 0; a < 3; a++) delta[a] = m.machineEnd[a] - m.machineStart[a];
  WriteBlockWordsLine();
  int pureZ = 0;
  if (m.motion == MOTION_RAPID || m.motion == MOTION_LINE) {
    if (!gG53Block && gRefReturnStage != 2 && delta[0] == 0.0 && delta[1] == 0.0 && delta[2] == 0.0) {
      RedrawToolAt(m.machineEnd);
      return 0;
    }
    pureZ = delta[0] == 0.0 && delta[1] == 0.0;
  } else if (IsArcMotion(m.motion) && m.length == 0.0) {
    return 0;
  }
  gPureZMove = *pureZMove = pureZ;
  for (int a = 0; a < 3; a++) gControlPoint[a] = m.machineEnd[a];
  gToolMoved = 1;
  if (gNcErrorCode > 0) return -1;
  int drawPath = ((gRunMode == RUN_MODE_REAL || gRunMode == RUN_MODE_SKIP) && gPathWhileCutting) ||
                 (gRunMode == RUN_MODE_RESULT && gPathWithResult) || gRunMode >= RUN_MODE_TIP_PATH;
  if (drawPath && gRunHooks.drawMove) gRunHooks.drawMove();
  return 1;
}

static int ProcessMove() {
  CurrentMove &m = gCurrentMove;
  double delta[3];
  int pureZ = 0;
  int prepared = PrepareRunMove(delta, &pureZ);
  if (prepared < 0) return RUN_OUTCOME_ABORTED;
  if (prepared == 0) return -1;
  if (gRunMode >= RUN_MODE_TIP_PATH) {
    if (m.motion == MOTION_NURBS) m.motion = MOTION_RAPID;
    return -1;
  }
  int result;
  if (m.motion == MOTION_NURBS) {
    ForgetToolColumn();
    TellToolWithoutHolderFile(gCurrentToolNo);
    result = CutNurbsMove();
  } else {
    if (gIgnoreRapidMoves && m.motion == MOTION_RAPID) {
      ForgetToolColumn();  // not cut: whatever stood in its way is still there
      return -1;
    }
    double toolZ = gActiveWorkOffset[2] - gCurToolShift;
    double tipStart = m.machineStart[2] + toolZ, tipEnd = m.machineEnd[2] + toolZ;
    double placedX = m.machineEnd[0] + gActiveWorkOffset[0], placedY = m.machineEnd[1] + gActiveWorkOffset[1];
    int arcOutsideXy = IsArcMotion(m.motion) && gPlane != 17 && gPlane != -17;
    int backDownOwnColumn = m.motion == MOTION_RAPID && pureZ && delta[2] < 0.0 &&
                            IsInToolColumn(placedX, placedY) && tipEnd >= sToolColumn.lowestTipZ;
    int air = (pureZ && delta[2] > 0.0) || backDownOwnColumn ||
              (!arcOutsideXy && tipStart > gWorkTopZ && tipEnd > gWorkTopZ && gCurTool.kind != TOOL_KIND_KEGAKI);
    NoteToolColumn(placedX, placedY, pureZ, tipEnd);
    if (air) {
      SettleQueuedSteps();
      if (gRunMode != RUN_MODE_RESULT && gRunHooks.drawPosition) gRunHooks.drawPosition(0);
      if (gOptimizeOutput) EmitNcMove(0, 1);
      gMoveCutSomething = 0;
      SetCutStatus(m.motion > 0 ? CUT_STATUS_AIR_FEED : CUT_STATUS_IDLE);
      RedrawToolAt(m.machineEnd);
      return -1;
    }
    TellToolWithoutHolderFile(gCurrentToolNo);
    result = gFastRun ? CutFastMove(delta, pureZ) : CutMoveInSteps(delta, pureZ);
  }
  if (result < 0) return RUN_OUTCOME_ABORTED;
  if (result > 0) return RUN_OUTCOME_CHECK;
  return -1;
}

static int RunBlocks(int commandId, int continuation);

// The block loop; the steps still waiting in a batch are cut before it
// returns (an abort only marks the run, so they are cut after it as well).
static int RunBlockLoop(int commandId, int continuation) {
  int outcome = RunBlocks(commandId, continuation);
  SettleQueuedSteps();
  return outcome;
}

static int RunBlocks(int commandId, int continuation) {
  while (gProgramEndState < 2) {
    int readMove = 1;
    if (!continuation) {
      if ((gRunMode >= RUN_MODE_RESULT || gCloseRequested) && IsRunEscapePressed()) {
        AbortRunningRun(1);
        return RUN_OUTCOME_ABORTED;
      }
      if (gRunMode < RUN_MODE_TIP_PATH && KeyDown(RUN_KEY_TAB) && gRunHooks.refreshView)
        gRunHooks.refreshView(RUN_VIEW_TAB_REFRESH);
      if (gSyncDisplayBlocks > 0 && gRunMode < RUN_MODE_RESULT && ++gSyncDisplayCounter >= gSyncDisplayBlocks) {
        gSyncDisplayCounter = 0;
        if (gRunHooks.refreshView) gRunHooks.refreshView(RUN_VIEW_SHARED_REFRESH);
      }
      int32_t stop = PollRunStopSources();
      if (stop < 0) {
        AbortRunningRun(stop == RUN_STOP_ESCAPED);
        return RUN_OUTCOME_ABORTED;
      }
      // No one can resume a run the command line started: its stop option
      // does not pause it.
      const int stopOption = gStopOption != 0 && !gAutoStartedRun;
      if ((gStopRequest || (stopOption && !HasPendingSubMoves())) && !gOptimizeOutput && !HasPendingCompSegments()) {
        if (NextBlock() == 0) {
          // The end of the text: moves still pending (the element that
          // compensation read ahead) are handed out before the run ends.
          readMove = gProgramEndState == 1;
        } else {
          gBlockHeld = 1;
          if (IsStopAtCurrentBlock()) {
            SettleQueuedSteps();
            PauseRunAtHeldBlock();
            return RUN_OUTCOME_PAUSED;
          }
        }
      }
      if (readMove) {
        NextMove();
        ShowCurrentBlock();
      }
    } else {
      continuation = 0;
      gRunMode = commandId - (gFastRun ? RUN_FAST_RESUME_BASE : IDM_NC_REPORT);
      NextMove();
      ShowCurrentBlock();
      // After NextMove: the title tells a paused run by the held block.
      if (gSyncMode == 0 && gRunHooks.showRunState) gRunHooks.showRunState(1);
    }
    if (gNcErrorCode > 0) {
      AbortRunningRun(0);
      return RUN_OUTCOME_ABORTED;
    }
    if (readMove) {
      int outcome = ProcessMove();
      if (outcome == RUN_OUTCOME_ABORTED) gRunAborted = 1;
      if (outcome >= 0) return outcome;
    }
    if (gInterferenceState != 0) {
      SettleQueuedSteps();
      WriteInterferenceEntry();
    }
  }
  return RUN_OUTCOME_ENDED;
}

static void ResetControlPointToStart() {
  for (int a = 0; a < 3; a++) {
    gControlPoint[a] = gRunStartPoint[a];
    gActiveWorkOffset[a] = gRunStartWorkOffset[a];
  }
}

void ReturnAbortedRunToStart() {
  for (int a = 0; a < 3; a++) gStartControlPoint[a] = gControlPoint[a];
  ResetControlPointToStart();
}

void CloseRunNcInput() {
  // A read plug-in's file is its own to close.
  if (CloseReadPluginInput()) return;
  if (gNcFile) {
    fclose(gNcFile);
    gNcFile = nullptr;
  }
}

void CloseRunProgress() {
  if (!gProgressBar) return;
  if (gSubLevel > 0) {
    UpdateSubProgramProgress(0);
    LeaveSubProgramLevels();
  }
  CloseProgressForRun();
}

void ShowRunAlarm() {
  if (!gAutoStartedRun) {
    ShowAlarm(gMainWindow, 0, gNcFilePath, gAlarmCode);
    return;
  }
  char text[512];
  if (!ReportAlarmText(gAlarmCode, 1, text, sizeof text)) return;
  OpenLogFile();
  if (!gLogFile) return;
  AppendLogLine(gNcFilePath);
  ShowAlarm(gMainWindow, 1, gNcFilePath, gAlarmCode);
  EndLogLine(gLogFile);
}

static void EndRun() {
  SettleQueuedSteps();
  if (gBottomFilter == 2 && !gFastRun) ClampHeightsToBottom();
  EndSyncBarrierForRun();
  gBlockHeld = 0;
  gCode = 0;
  gG53Block = 0;
  gRefReturnStage = 0;
  CloseRunNcInput();
  if (gNcThreadCount > 0) StopCutWorkers();
  if (gNurbsBuffersAllocated) FreeNurbsBuffers();
  // The line the run ended on, also after a result run, whose loop leaves
  // the panel alone; after a check the block of the move that fired it,
  // which the compensation may have read blocks before the last one read.
  int checkFired = gCutSoundState == CUT_STATUS_CHECK;
  if (checkFired)
    TakePanelBlock(gCurrentMove.lineNo, RecentBlockText(gCurrentMove.lineNo));
  else
    TakePanelBlockText();
  if (!gBatchMode) {
    if (gRunHooks.showRunState) gRunHooks.showRunState(0);
    if (gRunHooks.drawNcLine) gRunHooks.drawNcLine();
  }
  if (gRunAborted) {
    ReturnAbortedRunToStart();
  } else if (checkFired || gRunMode > RUN_MODE_RESULT || gNcErrorCode > 0) {
    ResetControlPointToStart();
  } else if (gContactExtent.toolNumber >= 0) {
    if (gOptimizeOutput) ResetControlPointToStart();
    gContactExtent.toolNumber = -1;
    RepaintToolBrowser();
  }
  int clean = !checkFired && gNcErrorCode <= 0;
  if (!gBatchMode && gRunHooks.endRunDrawing) gRunHooks.endRunDrawing(clean);
  gAlarmCode = 0;
  SettleMissingStartCode();
  clean = !checkFired && gNcErrorCode <= 0;
  if (clean) {
    if (!gRunAborted && gRunMode < RUN_MODE_RESULT) {
      PlayRunSound(RUN_SOUND_STOP_ALL);
      PlayRunSound(RUN_SOUND_TOOL_CHANGE);
    }
  } else {
    gCutSoundState = CUT_STATUS_IDLE;
    RepaintToolBrowser();
    PlayRunSound(RUN_SOUND_SYSTEM_HAND);
    if (gSoundOn && gNcErrorCode <= 0) SleepMilliseconds(0);
    gAlarmCode = gFastRun ? ChooseFastRunAlarm() : ChooseRunAlarm();
    if (gRunMode < RUN_MODE_RESULT || (gRunMode > RUN_MODE_RESULT && gNcErrorCode > 0)) ShowRunAlarm();
  }
  CloseRunProgress();
  gCutSoundState = CUT_STATUS_IDLE;
  if (gRunMode == RUN_MODE_RESULT) {
    if (!gBatchMode) {
      gRunMode = RUN_MODE_IDLE;
      if (gRunHooks.refreshView) gRunHooks.refreshView(RUN_VIEW_FINAL_REDRAW);
    }
    ShowRunAlarm();
  } else if (gMeshMode && !gBatchMode && gRunHooks.refreshView) {
    // The cells a run redraws are shaded quads over the mesh.
    gRunHooks.refreshView(RUN_VIEW_FINAL_REDRAW);
  }
  TellAtRunEnd();
  // An alarm aborts the run too, but the list tells the operator's stop
  // only when no alarm ended it.
  if (!gFastRun) WriteToolUsageLine(gRunAborted && gAlarmCode == 0, gAlarmCode);
  CloseLengthReport();
  if (gOptimizeOutput) {
    sOutputsWritten = CloseNcOutputs();
    // Only what was written to its end is shown.
    if (gOptNcMode == 2 && gOptNcWritten && MayOpenForUser() && gRunHooks.openInEditor)
      gRunHooks.openInEditor(gOptNcPath);
    if ((gCutDataMode == 2 || gCutDataMode == 4) && gCutDataWritten && MayOpenForUser() && gRunHooks.openInEditor)
      gRunHooks.openInEditor(gCutDataPath);
  }
  if (CloseLimitLog()) {
    if (gLimitLogLines > 0 && !gNoOpenReports && !gCloseRequested && gRunHooks.openWithShell) {
      if (gLimitLogMode == 1)
        gRunHooks.openWithShell("limitp.txt");
      else if (gToolLimits && gToolLimits[gCurrentToolNo].kind == LIMIT_KIND_LIMITSP)
        gRunHooks.openWithShell("limitsp.txt");
    }
  }
  CloseAlarmFile();
  CloseInterferenceFile();
  if (gSyncMode == 2 && !gOptimizeOutput) EndSyncPositionForRun();
  if (gRunHooks.setWaitCursor) gRunHooks.setWaitCursor(0);
  gRunMode = RUN_MODE_IDLE;
  gRunAborted = 0;
  gOptimizeOutput = 0;
  if (gFastRun) {
    gFastRun = 0;
    DeriveClearanceRadii();
  }
}

static const char *Text(const char *english, const char *japanese) { return gEnglishUi ? english : japanese; }

// What came of the run for the command report: done when it ended without
// an alarm or paused (the job does not wait for a paused run).
static void ReportRunOutcome(int outcome) {
  if (outcome == RUN_OUTCOME_PAUSED) {
    ReportCommandDone();
  } else if (outcome == RUN_OUTCOME_ABORTED && gCloseRequested) {
    ReportCommandFailed("%s", Text("aborted: the window was closed", "ウィンドウを閉じたので中断しました"));
  } else if (outcome == RUN_OUTCOME_ABORTED && sAbortedByEscape) {
    ReportCommandFailed("%s", Text("aborted by the escape key", "ESCキーで中断しました"));
  } else if (gAlarmCode > 0) {
    ReportCommandFailed(Text("stopped by ALARM %d", "ALARM %dで中止しました"), (int)gAlarmCode);
  } else if (outcome == RUN_OUTCOME_ABORTED) {
    ReportCommandFailed("%s", Text("aborted", "中断しました"));
  } else {
    ReportCommandDone();
  }
}

// Another run mode chosen while the run is paused: the run goes on in that
// mode, as G would continue it (nothing while a wait is pending).
static int ChangePausedRunMode(int commandId) {
  if (gWaitFilePending) {
    ReportCommandFailed("%s", Text("the paused run waits for its wait-file", "一時停止中の加工が待ちファイルを待っています"));
    return 0;
  }
  int mode = RunModeOfCommand(commandId);
  // A path display took no undo snapshot; a cutting mode taking over does.
  if (gRunMode >= RUN_MODE_TIP_PATH && mode <= RUN_MODE_RESULT) TakeRunSnapshot();
  gRunMode = mode;
  ResumePausedRun();
  ReportCommandDone();
  return 0;
}

int HandleRunCommand(int commandId) {
  if (IsRunCommandRefused(commandId)) {
    ReportCommandFailed("%s", Text("another run is in progress or paused", "他の加工が実行中または一時停止中です"));
    return 0;
  }
  if (gBlockHeld && !gFastRun && commandId != IDM_NC_REPORT + gRunMode) return ChangePausedRunMode(commandId);
  int continuation = gBlockHeld;
  sAbortedByEscape = 0;
  sOutputsWritten = 1;
  // A pause lets hand tools change the work.
  ForgetToolColumn();
  if (!continuation) {
    if (!StartRun(commandId)) {
      if (gWorkState == WORK_STATE_EMPTY)
        ReportCommandFailed("%s", Text("no work model", "被切削材がありません"));
      else
        ReportCommandFailed("%s", Text("cancelled", "取り消されました"));
      return 0;
    }
  } else {
    ReopenSavedNcFile();
    if (gEditorLinked) JumpEditorToLine(gEditorKind, EditorLineOfHeldBlock(), (int32_t)GetProgress());
  }
  if (!gBatchMode && gRunHooks.beginRunDrawing) gRunHooks.beginRunDrawing();
  gRunBusy = 1;
  int outcome = RunBlockLoop(commandId, continuation);
  if (outcome != RUN_OUTCOME_PAUSED) EndRun();
  gRunBusy = 0;
  // The work was cut, but an output the settings asked for is missing (it
  // was told when it could not be created or written).
  if (outcome != RUN_OUTCOME_PAUSED && commandId == IDM_RUN_OPTIMIZE && !sOutputsWritten) {
    const char *path = gOptNcMode > 0 && !gOptNcWritten ? gOptNcPath : gCutDataPath;
    ReportCommandFailed("%s: %s", Text("cannot write", "書けません"), path[0] ? path : "?");
  }
  ReportRunOutcome(outcome);
  if (outcome != RUN_OUTCOME_PAUSED) FinishJobAfterRun();
  return 0;
}
