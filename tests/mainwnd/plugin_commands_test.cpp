// The commands that hand the work to a plug-in, with the test plug-ins: the
// mod plug-in's edit (in place, with other counts and pitch, refused when
// its grid does not fit the buffers, cancelled), and a save plug-in's file
// read back by the load plug-in (with their refusals).
#include "mainwnd/plugin_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "../../resources/resource.h"
#include "../app/command_line_support.h"
#include "../work/grid_test_support.h"
#include "app/batch_job.h"
#include "app/command_line.h"
#include "app/command_report.h"
#include "app/plugin_loader.h"
#include "defs/define_settings.h"
#include "mainwnd/commands.h"
#include "mainwnd/main_window.h"
#include "mainwnd/view_keys.h"  // gStartControlPoint
#include "mainwnd/work_commands.h"
#include "nc/interpreter.h"
#include "plugin_test_support.h"
#include "work/model_load.h"
#include "work/snapshot.h"
#include "work/work_grid.h"

namespace {

void Ignore(void *, uint32_t, uintptr_t, intptr_t) {}
const CommandSink kNoWindow = {Ignore, nullptr};

class PluginCommandTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetGridTestState();
    ResetCommandLineState();
    ResetWorkCommandState();
    ResetMainWindowState();
    ResetPluginLoaderState();
    ResetPluginCommandState();
    gEnglishUi = 1;
    gLoadControlPointMode = 0;
    gDmfDir[0] = 0;
    snprintf(gStartDmfDir, sizeof gStartDmfDir, "%s", folder_.c_str());
    gWindowSink = &kNoWindow;
  }
  void TearDown() override {
    gWindowSink = nullptr;
    UnloadPluginLibraries();
    ResetPluginLoaderState();
    ResetWorkGridState();
    ScratchFolderTest::TearDown();
  }
  void LoadPlugins(std::initializer_list<std::pair<const char *, const char *>> copies) {
    for (const auto &c : copies) ASSERT_TRUE(CopyTestPlugin(c.first, folder_, c.second)) << c.second;
    LoadPluginLibrariesFrom(folder_.c_str());
    InitPluginsAndMenus(nullptr, nullptr, 1);
  }
  // A block of nx x ny nodes from (x0, y0) at the pitch, base 0, top 10.
  void Block(int nx, int ny, double pitch, double x0 = 0, double y0 = 0) {
    gWorkPitchSetting = pitch;
    gWorkBoxMin[0] = x0, gWorkBoxMin[1] = y0, gWorkBoxMin[2] = 0;
    gWorkBoxMax[0] = x0 + (nx - 1) * pitch, gWorkBoxMax[1] = y0 + (ny - 1) * pitch, gWorkBoxMax[2] = 10;
    gWorkFilePath[0] = 0;
    gWorkFileGiven = 1;
    ASSERT_EQ(Step(IDM_WORK_LOAD), COMMAND_DONE);
    ASSERT_EQ(gGridCountX, nx);
    ASSERT_EQ(gGridCountY, ny);
  }
  // One command as a job step: its report's outcome.
  int Step(int id, intptr_t lParam = 0) {
    BeginCommandReport();
    intptr_t result = 0;
    EXPECT_TRUE(DispatchMainCommand(nullptr, (uintptr_t)id, lParam, &result)) << id;
    int outcome = gCommandReport.outcome;
    reason_ = gCommandReport.reason;
    EndCommandReport();
    return outcome;
  }
  std::string reason_;
};

TEST_F(PluginCommandTest, ModPluginEditsTheWorkInPlaceAndTheEditCanBeUndone) {
  LoadPlugins({{"pxtest_mod", "pxmod"}});
  Block(4, 3, 1.0);
  EXPECT_EQ(Step(IDM_MOD_PLUGIN_1), COMMAND_DONE) << reason_;
  for (int i = 0; i < 12; i++) {
    EXPECT_FLOAT_EQ(gHeights[i], 9.0f) << i;
    EXPECT_EQ(gCellAttrs[i] & 1, 1) << i;
  }
  // Painted nodes: the model is no plain block any more, its top is 9.
  EXPECT_EQ(gWorkState, WORK_STATE_MODIFIED);
  EXPECT_DOUBLE_EQ(gWorkTopZ, 9.0);
  EXPECT_EQ(PluginLog(gModPlugins[0].module), "INIT MENUITEM PARAMETER MODWORK");
  SwapWorkSnapshot();
  EXPECT_FLOAT_EQ(gHeights[5], 10.0f);
}

// Every second node at twice the pitch: 5 x 3 nodes at pitch 1 become 3 x 2
// at pitch 2, and everything that follows the grid follows.
TEST_F(PluginCommandTest, ModPluginMayChangeTheCountsAndThePitchWithinTheBuffers) {
  LoadPlugins({{"pxtest_mod", "pxmod"}});
  Block(5, 3, 1.0, 10, 20);
  for (int i = 0; i < 15; i++) gHeights[i] = (float)i;  // node (c, r) holds 5r + c
  gMovePitchAuto = 1;
  gMovePitchFactor = 0.5;
  SetPluginMode(gModPlugins[0].module, 1);
  ASSERT_EQ(EnsureBasicModelGrid(), 1);  // basic heights on the 5 x 3 nodes
  EXPECT_EQ(Step(IDM_MOD_PLUGIN_1), COMMAND_DONE) << reason_;
  EXPECT_EQ(gBasicHeights, nullptr);  // read again onto the new grid when wanted
  EXPECT_EQ(gGridCountX, 3);
  EXPECT_EQ(gGridCountY, 2);
  EXPECT_EQ(gGridLastX, 2);
  EXPECT_EQ(gGridLastY, 1);
  EXPECT_EQ(gGridCellCount, 6);
  EXPECT_DOUBLE_EQ(gWorkPitch, 2.0);
  EXPECT_DOUBLE_EQ(gWorkPitchSetting, 2.0);
  EXPECT_DOUBLE_EQ(gMovePitch, 1.0);
  EXPECT_DOUBLE_EQ(gCellArea, 4.0);
  EXPECT_DOUBLE_EQ(gCellCoord[2], 4.0);
  EXPECT_DOUBLE_EQ(gWorkOriginX, 10.0);
  EXPECT_DOUBLE_EQ(gWorkMaxX, 14.0);
  EXPECT_DOUBLE_EQ(gWorkMaxY, 22.0);
  const float kept[6] = {0, 2, 4, 10, 12, 14};  // nodes (0,0) (2,0) (4,0) (0,2) (2,2) (4,2)
  for (int i = 0; i < 6; i++) EXPECT_FLOAT_EQ(gHeights[i], kept[i]) << i;
  EXPECT_DOUBLE_EQ(gWorkTopZ, 14.0);
  EXPECT_EQ(gWorkState, WORK_STATE_MODIFIED);
}

TEST_F(PluginCommandTest, ModPluginGridThatDoesNotFitIsRefusedAndTheWorkPutBack) {
  LoadPlugins({{"pxtest_mod", "pxmod"}});
  Block(4, 3, 1.0);
  SetPluginMode(gModPlugins[0].module, 2);  // writes its edit, then claims 1004 x 3 nodes
  ClearRecordedMessageBoxes();
  EXPECT_EQ(Step(IDM_MOD_PLUGIN_1), COMMAND_FAILED);
  EXPECT_NE(reason_.find("1004 x 3 nodes"), std::string::npos) << reason_;
  EXPECT_EQ(gGridCountX, 4);
  EXPECT_EQ(gGridCellCount, 12);
  for (int i = 0; i < 12; i++) {
    EXPECT_FLOAT_EQ(gHeights[i], 10.0f) << i;
    EXPECT_EQ(gCellAttrs[i], 0) << i;
  }
  EXPECT_EQ(gWorkState, WORK_STATE_UNIFORM);
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_NE(std::string(GetRecordedMessageBox(0)->text).find("does not fit"), std::string::npos);
}

TEST_F(PluginCommandTest, ModPluginHeightThatIsNoNumberIsRefusedAndTheWorkPutBack) {
  LoadPlugins({{"pxtest_mod", "pxmod"}});
  Block(4, 3, 1.0);
  SetPluginMode(gModPlugins[0].module, 5);  // lowers every node, then leaves node 2 NaN
  ClearRecordedMessageBoxes();
  EXPECT_EQ(Step(IDM_MOD_PLUGIN_1), COMMAND_FAILED);
  EXPECT_NE(reason_.find("Data Destroyed"), std::string::npos) << reason_;
  for (int i = 0; i < 12; i++) {
    EXPECT_FLOAT_EQ(gHeights[i], 10.0f) << i;
    EXPECT_EQ(gCellAttrs[i], 0) << i;
  }
  EXPECT_EQ(gWorkState, WORK_STATE_UNIFORM);
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->text, "Data Destroyed!");
}

TEST_F(PluginCommandTest, GridsFitOnlyWithinTheAllocatedNodes) {
  Block(10, 4, 1.0);
  struct Case {
    int nx, ny;
    double pitch;
    int fits;
  } cases[] = {
      {10, 4, 1.0, 1}, {4, 10, 1.0, 1},  // the same nodes, turned
      {5, 2, 2.0, 1},  {2, 2, 0.5, 1},  {11, 4, 1.0, 0}, {1, 40, 1.0, 0},
      {10, 4, 0.0, 0}, {10, 4, -1.0, 0}, {10, 4, NAN, 0}, {-10, -4, 1.0, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(PluginGridFits(c.nx, c.ny, c.pitch), c.fits) << c.nx << " x " << c.ny << " at " << c.pitch;
}

TEST_F(PluginCommandTest, ModCommandsThatDoNothingSayWhyToTheJob) {
  LoadPlugins({{"pxtest_mod", "pxmod"}});
  // No work model yet.
  EXPECT_EQ(Step(IDM_MOD_PLUGIN_1), COMMAND_FAILED);
  EXPECT_EQ(PluginLog(gModPlugins[0].module), "INIT MENUITEM");
  Block(4, 3, 1.0);
  struct Case {
    int id, mode;
    const char *reasonHas;
  } cases[] = {
      {IDM_MOD_PLUGIN_2, 0, "no mod plug-in in slot 2"},
      {IDM_MOD_PLUGIN_1, 3, "cancelled"},  // PARAMETER refuses
      {IDM_MOD_PLUGIN_1, 4, "refused"},    // MODWORK refuses
  };
  for (const Case &c : cases) {
    SetPluginMode(gModPlugins[0].module, c.mode);
    EXPECT_EQ(Step(c.id), COMMAND_FAILED) << c.reasonHas;
    EXPECT_NE(reason_.find(c.reasonHas), std::string::npos) << reason_;
    EXPECT_FLOAT_EQ(gHeights[5], 10.0f);
    EXPECT_EQ(gGridCountX, 4);
  }
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

// A plug-in that needs the basic model, without one: "Please select!", the
// edit is not run and the snapshot still holds what undo gave back before
// (the model of the last edit, not the one shown now).
TEST_F(PluginCommandTest, ModPluginWithoutItsBasicModelKeepsTheUndoSnapshot) {
  LoadPlugins({{"pxtest_mod_basic", "pxmod"}});
  Block(4, 3, 1.0);
  SaveWorkSnapshot();
  gHeights[5] = 4.0f;  // cut after the last snapshot
  gBasicModelPath[0] = 0;
  ClearRecordedMessageBoxes();
  EXPECT_EQ(Step(IDM_MOD_PLUGIN_1), COMMAND_FAILED);
  EXPECT_NE(reason_.find("Please select!"), std::string::npos) << reason_;
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "Basic Model");
  EXPECT_STREQ(GetRecordedMessageBox(0)->text, "Please select!");
  EXPECT_EQ(PluginLog(gModPlugins[0].module), "INIT MENUITEM PARAMETER NOBASIC");
  EXPECT_FLOAT_EQ(gHeights[5], 4.0f);
  EXPECT_FLOAT_EQ(GetSnapshotHeights()[5], 10.0f);
}

TEST_F(PluginCommandTest, SavePluginFileLoadsBackThroughTheLoadPlugin) {
  LoadPlugins({{"pxtest_save", "pxsave"}, {"pxtest_load", "pxload"}});
  Block(4, 3, 0.5, 2, 3);
  gHeights[5] = 4.5f;   // node (1, 1)
  gHeights[11] = 7.25f;  // node (3, 2)
  gWorkState = WORK_STATE_MODIFIED;
  snprintf(gWorkOutputPath, sizeof gWorkOutputPath, "%s", "w.pxw");
  EXPECT_EQ(Step(IDM_WORK_SAVE, 7), COMMAND_DONE) << reason_;
  EXPECT_EQ(gSaveResult, 1);
  std::string file = ReadWholeFile(Path("w.pxw"));
  EXPECT_EQ(file.substr(0, file.find_first_of("\r\n")), "PXW 4 3 0.500000 2.000000 3.000000 0.000000 10.000000");
  EXPECT_EQ(PluginLog(gSavePlugins[0].module), "SUFFIX INIT KIND PARAMETER GETSAVELEVEL SAVEWORK");

  Block(2, 2, 1.0);  // another work in between
  snprintf(gWorkFilePath, sizeof gWorkFilePath, "%s", "w.pxw");
  snprintf(gDmfDir, sizeof gDmfDir, "%s", folder_.c_str());
  gWorkFileGiven = 1;
  EXPECT_EQ(Step(IDM_WORK_LOAD), COMMAND_DONE) << reason_;
  EXPECT_EQ(gLoadKind, LOAD_KIND_PLUGIN);
  EXPECT_EQ(gGridCountX, 4);
  EXPECT_EQ(gGridCountY, 3);
  EXPECT_DOUBLE_EQ(gWorkPitch, 0.5);
  EXPECT_DOUBLE_EQ(gWorkOriginX, 2.0);
  EXPECT_DOUBLE_EQ(gWorkOriginY, 3.0);
  EXPECT_DOUBLE_EQ(gWorkMaxX, 3.5);
  EXPECT_FLOAT_EQ(gHeights[5], 4.5f);
  EXPECT_FLOAT_EQ(gHeights[11], 7.25f);
  EXPECT_FLOAT_EQ(gHeights[0], 10.0f);
  EXPECT_DOUBLE_EQ(gWorkTopZ, 10.0);
  EXPECT_EQ(gWorkState, WORK_STATE_MODIFIED);
  // The plug-in's start point (1, 2, 30), also where the I key goes back to.
  const double start[3] = {1, 2, 30};
  for (int a = 0; a < 3; a++) {
    EXPECT_DOUBLE_EQ(gControlPoint[a], start[a]) << a;
    EXPECT_DOUBLE_EQ(gStartControlPoint[a], start[a]) << a;
  }
  EXPECT_EQ(PluginLog(gLoadPlugins[0].module), "SUFFIX INIT KIND PARAMETER STARTPOINT GETWORKSIZE LOADWORK");
}

// The same file as a basic model: read onto the work grid, or refused when
// the plug-in gives a height no DMF could hold (1e20), the model held
// before kept.
TEST_F(PluginCommandTest, BasicModelThroughTheLoadPluginRefusesHeightsBeyondAnyMachine) {
  LoadPlugins({{"pxtest_save", "pxsave"}, {"pxtest_load", "pxload"}});
  Block(4, 3, 1.0);
  gHeights[5] = 4.5f;
  snprintf(gWorkOutputPath, sizeof gWorkOutputPath, "%s", "w.pxw");
  ASSERT_EQ(Step(IDM_WORK_SAVE, 7), COMMAND_DONE) << reason_;
  Block(4, 3, 1.0);
  const std::string path = Path("w.pxw");
  ASSERT_EQ(LoadBasicOrMergeModel(nullptr, path.c_str(), &gBasicHeights), 1);
  ASSERT_NE(gBasicHeights, nullptr);
  EXPECT_FLOAT_EQ(gBasicHeights[5], 4.5f);
  EXPECT_FLOAT_EQ(gBasicHeights[1], 10.0f);
  SetPluginMode(gLoadPlugins[0].module, 4);
  ClearRecordedMessageBoxes();
  EXPECT_EQ(LoadBasicOrMergeModel(nullptr, path.c_str(), &gBasicHeights), 0);
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->text, "Data Destroyed!");
  ASSERT_NE(gBasicHeights, nullptr);
  EXPECT_FLOAT_EQ(gBasicHeights[1], 10.0f);
}

// The interface lets LOADWORK (of the work and of a basic model) and MODWORK
// write a line number per node and SAVEWORK read them: a work without the
// line-number layer ("DATA_LEVEL" 2) hands them memory of their own, where
// it handed them none and the plug-in wrote through a null pointer. Where
// the layer exists it holds what the plug-in wrote.
TEST_F(PluginCommandTest, PluginsGetLineNumbersAlsoWhenTheWorkKeepsNone) {
  LoadPlugins({{"pxtest_save", "pxsave"}, {"pxtest_load", "pxload"}, {"pxtest_mod", "pxmod"}});
  for (int layer = 0; layer < 2; layer++) {
    SCOPED_TRACE(layer);
    gKeepLineNumberLayer = layer;
    Block(4, 3, 1.0);
    ASSERT_EQ(gCellLineNumbers != nullptr, layer == 1);
    SetPluginMode(gSavePlugins[0].module, 4);
    snprintf(gWorkOutputPath, sizeof gWorkOutputPath, "%s", "w.pxw");
    EXPECT_EQ(Step(IDM_WORK_SAVE, 7), COMMAND_DONE) << reason_;
    SetPluginMode(gModPlugins[0].module, 6);
    EXPECT_EQ(Step(IDM_MOD_PLUGIN_1), COMMAND_DONE) << reason_;
    EXPECT_FLOAT_EQ(gHeights[5], 9.0f);
    if (layer) {
      EXPECT_EQ(gCellLineNumbers[5], 7);
    }
    SetPluginMode(gLoadPlugins[0].module, 5);
    ASSERT_EQ(LoadBasicOrMergeModel(nullptr, Path("w.pxw").c_str(), &gBasicHeights), 1);
    EXPECT_FLOAT_EQ(gBasicHeights[5], 10.0f);
    snprintf(gWorkFilePath, sizeof gWorkFilePath, "%s", "w.pxw");
    snprintf(gDmfDir, sizeof gDmfDir, "%s", folder_.c_str());
    gWorkFileGiven = 1;
    EXPECT_EQ(Step(IDM_WORK_LOAD), COMMAND_DONE) << reason_;
    EXPECT_FLOAT_EQ(gHeights[5], 10.0f);
    if (layer) {
      EXPECT_EQ(gCellLineNumbers[5], 7);
    }
  }
}

TEST_F(PluginCommandTest, LoadPluginRefusalsKeepTheWorkOrLeaveNone) {
  LoadPlugins({{"pxtest_save", "pxsave"}, {"pxtest_load", "pxload"}});
  Block(4, 3, 1.0);
  snprintf(gWorkOutputPath, sizeof gWorkOutputPath, "%s", "w.pxw");
  ASSERT_EQ(Step(IDM_WORK_SAVE, 7), COMMAND_DONE);
  struct Case {
    int mode;
    const char *reasonHas;
    int keepsWork;
  } cases[] = {
      {2, "cancelled", 1},       // PARAMETER refuses
      {3, "refused", 1},         // GETWORKSIZE gives a negative pitch
      {1, "does not fit", 0},    // LOADWORK claims twice the nodes it was given
      {4, "Data Destroyed", 0},  // a height of 1e20, which no DMF can hold
  };
  for (const Case &c : cases) {
    Block(2, 2, 1.0);
    gHeights[1] = 3.0f;
    SetPluginMode(gLoadPlugins[0].module, c.mode);
    snprintf(gWorkFilePath, sizeof gWorkFilePath, "%s", Path("w.pxw").c_str());
    gWorkFileGiven = 1;
    EXPECT_EQ(Step(IDM_WORK_LOAD), COMMAND_FAILED) << c.reasonHas;
    EXPECT_NE(reason_.find(c.reasonHas), std::string::npos) << reason_;
    if (c.keepsWork) {
      EXPECT_EQ(gGridCountX, 2);
      EXPECT_FLOAT_EQ(gHeights[1], 3.0f);
      EXPECT_NE(gWorkState, WORK_STATE_EMPTY);
    } else {
      EXPECT_EQ(gWorkState, WORK_STATE_EMPTY);
    }
  }
}

TEST_F(PluginCommandTest, SavePluginThatWritesNothingIsNoSaveAndNoneChangesTheGrid) {
  LoadPlugins({{"pxtest_save", "pxsave"}});
  Block(4, 3, 0.5);
  struct Case {
    int mode;
    int outcome;
    const char *reasonHas;
    int earlierFile;  // the output path holds the file of an earlier save
  } cases[] = {
      {1, COMMAND_FAILED, "cancelled", 0},    // PARAMETER refuses
      {2, COMMAND_FAILED, "not written", 0},  // writes nothing
      {2, COMMAND_FAILED, "not written", 1},  // writes nothing, and the earlier file is no save of this work
      {3, COMMAND_DONE, "", 0},               // writes, then rewrites the counts it was given
  };
  for (const Case &c : cases) {
    RemoveFile(Path("w.pxw").c_str());
    if (c.earlierFile) {
      ASSERT_TRUE(WriteWholeFile(Path("w.pxw"), "PXW 1 1 1 0 0 0 0\n0\n"));
    }
    SetPluginMode(gSavePlugins[0].module, c.mode);
    snprintf(gWorkOutputPath, sizeof gWorkOutputPath, "%s", "w.pxw");
    EXPECT_EQ(Step(IDM_WORK_SAVE, 7), c.outcome) << c.mode;
    EXPECT_NE(reason_.find(c.reasonHas), std::string::npos) << reason_;
    EXPECT_EQ(gSaveResult, c.outcome == COMMAND_DONE ? 1 : 0);
    EXPECT_EQ(gGridCountX, 4);
    EXPECT_EQ(gGridCountY, 3);
    EXPECT_DOUBLE_EQ(gWorkPitch, 0.5);
  }
  // A save kind whose slot holds no plug-in.
  EXPECT_EQ(Step(IDM_WORK_SAVE, 8), COMMAND_FAILED);
  EXPECT_NE(reason_.find("no save plug-in in slot 2"), std::string::npos) << reason_;
}

}  // namespace
