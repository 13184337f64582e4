// The run state and its start values. Kept apart from the driver so that
// the many readers of the run flags (the view, the tool display, the NC
// reader) do not pull the whole run loop into their programs.
#include "mainwnd/run_driver.h"
#include "mainwnd/run_steps.h"
#include "nc/nc_source.h"  // gBlockHeld
#include "nc/verify_report.h"
#include "port/port.h"

int32_t gRunMode = RUN_MODE_IDLE;
int32_t gFastRun = 0;
int32_t gStopRequest = 0;
int32_t gWaitFilePending = 0;
int32_t gWaitFileIndex = 0;
int32_t gRunPaused = 0;
int32_t gRunAborted = 0;
int32_t gAlarmCode = 0;
int32_t gOptimizeOutput = 0;
int32_t gOptimizeRequested = 0;
int32_t gAutoStartedRun = 0;
int32_t gPureZMove = 0;
uintptr_t gRunWaitTimerId = 0;
int32_t gCutSoundState = CUT_STATUS_IDLE;
int32_t gExitCode = 0;
double gPendingLengthShift = 0.0;
int32_t gRunBusy = 0;
FILE *gLengthReportFile = nullptr;
char gLengthReportPath[260] = "";
RunHooks gRunHooks = {};

double gCutStepPoint[3] = {0.0, 0.0, 0.0};
double gPrevControlPoint[3] = {0.0, 0.0, 0.0};
int32_t gVolumeWeightOn = 0;
double gVolumeWeightMinDepth = 0.0, gVolumeWeightBand = 0.0, gVolumeWeightFactor = 0.0;
double gStepVolumeRate = 0.0, gStepTorqueRate = 0.0;
int32_t gLimitOverload = 0;

int32_t gSyncDisplayCounter = 0;
int32_t gToldMissingTool = -1;
char gToldMissingToolName[80];

int IsRunInProgress() { return gRunBusy || gBlockHeld; }

void ResetRunState() {
  gRunMode = RUN_MODE_IDLE;
  gFastRun = 0;
  gStopRequest = 0;
  gWaitFilePending = 0;
  gWaitFileIndex = 0;
  gRunPaused = 0;
  gRunAborted = 0;
  gAlarmCode = 0;
  gOptimizeOutput = 0;
  gOptimizeRequested = 0;
  gAutoStartedRun = 0;
  gPureZMove = 0;
  gRunWaitTimerId = 0;
  gCutSoundState = CUT_STATUS_IDLE;
  gExitCode = 0;
  gRunBusy = 0;
  gVolumeOfSelectedRun = 0;
  gToldMissingTool = -1;
  gToldMissingToolName[0] = 0;
  DiscardSaveStream(gLengthReportFile);
  gLengthReportFile = nullptr;
  gLengthReportPath[0] = 0;
  gRunHooks = RunHooks{};
  gSyncDisplayCounter = 0;
  for (int i = 0; i < 3; i++) gCutStepPoint[i] = gPrevControlPoint[i] = 0.0;
  gVolumeWeightOn = 0;
  gVolumeWeightMinDepth = gVolumeWeightBand = gVolumeWeightFactor = 0.0;
  gStepVolumeRate = gStepTorqueRate = 0.0;
  gLimitOverload = 0;
}
