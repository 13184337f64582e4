// The outputs of whole runs: the optimised program of a program with air
// cuts (worked out by hand) cuts the same work as the program itself; the
// M codes of a block all reach it; outputs that cannot be created are told
// and the run goes on; the tool requirement list at tool changes and at the
// end; the text cut data with its tool-change line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../resources/resource.h"
#include "../nc/reports_test_support.h"  // ReadReportFile
#include "app/batch_job.h"
#include "nc/cut_data.h"
#include "run_test_support.h"

namespace {

// A 51 x 51 block, top Z0, a flat D10 (tool 1) and a flat D6 (tool 2); the
// tool at (0, 0, 50); UNIT 1/1000 without decimal points, no feed tables
// (lowest optimised feed 50).
class RunOutputsTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    PrepareBlockRun(51, 1);
    DefineRunTool(1, TOOL_KIND_FLAT, 10.0f, 0.0f);
    DefineRunTool(2, TOOL_KIND_FLAT, 6.0f, 0.0f);
    gRunHooks.openInEditor = [](const char *) { sEditorOpens++; };
    sEditorOpens = 0;
  }
  void TearDown() override {
    if (gLogFile) CloseLogFile();
    gBatchMode = 0;
    RunFixture::TearDown();
  }
  void Run(const char *program, int command, const char *path = "p.nc") {
    ASSERT_TRUE(WriteWholeFile(path, program));
    strcpy(gNcFilePath, path);
    HandleRunCommand(command);
  }
  static int sEditorOpens;
};
int RunOutputsTest::sEditorOpens = 0;

// Plunge, cut a pocket of two passes 4 mm apart, move to its middle (the
// floor touched, nothing cut), go back through it 0.5 mm higher (air: the
// tool stays clear of the pocket's rim), lift, travel over the block,
// plunge at another place and cut along Y.
const char kAirCutProgram[] =
    "G90G17\n"
    "T1M06\n"
    "M03S1000M08\n"
    "G00X10.Y10.Z5.\n"
    "G01Z-2.F500.\n"
    "G01X40.\n"
    "G01Y14.\n"
    "G01X12.\n"
    "G01Y12.\n"
    "G01Z-1.5\n"
    "G01X38.\n"
    "G00Z5.\n"
    "G00X30.Y35.\n"
    "G01Z-3.F300.\n"
    "G01Y45.\n"
    "G00Z5.\n"
    "M09M05\n"
    "M30\n";

// Every air stretch becomes one escape: lifted 3 mm over the highest work
// under it (the top, 0; the written Z starts at 0, so the first lift too),
// across, down to where the air ended; the first cutting step of a plunge
// (tip at the top, within 0.1 of the work) at the lowest feed, the rest at
// the programmed feed; each cutting move is one feed block.
const char kAirCutOptimised[] =
    "T01M06\n"
    "M03M08S1000\n"
    "G00X10000Y10000\n"
    "Z1000\n"
    "G01Z0F50\n"
    "Z-2000F500\n"
    "X40000\n"
    "Y14000\n"
    "X12000\n"
    "Y12000\n"
    "G00Z3000\n"
    "X30000Y35000\n"
    "Z1000\n"
    "G01Z0F50\n"
    "Z-3000F300\n"
    "Y45000\n"
    "G00Z5000\n"
    "M09M05\n"
    "M30\n";

TEST_F(RunOutputsTest, OptimisedProgramTurnsAirIntoEscapesAndCutsTheSameWork) {
  Run(kAirCutProgram, IDM_RUN_OPTIMIZE);
  ASSERT_EQ(gNcErrorCode, 0);
  EXPECT_EQ(gOptNcWritten, 1);
  EXPECT_EQ(ReadReportFile("OPTNC.NC"), kAirCutOptimised);
  // Opened in the editor ("OPT-NC" OPEN), the run not started automatically.
  EXPECT_EQ(sEditorOpens, 1);
  std::vector<float> original(gHeights, gHeights + gGridCellCount);
  EXPECT_EQ(original[10 * 51 + 25], -2.0f);
  EXPECT_EQ(original[40 * 51 + 30], -3.0f);

  std::string optimised = ReadWholeFile("OPTNC.NC");
  TearDown();
  SetUp();
  Run(optimised.c_str(), IDM_RUN_RESULT, "again.nc");
  ASSERT_EQ(gNcErrorCode, 0);
  EXPECT_EQ(gAlarmCode, 0);
  EXPECT_EQ(0, memcmp(original.data(), gHeights, original.size() * sizeof(float)));
}

TEST_F(RunOutputsTest, OutputsThatCannotBeCreatedAreToldAndTheRunGoesOn) {
  struct Case {
    const char *name;
    int autoStarted;
  } cases[] = {{"interactive: message boxes", 0}, {"automatic run: the run log", 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ClearRecordedMessageBoxes();
    strcpy(gOptNcDir, "no\\such");
    gCutDataMode = 2;
    strcpy(gCutDataDir, "no\\such");
    gHeightCheck = 1;
    strcpy(gLengthReportDir, "no\\such");  // one missing level is made, two are not
    if (c.autoStarted) {
      gCommandLineRunMode = 7;
      gBatchMode = 1;
    }
    Run("T1M06\nG00X10.Y10.Z1.\nG01Z-2.F500.\nM30\n", IDM_RUN_OPTIMIZE);
    EXPECT_EQ(gNcErrorCode, 0);
    EXPECT_EQ(gHeights[10 * 51 + 10], -2.0f) << "the run cut all the same";
    EXPECT_EQ(gOptNcWritten, 0);
    EXPECT_EQ(gCutDataWritten, 0);
    EXPECT_EQ(sEditorOpens, 0);
    if (c.autoStarted) {
      EXPECT_EQ(CountRecordedMessageBoxes(), 0);
      CloseLogFile();
      std::string log = ReadReportFile("paxlom.log");
      EXPECT_NE(log.find("no\\such\\OPTNC.NC - 出力ファイルを作成できません"), std::string::npos) << log;
      EXPECT_NE(log.find("no\\such\\CUTDATA.TXT - 出力ファイルを作成できません"), std::string::npos) << log;
      EXPECT_NE(log.find("no\\such\\有効刃長.txt - レポートファイルを作成できません"), std::string::npos) << log;
    } else {
      ASSERT_EQ(CountRecordedMessageBoxes(), 3);
      EXPECT_STREQ(GetRecordedMessageBox(0)->text, "レポートファイルを作成できません\nno\\such\\有効刃長.txt");
      EXPECT_STREQ(GetRecordedMessageBox(1)->text, "出力ファイルを作成できません\nno\\such\\OPTNC.NC");
      EXPECT_STREQ(GetRecordedMessageBox(2)->text, "出力ファイルを作成できません\nno\\such\\CUTDATA.TXT");
    }
    TearDown();
  }
}

// A list whose name cannot be a path (its folder setting, or the NC path it
// is named after, is near the limit) is told as a missing output, not left
// out without a word while the job ends as a success.
TEST_F(RunOutputsTest, RequirementListWhoseNameDoesNotFitIsTold) {
  ClearRecordedMessageBoxes();
  gRunOutputLost = 0;
  gHeightCheck = 1;
  gLengthReportNaming = 1;
  std::string folder(252, 'f');
  strcpy(gLengthReportDir, folder.c_str());  // + "\\length.txt": 263 characters
  Run("T1M06\nG00X10.Y10.Z1.\nG01Z-2.F500.\nM30\n", IDM_RUN_RESULT);
  EXPECT_EQ(gHeights[10 * 51 + 10], -2.0f) << "the run cut all the same";
  EXPECT_EQ(gRunOutputLost, 1);
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->text, "結果ファイルの名前が長すぎます\np.nc");
  gLengthReportDir[0] = 0;
  gRunOutputLost = 0;
}

TEST_F(RunOutputsTest, RequirementListHasALinePerToolUse) {
  // Tool 1 plunges 2 mm in steps of 1 and then cuts a slot: its leading edge
  // meets the top 2 mm above the tip. Tool 2 only plunges 3 mm: 1 mm per step.
  gHeightCheck = 1;
  gCutDataMode = 1;
  gOptNcMode = 0;
  Run("T1M06\nG00X10.Y10.Z1.\nG01Z-2.F500.\nX20.\nG00Z5.\nT2M06\nX35.Y35.\nG01Z-3.\nM30\n", IDM_RUN_OPTIMIZE);
  ASSERT_EQ(gNcErrorCode, 0);
  EXPECT_EQ(ReadReportFile("有効刃長.txt"), "p.nc\nT01::刃長=   3.000以上\nT02::刃長=   2.000以上\n");
  std::string cutData = ReadReportFile("CUTDATA.TXT");
  size_t change = cutData.find("T02\n");
  ASSERT_NE(change, std::string::npos) << cutData;
  // The steps before the change are tool 1's: its last one ends the lift.
  EXPECT_NE(cutData.rfind("N5(0001)G00X20.000000Y10.000000Z5.000000(N)\n", change), std::string::npos) << cutData;
  EXPECT_EQ(cutData.find("N7(", 0) > change, true) << cutData;
}

// The steps of a move that cannot reach the work still reach the outputs as
// air steps; without cut data only the first and the last of each such run
// matter to the optimised program, which must come out the same as with
// every step handed over (cut data on), and a move 10^12 mm long must end.
TEST_F(RunOutputsTest, AirStepsFarFromTheWorkGiveTheSameProgramWithoutCutData) {
  const char program[] = "T1M06\nG00X25.Y25.Z5.\nG01Z-2000.F500.\nG00Z5.\nX-500.\nG01Z-3000.\nG00Z5.\nM30\n";
  gCutDataMode = 1;
  Run(program, IDM_RUN_OPTIMIZE);
  ASSERT_EQ(gNcErrorCode, 0);
  std::string everyStep = ReadReportFile("OPTNC.NC");
  ASSERT_NE(everyStep.find("Z-2000000"), std::string::npos) << everyStep;
  TearDown();
  SetUp();
  gCutDataMode = 0;
  Run(program, IDM_RUN_OPTIMIZE);
  ASSERT_EQ(gNcErrorCode, 0);
  EXPECT_EQ(ReadReportFile("OPTNC.NC"), everyStep);
  TearDown();
  SetUp();
  gCutDataMode = 0;
  Run("T1M06\nG00X-500.Y10.Z5.\nG01Z-1000000000000.F500.\nG00Z5.\nM30\n", IDM_RUN_OPTIMIZE);
  ASSERT_EQ(gNcErrorCode, 0);
  EXPECT_NE(ReadReportFile("OPTNC.NC").find("M30\n"), std::string::npos);
}

}  // namespace
