// Runs of the test sim plug-in (tests/plugins/pxtest_sim.c): which moves it
// gets whole and which in steps, its statuses ending the run (with the
// alarm of a negative one, silently for 0), the work it lowers, and the
// refusals. The plug-in takes whole arcs only in the XY plane and not
// helical ones; it lowers the node at each cut's end to the end's Z.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../../resources/resource.h"
#include "app/command_report.h"
#include "app/plugin_loader.h"
#include "defs/controller.h"
#include "defs/tool_table.h"
#include "mainwnd/run_keys.h"
#include "mainwnd/sim_plugin_run.h"
#include "nc/interpreter.h"
#include "plugin_test_support.h"
#include "run_test_support.h"

namespace {

class SimPluginRunTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    ResetPluginLoaderState();
    ResetSimPluginRunState();
    ASSERT_TRUE(CopyTestPlugin("pxtest_sim", folder_, "pxsim"));
    LoadPluginLibrariesFrom(folder_.c_str());
    InitPluginsAndMenus(nullptr, nullptr, 1);
    ASSERT_NE(gSimPlugins[0].module, nullptr);
    Prepare();
  }
  void Prepare() {
    PrepareBlockRun(21, 1);
    DefineRunTool(1, TOOL_KIND_FLAT, 6.0f, 0.0f);
    gEnglishUi = 1;
  }
  void TearDown() override {
    UnloadPluginLibraries();
    ResetPluginLoaderState();
    ResetSimPluginRunState();
    gEnglishUi = 0;
    RunFixture::TearDown();
  }
  // Runs the program with the plug-in of slot 1; the command's report.
  CommandOutcome Run(const char *program, int mode = 0) {
    WriteWholeFile("sim.nc", program);
    strcpy(gNcFilePath, "sim.nc");
    SetPluginMode(gSimPlugins[0].module, mode);
    BeginCommandReport();
    HandleSimPluginRun(nullptr, IDM_SIM_PLUGIN_1, 0);
    CommandOutcome outcome = (CommandOutcome)gCommandReport.outcome;
    reason_ = gCommandReport.reason;
    EndCommandReport();
    return outcome;
  }
  // The entries the last run called.
  static std::string Calls() {
    std::string log = PluginLog(gSimPlugins[0].module);
    size_t at = log.rfind("PARAMETER");
    return at == std::string::npos ? log : log.substr(at);
  }
  float At(int x, int y) const { return gHeights[y * 21 + x]; }
  std::string reason_;
};

const char kProgram[] =
    "G90G17\n"
    "T1M06\n"
    "G00X4.Y5.Z5.\n"
    "G01Z-3.F300.\n"
    "G01X16.\n"
    "G02X16.Y13.I0.J4.\n"
    "G00Z5.\n"
    "M30\n";

TEST_F(SimPluginRunTest, MovesGoWholeOrInSteps) {
  EXPECT_EQ(Run(kProgram), COMMAND_DONE);
  // The rapid and the line whole, with their motion; the plunge and the
  // lift (X and Y within 0.1) as one step each; the XY arc whole.
  EXPECT_EQ(Calls(), "PARAMETER PATHTYPE GETWORK START CUT0 CUT1 CUT1 CUT2 CUT1 END");
  EXPECT_EQ(At(4, 5), -3.0f);
  EXPECT_EQ(At(16, 5), -3.0f);
  EXPECT_EQ(At(16, 13), -3.0f);
  EXPECT_EQ(At(10, 5), 0.0f) << "the plug-in cuts, not the engine";
  EXPECT_EQ(gWorkState, WORK_STATE_MODIFIED);
  EXPECT_EQ(gRunMode, RUN_MODE_IDLE);
  EXPECT_EQ(gActiveSimSlot, 0);
  EXPECT_DOUBLE_EQ(gControlPoint[2], 5.0) << "the tool stays where the run ended";
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

// The plug-in gets the work in machine coordinates, so it gets the moves
// there too, as the cutting engine places them: G54 at (2, 3, -10) and a
// tool shift of 2 put the plunge at X4 Y5 Z-3 on node (6, 8) at Z -15 and
// the line's end X16 on node (18, 8).
TEST_F(SimPluginRunTest, CutsComeInTheFrameOfTheWork) {
  gWorkOffsets[1][0] = 2.0, gWorkOffsets[1][1] = 3.0, gWorkOffsets[1][2] = -10.0;
  gToolShifts[1] = 2.0f;
  const char program[] =
      "G90G17G54\n"
      "T1M06\n"
      "G00X4.Y5.Z5.\n"
      "G01Z-3.F300.\n"
      "G01X16.\n"
      "G00Z15.\n"
      "M30\n";
  EXPECT_EQ(Run(program), COMMAND_DONE);
  EXPECT_EQ(At(6, 8), -15.0f);
  EXPECT_EQ(At(18, 8), -15.0f);
  EXPECT_EQ(At(4, 5), 0.0f);
  EXPECT_EQ(At(16, 5), 0.0f);
  gWorkOffsets[1][0] = gWorkOffsets[1][1] = gWorkOffsets[1][2] = 0.0;
}

// GETWORK may write a line number per node: a work without the line-number
// layer ("DATA_LEVEL" 2) hands it memory of its own for the run, where it
// handed it none and the plug-in wrote through a null pointer.
TEST_F(SimPluginRunTest, GetWorkHasLineNumbersAlsoWhenTheWorkKeepsNone) {
  FreeWorkGridLayers();
  gKeepLineNumberLayer = 0;
  ASSERT_EQ(BuildGrid(21, 21, 1.0), 1);
  ResetHeightMap();
  ASSERT_EQ(gCellLineNumbers, nullptr);
  EXPECT_EQ(Run(kProgram, 13), COMMAND_DONE);
  EXPECT_EQ(At(16, 5), -3.0f);
  EXPECT_EQ(gCellLineNumbers, nullptr);
}

// The plug-in is told of every tool the run changes to, also one that keeps
// the number 0: a comment tool after a comment tool, and the tool a read
// plug-in gives when the run opens its file (after the first hand-over).
TEST_F(SimPluginRunTest, ThePluginIsToldOfEveryNewToolAlsoOneThatKeepsItsNumber) {
  UnloadPluginLibraries();
  ResetPluginLoaderState();
  ASSERT_TRUE(CopyTestPlugin("pxtest_sim_tools", folder_, "pxsim"));
  ASSERT_TRUE(CopyTestPlugin("pxtest_nccom_tools", folder_, "pxnccom"));
  ASSERT_TRUE(CopyTestPlugin("pxtest_read", folder_, "pxread"));
  LoadPluginLibrariesFrom(folder_.c_str());
  InitPluginsAndMenus(nullptr, nullptr, 1);
  auto toolCalls = [] {
    std::string log = PluginLog(gSimPlugins[0].module), calls;
    for (size_t at = log.find("GETTOOL"); at != std::string::npos; at = log.find("GETTOOL", at + 1))
      calls += (calls.empty() ? "" : " ") + log.substr(at, log.find(' ', at) - at);
    return calls;
  };
  Prepare();
  EXPECT_EQ(Run("G90G17\nT1M06\nG00X4.Y5.Z5.\n(TOOL D8 R0)\nG01Z-3.F300.\n(TOOL D4 R2)\nG01X16.\nM30\n"),
            COMMAND_DONE);
  EXPECT_EQ(toolCalls(), "GETTOOL0 GETTOOL6 GETTOOL8 GETTOOL4") << PluginLog(gSimPlugins[0].module);

  UnloadPluginLibraries();
  ResetPluginLoaderState();
  LoadPluginLibrariesFrom(folder_.c_str());
  InitPluginsAndMenus(nullptr, nullptr, 1);
  Prepare();
  gReadPluginIndex = 0;
  ASSERT_TRUE(WriteWholeFile("p.pth", "TOOL 1 6 3 30\n2 0 4 5 15 0\n3 1 4 5 -3 300\n"));
  strcpy(gNcFilePath, Path("p.pth").c_str());
  SetPluginMode(gSimPlugins[0].module, 0);
  BeginCommandReport();
  HandleSimPluginRun(nullptr, IDM_SIM_PLUGIN_1, 0);
  EXPECT_EQ(gCommandReport.outcome, COMMAND_DONE);
  EndCommandReport();
  EXPECT_EQ(toolCalls(), "GETTOOL0 GETTOOL6");
  EXPECT_EQ(gToolRecords[0].kind, TOOL_KIND_BALL);
  gReadPluginIndex = -1;
}

TEST_F(SimPluginRunTest, StepsOfShortLinesAndOfArcsThePluginDoesNotTakeWhole) {
  // From (4, 5, -3): 0.05 in X and 2 down, L = 2.0006: trunc(2.0006 + 0.99)
  // = 2 steps; a helical quarter of radius 2 rising 1, L = sqrt(pi^2 + 1)
  // = 3.297: ceil = 4 steps; an XZ arc: 2 steps of a semicircle of radius
  // 0.5 (L = 1.571).
  const char program[] =
      "G90G17\n"
      "T1M06\n"
      "G00X4.Y5.Z5.\n"
      "G01Z-3.F300.\n"
      "G01X4.05Z-5.\n"
      "G03X6.05Y7.Z-4.I0.J2.\n"
      "G18G02X7.05Z-4.I0.5K0.\n"
      "M30\n";
  EXPECT_EQ(Run(program), COMMAND_DONE);
  EXPECT_EQ(Calls(), "PARAMETER PATHTYPE GETWORK START CUT0 CUT1 CUT1 CUT1 CUT1 CUT1 CUT1 CUT1 CUT1 CUT1 END");
}

TEST_F(SimPluginRunTest, StatusesEndTheRun) {
  // -5 at the second cut: the run ends with ALARM 5, the control point back
  // at the start and the contact recorded with the current tool.
  EXPECT_EQ(Run(kProgram, 10), COMMAND_FAILED);
  EXPECT_EQ(reason_, "stopped by ALARM 5");
  EXPECT_EQ(Calls(), "PARAMETER PATHTYPE GETWORK START CUT0 CUT1 END");
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  // The alarm's text is the box's caption, the NC file its text.
  EXPECT_NE(std::string(GetRecordedMessageBox(0)->caption).find("Tool side (*tapa*) interfered."), std::string::npos)
      << GetRecordedMessageBox(0)->caption;
  EXPECT_DOUBLE_EQ(gControlPoint[2], 50.0);
  EXPECT_EQ(gContactExtent.toolNumber, 1);
  EXPECT_EQ(gRunMode, RUN_MODE_IDLE);

  // 0 at the second cut: the run just ends.
  ClearRecordedMessageBoxes();
  Prepare();
  EXPECT_EQ(Run(kProgram, 11), COMMAND_DONE);
  EXPECT_EQ(Calls(), "PARAMETER PATHTYPE GETWORK START CUT0 CUT1 END");
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  EXPECT_EQ(At(4, 5), -3.0f);
  EXPECT_EQ(gContactExtent.toolNumber, -1);
}

// Deleted since its selection: the run says so, also where the program's
// start code is asked for (which it never met).
TEST_F(SimPluginRunTest, AProgramGoneSinceItsSelectionStopsWithItsOwnAlarm) {
  gEorChar = '%';
  remove("gone.nc");
  strcpy(gNcFilePath, "gone.nc");
  BeginCommandReport();
  HandleSimPluginRun(nullptr, IDM_SIM_PLUGIN_1, 0);
  EXPECT_EQ(gCommandReport.outcome, COMMAND_FAILED);
  EXPECT_STREQ(gCommandReport.reason, "stopped by ALARM 116");
  EndCommandReport();
}

// Heights the plug-in wrote while it cut are checked as those it hands back
// from GETWORK: a height of 1e20 would stall the next run. The work goes
// back to what it was before the run, and the run fails.
TEST_F(SimPluginRunTest, HeightsBeyondAnyMachineGiveTheWorkBack) {
  EXPECT_EQ(Run(kProgram, 12), COMMAND_FAILED);
  EXPECT_NE(reason_.find("Data Destroyed"), std::string::npos) << reason_;
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->text, "Data Destroyed!");
  for (int i = 0; i < 21 * 21; i++) ASSERT_EQ(gHeights[i], 0.0f) << i;
  EXPECT_DOUBLE_EQ(gControlPoint[2], 50.0);
  EXPECT_EQ(gRunMode, RUN_MODE_IDLE);
}

TEST_F(SimPluginRunTest, NothingWithoutTheWorkOrThePlugin) {
  WriteWholeFile("sim.nc", kProgram);
  strcpy(gNcFilePath, "sim.nc");
  struct Case {
    const char *name;
    int id, emptyWork, paused;
    const char *reason;
  } cases[] = {
      {"empty slot", IDM_SIM_PLUGIN_2, 0, 0, "no sim plug-in in slot 2"},
      {"no work", IDM_SIM_PLUGIN_1, 1, 0, "there is no work model"},
      {"a paused run", IDM_SIM_PLUGIN_1, 0, 1, "another run is in progress or paused"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gWorkState = c.emptyWork ? WORK_STATE_EMPTY : WORK_STATE_UNIFORM;
    gBlockHeld = c.paused;
    BeginCommandReport();
    HandleSimPluginRun(nullptr, c.id, 0);
    EXPECT_EQ(gCommandReport.outcome, COMMAND_FAILED);
    EXPECT_EQ(gCommandReport.reason, std::string(c.reason));
    EndCommandReport();
    gBlockHeld = 0;
  }
  EXPECT_EQ(Calls().find("GETWORK"), std::string::npos);
}

// With slot 1 loaded and slot 2 empty.
TEST_F(SimPluginRunTest, RunKeysOnceAnNcFileIsSelected) {
  struct Case {
    uint32_t key;
    int selected, id;
  } cases[] = {
      {0x74, 1, IDM_RUN_RESULT},      {0x75, 1, IDM_RUN_TIP_PATH}, {0x76, 1, IDM_FAST_RUN_RESULT},
      {0x77, 1, IDM_SIM_PLUGIN_1},    {0x78, 1, 0},                {0x76, 0, 0},
      {0x77, 0, 0},                   {0x79, 1, 0},                {'G', 1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    gNcSelected = c.selected;
    EXPECT_EQ(RunKeyCommand(c.key), c.id);
  }
}

}  // namespace
