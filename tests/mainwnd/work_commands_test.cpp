// The command table, the work load and save commands and the NC selection
// as the batch job drives them: a block from the command line's box, a DMF
// written and loaded back, missing files in unattended jobs (log lines,
// result codes, the program ended), and save failures not taken for saves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../../resources/resource.h"
#include "../app/command_line_support.h"
#include "../work/grid_test_support.h"
#include "app/batch_job.h"
#include "app/command_line.h"
#include "app/pending_cmdline.h"
#include "defs/define_settings.h"
#include "defs/settings.h"
#include "mainwnd/commands.h"
#include "mainwnd/main_window.h"
#include "mainwnd/nc_commands.h"
#include "mainwnd/pending_progress.h"
#include "mainwnd/work_commands.h"
#include "nc/nc_source.h"
#include "nc/pending_ncread.h"
#include "test_support.h"
#include "work/dmf.h"
#include "work/work_grid.h"

namespace {

struct Sent {
  uint32_t message;
  uintptr_t wParam;
};
std::vector<Sent> gSent;
void Record(void *, uint32_t message, uintptr_t wParam, intptr_t) { gSent.push_back({message, wParam}); }
const CommandSink kRecorder = {Record, nullptr};

std::string ReadLog() {
  std::string log = ReadWholeFile("paxlom.log"), out;
  for (char c : log)
    if (c != '\r') out += c;
  return out;
}

class WorkCommandTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetGridTestState();
    ResetCommandLineState();
    ResetWorkCommandState();
    ResetMainWindowState();
    gNcErrorCode = 0;
    gNcSelected = 0;
    gEnglishUi = 1;
    gLoadControlPointMode = 0;
    gDmfDir[0] = gStartDmfDir[0] = gNcDir[0] = gLogDir[0] = 0;
    snprintf(gStartDmfDir, sizeof gStartDmfDir, "%s", folder_.c_str());
    gSent.clear();
    gWindowSink = &kRecorder;
  }
  void TearDown() override {
    CloseLogFile();
    gWindowSink = nullptr;
    ResetWorkGridState();
    ScratchFolderTest::TearDown();
  }
  void GiveBox(double x0, double y0, double z0, double x1, double y1, double z1) {
    gWorkBoxMin[0] = x0, gWorkBoxMin[1] = y0, gWorkBoxMin[2] = z0;
    gWorkBoxMax[0] = x1, gWorkBoxMax[1] = y1, gWorkBoxMax[2] = z1;
    gWorkFilePath[0] = 0;
    gWorkFileGiven = 1;
  }
  intptr_t Command(int id, intptr_t lParam = 0, uintptr_t high = 0) {
    intptr_t result = -7;
    EXPECT_TRUE(DispatchMainCommand(nullptr, (high << 16) | (uintptr_t)id, lParam, &result)) << id;
    return result;
  }
};

TEST_F(WorkCommandTest, TableServesKnownIdsWhateverTheHighWordAndNothingElse) {
  EXPECT_NE(FindMainCommand(IDM_WORK_LOAD), nullptr);
  EXPECT_NE(FindMainCommand(IDM_MOD_PLUGIN_2), nullptr);
  EXPECT_NE(FindMainCommand(IDM_SIM_PLUGIN_3), nullptr);
  intptr_t result = 0;
  EXPECT_EQ(DispatchMainCommand(nullptr, 0x7777, 0, &result), 0);
  EXPECT_EQ(DispatchMainCommand(nullptr, 32914, 0, &result), 0);  // past the mod plug-ins
  // A known id with a high word (an accelerator's 1) still runs its handler.
  gWorkPitchSetting = 1.0;
  GiveBox(0, 0, 0, 4, 4, 2);
  EXPECT_EQ(Command(IDM_WORK_LOAD, 0, 1), 0);
  EXPECT_EQ(gWorkState, WORK_STATE_UNIFORM);
}

TEST_F(WorkCommandTest, GivenBoxBecomesABlockSnappedToTheGrid) {
  struct Case {
    double extentX, extentY, pitch;
    int nx, ny;
    double maxX, maxY;
  } cases[] = {
      {10, 10, 3, 4, 4, 9, 9},        // trunc(10 / 3 + 1.5) = 4 nodes, far side at 3 x 3
      {50, 20, 0.5, 101, 41, 50, 20},  // the command line's -D (50,50,20,0,0,0) at the example pitch
      {0.2, 0.2, 1, 2, 2, 1, 1},       // narrower than a pitch: still 2 nodes
  };
  for (const Case &c : cases) {
    gWorkPitchSetting = c.pitch;
    GiveBox(0, 0, -5, c.extentX, c.extentY, 20);
    EXPECT_EQ(Command(IDM_WORK_LOAD), 0);
    EXPECT_EQ(gGridCountX, c.nx) << c.extentX;
    EXPECT_EQ(gGridCountY, c.ny) << c.extentY;
    EXPECT_DOUBLE_EQ(gWorkMaxX, c.maxX);
    EXPECT_DOUBLE_EQ(gWorkMaxY, c.maxY);
    EXPECT_DOUBLE_EQ(gWorkBoxMax[0], c.maxX);
    EXPECT_DOUBLE_EQ(gWorkBaseZ, -5);
    EXPECT_DOUBLE_EQ(gWorkTopZ, 20);
    EXPECT_EQ(gWorkState, WORK_STATE_UNIFORM);
    EXPECT_FLOAT_EQ(gHeights[gGridCellCount - 1], 20.0f);
    // "BOX-TOP": the control point on the block's top at its origin.
    EXPECT_DOUBLE_EQ(gControlPoint[2], 20);
  }
}

TEST_F(WorkCommandTest, BlocksNoGridCanHoldAreRefusedWithMemoryOver) {
  struct Case {
    const char *name;
    double extentX, extentY, pitch;
  } cases[] = {
      // 65,536 x 65,537 nodes: past 2^32, where a 32-bit count wraps.
      {"-D (655.35,655.36,..) -P (0.01,..)", 655.35, 655.36, 0.01},
      // 23,170 x 23,171 nodes: just past the cap of 2^29 - 1.
      {"just past the cap", 23169, 23170, 1},
      {"a side past any count", 1e300, 10, 1},
      {"a side that is not a number", std::nan(""), 10, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ResetGridTestState();
    ClearRecordedMessageBoxes();
    // A model is there before: the refused block leaves no work, as a
    // failed allocation does.
    gWorkPitchSetting = 1.0;
    GiveBox(0, 0, 0, 4, 4, 2);
    ASSERT_EQ(Command(IDM_WORK_LOAD), 0);
    ASSERT_EQ(gWorkState, WORK_STATE_UNIFORM);
    gWorkPitchSetting = c.pitch;
    GiveBox(0, 0, -240, c.extentX, c.extentY, -200);
    EXPECT_EQ(Command(IDM_WORK_LOAD), 0);
    EXPECT_EQ(gWorkState, WORK_STATE_EMPTY);
    EXPECT_EQ(gGridAllocated, 0);
    EXPECT_EQ(gHeights, nullptr);
    EXPECT_EQ(gGridCellCount, 0);
    ASSERT_EQ(CountRecordedMessageBoxes(), 1);
    EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "Work Size");
    EXPECT_STREQ(GetRecordedMessageBox(0)->text, "Memory over! Try again!");
  }
}

TEST_F(WorkCommandTest, BatchSaveLandsInTheStartFolderAndLoadsBack) {
  gWorkPitchSetting = 1.0;
  GiveBox(0, 0, 0, 3, 2, 10);
  ASSERT_EQ(Command(IDM_WORK_LOAD), 0);
  gHeights[5] = 4.0f;  // node (1, 1) cut down
  gWorkState = WORK_STATE_MODIFIED;
  snprintf(gDmfDir, sizeof gDmfDir, "%s", "elsewhere");  // the dialogs moved on
  snprintf(gWorkOutputPath, sizeof gWorkOutputPath, "%s", "w.dmf");
  gSaveResult = -5;
  EXPECT_EQ(Command(IDM_WORK_SAVE, 1), 0);
  EXPECT_EQ(gSaveResult, 1);
  EXPECT_EQ(std::string(gWorkOutputPath), Path("w.dmf"));
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);

  ResetWorkGridState();
  snprintf(gWorkFilePath, sizeof gWorkFilePath, "%s", Path("w.dmf").c_str());
  gWorkFileGiven = 1;
  EXPECT_EQ(Command(IDM_WORK_LOAD), 0);
  ASSERT_EQ(gWorkState, WORK_STATE_MODIFIED);
  EXPECT_EQ(gGridCountX, 4);
  EXPECT_EQ(gGridCountY, 3);
  EXPECT_FLOAT_EQ(gHeights[5], 4.0f);
  EXPECT_FLOAT_EQ(gHeights[0], 10.0f);
  EXPECT_EQ(std::string(gImagePath), "w");
}

TEST_F(WorkCommandTest, FailedSavesAreReportedAndNotTakenForSaves) {
  gWorkPitchSetting = 1.0;
  GiveBox(0, 0, 0, 3, 2, 10);
  ASSERT_EQ(Command(IDM_WORK_LOAD), 0);
  struct Case {
    const char *name;
    int kind;
    const char *caption;  // null: no message
    const char *text;
  } cases[] = {
      {"no\\such\\folder\\w.dmf", 1, "Disk Over?", "Write Error"},
      {"w.dmfz", 1, "Compress DMF?", "Please run on Windows 8 or later."},
      {"w.stl", 2, nullptr, nullptr},  // no exporter yet: nothing written
      {"w.dmf", 7, nullptr, nullptr},  // no save plug-in loaded
  };
  for (const Case &c : cases) {
    ClearRecordedMessageBoxes();
    snprintf(gWorkOutputPath, sizeof gWorkOutputPath, "%s", c.name);
    gSaveResult = 1;
    Command(IDM_WORK_SAVE, c.kind);
    EXPECT_NE(gSaveResult, 1) << c.name;
    if (!c.caption) {
      EXPECT_EQ(CountRecordedMessageBoxes(), 0) << c.name;
      continue;
    }
    ASSERT_EQ(CountRecordedMessageBoxes(), 1) << c.name;
    EXPECT_STREQ(GetRecordedMessageBox(0)->caption, c.caption);
    EXPECT_STREQ(GetRecordedMessageBox(0)->text, c.text);
  }
  EXPECT_FALSE(FileExists("tmp.dmf"));
}

TEST_F(WorkCommandTest, BatchModeSaveFailureGoesToTheLogNotAMessageBox) {
  gWorkPitchSetting = 1.0;
  GiveBox(0, 0, 0, 3, 2, 10);
  ASSERT_EQ(Command(IDM_WORK_LOAD), 0);
  gBatchMode = 1;
  snprintf(gWorkOutputPath, sizeof gWorkOutputPath, "%s", "no\\such\\folder\\w.dmf");
  Command(IDM_WORK_SAVE, 1);
  EXPECT_EQ(gSaveResult, 0);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  CloseLogFile();
  EXPECT_NE(ReadLog().find("Disk Over?: Write Error\n"), std::string::npos) << ReadLog();
}

TEST_F(WorkCommandTest, MissingGivenWorkFileFailsTheLoadAndSaysWhy) {
  struct Case {
    int runMode;
    bool logged;  // an exiting run writes the log; otherwise a message box
  } cases[] = {{6, true}, {2, false}};
  for (const Case &c : cases) {
    ClearRecordedMessageBoxes();
    RemoveFile("paxlom.log");
    snprintf(gWorkFilePath, sizeof gWorkFilePath, "%s", "gone.dmf");
    gWorkFileGiven = 1;
    gCommandLineRunMode = c.runMode;
    EXPECT_EQ(Command(IDM_WORK_LOAD), 1);
    EXPECT_EQ(gWorkState, WORK_STATE_EMPTY);
    EXPECT_STRNE(gWorkFilePath, "");  // the job reads the failure from path and state
    if (c.logged) {
      EXPECT_EQ(CountRecordedMessageBoxes(), 0);
      EXPECT_NE(ReadLog().find("gone.dmf - The Work data does not exist.\n"), std::string::npos) << ReadLog();
    } else {
      ASSERT_EQ(CountRecordedMessageBoxes(), 1);
      EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "The Work data does not exist.");
      EXPECT_STREQ(GetRecordedMessageBox(0)->text, "gone.dmf");
    }
  }
}

TEST_F(WorkCommandTest, TruncatedDmfLeavesNoModel) {
  gWorkPitchSetting = 1.0;
  GiveBox(0, 0, 0, 3, 2, 10);
  ASSERT_EQ(Command(IDM_WORK_LOAD), 0);
  gHeights[5] = 4.0f;
  gWorkState = WORK_STATE_MODIFIED;
  snprintf(gWorkOutputPath, sizeof gWorkOutputPath, "%s", "w.dmf");
  Command(IDM_WORK_SAVE, 1);
  ASSERT_EQ(gSaveResult, 1);
  std::string whole = ReadWholeFile(Path("w.dmf"));
  // Header intact, body cut in the middle of the heights.
  ASSERT_TRUE(WriteWholeFile(Path("cut.dmf"), whole.substr(0, DMF_HEADER_BYTES + 20)));
  ResetWorkGridState();
  snprintf(gWorkFilePath, sizeof gWorkFilePath, "%s", Path("cut.dmf").c_str());
  gWorkFileGiven = 1;
  Command(IDM_WORK_LOAD);
  EXPECT_EQ(gWorkState, WORK_STATE_EMPTY);
}

TEST_F(WorkCommandTest, NcSelectionFindsTheNameWithNcAppended) {
  ASSERT_TRUE(WriteWholeFile(Path("part.NC"), "%\nG00X0\n%\n"));
  snprintf(gNcDir, sizeof gNcDir, "%s", folder_.c_str());
  snprintf(gNcFilePath, sizeof gNcFilePath, "%s", "part");
  gNcFileGiven = 1;
  gWorkFileGiven = 1;  // a work came with it: no question, no data check
  EXPECT_EQ(Command(IDM_NC_SELECT), 0);
  EXPECT_EQ(std::string(gNcFilePath), Path("part.NC"));
  EXPECT_EQ(gNcSelected, 1);
  EXPECT_EQ(gNcErrorCode, 0);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  EXPECT_EQ(Command(IDM_NC_SELECT), 0);
  EXPECT_EQ(gNcSelected, 2);
}

TEST_F(WorkCommandTest, MissingNcFileOfAnExitingRunIsLoggedAndEndsTheProgram) {
  snprintf(gNcFilePath, sizeof gNcFilePath, "%s", "nothere.nc");
  gNcFileGiven = 1;
  gCommandLineRunMode = 6;
  EXPECT_EQ(Command(IDM_NC_SELECT), 1);
  EXPECT_EQ(gNcErrorCode, NC_ERROR_FILE_MISSING);
  EXPECT_EQ(gCommandLineRunMode, -1);
  EXPECT_EQ(gNcSelected, 0);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  EXPECT_NE(ReadLog().find("nothere.nc - The NC data does not exist.\n"), std::string::npos) << ReadLog();
  ASSERT_EQ(gSent.size(), 1u);
  EXPECT_EQ(gSent[0].message, (uint32_t)JOB_WM_DESTROY);
}

TEST_F(WorkCommandTest, MissingNcFileOfAnInteractiveRunShowsTheMessage) {
  snprintf(gNcFilePath, sizeof gNcFilePath, "%s", "nothere.nc");
  gNcFileGiven = 1;
  gCommandLineRunMode = 2;
  EXPECT_EQ(Command(IDM_NC_SELECT), 1);
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "The NC data does not exist.");
  EXPECT_STREQ(GetRecordedMessageBox(0)->text, "nothere.nc");
  EXPECT_TRUE(gSent.empty());
}

}  // namespace
