// A run paused before blocks (program stop, optional stop, single block) and
// resumed each time cuts what the same run without a stop cuts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../resources/resource.h"
#include "app/editor_link.h"
#include "defs/machine.h"
#include "run_test_support.h"

namespace {

std::vector<int> gPostedIds;

// Arcs, an optional stop, a skipped block, a sub-program file called twice,
// a tool change and a drilling cycle with a program stop between its holes.
const char kMixedProgram[] =
    "%\nO1\nG17G40G80G90\nT1M06\nG00X5.Y5.Z5.\nM03S3000\nG01Z-1.F300.\nX35.\n"
    "G02X35.Y25.I0J10.\nG03X5.Y25.R15.\nM01\n/G01X10.Y10.\nG01Y5.\nG00Z5.\nM198P10L2\n"
    "T2\nM06\nG00X10.Y30.Z5.\nG98G83X10.Y30.Z-8.R2.Q3.F100.\nX20.\nM00\nX30.\nG80\nG00Z50.\nM30\n";
// A contour with cutter compensation, whose corners the interpreter works
// out from the block after the one it cuts.
const char kCompensatedProgram[] =
    "%\nO2\nG17G40G90\nT1M06\nG00X-10.Y-10.Z5.\nG01Z-2.F200.\nG41D1X10.Y10.\nX50.\nM01\n"
    "G03X50.Y40.R15.\nG01X10.\nM00\nY10.\nG40X-10.Y-10.\nG00Z50.\nM30\n";

class RunPauseEquivalenceTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    PrepareBlockRun(61, 1);
    gPostedIds.clear();
    gRunPauseHooks.armWaitTimer = [](uint32_t) -> uintptr_t { return 5; };
    gRunPauseHooks.killWaitTimer = [](uintptr_t) {};
    gRunPauseHooks.postCommand = [](int id) { gPostedIds.push_back(id); };
    DefineRunTool(1, TOOL_KIND_FLAT, 10.0f, 0.0f);
    DefineRunTool(2, TOOL_KIND_FLAT, 6.0f, 0.0f);
    ASSERT_TRUE(WriteWholeFile("O10", "G90G00X20.Y12.\nG01Z-2.F200\nX28.\nG00Z5.\nM99\n"));
    snprintf(gNcDir, sizeof gNcDir, "%s", folder_.c_str());
  }
  void Controller(const std::string &text) {
    ASSERT_TRUE(WriteWholeFile("test.ctl", text));
    strcpy(gControllerFilePath, "test.ctl");
    ReadControllerFile();
    ASSERT_EQ(gControllerFileStatus, 1);
  }
  // A fresh block and the tool back at its start, then the run to its end,
  // resuming every pause; returns the number of pauses.
  int RunResumingEveryPause(int id, int32_t stopOption) {
    ResetHeightMap();
    gControlPoint[0] = gControlPoint[1] = 0.0;
    gControlPoint[2] = 50.0;
    gCurrentToolNo = gInitialToolNo = 1;
    SelectTool(1, 0, 1.0);
    gStopOption = stopOption;
    HandleRunCommand(id);
    int pauses = 0;
    while (gBlockHeld == 1 && pauses < 200) {
      ++pauses;
      gPostedIds.clear();
      EXPECT_EQ(ResumePausedRun(), 1);
      if (gPostedIds.empty()) break;
      HandleRunCommand(gPostedIds.back());
    }
    EXPECT_EQ(gBlockHeld, 0);
    EXPECT_EQ(gNcErrorCode, 0);
    gStopOption = 0;
    return pauses;
  }
};

TEST_F(RunPauseEquivalenceTest, PausedRunsCutAsTheRunWithoutStops) {
  const struct {
    const char *name, *program, *controller;
    int32_t atc;
    int cutX, cutY;  // a node the program cuts
    float cutZ;
    int pauses[3];  // with STOP OPTION NONE, NORMAL (M00), M01 (M00 and M01)
  } cases[] = {
      {"mixed, direct tool change", kMixedProgram, "", ATC_TYPE_DIRECT, 10, 30, -8.0f, {0, 1, 2}},
      {"mixed, tool waiting for M06", kMixedProgram, "", ATC_TYPE_WAIT, 10, 30, -8.0f, {0, 1, 2}},
      {"compensated contour", kCompensatedProgram, "", ATC_TYPE_DIRECT, 30, 20, -2.0f, {0, 1, 2}},
      {"compensated contour, PRE READ",
       kCompensatedProgram,
       "PRE READ=NEW\n",
       ATC_TYPE_DIRECT,
       30,
       20,
       -2.0f,
       {0, 1, 2}},
  };
  for (const auto &c : cases) {
    Controller(std::string("DECIMAL POINT=NORMAL\nOPTIONAL BLOCK SKIP 1\nMEMORY D1=5.\n") + c.controller);
    gAtcType = c.atc;
    ASSERT_TRUE(WriteWholeFile("p.nc", c.program));
    snprintf(gNcFilePath, sizeof gNcFilePath, "%s", Path("p.nc").c_str());
    for (int id : {IDM_RUN_REAL, IDM_RUN_SKIP, IDM_RUN_RESULT, IDM_FAST_RUN_SKIP, IDM_FAST_RUN_RESULT}) {
      RunResumingEveryPause(id, 0);
      std::vector<float> plain(gHeights, gHeights + gGridCellCount);
      // The D6 drills to Z-8 at X10 Y30; the D10 kept 5 mm left of the
      // contour cuts Z-2 at X30 Y20, 10 mm off the programmed path.
      EXPECT_EQ(plain[c.cutY * 61 + c.cutX], c.cutZ) << c.name;
      double end[3] = {gControlPoint[0], gControlPoint[1], gControlPoint[2]};
      int tool = gCurrentToolNo;
      for (int32_t option : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << c.name << ", command " << id << ", stop option " << option);
        int pauses = RunResumingEveryPause(id, option);
        // Single block stops before every block that starts a move of its
        // own: more often than before the two stop codes.
        if (option < 3)
          EXPECT_EQ(pauses, c.pauses[option]);
        else
          EXPECT_GT(pauses, 2);
        EXPECT_TRUE(std::vector<float>(gHeights, gHeights + gGridCellCount) == plain);
        for (int a = 0; a < 3; a++) EXPECT_EQ(gControlPoint[a], end[a]);
        EXPECT_EQ(gCurrentToolNo, tool);
      }
    }
  }
}

// Escape in a pause ends the run as an abort during the run does: the tool
// goes back to where the run started (0, 0, 50) and the point it reached is
// kept for the I key. Run again, the program then cuts what one run cuts;
// from the point of the pause, X35 Y25 Z-1, its first rapid to X5 Y5 Z5
// would cut through the block.
TEST_F(RunPauseEquivalenceTest, RunEndedInAPauseStartsAgainFromItsStart) {
  Controller("DECIMAL POINT=NORMAL\nOPTIONAL BLOCK SKIP 1\n");
  gAtcType = ATC_TYPE_DIRECT;
  ASSERT_TRUE(WriteWholeFile("p.nc", kMixedProgram));
  snprintf(gNcFilePath, sizeof gNcFilePath, "%s", Path("p.nc").c_str());
  RunResumingEveryPause(IDM_RUN_REAL, 0);
  std::vector<float> plain(gHeights, gHeights + gGridCellCount);

  // Paused before "G03X5.Y25.R15." (single block), there the escape key.
  ResetHeightMap();
  gControlPoint[0] = gControlPoint[1] = 0.0;
  gControlPoint[2] = 50.0;
  gCurrentToolNo = gInitialToolNo = 1;
  SelectTool(1, 0, 1.0);
  gStopOption = 3;
  HandleRunCommand(IDM_RUN_REAL);
  while (gBlockHeld && strcmp(gPanelBlockText, "G03X5.Y25.R15.") != 0) {
    gPostedIds.clear();
    ASSERT_EQ(ResumePausedRun(), 1);
    HandleRunCommand(gPostedIds.back());
  }
  ASSERT_EQ(gBlockHeld, 1);
  EXPECT_EQ(gControlPoint[0], 35.0);
  EXPECT_EQ(gControlPoint[1], 25.0);
  EXPECT_EQ(gControlPoint[2], -1.0);
  EXPECT_EQ(EndPausedRun(1), 1);
  EXPECT_EQ(gControlPoint[0], 0.0);
  EXPECT_EQ(gControlPoint[1], 0.0);
  EXPECT_EQ(gControlPoint[2], 50.0);
  EXPECT_EQ(gStartControlPoint[0], 35.0);
  EXPECT_EQ(gStartControlPoint[1], 25.0);
  EXPECT_EQ(gStartControlPoint[2], -1.0);

  gStopOption = 0;
  HandleRunCommand(IDM_RUN_REAL);
  EXPECT_EQ(gBlockHeld, 0);
  EXPECT_TRUE(std::vector<float>(gHeights, gHeights + gGridCellCount) == plain);
}

// The lines a linked TeraPad is sent (its jump message carries the line).
std::vector<uintptr_t> gEditorLines;
int RecordEditorLine(WindowHandle, uint32_t message, uintptr_t wParam, intptr_t) {
  if (message == 0x0400 + 100) gEditorLines.push_back(wParam);
  return 1;
}
int EditorWindowExists(WindowHandle) { return 1; }

// The editor shows the NC file. A run paused in a sub-program file (its
// line 9) and resumed puts the editor on the call, line 6 of the NC file:
// line 9 of the sub-program is no line of the file the editor holds.
TEST_F(RunPauseEquivalenceTest, ResumedInASubProgramFileTheEditorShowsTheCall) {
  Controller("DECIMAL POINT=NORMAL\n");
  ASSERT_TRUE(WriteWholeFile("O11", "(SUB)\nG90G00X20.Y12.\nG01Z-2.F200\nX22.\nX24.\nX26.\nX28.\nX30.\nM00\nX32.\n"
                                    "G00Z5.\nM99\n"));
  ASSERT_TRUE(WriteWholeFile("p.nc", "%\nO1\nG17G40G80G90\nT1M06\nG00X5.Y5.Z5.\nM198P11\nG00Z50.\nM30\n"));
  snprintf(gNcFilePath, sizeof gNcFilePath, "%s", Path("p.nc").c_str());
  gEditorPlatform = kSystemEditorPlatform;
  gEditorPlatform.send = RecordEditorLine;
  gEditorPlatform.isWindow = EditorWindowExists;
  gEditorKind = EDITOR_KIND_TERAPAD;
  gEditorWindow = (WindowHandle)0x70;
  gEditorLinked = 1;
  gEditorCanJump = 1;
  gEditorLines.clear();
  gStopOption = 1;
  HandleRunCommand(IDM_RUN_REAL);
  ASSERT_EQ(gBlockHeld, 1);
  EXPECT_STREQ(gPanelBlockText, "M00");
  // Up to the call the editor followed the NC file line by line.
  EXPECT_EQ(gEditorLines, (std::vector<uintptr_t>{1, 2, 3, 4, 5, 6}));
  gEditorLines.clear();
  gPostedIds.clear();
  ASSERT_EQ(ResumePausedRun(), 1);
  ASSERT_FALSE(gPostedIds.empty());
  HandleRunCommand(gPostedIds.back());
  EXPECT_EQ(gBlockHeld, 0);
  EXPECT_EQ(gNcErrorCode, 0);
  // The resume, the return by M99, then the rest of the NC file.
  EXPECT_EQ(gEditorLines, (std::vector<uintptr_t>{6, 6, 7, 8}));
  gStopOption = 0;
  ResetEditorLinkState();
  gEditorPlatform = kSystemEditorPlatform;
}

}  // namespace
