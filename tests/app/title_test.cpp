// The main window's title from the current files and states, the path parts,
// the output-file opener, the frame adjustment and the point test.
#include "app/title.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/progress.h"
#include "app/startup.h"
#include "app/sysinfo.h"
#include "app/title_paths.h"
#include "defs/controller.h"
#include "defs/define_settings.h"
#include "defs/machine.h"
#include "defs/settings.h"
#include "defs/tool_table.h"
#include "mainwnd/nc_commands.h"
#include "mainwnd/run_driver.h"
#include "nc/alarms.h"
#include "nc/nc_source.h"
#include "test_support.h"
#include "view/input_state.h"
#include "view/view_drag.h"
#include "view/view_state.h"
#include "work/work_grid.h"
#include "run_flags_support.h"

namespace {
class TitleTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetDefineSettingsState();
    ResetRunFlags();
    gMainWindow = nullptr;
    gInstance = nullptr;
    gDwmComposition = 0;
    gEnglishUi = 1;
    gSyncMode = 0;
    gBlockHeld = 0;
    gAlarmRaised = 0;
    gInterferenceState = 0;
    gWorkState = 0;
    gDrawBlockCells = 1;
    strcpy(gMachineName, "M1");
    strcpy(gNcFilePath, "C:\\nc\\A.NC");
    gNcSelected = 1;
    strcpy(gWorkFilePath, "D:\\work\\w.dmf");
    strcpy(gToolTablePath, "C:\\shop\\atc.ttl");
    strcpy(gControllerFilePath, "zezad.ctl");
    strcpy(gMachineFilePath, "C:\\shop\\vuzud.mtl");
    gRapidCutCheck = gArborCheck = gHeightCheck = gChipWidthCheck = 0;
  }
  void TearDown() override {
    gEnglishUi = 0;
    gBlockHeld = 0;
    gWorkState = 0;
    gAlarmRaised = 0;
    gInterferenceState = 0;
    ResetRunFlags();
  }
  static std::string Title() {
    char out[MAIN_TITLE_SIZE];
    EXPECT_EQ(BuildMainTitle(out, sizeof out), 1);
    return out;
  }
};

TEST_F(TitleTest, FilesAndChecks) {
  EXPECT_EQ(Title(), "M1 - A.NC/w.dmf(atc,zezad,vuzud)Check-NNNN");
}

TEST_F(TitleTest, CheckLetters) {
  struct Case {
    int rapid, arbor, flute, chip;
    const char *letters;
  } cases[] = {{2, 2, 1, 3, "SCOS"}, {1, 3, 2, 2, "YYYY"}, {0, 1, 0, 1, "NONO"}, {5, 4, 3, 9, "SSSS"}};
  for (const Case &c : cases) {
    gRapidCutCheck = c.rapid;
    gArborCheck = c.arbor;
    gHeightCheck = c.flute;
    gChipWidthCheck = c.chip;
    EXPECT_EQ(Title(), std::string("M1 - A.NC/w.dmf(atc,zezad,vuzud)Check-") + c.letters);
  }
}

TEST_F(TitleTest, JapaneseWithWorkModel) {
  gEnglishUi = 0;
  gNcSelected = 0;
  gWorkFilePath[0] = 0;
  gWorkState = 1;
  gColorMode = 0;
  gDrawBlockCells = 3;
  EXPECT_EQ(Title(), "M1 - NCデータ未選択(atc,zezad,vuzud) ペン色/粗さ:2 干渉チェック-NNNN");
  gColorMode = 1;
  gDrawBlockCells = 1;
  EXPECT_EQ(Title(), "M1 - NCデータ未選択(atc,zezad,vuzud) 方向色 干渉チェック-NNNN");
}

TEST_F(TitleTest, PausedRunNotice) {
  gWorkState = 1;
  gColorMode = 1;
  gBlockHeld = 1;
  struct Case {
    int blink, alarm, interference;
    const char *notice;
  } cases[] = {
      {1, 0, 0, " --- STOP! (G or ESC)"},
      {1, 1, 1, " --- OFFSET ALARM! (G or ESC)"},
      {1, 0, 2, " --- INTERFERENCE! (G or ESC)"},
      {0, 0, 0, ""},  // the dark phase of the blink
  };
  for (const Case &c : cases) {
    gRunPaused = c.blink;
    gAlarmRaised = c.alarm;
    gInterferenceState = c.interference;
    EXPECT_EQ(Title(), std::string("M1 - A.NC/w.dmf(atc,zezad,vuzud) Cut Color") + c.notice + "Check-NNNN");
  }
  gEnglishUi = 0;
  gRunPaused = 1;
  gAlarmRaised = 0;
  gInterferenceState = 1;
  EXPECT_EQ(Title(), "M1 - A.NC/w.dmf(atc,zezad,vuzud) 方向色 --- 干渉! (G or ESC) 干渉チェック-NNNN");
}

TEST_F(TitleTest, WaitFileShowsTheMCode) {
  gBlockHeld = 1;
  gWaitFilePending = 1;
  gWaitMCodes[1] = 100;
  gWaitFileIndex = 1;
  gRunPaused = 1;
  EXPECT_EQ(Title(), "M1 - M100Check-NNNN");
  gRunPaused = 0;
  EXPECT_EQ(Title(), "M1Check-NNNN");

  gSyncMode = 1;  // a synchronised wait leaves the title alone
  char out[16] = "unchanged";
  EXPECT_EQ(BuildMainTitle(out, sizeof out), 0);
  EXPECT_STREQ(out, "unchanged");
}

TEST_F(TitleTest, BoundedByItsBuffer) {
  memset(gMachineName, 'M', 255);
  gMachineName[255] = 0;
  std::string longName = "C:\\" + std::string(250, 'n') + ".nc";
  strcpy(gNcFilePath, longName.c_str());
  strcpy(gWorkFilePath, longName.c_str());
  strcpy(gToolTablePath, longName.c_str());
  strcpy(gControllerFilePath, longName.c_str());
  strcpy(gMachineFilePath, longName.c_str());
  std::string full = Title();
  EXPECT_EQ(full.size(), (size_t)MAIN_TITLE_SIZE - 1);
  char small[16];
  ASSERT_EQ(BuildMainTitle(small, sizeof small), 1);
  EXPECT_EQ(std::string(small), std::string(15, 'M'));
}

struct PathCase {
  const char *path;
  const char *nameWithExt, *name, *directory, *folder;
};
// "表" is 0x95 0x5C in Shift-JIS: its trail byte is no separator.
const PathCase kPaths[] = {
    {"C:\\a\\b.nc", "b.nc", "b", "C:\\a\\", "C:\\a"},
    {"b.nc", "b.nc", "b", "", ""},
    {"C:\\a.b\\c", "c", "c", "C:\\a.b\\", "C:\\a.b"},
    {"C:x.y.z", "x.y.z", "x.y", "C:", ""},
    {"C:\\表", "表", "表", "C:\\", "C:"},
    {"C:\\表\\x.nc", "x.nc", "x", "C:\\表\\", "C:\\表"},
    {"\\x", "x", "x", "\\", ""},
    {"", "", "", "", ""},
};

TEST(TitlePaths, PartsOfPaths) {
  for (const PathCase &c : kPaths) {
    SCOPED_TRACE(c.path);
    char out[64];
    GetFileNameOfPath(c.path, 1, out, sizeof out);
    EXPECT_STREQ(out, c.nameWithExt);
    GetFileNameOfPath(c.path, 0, out, sizeof out);
    EXPECT_STREQ(out, c.name);
    GetDirectoryOfPath(c.path, out, sizeof out);
    EXPECT_STREQ(out, c.directory);
    TrimPathToFolder(c.path, out, sizeof out);
    EXPECT_STREQ(out, c.folder);
  }
}

TEST(TitlePaths, PartsAreBoundedByTheirBuffers) {
  char out[4];
  TrimPathToFolder("C:\\abcdef\\x", out, sizeof out);
  EXPECT_STREQ(out, "C:\\");
  GetDirectoryOfPath("C:\\abcdef\\x", out, sizeof out);
  EXPECT_STREQ(out, "C:\\");
  GetFileNameOfPath("C:\\abcdef.txt", 0, out, sizeof out);
  EXPECT_STREQ(out, "abc");
  // Never half of a Shift-JIS "表" (0x95 0x5C) at the cut.
  GetFileNameOfPath("C:\\ab\x95\x5C.nc", 0, out, sizeof out);
  EXPECT_STREQ(out, "ab");
  GetDirectoryOfPath("C:\x95\x5C\\x", out, sizeof out);
  EXPECT_STREQ(out, "C:");
}

class OutputFileTest : public ScratchFolderTest {
 protected:
  void TearDown() override {
    gEnglishUi = 0;
    ScratchFolderTest::TearDown();
  }
};

TEST_F(OutputFileTest, CreatesAMissingFolderOnce) {
  FILE *f = OpenFileForWriteOrAppend(0, "logs\\run.log", "logs", 1);
  ASSERT_NE(f, nullptr);
  fputs("one\n", f);
  fclose(f);
  f = OpenFileForWriteOrAppend(1, "logs\\run.log", "logs", 1);
  ASSERT_NE(f, nullptr);
  fputs("two\n", f);
  fclose(f);
  std::string text = ReadWholeFile(Path("logs\\run.log"));
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());  // text mode on Windows
  EXPECT_EQ(text, "one\ntwo\n");
  f = OpenFileForWriteOrAppend(0, "logs\\run.log", "logs", 1);  // "w" replaces
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_EQ(ReadWholeFile(Path("logs\\run.log")), "");
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

// Jobs started together append their reports to one file ("CREATE MODE"
// APPEND): each report is there once and whole, also one longer than a
// stream's buffer.
TEST_F(OutputFileTest, ReportsAppendedAtOnceStayWhole) {
  const int kJobs = 4, kReports = 25, kLines = 60;
  auto line = [](int job, int report, int n) {
    char text[120];
    snprintf(text, sizeof text, "job %d report %d line %02d %s\n", job, report, n, std::string(80, 'x').c_str());
    return std::string(text);
  };
  std::vector<std::thread> jobs;
  for (int j = 0; j < kJobs; j++)
    jobs.emplace_back([&, j] {
      for (int r = 0; r < kReports; r++) {
        FILE *f = OpenFileForAppending("reports\\verify.txt", "reports", 0);
        if (!f) continue;
        for (int n = 0; n < kLines; n++) fputs(line(j, r, n).c_str(), f);
        CloseSaveStream(f);
      }
    });
  for (std::thread &t : jobs) t.join();

  std::string text = ReadWholeFile(Path("reports\\verify.txt"));
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  int whole = 0;
  size_t size = 0;
  for (int j = 0; j < kJobs; j++)
    for (int r = 0; r < kReports; r++) {
      std::string report;
      for (int n = 0; n < kLines; n++) report += line(j, r, n);
      whole += text.find(report) != std::string::npos;
      size += report.size();
    }
  EXPECT_EQ(whole, kJobs * kReports);
  EXPECT_EQ(text.size(), size) << "nothing else in the file";
  EXPECT_EQ(ListFolder(Path("reports")), std::vector<std::string>{"verify.txt"});
}

TEST_F(OutputFileTest, FailureMessageOnlyWhenAsked) {
  // Two missing levels: only one is made, so the open fails.
  EXPECT_EQ(OpenFileForWriteOrAppend(0, "x\\y\\a.txt", "x\\y", 0), nullptr);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  EXPECT_EQ(OpenFileForWriteOrAppend(0, "x\\y\\a.txt", "", 1), nullptr);
  gEnglishUi = 1;
  EXPECT_EQ(OpenFileForWriteOrAppend(1, "x\\y\\a.txt", "x\\y", 1), nullptr);
  ASSERT_EQ(CountRecordedMessageBoxes(), 2);
  EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "x\\y\\a.txt");
  EXPECT_STREQ(GetRecordedMessageBox(0)->text, "書き込み保護されています");
  EXPECT_STREQ(GetRecordedMessageBox(1)->text, "Write protect");
  EXPECT_FALSE(FileExists(Path("x").c_str()));
}

TEST(TitleFrame, FrameAdjustByVersion) {
  struct Case {
    int32_t code, border, x, y;
  } cases[] = {
      {75, 0, 2, 7},   {75, 8, 2, 7},  {175, 3, 2, 7},  {299, 1, 2, 7},  {70, 4, 2, 7},
      {50, 3, 1, 3},   {100, 2, 2, 6}, {300, 2, 2, 6},  {69, 5, -2, -6}, {65, 4, 0, 0},
      {265, 6, -3, -9}, {160, 0, 0, 0},
  };
  for (const Case &c : cases) {
    int32_t x = 99, y = 99;
    GetFrameAdjust(c.code, c.border, &x, &y);
    EXPECT_EQ(x, c.x) << c.code << "/" << c.border;
    EXPECT_EQ(y, c.y) << c.code << "/" << c.border;
  }
}

TEST(TitleMouse, PointInRectIncludesLeftTopOnly) {
  gCursorPos = {10, 20};
  EXPECT_EQ(IsMouseInRect(10, 20, 11, 21), 1);
  EXPECT_EQ(IsMouseInRect(9, 19, 11, 21), 1);
  EXPECT_EQ(IsMouseInRect(0, 0, 10, 30), 0);
  EXPECT_EQ(IsMouseInRect(0, 0, 30, 20), 0);
  EXPECT_EQ(IsMouseInRect(11, 0, 30, 30), 0);
  gCursorPos = {0, 0};
}
}  // namespace
