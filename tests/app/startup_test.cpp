// Start-up decisions and buffers: window placement, exit code, ideal
// processor, composition versions, thread and point buffers, and the
// instance synchronisation memory.
#include <cstring>
#include <string>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/startup.h"
#include "app/sync.h"
#include "app/sysinfo.h"
#include "defs/controller.h"
#include "defs/machine.h"
#include "defs/settings.h"
#include "defs/settings_reset.h"
#include "defs/tool_table.h"
#include "test_support.h"
#include "view/picking.h"
#include "work/cut_step.h"
#include "work/offset.h"

namespace {
class StartupTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetAllSettings();
    ResetStartupState();
    ResetCommandLineState();
  }
  void TearDown() override {
    ResetStartupState();
    ResetAllSettings();
  }
};

TEST_F(StartupTest, WindowPlacementFollowsSettingsCommandLineAndBatchMode) {
  struct Case {
    int display, given, batch, show;
    int useStored, wantShow;
  } cases[] = {
      {0, 0, 0, 5, 0, 5},  // the system's default place, the process's show command
      {0, 1, 0, 5, 1, 3},  // -(x,y,w,h) places it even with DISPLAY 0
      {1, 0, 0, 1, 1, 3},  // DISPLAY 1: stored place and SHOW
      {1, 0, 1, 1, 1, SHOW_MINIMIZE},
      {0, 0, 1, 5, 0, SHOW_MINIMIZE},  // batch jobs always start minimised
  };
  for (const Case &c : cases) {
    gSaveDisplay = c.display;
    gWindowPlacementGiven = c.given;
    gBatchMode = c.batch;
    gWindowX = 10, gWindowY = 20, gWindowWidth = 640, gWindowHeight = 480, gWindowShow = 3;
    MainWindowPlacement p;
    ChooseMainWindowPlacement(c.show, &p);
    SCOPED_TRACE(testing::Message() << "display " << c.display << " given " << c.given << " batch " << c.batch);
    EXPECT_EQ(p.useStored, c.useStored);
    EXPECT_EQ(p.show, c.wantShow);
    if (c.useStored) {
      EXPECT_EQ(p.x, 10);
      EXPECT_EQ(p.y, 20);
      EXPECT_EQ(p.width, 640);
      EXPECT_EQ(p.height, 480);
    }
  }
}

TEST_F(StartupTest, ExitCodeOfAFailedOrAbortedJobWinsOverTheQuitCode) {
  EXPECT_EQ(ChooseExitCode(-1, 0), -1);  // run aborted with the escape key
  EXPECT_EQ(ChooseExitCode(1, 0), 1);    // failed job
  EXPECT_EQ(ChooseExitCode(0, 0), 0);    // clean close
  EXPECT_EQ(ChooseExitCode(0, 3), 3);
}

// A definition file the command line named but that could not be read is
// told at start: a message box, or in an unattended job a line for the
// batch job's log. Files the settings named are left to the change watch.
TEST_F(StartupTest, UnreadFilesNamedOnTheCommandLineAreTold) {
  struct Case {
    const char *what;
    int batch;
    int toolGiven, toolStatus, machineGiven, machineStatus;
    int told;  // messages
  } cases[] = {
      {"tool table missing", 0, 1, -1, 0, 0, 1},
      {"tool table read", 0, 1, 1, 0, 0, 0},
      {"the settings' tool table missing", 0, 0, -1, 0, 0, 0},
      {"both missing, batch", 1, 1, -1, 1, -1, 2},
  };
  gEnglishUi = 1;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ClearRecordedMessageBoxes();
    gUnshownReaderMessages[0] = 0;
    gBatchMode = c.batch;
    gToolTableGiven = c.toolGiven;
    gToolTableStatus = c.toolStatus;
    strcpy(gToolTablePath, "C:\\shop\\nosuch.TTL");
    gMachineFileGiven = c.machineGiven;
    gMachineFileStatus = c.machineStatus;
    strcpy(gMachineFilePath, "C:\\shop\\nosuch.MTL");
    ReportUnreadGivenFiles();
    if (!c.batch) {
      ASSERT_EQ(CountRecordedMessageBoxes(), c.told);
      if (c.told) {
        EXPECT_STREQ(GetRecordedMessageBox(0)->text,
                     "The tool table named on the command line cannot be read; the defaults are used: "
                     "C:\\shop\\nosuch.TTL");
      }
      EXPECT_STREQ(gUnshownReaderMessages, "");
    } else {
      EXPECT_EQ(CountRecordedMessageBoxes(), 0);
      EXPECT_STREQ(gUnshownReaderMessages,
                   "The tool table named on the command line cannot be read; the defaults are used: "
                   "C:\\shop\\nosuch.TTL\n"
                   "The machine definition named on the command line cannot be read; the defaults are used: "
                   "C:\\shop\\nosuch.MTL\n");
    }
  }
  // Found nowhere: the program folder's path is only the last place the
  // lookup tried; the name given tells which file was meant.
  ClearRecordedMessageBoxes();
  gBatchMode = 0;
  gMachineFileGiven = 0;
  gToolTableGiven = 1;
  gToolTableStatus = -1;
  strcpy(gToolTableName, "nosuch.TTL");
  strcpy(gToolTablePath, "C:\\prog\\nosuch.TTL");
  ReportUnreadGivenFiles();
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->text,
               "The tool table named on the command line cannot be read; the defaults are used: nosuch.TTL");
  gToolTableName[0] = 0;
  gBatchMode = 0;
  gEnglishUi = 0;
  gToolTableGiven = gMachineFileGiven = 0;
  gToolTableStatus = gMachineFileStatus = 0;
}

// A definition file of the settings that is found nowhere: the window's
// change watch tells it, an unattended run has nobody to tell, and without
// the tools or the controller's work offsets it would cut nothing and end
// as if the job had been done.
TEST_F(StartupTest, AnUnattendedRunWithoutItsDefinitionFilesIsTold) {
  struct Case {
    const char *what;
    int batch, runMode, report, toolStatus, controllerStatus, machineStatus;
    const char *told;
  } cases[] = {
      {"-X6, tool table missing", 1, 6, 0, -1, 1, 1, "The TTL-file is not found.: atc.ttl\n"},
      {"-X7, controller missing", 1, 7, 0, 1, -1, 1, "The CTL-file is not found.: zezad.ctl\n"},
      {"-X5, all three missing", 0, 5, 0, -1, -1, -1,
       "The TTL-file is not found.: atc.ttl\nThe CTL-file is not found.: zezad.ctl\n"
       "The MTL-file is not found.: vuzud.mtl\n"},
      {"-V5, machine missing", 0, -1, 5, 1, 1, -1, "The MTL-file is not found.: vuzud.mtl\n"},
      {"-X6, all read", 1, 6, 0, 1, 1, 1, ""},
      {"conversion without a run, tool table missing", 1, -1, 0, -1, 1, 1, ""},
      {"-X2 in the window, all missing", 0, 2, 0, -1, -1, -1, ""},
      {"-V in the window, all missing", 0, -1, 1, -1, -1, -1, ""},
  };
  gEnglishUi = 1;
  gToolTableGiven = gControllerFileGiven = gMachineFileGiven = 0;
  strcpy(gToolTableName, "atc.ttl");
  strcpy(gToolTablePath, "C:\\prog\\atc.ttl");
  strcpy(gControllerFileName, "zezad.ctl");
  strcpy(gControllerFilePath, "C:\\prog\\zezad.ctl");
  strcpy(gMachineFileName, "vuzud.mtl");
  strcpy(gMachineFilePath, "C:\\prog\\vuzud.mtl");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ClearRecordedMessageBoxes();
    gUnshownReaderMessages[0] = 0;
    gBatchMode = c.batch;
    gCommandLineRunMode = c.runMode;
    gReportRequest = c.report;
    gToolTableStatus = c.toolStatus;
    gControllerFileStatus = c.controllerStatus;
    gMachineFileStatus = c.machineStatus;
    ReportUnreadGivenFiles();
    EXPECT_EQ(CountRecordedMessageBoxes(), 0);
    EXPECT_STREQ(gUnshownReaderMessages, c.told);
  }
  // One that is there but was not read (saved as UTF-16, or held by
  // another program) is not called missing.
  const std::string there = testing::TempDir() + "startup_unread.ctl";
  ASSERT_TRUE(WriteWholeFile(there, "\xFF\xFEU\0N\0I\0T\0"));
  strcpy(gControllerFilePath, there.c_str());
  gUnshownReaderMessages[0] = 0;
  gBatchMode = 1;
  gCommandLineRunMode = 6;
  gToolTableStatus = gMachineFileStatus = 1;
  gControllerFileStatus = -1;
  ReportUnreadGivenFiles();
  EXPECT_EQ(std::string(gUnshownReaderMessages), "The CTL-file cannot be read.: " + there + "\n");
  RemoveFile(there.c_str());
  gUnshownReaderMessages[0] = 0;
  gToolTableName[0] = gControllerFileName[0] = gMachineFileName[0] = 0;
  gBatchMode = 0;
  gCommandLineRunMode = -1;
  gReportRequest = 0;
  gToolTableStatus = gControllerFileStatus = gMachineFileStatus = 0;
  gEnglishUi = 0;
}

TEST_F(StartupTest, IdealProcessorNeedsAProcessorBelowTheCount) {
  struct Case {
    int ideal, count, want;
  } cases[] = {{3, 2, 0}, {1, 2, 1}, {0, 2, 1}, {2, 2, 0}, {-1, 8, 0}, {0, 1, 0}};
  for (const Case &c : cases)
    EXPECT_EQ(ShouldSetIdealProcessor(c.ideal, c.count), c.want) << c.ideal << " of " << c.count;
}

TEST_F(StartupTest, CompositionIsAskedFromVistaOnIncludingWow64) {
  struct Case {
    int code, want;
  } cases[] = {{0, 0},   {25, 0},  {39, 0},  {40, 1},  {50, 1},  {75, 1},  {99, 1},  {100, 0},
               {125, 0}, {139, 0}, {140, 1}, {175, 1}, {199, 1}, {200, 0}, {240, 1}, {299, 1}, {300, 0}};
  for (const Case &c : cases) EXPECT_EQ(IsCompositionVersion(c.code), c.want) << c.code;
}

TEST_F(StartupTest, ThreadBuffersExistOnlyForCountsAboveZero) {
  struct Case {
    int nc, offset;
  } cases[] = {{4, 2}, {0, 0}, {0, 3}, {2, 0}};
  for (const Case &c : cases) {
    gNcThreadCount = c.nc;
    gOffsetThreadCount = c.offset;
    ASSERT_EQ(AllocThreadBuffers(), 1);
    int handles = c.nc > c.offset ? c.nc : c.offset;
    SCOPED_TRACE(testing::Message() << "threadnc " << c.nc << " threadno " << c.offset);
    EXPECT_EQ(gCutBands != nullptr, c.nc > 0);
    EXPECT_EQ(gCutBandCount, c.nc);
    EXPECT_EQ(gOffsetBands != nullptr, c.offset > 0);
    EXPECT_EQ(gOffsetExitCodes != nullptr, c.offset > 0);
    EXPECT_GE(gCutWorkerHandleCount, handles);  // shared by both kinds of worker
    // Every offset record is usable up to its count (the sanitizer build
    // checks the bounds).
    for (int i = 0; i < c.offset; i++) gOffsetBands[i].endRow = i, gOffsetExitCodes[i] = 259;
    FreeThreadBuffers();
    EXPECT_EQ(gCutBands, nullptr);
    EXPECT_EQ(gOffsetBands, nullptr);
  }
}

TEST_F(StartupTest, PointListStartsWithTheFirstPenFlagSet) {
  ASSERT_EQ(AllocPointList(), 1);
  ASSERT_NE(gPointXyz, nullptr);
  ASSERT_NE(gPointPenDown, nullptr);
  EXPECT_EQ(gPointPenDown[0], 1);
  EXPECT_EQ(gPointPenDown[1], 0);
  EXPECT_EQ(gPointPenDown[POINT_LIST_CAPACITY - 1], 0);
  EXPECT_EQ(gPointXyz[POINT_LIST_CAPACITY - 1][2], 0.0f);
  FreePointList();
  EXPECT_EQ(gPointXyz, nullptr);
  EXPECT_EQ(gPointPenDown, nullptr);
}

// Another instance's view of the same named block.
struct OtherInstance {
  SharedMemory *memory = nullptr;
  uint8_t *data = nullptr;
  OtherInstance(const char *name, size_t size) {
    int created = 0;
    memory = OpenSharedMemory(name, &size, &created);
    data = (uint8_t *)GetSharedMemoryData(memory);
  }
  ~OtherInstance() { CloseSharedMemory(memory); }
};

std::string UniqueShareName(const char *what) {
  return std::string("pxsync_") + what + "_" + std::to_string(GetTickMilliseconds());
}

TEST_F(StartupTest, SyncModeResetsTheBlockThatAnotherInstanceUses) {
  std::string name = UniqueShareName("sync");
  snprintf(gSyncShareName, sizeof gSyncShareName, "%s", name.c_str());
  OtherInstance first(gSyncShareName, 9);
  ASSERT_NE(first.data, nullptr);
  memset(first.data, 0xAB, 9);
  gSyncMode = 1;
  ASSERT_EQ(OpenSyncMemory(), 1);
  ASSERT_NE(gSyncBarrier, nullptr);
  EXPECT_EQ(gSyncPositionArea, nullptr);
  for (int i = 0; i < 9; i++) EXPECT_EQ(first.data[i], 0) << i;
  gSyncBarrier[8] = 3;  // both see one block
  EXPECT_EQ(first.data[8], 3);
  CloseSyncMemory();
  EXPECT_EQ(gSyncBarrier, nullptr);
}

TEST_F(StartupTest, MapFileKeepsTheBlockAsItIs) {
  std::string name = UniqueShareName("map");
  snprintf(gSyncShareName, sizeof gSyncShareName, "%s", name.c_str());
  OtherInstance partner(gSyncShareName, 120);
  ASSERT_NE(partner.data, nullptr);
  memset(partner.data, 0x5A, 120);
  gSyncMode = 2;
  ASSERT_EQ(OpenSyncMemory(), 1);
  ASSERT_NE(gSyncPositionArea, nullptr);
  EXPECT_EQ(gSyncBarrier, nullptr);
  EXPECT_EQ(gSyncPositionArea[0], 0x5A);
  EXPECT_EQ(gSyncPositionArea[119], 0x5A);
}

#ifndef _WIN32
// A block that another program made under the name, smaller than the
// layout: mapping it would read past its end (a Windows view always spans
// at least a page, so there it cannot happen).
TEST_F(StartupTest, ABlockSmallerThanTheLayoutIsRefused) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    std::string name = UniqueShareName("small") + std::to_string(mode);
    snprintf(gSyncShareName, sizeof gSyncShareName, "%s", name.c_str());
    OtherInstance other(gSyncShareName, 4);
    ASSERT_NE(other.data, nullptr);
    gSyncMode = mode;
    EXPECT_EQ(OpenSyncMemory(), 0);
    EXPECT_EQ(gSyncBarrier, nullptr);
    EXPECT_EQ(gSyncPositionArea, nullptr);
  }
}
#endif

TEST_F(StartupTest, NoSyncModeMapsNothing) {
  gSyncMode = 0;
  EXPECT_EQ(OpenSyncMemory(), 1);
  EXPECT_EQ(gSyncBarrier, nullptr);
  EXPECT_EQ(gSyncPositionArea, nullptr);
}
}  // namespace
