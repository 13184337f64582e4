// The settings writer with a real window: the placement keys come from the
// window's normal placement, and a minimised window leaves them alone.
#include <windows.h>

#include <string>

#include "app/command_line.h"
#include "defs/settings.h"
#include "defs/settings_writer.h"
#include "test_support.h"

namespace {
class SettingsWriterWindow : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetSettingsState();
    gBatchMode = 0;
    ini_ = Path("paxlom.ini");
    strcpy(gSettingsFilePath, ini_.c_str());
    gSaveDisplay = 1;
    // Outer position and size, caption and borders included; the first test expects these same
    // four numbers back as X, Y, WIDE and HEIGHT.
    window_ = CreateWindowExA(0, "STATIC", "placement", WS_OVERLAPPEDWINDOW, 30, 40, 500, 300, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window_, nullptr);
    ShowWindow(window_, SW_SHOWNORMAL);
  }
  void TearDown() override {
    // Runs even when the assertion in SetUp failed, and then window_ is still null.
    if (window_) DestroyWindow(window_);
    ResetSettingsState();
    ScratchFolderTest::TearDown();
  }
  // -99 means the key is absent, which keeps a missing key apart from a stored 0.
  int Value(const char *key) { return (int)GetPrivateProfileIntA("Save", key, -99, ini_.c_str()); }
  std::string ini_;
  HWND window_ = nullptr;
};
}  // namespace

TEST_F(SettingsWriterWindow, WritesTheNormalPlacement) {
  SaveSettings(window_);
  EXPECT_EQ(Value("SHOW"), SW_SHOWNORMAL);
  EXPECT_EQ(Value("X"), 30);
  EXPECT_EQ(Value("Y"), 40);
  EXPECT_EQ(Value("WIDE"), 500);
  EXPECT_EQ(Value("HEIGHT"), 300);
  EXPECT_EQ(gWindowWidth, 500);
}

TEST_F(SettingsWriterWindow, MinimisedWindowKeepsTheStoredPlacement) {
  // The stored numbers differ from the window's 30, 40, 500 and 300, so an overwrite would show.
  // SHOW and DISPLAY are left out on purpose.
  ASSERT_TRUE(WriteWholeFile(ini_, "[Save]\r\nX=5\r\nY=6\r\nHEIGHT=7\r\nWIDE=8\r\n"));
  ShowWindow(window_, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(window_));
  SaveSettings(window_);
  // Proves that the save reached this file; without it, a save that wrote nothing would pass the
  // checks below.
  EXPECT_EQ(Value("DISPLAY"), 1);
  EXPECT_EQ(Value("X"), 5);
  EXPECT_EQ(Value("WIDE"), 8);
  EXPECT_EQ(Value("SHOW"), -99);
}
