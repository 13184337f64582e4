// The settings writer: number and work-box texts, which keys each [Save]
// choice writes, and that what it writes reads back through the settings
// readers to the same values.
#include "defs/settings_writer.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include "defs/settings_reset.h"
#include "work/work_grid.h"

namespace {
class SettingsWriter : public SettingsReaderTest {
 protected:
  void SetUp() override {
    SettingsReaderTest::SetUp();
    ResetColorState();
    ResetWorkGridState();
    SetStartupFolders();
    ini_ = Path("paxlom.ini");
    strcpy(gSettingsFilePath, ini_.c_str());
  }
  void TearDown() override {
    ResetColorState();
    ResetWorkGridState();
    SettingsReaderTest::TearDown();
  }
  std::string Value(const char *section, const char *key) {
    char v[256];
    ReadIniString(section, key, "<absent>", v, sizeof v, ini_.c_str());
    return v;
  }
  std::string ini_;
};

void SetBox(double x1, double y1, double z1, double x2, double y2, double z2) {
  gWorkBoxMin[0] = x1, gWorkBoxMin[1] = y1, gWorkBoxMin[2] = z1;
  gWorkBoxMax[0] = x2, gWorkBoxMax[1] = y2, gWorkBoxMax[2] = z2;
}
}  // namespace

TEST(SettingNumber, WholeNumbersWithoutPointOthersWithoutTrailingZeros) {
  struct Case {
    double value;
    const char *text;
  } cases[] = {
      {100.0, "100"},   {2.5, "2.5"},   {0.25, "0.25"},   {-1.5, "-1.5"}, {0.0, "0"},
      {-0.0, "0"},      {-30.0, "-30"}, {0.1, "0.1"},     {1e-7, "0."},   {123.456, "123.456"},
      // Beyond the int range the "%f" form keeps the value.
      {3e9, "3000000000."},
  };
  for (const Case &c : cases) {
    char text[20];
    int n = FormatSettingNumber(text, sizeof text, c.value);
    EXPECT_STREQ(text, c.text) << c.value;
    EXPECT_EQ(n, (int)strlen(c.text)) << c.value;
  }
}

TEST_F(SettingsWriter, InitialSizeTexts) {
  char text[256];
  FormatInitialSize(text, sizeof text);
  EXPECT_STREQ(text, "(0,0,0,100,100,30)");
  FormatInitialSize2(text, sizeof text);
  EXPECT_STREQ(text, "(LEFT,100,0,0,FRONT,200,0,0,BOTTOM,50,0,0)");

  SetBox(-10.5, 0.25, -1.5, 200, 150.75, 0);
  FormatInitialSize(text, sizeof text);
  EXPECT_STREQ(text, "(-10.5,0.25,-1.5,200,150.75,0)");

  const int32_t placement[3] = {1, 0, 1};
  const double sizes[3] = {10.5, 20, 30};
  const double margins[6] = {0.25, -1.5, 1, 2, 3, 4};
  for (int i = 0; i < 3; i++) gOriginPlacement[i] = placement[i], gOriginBoxSize[i] = sizes[i];
  for (int i = 0; i < 6; i++) gOriginMargins[i] = margins[i];
  FormatInitialSize2(text, sizeof text);
  EXPECT_STREQ(text, "(RIGHT,10.5,0.25,-1.5,CENTER,20,1,2,TOP,30,3,4)");
  gOriginPlacement[0] = 7;  // anything but -1 and 1 is the centre
  gOriginPlacement[1] = 1;
  gOriginPlacement[2] = -1;
  FormatInitialSize2(text, sizeof text);
  EXPECT_STREQ(text, "(CENTER,10.5,0.25,-1.5,BACK,20,1,2,BOTTOM,30,3,4)");

  // A short buffer is cut, never overrun.
  char small[8];
  FormatInitialSize2(small, sizeof small);
  EXPECT_STREQ(small, "(CENTER");
}

TEST_F(SettingsWriter, EachSaveChoiceWritesItsGroupOfKeys) {
  struct Case {
    int32_t work, tool, line, background;
    bool workKeys, toolKeys, lineKeys, backgroundKey;
  } cases[] = {
      {0, 0, 0, 0, false, false, false, false},
      {1, 1, 1, 1, true, true, true, true},
      // Only 1 keeps the work, tool and background colours; any non-zero
      // value keeps the line colours.
      {2, 2, 2, 2, false, false, true, false},
      {0, 0, -1, 0, false, false, true, false},
  };
  for (const Case &c : cases) {
    RemoveFile(ini_.c_str());
    gSaveWorkColors = c.work, gSaveToolColors = c.tool, gSaveLineColors = c.line, gSaveBackground = c.background;
    ASSERT_EQ(WriteSessionSettings(nullptr), 1);
    SCOPED_TRACE(testing::Message() << c.work << c.tool << c.line << c.background);
    EXPECT_EQ(Value("Save", "WORK COLOR"), std::to_string(c.work));
    EXPECT_EQ(Value("Save", "TOOL COLOR"), std::to_string(c.tool));
    EXPECT_EQ(Value("Save", "LINE COLOR"), std::to_string(c.line));
    EXPECT_EQ(Value("Save", "BACKGROUND"), std::to_string(c.background));
    EXPECT_EQ(Value("Define", "WORK COLOR") != "<absent>", c.workKeys);
    EXPECT_EQ(Value("Define", "WORK COLOR2") != "<absent>", c.workKeys);
    EXPECT_EQ(Value("Define", "PEN7 COLOR") != "<absent>", c.workKeys);
    EXPECT_EQ(Value("Define", "TOOL-TOP COLOR MODE") != "<absent>", c.toolKeys);
    EXPECT_EQ(Value("Define", "ATTACHMENT COLOR") != "<absent>", c.toolKeys);
    EXPECT_EQ(Value("Define", "TOP-PATH COLOR") != "<absent>", c.lineKeys);
    EXPECT_EQ(Value("Define", "MINUS COLOR") != "<absent>", c.lineKeys);
    EXPECT_EQ(Value("Define", "BACKGROUND") != "<absent>", c.backgroundKey);
    // Colours of other groups are never written by another group's choice.
    EXPECT_EQ(Value("Define", "BACKGROUND COLOR"), "<absent>");
  }
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

TEST_F(SettingsWriter, ValuesInTheFormTheReadersTake) {
  gSaveDisplay = gSaveWorkColors = gSaveToolColors = gSaveLineColors = gSaveBackground = 1;
  gShowCommandMenu = 1;
  gShowToolDialog = 0;
  gPenColors[0] = 0x00FF8040;  // red 0x40, green 0x80, blue 0xFF
  gToolTopColorMode = 0;
  const SavedPlacement placement = {3, 10, 20, 810, 620};
  ASSERT_EQ(WriteSessionSettings(&placement), 1);
  EXPECT_EQ(Value("Save", "DISPLAY"), "1");
  EXPECT_EQ(Value("Save", "SHOW"), "3");
  EXPECT_EQ(Value("Save", "X"), "10");
  EXPECT_EQ(Value("Save", "Y"), "20");
  EXPECT_EQ(Value("Save", "HEIGHT"), "600");
  EXPECT_EQ(Value("Save", "WIDE"), "800");
  EXPECT_EQ(Value("Save", "VIEW_P"), "1");
  EXPECT_EQ(Value("Save", "VIEW_T"), "0");
  EXPECT_EQ(Value("Define", "WORK COLOR"), "(64,128,255)");
  EXPECT_EQ(Value("Define", "TOOL-TOP COLOR MODE"), "PEN COLOR");
  EXPECT_EQ(Value("Define", "BACKGROUND"), "(255,255,255)");
  EXPECT_EQ(Value("DMFdata", "INITIAL SIZE"), "(0,0,0,100,100,30)");
  EXPECT_EQ(Value("DMFdata", "INITIAL SIZE2"), "(LEFT,100,0,0,FRONT,200,0,0,BOTTOM,50,0,0)");
  EXPECT_EQ(gWindowX, 10);
  EXPECT_EQ(gWindowY, 20);
  EXPECT_EQ(gWindowHeight, 600);
  EXPECT_EQ(gWindowWidth, 800);

  gToolTopColorMode = 1;
  ASSERT_EQ(WriteSessionSettings(&placement), 1);
  EXPECT_EQ(Value("Define", "TOOL-TOP COLOR MODE"), "SPECIFIED");
}

TEST_F(SettingsWriter, PlacementKeysOnlyWithDisplayOneAndAWindowNotMinimised) {
  const std::string before = "[Save]\r\nSHOW=1\r\nX=5\r\nY=6\r\nHEIGHT=7\r\nWIDE=8\r\n";
  const SavedPlacement placement = {1, 100, 200, 500, 700};
  struct Case {
    int32_t display;
    const SavedPlacement *placement;
    const char *x, *wide;
  } cases[] = {
      {1, &placement, "100", "400"},
      {1, nullptr, "5", "8"},  // minimised at exit
      {0, &placement, "5", "8"},
      {2, &placement, "5", "8"},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(WriteWholeFile(ini_, before));
    gSaveDisplay = c.display;
    gWindowX = gWindowWidth = -1;
    ASSERT_EQ(WriteSessionSettings(c.placement), 1);
    SCOPED_TRACE(testing::Message() << c.display << (c.placement ? " placed" : " minimised"));
    EXPECT_EQ(Value("Save", "DISPLAY"), std::to_string(c.display));
    EXPECT_EQ(Value("Save", "X"), c.x);
    EXPECT_EQ(Value("Save", "WIDE"), c.wide);
    EXPECT_EQ(Value("Save", "Y"), c.placement == &placement && c.display == 1 ? "200" : "6");
    EXPECT_EQ(gWindowX, c.placement && c.display == 1 ? 100 : -1);
  }
}

TEST_F(SettingsWriter, KeepsEveryOtherLineOfTheFile) {
  ASSERT_TRUE(WriteWholeFile(ini_,
                             "; shop settings\r\n[Table]\r\nTOOL_TABLE=shop.ttl\r\n[Define]\r\n"
                             "; pens\r\nSOUND=ON\r\nWORK COLOR=WHITE\r\n[Save]\r\nDISPLAY=0\r\n"));
  gSaveWorkColors = 1;
  gPenColors[0] = 0;
  ASSERT_EQ(WriteSessionSettings(nullptr), 1);
  std::string text = ReadWholeFile(ini_);
  EXPECT_NE(text.find("; shop settings"), std::string::npos);
  EXPECT_NE(text.find("; pens"), std::string::npos);
  EXPECT_EQ(Value("Table", "TOOL_TABLE"), "shop.ttl");
  EXPECT_EQ(Value("Define", "SOUND"), "ON");
  EXPECT_EQ(Value("Define", "WORK COLOR"), "(0,0,0)");
  EXPECT_EQ(text.find("WHITE"), std::string::npos);
}

TEST_F(SettingsWriter, BatchModeWritesNothing) {
  gBatchMode = 1;
  gSaveDisplay = 1;
  const SavedPlacement placement = {1, 0, 0, 100, 100};
  EXPECT_EQ(WriteSessionSettings(&placement), 1);
  SaveSettings(nullptr);
  EXPECT_FALSE(FileExists(ini_.c_str()));
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

TEST_F(SettingsWriter, FileThatCannotBeWrittenIsReportedOnce) {
  const std::string path = Path("missing\\paxlom.ini");
  strcpy(gSettingsFilePath, path.c_str());
  gSaveWorkColors = gSaveLineColors = 1;
  for (int english : {0, 1}) {
    ClearRecordedMessageBoxes();
    gEnglishUi = english;
    EXPECT_EQ(WriteSessionSettings(nullptr), 0);
    ASSERT_EQ(CountRecordedMessageBoxes(), 1);
    // The message in the box's text: a caption is cut to the width that a
    // short path gives the box.
    EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "PAXLOM2000");
    EXPECT_EQ(GetRecordedMessageBox(0)->text,
              (english ? "The settings could not be saved.\n" : "設定を保存できませんでした。\n") + path);
  }
  EXPECT_FALSE(FileExists(path.c_str()));
}

// A job the command line runs to its end (-X5) closes its window by itself:
// nobody is there to click a box away, so the failure goes to the run log.
TEST_F(SettingsWriter, AJobRunToItsEndLogsTheSaveItCouldNotMake) {
  const std::string path = Path("missing\\paxlom.ini");
  strcpy(gSettingsFilePath, path.c_str());
  // As the run left it: the run mode taken, the end after the run kept.
  gExitAfterRun = 1;
  EXPECT_EQ(WriteSessionSettings(nullptr), 0);
  gExitAfterRun = 0;
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  std::string log = ReadWholeFile(Path("paxlom.log"));
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);  // one line
  if (!log.empty() && log.back() == '\n') log.pop_back();
  if (!log.empty() && log.back() == '\r') log.pop_back();
  const std::string line = path + " - 設定を保存できませんでした。";
  ASSERT_GE(log.size(), line.size());
  EXPECT_EQ(log.substr(log.size() - line.size()), line);
}

TEST_F(SettingsWriter, AFailedSaveKeepsTheOldFileWhole) {
  const std::string old = "; shop\r\n[Define]\r\nWORK COLOR=WHITE\r\n[Save]\r\nDISPLAY=0\r\n";
  gSaveWorkColors = 1;
  gPenColors[0] = 0;
  // The keys go into a copy of the file: failing the copy (write 0) or the
  // replace that ends the save (write 1) must leave the file as it was.
  for (int at : {0, 1}) {
    SCOPED_TRACE(at);
    ASSERT_TRUE(WriteWholeFile(ini_, old));
    ClearRecordedMessageBoxes();
    SetWriteFault(at, 1);
    EXPECT_EQ(WriteSessionSettings(nullptr), 0);
    SetWriteFault(-1, 0);
    EXPECT_EQ(ReadWholeFile(ini_), old);
    EXPECT_EQ(CountRecordedMessageBoxes(), 1);
    EXPECT_EQ(ListFolder(folder_), std::vector<std::string>{"paxlom.ini"});
  }
  ASSERT_EQ(WriteSessionSettings(nullptr), 1);
  EXPECT_EQ(Value("Define", "WORK COLOR"), "(0,0,0)");
  EXPECT_EQ(ListFolder(folder_), std::vector<std::string>{"paxlom.ini"});
}

TEST_F(SettingsWriter, WhatIsWrittenReadsBackToTheSameValues) {
  gSaveDisplay = gSaveWorkColors = gSaveToolColors = gSaveLineColors = gSaveBackground = 1;
  gShowCommandMenu = gShowToolDialog = 1;
  gToolTopColorMode = 0;
  uint32_t colors[COLOR_SLOT_COUNT];
  for (int i = 0; i < COLOR_SLOT_COUNT; i++) {
    colors[i] = (uint32_t)(i * 10) | (uint32_t)(255 - i) << 8 | (uint32_t)(i * 3 + 1) << 16;
    *kColorSlots[i].active = colors[i];
  }
  SetBox(-12.5, 0.25, -40, 250, 180.125, 0.5);
  const int32_t placement[3] = {1, 0, -1};
  const double sizes[3] = {150, 90.5, 42};
  const double margins[6] = {0.25, -1.5, 2, 0, 7.75, -3};
  for (int i = 0; i < 3; i++) gOriginPlacement[i] = placement[i], gOriginBoxSize[i] = sizes[i];
  for (int i = 0; i < 6; i++) gOriginMargins[i] = margins[i];
  const SavedPlacement window = {3, -4, 16, 1020, 784};
  ASSERT_EQ(WriteSessionSettings(&window), 1);

  ResetAllSettings();
  ResetColorState();
  ResetWorkGridState();
  SetStartupFolders();
  ReadSettingsFile();
  ASSERT_EQ(std::string(gSettingsFilePath), ini_);
  EXPECT_EQ(gSaveDisplay, 1);
  EXPECT_EQ(gSaveWorkColors, 1);
  EXPECT_EQ(gSaveToolColors, 1);
  EXPECT_EQ(gSaveLineColors, 1);
  EXPECT_EQ(gSaveBackground, 1);
  EXPECT_EQ(gWindowShow, 3);
  EXPECT_EQ(gWindowX, -4);
  EXPECT_EQ(gWindowY, 16);
  EXPECT_EQ(gWindowHeight, 768);
  EXPECT_EQ(gWindowWidth, 1024);
  EXPECT_EQ(gShowCommandMenu, 1);
  EXPECT_EQ(gShowToolDialog, 1);
  EXPECT_EQ(gToolTopColorMode, 0);
  for (int i = 0; i < COLOR_SLOT_COUNT; i++) EXPECT_EQ(*kColorSlots[i].active, colors[i]) << kColorSlots[i].settingsKey;
  const double boxMin[3] = {-12.5, 0.25, -40}, boxMax[3] = {250, 180.125, 0.5};
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(gWorkBoxMin[i], boxMin[i]) << i;
    EXPECT_EQ(gWorkBoxMax[i], boxMax[i]) << i;
    EXPECT_EQ(gOriginPlacement[i], placement[i]) << i;
    EXPECT_EQ(gOriginBoxSize[i], sizes[i]) << i;
  }
  for (int i = 0; i < 6; i++) EXPECT_EQ(gOriginMargins[i], margins[i]) << i;
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

// A key the window writes at once (the specified point of a work
// definition) while a job starting beside it reads the same file: the file
// is whole at every moment, never cut short by the write.
TEST_F(SettingsWriter, AKeyWrittenAtOnceLeavesTheFileWholeForItsReaders) {
  std::string settings = "; the shop's settings\r\n[Define]\r\nSPECIFIED POINT=(0.000,0.000,0.000)\r\n";
  for (int i = 0; i < 40; i++) settings += "KEY" + std::to_string(i) + "=value " + std::to_string(i) + "\r\n";
  settings += "PITCH(WORK)=0.5\r\n";
  ASSERT_TRUE(WriteWholeFile(ini_, settings));
  std::atomic<bool> writing(true);
  int cut = 0, reads = 0;
  std::thread reader([&] {
    while (writing) {
      // A file being replaced may refuse an open for an instant under Wine;
      // a reader then finds no file, never a cut one.
      FILE *f = OpenStream(ini_.c_str(), "rb");
      if (f) {
        std::string text;
        char chunk[4096];
        size_t n;
        while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
        fclose(f);
        reads++;
        if (text.find("PITCH(WORK)=0.5") == std::string::npos) cut++;
      }
      SleepMilliseconds(1);
    }
  });
  int written = 0;
  for (int i = 0; i < 150; i++) {
    char point[40];
    snprintf(point, sizeof point, "(%d.000,0.000,0.000)", i);
    written += WriteSettingNow("Define", "SPECIFIED POINT", point);
  }
  writing = false;
  reader.join();
  EXPECT_EQ(written, 150);
  EXPECT_EQ(cut, 0) << "of " << reads << " reads";
  EXPECT_EQ(Value("Define", "SPECIFIED POINT"), "(149.000,0.000,0.000)");
  EXPECT_EQ(Value("Define", "PITCH(WORK)"), "0.5");
  EXPECT_EQ(ListFolder(folder_), std::vector<std::string>{"paxlom.ini"});
}
