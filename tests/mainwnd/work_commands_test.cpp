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
#include "../work/stl_test_support.h"
#include "app/batch_job.h"
#include "app/command_line.h"
#include "app/command_report.h"
#include "app/progress.h"
#include "defs/controller.h"
#include "defs/define_settings.h"
#include "defs/settings.h"
#include "defs/text_fields.h"
#include "mainwnd/commands.h"
#include "mainwnd/main_window.h"
#include "mainwnd/nc_commands.h"
#include "mainwnd/run_driver.h"
#include "mainwnd/work_commands.h"
#include "mainwnd/work_define.h"
#include "nc/interpreter.h"
#include "nc/nc_source.h"
#include "test_support.h"
#include "view/input_state.h"
#include "work/dmf.h"
#include "work/model_load.h"
#include "work/work_grid.h"
#include "work_command_support.h"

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
    ResetWorkCommandTestState();
    gNcErrorCode = 0;
    gNcSelected = 0;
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
  // A 5 x 5 block at pitch 1, no message shown yet: the model a refused
  // definition must leave.
  void LoadSmallBlock() {
    ResetGridTestState();
    ClearRecordedMessageBoxes();
    gWorkPitchSetting = 1.0;
    GiveBox(0, 0, 0, 4, 4, 2);
    ASSERT_EQ(Command(IDM_WORK_LOAD), 0);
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

TEST_F(WorkCommandTest, BlocksNoGridCanHoldAreRefusedBeforeAnythingChanges) {
  const char *const wide = "Too many nodes on one side of the work (at most 32767).";
  const char *const over = "Memory over! Try again!";
  struct Case {
    const char *name;
    double extentX, extentY, pitch;
    const char *text;
  } cases[] = {
      // 65,536 x 65,537 nodes: past 2^32, where a 32-bit count wraps.
      {"-D (655.35,655.36,..) -P (0.01,..)", 655.35, 655.36, 0.01, wide},
      // 23,170 x 23,171 nodes: each side fits the view, the whole passes
      // the cap of 2^29 - 1.
      {"just past the cap", 23169, 23170, 1, over},
      {"a side past any count", 1e300, 10, 1, wide},
      {"a side that is not a number", std::nan(""), 10, 1, wide},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The model that is there before stays, with its pitch.
    LoadSmallBlock();
    ASSERT_EQ(gWorkState, WORK_STATE_UNIFORM);
    gWorkPitchSetting = c.pitch;
    GiveBox(0, 0, -240, c.extentX, c.extentY, -200);
    EXPECT_EQ(Command(IDM_WORK_LOAD), 0);
    EXPECT_EQ(gWorkState, WORK_STATE_UNIFORM);
    EXPECT_EQ(gGridCountX, 5);
    EXPECT_EQ(gGridCellCount, 25);
    EXPECT_DOUBLE_EQ(gWorkPitch, 1.0);
    EXPECT_NE(gHeights, nullptr);
    ASSERT_EQ(CountRecordedMessageBoxes(), 1);
    EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "Work Size");
    EXPECT_STREQ(GetRecordedMessageBox(0)->text, c.text);
  }
}

// A block reaching past 999999 mm from the zero point is refused before
// anything changes (a run through a block 10^30 mm tall would step for
// ever); so is a small block whose far sides a coarse pitch puts there (the
// grid has at least two nodes a side). The limit itself is a block.
TEST_F(WorkCommandTest, BlocksBeyondAnyMachineAreRefusedBeforeAnythingChanges) {
  const char *const far = "The block reaches farther than 999999 mm from the zero point.";
  struct Case {
    const char *name;
    double box[6];
    double pitch;
    const char *text;  // null: defined
  } cases[] = {
      {"-D (120,80,1e30,0,0,-240)", {0, 0, -240, 120, 80, 1e30}, 1, far},
      // The grid_move fuzzer's block: both Y corners read as 4.4e48.
      {"Y corners at 4.4e48", {0, 4.4e48, -1, 10, 4.4e48, 5}, 1, far},
      {"a bottom 1e7 below", {0, 0, -1e7, 10, 10, 0}, 1, far},
      {"X from -1000000", {-1000000, 0, -10, -999990, 10, 0}, 1, far},
      // 120 x 80 at pitch 1e23 (a pitch field's 1e30 cut to 24 digits):
      // 2 x 2 nodes, the far sides at X 1e23 and Y 1e23.
      {"pitch 1e23", {0, 0, -240, 120, 80, -200}, 1e23, far},
      // 2 x 2 nodes: the far side X 999980 + 10 within, Y 999995 + 10 past it.
      {"pitch 10 from Y 999995", {999980, 999995, -10, 999985, 999995.5, 0}, 10, far},
      {"at the limit", {999989, -999999, -999999, 999999, -999989, 999999}, 1, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    LoadSmallBlock();
    const double *b = c.box;
    gWorkPitchSetting = c.pitch;
    GiveBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    EXPECT_EQ(Command(IDM_WORK_LOAD), 0);
    if (!c.text) {
      EXPECT_EQ(gGridCountX, 11);
      EXPECT_DOUBLE_EQ(gWorkTopZ, b[5]);
      EXPECT_EQ(CountRecordedMessageBoxes(), 0);
      continue;
    }
    // The model before stays.
    EXPECT_EQ(gWorkState, WORK_STATE_UNIFORM);
    EXPECT_EQ(gGridCountX, 5);
    EXPECT_DOUBLE_EQ(gWorkTopZ, 2.0);
    EXPECT_DOUBLE_EQ(gWorkPitch, 1.0);
    ASSERT_EQ(CountRecordedMessageBoxes(), 1);
    EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "Work Size");
    EXPECT_STREQ(GetRecordedMessageBox(0)->text, c.text);
  }
}

TEST_F(WorkCommandTest, ControlPointOfALoadIsHeldInTheOffsetInForce) {
  struct Case {
    const char *name;
    int mode;
    double before[3];        // the offset in force before the load
    double controlPoint[3];  // before the load, in that offset
    double want[3];          // after the load, in G54
  } cases[] = {
      {"box top", 0, {5, 0, -200}, {0, 0, 0}, {-5, 0, 0}},
      {"box top, offset new at the load", 0, {0, 0, 0}, {7, 7, 7}, {-5, 0, 0}},
      {"specified point", 2, {5, 0, -200}, {0, 0, 0}, {-5, 0, 300}},
      {"current, raised to the top", 1, {0, 0, 0}, {10, 10, -250}, {5, 10, 0}},
      {"current, above the top", 1, {0, 0, 0}, {10, 10, -150}, {5, 10, 50}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    memset(gWorkOffsets, 0, sizeof gWorkOffsets);
    gWorkOffsets[1][0] = 5, gWorkOffsets[1][2] = -200;
    gLoadControlPointMode = c.mode;
    gLoadSpecifiedPoint[0] = gLoadSpecifiedPoint[1] = 0, gLoadSpecifiedPoint[2] = 100;
    for (int a = 0; a < 3; a++) {
      gActiveWorkOffset[a] = c.before[a];
      gControlPoint[a] = c.controlPoint[a];
    }
    gWorkPitchSetting = 1.0;
    GiveBox(0, 0, -240, 120, 80, -200);
    EXPECT_EQ(Command(IDM_WORK_LOAD), 0);
    for (int a = 0; a < 3; a++) {
      EXPECT_DOUBLE_EQ(gActiveWorkOffset[a], gWorkOffsets[1][a]) << a;
      EXPECT_DOUBLE_EQ(gControlPoint[a], c.want[a]) << a;
    }
  }
  memset(gWorkOffsets, 0, sizeof gWorkOffsets);
  memset(gActiveWorkOffset, 0, sizeof gActiveWorkOffset);
  gLoadControlPointMode = 0;
}

// A basic model read onto one work's grid, then a larger work given: the
// basic heights held belong to the old nodes. The difference paint must read
// the model again onto the new grid (a 5 x 5 model at 2 over 0 ... 4 of a
// 9 x 9 block at 3: PLUS on those 25 nodes, no data elsewhere); with the
// old 25 heights it read past them and marked by index.
TEST_F(WorkCommandTest, ABasicModelHeldForAnotherGridIsReadAgainOntoTheNewOne) {
  gWorkPitchSetting = 1.0;
  GiveBox(0, 0, 0, 4, 4, 2);
  ASSERT_EQ(Command(IDM_WORK_LOAD), 0);
  ASSERT_EQ(SaveDmfFile("basic.dmf"), 1);
  snprintf(gBasicModelPath, sizeof gBasicModelPath, "basic.dmf");
  ASSERT_EQ(LoadBasicOrMergeModel(nullptr, gBasicModelPath, &gBasicHeights), 1);
  GiveBox(0, 0, 0, 8, 8, 3);
  ASSERT_EQ(Command(IDM_WORK_LOAD), 0);
  ASSERT_EQ(gGridCellCount, 81);
  gDifferenceArea = 1, gDifferenceMargin = 0.05, gDifferenceDirection = 0;
  gDifferencePenColor = 0, gDifferenceOffset = 0.0, gDifferenceRecolor = 1;
  gBatchDiffPaint = 1;
  EXPECT_EQ(Command(IDM_WORK_DIFFERENCE_PAINT), 0);
  gBatchDiffPaint = 0;
  for (int row = 0; row < 9; row++)
    for (int col = 0; col < 9; col++)
      EXPECT_EQ(gCellAttrs[row * 9 + col] & 1, col <= 4 && row <= 4 ? 1 : 0) << col << "," << row;
  gBasicModelPath[0] = 0;
}

// "STL CHECK": the facets are drawn over the view of the loaded model. The
// view's redraw paints the whole client, so the outlines come after it;
// drawn before, they were gone the moment the model was shown.
std::vector<std::string> gViewSteps;
void RecordRedraw() { gViewSteps.push_back("redraw"); }
void RecordWireframe(int32_t kind, const char *path) {
  const char *name = strrchr(path, '/') ? strrchr(path, '/') + 1 : strrchr(path, '\\') ? strrchr(path, '\\') + 1 : path;
  gViewSteps.push_back(std::string("wireframe ") + std::to_string(kind) + " " + name);
}

TEST_F(WorkCommandTest, StlCheckDrawsTheFacetsOverTheRedrawnView) {
  ASSERT_TRUE(WriteWholeFile("part.stl", TextStl(BoxFacets(0, 0, 0, 4, 3, 2))));
  const CommandHooks commandHooks = gCommandHooks;
  const WorkDefineHooks defineHooks = gWorkDefineHooks;
  gCommandHooks.redrawWork = RecordRedraw;
  gWorkDefineHooks.drawStlWireframe = RecordWireframe;
  gStlCheck = 1;
  gViewSteps.clear();
  snprintf(gWorkFilePath, sizeof gWorkFilePath, "part.stl");
  gWorkFileGiven = 1;
  EXPECT_EQ(Command(IDM_WORK_LOAD), 0);
  gStlCheck = 0;
  gCommandHooks = commandHooks;
  gWorkDefineHooks = defineHooks;
  EXPECT_EQ(gWorkState, WORK_STATE_MODIFIED);
  const std::vector<std::string> want = {"redraw", "wireframe 2 part.stl"};
  EXPECT_EQ(gViewSteps, want);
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

  // "表" ends in the trail byte 0x5C: a bare name all the same.
  snprintf(gWorkOutputPath, sizeof gWorkOutputPath, "%s", "\x95\x5C.dmf");
  EXPECT_EQ(Command(IDM_WORK_SAVE, 1), 0);
  EXPECT_EQ(gSaveResult, 1);
  EXPECT_EQ(std::string(gWorkOutputPath), Path("\x95\x5C.dmf"));
}

// A job's output name decides the writer before the format does: ".STL"
// writes STL whatever the format, another suffix writes DMF although the
// format asked for STL.
TEST_F(WorkCommandTest, BatchSaveSuffixWinsOverTheFormat) {
  gWorkPitchSetting = 1.0;
  GiveBox(0, 0, 0, 3, 2, 10);
  ASSERT_EQ(Command(IDM_WORK_LOAD), 0);
  snprintf(gWorkOutputPath, sizeof gWorkOutputPath, "%s", "ref.dmf");
  Command(IDM_WORK_SAVE, 1);
  ASSERT_EQ(gSaveResult, 1);

  snprintf(gWorkOutputPath, sizeof gWorkOutputPath, "%s", "w.STL");
  Command(IDM_WORK_SAVE, 1);
  ASSERT_EQ(gSaveResult, 1);
  EXPECT_EQ(gSaveKind, 1);
  // Binary STL: an 80-byte header, the facet count, 50 bytes per facet.
  const std::string stl = ReadWholeFile(Path("w.STL"));
  ASSERT_GT(stl.size(), 84u);
  uint32_t facets = 0;
  memcpy(&facets, stl.data() + 80, 4);
  EXPECT_GT(facets, 0u);
  EXPECT_EQ(stl.size(), 84u + 50u * facets);

  snprintf(gWorkOutputPath, sizeof gWorkOutputPath, "%s", "w.dat");
  Command(IDM_WORK_SAVE, 2);
  ASSERT_EQ(gSaveResult, 1);
  EXPECT_EQ(ReadWholeFile(Path("w.dat")), ReadWholeFile(Path("ref.dmf")));
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

// Every save that writes nothing says why, in a message (interactive) or
// the log (batch), and in the command report the batch job reads.
TEST_F(WorkCommandTest, FailedSavesSayWhyAndAreNotTakenForSaves) {
  enum Fault { NO_FAULT, OPEN_FAILS_ONCE, NOTHING_OPENS, NO_WORK };
  struct Case {
    const char *name;
    int kind;
    Fault fault;
    const char *caption;  // null: no message
    const char *textHas;
    const char *reasonHas;
  } cases[] = {
      {"no\\such\\folder\\w.dmf", 1, NO_FAULT, "Write Error", "The folder does not exist: ",
       "The folder does not exist: "},
      // The folder takes no new file: a write-protected folder.
      {"w.dmf", 1, NOTHING_OPENS, "Write Error", "No file can be created in the folder (write-protected?): ",
       "No file can be created"},
      // The folder takes files, yet the work was not written: the disk.
      // The file is named: the box is as wide as its text, and the caption
      // alone was cut away.
      {"w.dmf", 1, OPEN_FAILS_ONCE, "Disk Over?", "Write Error\n", "Disk Over?: Write Error: "},
      {"w.dmf", 1, NO_WORK, "PAXLOM2000", "There is no work model to save.", "There is no work model to save."},
      {"w.dmfz", 1, NO_FAULT, "Compress DMF?", "Please run on Windows 8 or later.", "Compress DMF?"},
      // Exports fail as saves do.
      {"w.stl", 2, OPEN_FAILS_ONCE, "Disk Over?", "Write Error\n", "Disk Over?: Write Error: "},
      {"no\\such\\folder\\w.wrl", 6, NO_FAULT, "Write Error", "The folder does not exist: ",
       "The folder does not exist: "},
      {"w.dmf", 7, NO_FAULT, nullptr, nullptr, "no save plug-in in slot 1: "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gWorkPitchSetting = 1.0;
    GiveBox(0, 0, 0, 3, 2, 10);
    ASSERT_EQ(Command(IDM_WORK_LOAD), 0);
    if (c.fault == NO_WORK) gWorkState = WORK_STATE_EMPTY;  // a load that failed
    ClearRecordedMessageBoxes();
    snprintf(gWorkOutputPath, sizeof gWorkOutputPath, "%s", c.name);
    gSaveResult = 1;
    if (c.fault == OPEN_FAILS_ONCE) SetOpenStreamFault(0, 0);
    if (c.fault == NOTHING_OPENS) SetOpenStreamFault(0, 1);
    BeginCommandReport();
    Command(IDM_WORK_SAVE, c.kind);
    SetOpenStreamFault(-1, 0);
    EXPECT_NE(gSaveResult, 1);
    EXPECT_EQ(gCommandReport.outcome, COMMAND_FAILED);
    EXPECT_NE(std::string(gCommandReport.reason).find(c.reasonHas), std::string::npos) << gCommandReport.reason;
    EndCommandReport();
    EXPECT_FALSE(FileExists(Path("w.dmf").c_str()));
    EXPECT_FALSE(FileExists(Path("paxlom_write_test.tmp").c_str()));
    if (!c.caption) {
      EXPECT_EQ(CountRecordedMessageBoxes(), 0);
      continue;
    }
    ASSERT_EQ(CountRecordedMessageBoxes(), 1);
    EXPECT_STREQ(GetRecordedMessageBox(0)->caption, c.caption);
    const std::string text = GetRecordedMessageBox(0)->text;
    EXPECT_NE(text.find(c.textHas), std::string::npos) << text;
    if (c.fault == OPEN_FAILS_ONCE) {
      EXPECT_EQ(text.substr(text.size() - strlen(c.name)), c.name) << text;
    }
  }
  EXPECT_FALSE(FileExists("tmp.dmf"));
  // A save that works says so.
  snprintf(gWorkOutputPath, sizeof gWorkOutputPath, "%s", "w.dmf");
  BeginCommandReport();
  Command(IDM_WORK_SAVE, 1);
  EXPECT_EQ(gCommandReport.outcome, COMMAND_DONE);
  EndCommandReport();
  EXPECT_TRUE(FileExists(Path("w.dmf").c_str()));
  snprintf(gWorkOutputPath, sizeof gWorkOutputPath, "%s", "w.stl");
  BeginCommandReport();
  Command(IDM_WORK_SAVE, 3);
  EXPECT_EQ(gCommandReport.outcome, COMMAND_DONE);
  EXPECT_EQ(gSaveResult, 1);
  EndCommandReport();
  EXPECT_TRUE(FileExists(Path("w.stl").c_str()));
}

// A model the user made read-only is kept, and the message says why: it
// read "Disk Over?" though the disk had room.
TEST_F(WorkCommandTest, ReadOnlyTargetIsToldAsSuch) {
  gWorkPitchSetting = 1.0;
  GiveBox(0, 0, 0, 3, 2, 10);
  ASSERT_EQ(Command(IDM_WORK_LOAD), 0);
  ASSERT_TRUE(WriteWholeFile(Path("w.dmf"), "kept"));
  SetReadOnly(Path("w.dmf"), true);
  ClearRecordedMessageBoxes();
  snprintf(gWorkOutputPath, sizeof gWorkOutputPath, "%s", "w.dmf");
  BeginCommandReport();
  Command(IDM_WORK_SAVE, 1);
  EXPECT_EQ(gCommandReport.outcome, COMMAND_FAILED);
  EXPECT_EQ(std::string(gCommandReport.reason), "The file is read-only: " + Path("w.dmf"));
  EndCommandReport();
  SetReadOnly(Path("w.dmf"), false);
  EXPECT_EQ(ReadWholeFile(Path("w.dmf")), "kept");
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "Write Error");
  EXPECT_EQ(std::string(GetRecordedMessageBox(0)->text), "The file is read-only: " + Path("w.dmf"));
}

// A folder named with forward slashes (as scripts write -O) is missing all
// the same: not a full disk.
TEST_F(WorkCommandTest, BatchModeSaveFailureGoesToTheLogNotAMessageBox) {
  gWorkPitchSetting = 1.0;
  GiveBox(0, 0, 0, 3, 2, 10);
  ASSERT_EQ(Command(IDM_WORK_LOAD), 0);
  gBatchMode = 1;
  for (const char *output : {"no\\such\\folder\\w.dmf", "no/such/folder/w.dmf"}) {
    SCOPED_TRACE(output);
    RemoveFile(Path("paxlom.log").c_str());
    snprintf(gWorkOutputPath, sizeof gWorkOutputPath, "%s", output);
    Command(IDM_WORK_SAVE, 1);
    EXPECT_EQ(gSaveResult, 0);
    EXPECT_EQ(CountRecordedMessageBoxes(), 0);
    CloseLogFile();
    // A bare name is joined to the work folder first.
    std::string log = ReadLog();
    EXPECT_NE(log.find("Write Error: The folder does not exist: "), std::string::npos) << log;
    EXPECT_NE(log.find("no\\such\\folder\n"), std::string::npos) << log;
  }
}

TEST_F(WorkCommandTest, MissingGivenWorkFileFailsTheLoadAndSaysWhy) {
  struct Case {
    int runMode;
    bool logged;  // an exiting run writes the log; otherwise a message box
  } cases[] = {{5, true}, {6, true}, {2, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.runMode);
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

// Where a given work file is looked for: the work folder (or the current
// one) first; the program folder's copy only with consent, and never in
// batch mode. The work folder may be the program folder itself.
TEST_F(WorkCommandTest, GivenWorkFileIsTakenFromTheWorkFolderBeforeTheProgramFolder) {
  enum Place { WORK_FOLDER, PROGRAM_FOLDER, BOTH, SAME_FOLDER };
  struct Case {
    const char *what;
    Place place;
    int batch;
    int answer;  // to the question; 0: no question expected
    int loaded;
    const char *from;  // the folder the model came from, or the reason of the failure
  } cases[] = {
      {"in the work folder", WORK_FOLDER, 0, 0, 1, "work"},
      {"in both: the work folder's", BOTH, 0, 0, 1, "work"},
      {"the work folder is the program folder", SAME_FOLDER, 1, 0, 1, "prog"},
      {"only in the program folder, taken", PROGRAM_FOLDER, 0, MSGBOX_ANSWER_YES, 1, "prog"},
      {"only in the program folder, refused", PROGRAM_FOLDER, 0, MSGBOX_ANSWER_NO, 0, "copy was refused: "},
      {"only in the program folder, batch", PROGRAM_FOLDER, 1, 0, 0, "found only in the program folder"},
  };
  MakeFolder(Path("work"));
  MakeFolder(Path("prog"));
  // One saved block, copied where each case wants it.
  gWorkPitchSetting = 1.0;
  GiveBox(0, 0, 0, 3, 2, 10);
  ASSERT_EQ(Command(IDM_WORK_LOAD), 0);
  snprintf(gWorkOutputPath, sizeof gWorkOutputPath, "%s", Path("block.dmf").c_str());
  Command(IDM_WORK_SAVE, 1);
  std::string block = ReadWholeFile(Path("block.dmf"));
  ASSERT_FALSE(block.empty());
  RemoveFile(Path("block.dmf").c_str());
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    RemoveFile(Path("work\\w.dmf").c_str());
    RemoveFile(Path("prog\\w.dmf").c_str());
    if (c.place == WORK_FOLDER || c.place == BOTH) WriteWholeFile(Path("work\\w.dmf"), block);
    if (c.place != WORK_FOLDER) WriteWholeFile(Path("prog\\w.dmf"), block);
    snprintf(gDmfDir, sizeof gDmfDir, "%s", Path(c.place == SAME_FOLDER ? "prog\\" : "work\\").c_str());
    snprintf(gProgramDir, sizeof gProgramDir, "%s", Path("prog\\").c_str());
    snprintf(gWorkFilePath, sizeof gWorkFilePath, "%s", "w.dmf");
    gWorkFileGiven = 1;
    gBatchMode = c.batch;
    ClearRecordedMessageBoxes();
    if (c.answer) QueueMessageBoxAnswer(c.answer);
    BeginCommandReport();
    Command(IDM_WORK_LOAD);
    EXPECT_EQ(CountRecordedMessageBoxes(), c.answer ? 1 : 0);
    if (c.answer) {
      EXPECT_STREQ(GetRecordedMessageBox(0)->text, "Is the one of the program side folder acceptable?");
    }
    if (c.loaded) {
      EXPECT_EQ(gCommandReport.outcome, COMMAND_DONE);
      EXPECT_EQ(std::string(gWorkFilePath), Path(std::string(c.from) + "\\w.dmf"));
      EXPECT_NE(gWorkState, WORK_STATE_EMPTY);
    } else {
      EXPECT_EQ(gCommandReport.outcome, COMMAND_FAILED);
      EXPECT_NE(std::string(gCommandReport.reason).find(c.from), std::string::npos) << gCommandReport.reason;
    }
    EndCommandReport();
  }
  gBatchMode = 0;
  gProgramDir[0] = 0;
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

int gViewClears = 0;
void CountViewClear() { gViewClears++; }

// A dropped file refused before anything changed keeps the model and its
// picture; one whose body gave the model up leaves no picture of it.
TEST_F(WorkCommandTest, RefusedDropKeepsThePictureOnlyOfAModelStillThere) {
  LoadSmallBlock();
  snprintf(gWorkOutputPath, sizeof gWorkOutputPath, "%s", "w.dmf");
  Command(IDM_WORK_SAVE, 1);
  ASSERT_EQ(gSaveResult, 1);
  std::string dmf = ReadWholeFile(Path("w.dmf"));
  std::string nan = dmf;
  const float bad = std::nanf("");
  memcpy(&nan[DMF_HEADER_BYTES], &bad, sizeof bad);
  ASSERT_TRUE(WriteWholeFile(Path("plain.dmfz"), dmf));
  ASSERT_TRUE(WriteWholeFile(Path("nan.dmf"), nan));
  ASSERT_TRUE(WriteWholeFile(Path("junk.stl"), std::string("nothing to read here\n")));
  struct Case {
    const char *name, *text;
    int kept;
  } cases[] = {
      {"junk.stl", "Data Destroyed!", 1},
      {"plain.dmfz", "Broken Data?", 1},
      {"nan.dmf", "Broken Data?", 0},
  };
  const WorkDefineHooks hooks = gWorkDefineHooks;
  gWorkDefineHooks.clearView = CountViewClear;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    LoadSmallBlock();
    gWorkFileGiven = 0;
    gViewClears = 0;
    snprintf(gWorkFilePath, sizeof gWorkFilePath, "%s", Path(c.name).c_str());
    gFileCommandBusy = 1;
    Command(IDM_WORK_LOAD);
    ASSERT_EQ(CountRecordedMessageBoxes(), 1);
    EXPECT_STREQ(GetRecordedMessageBox(0)->text, c.text);
    EXPECT_EQ(gWorkState, c.kept ? WORK_STATE_UNIFORM : WORK_STATE_EMPTY);
    if (c.kept) {
      EXPECT_EQ(gGridCountX, 5);
    }
    EXPECT_EQ(gViewClears, c.kept ? 0 : 1);
  }
  gWorkDefineHooks = hooks;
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

namespace {

// A program or work that is there but does not open (a CAM post still
// writing it, or another program, holds it without sharing) is not called
// missing.
TEST_F(WorkCommandTest, GivenFileThatIsThereButDoesNotOpenIsNotCalledMissing) {
  struct Case {
    const char *name;
    int work;  // a work file; else an NC program
    int runMode;
    const char *reason;
    const char *caption;  // null: no box (the log tells it)
  } cases[] = {
      {"held.nc", 0, 2, "The NC data cannot be opened.: held.nc", "The NC data cannot be opened."},
      {"held.nc", 0, 6, "The NC data cannot be opened.: held.nc", nullptr},
      {"nothere.nc", 0, 2, "The NC data does not exist.: nothere.nc", "The NC data does not exist."},
      {"held.dmf", 1, 2, "The Work data cannot be opened.: held.dmf", "The Work data cannot be opened."},
      {"held.dmf", 1, 6, "The Work data cannot be opened.: held.dmf", nullptr},
      {"gone.dmf", 1, 2, "The Work data does not exist.: gone.dmf", "The Work data does not exist."},
  };
  ASSERT_TRUE(WriteWholeFile(Path("held.nc"), "%\nG00X1.\nM30\n"));
  ASSERT_TRUE(WriteWholeFile(Path("held.dmf"), "not read"));
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ClearRecordedMessageBoxes();
    snprintf(c.work ? gWorkFilePath : gNcFilePath, 260, "%s", c.name);
    (c.work ? gWorkFileGiven : gNcFileGiven) = 1;
    gCommandLineRunMode = c.runMode;
    BeginCommandReport();
    SetOpenStreamFault(0, 1);
    EXPECT_EQ(Command(c.work ? IDM_WORK_LOAD : IDM_NC_SELECT), 1);
    SetOpenStreamFault(-1, 0);
    if (!c.work) {
      EXPECT_EQ(gNcErrorCode, NC_ERROR_FILE_MISSING);
    }
    EXPECT_STREQ(gCommandReport.reason, c.reason);
    EndCommandReport();
    gWorkFileGiven = gNcFileGiven = 0;
    if (!c.caption) {
      EXPECT_EQ(CountRecordedMessageBoxes(), 0);
      continue;
    }
    ASSERT_EQ(CountRecordedMessageBoxes(), 1);
    EXPECT_STREQ(GetRecordedMessageBox(0)->caption, c.caption);
    EXPECT_STREQ(GetRecordedMessageBox(0)->text, c.name);
  }
}

}  // namespace
