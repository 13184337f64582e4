// Shared set-up of the cutting-run tests: run state, settings, tools, grid
// and NC state back at their start values.
#ifndef PAXLOM_TESTS_MAINWND_RUN_TEST_SUPPORT_H
#define PAXLOM_TESTS_MAINWND_RUN_TEST_SUPPORT_H

#include <string>
#include <vector>

#include "../defs/tool_test_support.h"
#include "../work/grid_test_support.h"
#include "app/batch_job.h"
#include "app/command_line.h"
#include "app/menus.h"
#include "app/sync.h"
#include "app/sysinfo.h"
#include "defs/controller.h"
#include "defs/settings.h"
#include "mainwnd/mouse_modes.h"  // gDragRotate, gDragLight, gSpinTimerId
#include "mainwnd/nc_commands.h"
#include "mainwnd/run_driver.h"
#include "mainwnd/run_pause.h"
#include "mainwnd/run_steps.h"
#include "mainwnd/view_keys.h"  // gStartControlPoint
#include "nc/alarms.h"
#include "nc/comp_lookahead.h"
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "nc/move_transform.h"
#include "nc/nc_output.h"
#include "nc/nc_source.h"
#include "nc/tool_usage.h"
#include "test_support.h"
#include "view/info_panel.h"  // gNcPanelState, gPanelBlockText
#include "view/view_state.h"
#include "work/cut_step.h"
#include "work/work_grid.h"

inline void ResetRunTestState() {
  // A run of an exiting job opens the log and keeps it; the next test must
  // not write into the last one's folder.
  CloseLogFile();
  ResetCommandLineState();
  ResetToolGlobals();
  ResetGridTestState();
  ResetSettingsState();
  ResetControllerState();
  ResetNcSourceState();
  gPendingLengthShift = 0.0;
  ResetNcOutputGlobals();
  ResetToolUsageValues();
  for (int i = 0; i < 3; i++) gCutStepPoint[i] = gPrevControlPoint[i] = 0;
  gVolumeWeightOn = 0;
  gVolumeWeightMinDepth = gVolumeWeightBand = gVolumeWeightFactor = 0;
  gWatchedCellCut = 0;
  ResetViewKeyState();
  ResetRunState();
  ResetRunPauseState();
  gSyncBarrier = nullptr;
  gSyncPositionArea = nullptr;
  ResetMouseModeState();
  gMovePitch = 1.0;
  gPlane = 17;
  gPlaneAxis1 = 0;
  gPlaneAxis2 = 1;
  gPlaneNormalAxis = 2;
  gRotationState = 0;
  gCurrentMove = CurrentMove{};
  gNcModalState = NcModalState{};
  gNcModalState.mCode = -1;
}

// A uniform block of `size` x `size` nodes 1 mm apart, top at Z0 and bottom at
// Z-20, an allocated tool table with direct tool change, and the tool at
// (0, 0, 50) on `threads` cutting bands.
inline void PrepareBlockRun(int size, int threads) {
  ResetRunTestState();
  EXPECT_EQ(BuildGrid(size, size, 1.0), 1);
  gWorkTopZ = 0.0;
  gWorkBottomZ = -20.0;
  ResetHeightMap();
  gWorkState = WORK_STATE_UNIFORM;
  EXPECT_EQ(AllocateToolTables(), 1);
  gAtcType = ATC_TYPE_DIRECT;
  gControlPoint[0] = gControlPoint[1] = 0.0;
  gControlPoint[2] = 50.0;
  gNcThreadCount = threads;
  gNcWorkerCount = threads > 0 ? threads - 1 : 0;
}

// Tool n defined with the given shape and 30 mm of flute.
inline void DefineRunTool(int n, int kind, float diameter, float cornerRadius) {
  gToolRecords[n] = ToolRecord{};
  gToolRecords[n].defined = 1;
  gToolRecords[n].kind = kind;
  gToolRecords[n].diameter = diameter;
  gToolRecords[n].cornerRadius = cornerRadius;
  gToolRecords[n].cuttingLength = 30.0f;
}

// The lines of a run log without their time stamps ("yyyy/mm/dd hh:mm:ss"
// and the full-width colon); a line without its line break or its stamp
// fails the test.
inline std::vector<std::string> LogLinesWithoutStamps(const std::string &log) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < log.size();) {
    size_t end = log.find('\n', at);
    EXPECT_NE(end, std::string::npos) << "every line ends with its line break: " << log;
    if (end == std::string::npos) break;
    std::string line = log.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    EXPECT_GT(line.size(), 21u) << line;
    lines.push_back(line.size() > 21 ? line.substr(21) : line);
    at = end + 1;
  }
  return lines;
}

// A fresh scratch folder and run state per test.
class RunFixture : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetRunTestState();
  }
  void TearDown() override {
    ResetRunTestState();
    ScratchFolderTest::TearDown();
  }
};

#endif
