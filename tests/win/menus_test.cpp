// The program's own menu in the real main window: the English captions from
// a message file in the current folder (and the Japanese ones without it),
// the check marks WM_CREATE sets from the settings, and the greying while a
// run is paused, read back from the Win32 menu.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "../../resources/resource.h"
#include "../work/grid_test_support.h"
#include "app/command_line.h"
#include "app/menus.h"
#include "app/plugin_loader.h"
#include "defs/controller.h"
#include "defs/define_settings.h"
#include "defs/settings.h"
#include "main_class_support.h"
#include "mainwnd/main_window_win.h"
#include "mainwnd/run_driver.h"
#include "mainwnd/run_pause.h"
#include "nc/interpreter.h"
#include "nc/nc_source.h"
#include "pump_test_support.h"
#include "screen_test_support.h"
#include "test_support.h"
#include "view/tool_panel.h"
#include "win/program_support.h"
#include "work/work_grid.h"

namespace {

std::string Caption(HMENU menu, UINT item, UINT flag) {
  char text[256] = "";
  GetMenuStringA(menu, item, text, sizeof text, flag);
  return text;
}

bool Checked(HMENU menu, UINT id) { return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
bool Greyed(HMENU menu, UINT item, UINT flag) { return (GetMenuState(menu, item, flag) & MF_GRAYED) != 0; }

// Every caption of a menu and its popups, in menu order.
void CollectCaptions(HMENU menu, std::string *out) {
  for (int p = 0; p < GetMenuItemCount(menu); p++) {
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    GetMenuItemInfoA(menu, (UINT)p, TRUE, &info);
    if (info.fType & MFT_SEPARATOR) continue;
    *out += Caption(menu, (UINT)p, MF_BYPOSITION) + "\n";
    if (HMENU popup = GetSubMenu(menu, p)) CollectCaptions(popup, out);
  }
}

const char *sShotPath = nullptr;

void CALLBACK ShootAndCloseMenu(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  KillTimer(hwnd, id);
  int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  WriteBmp(sShotPath, GrabPixels(nullptr, w, h), w, h);
  EndMenu();
}

class MenuWinTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetTestMainWindow("PXMENUTEST");
    ResetSettingsState();
    ResetControllerState();
    ResetNcSourceState();
    ResetRunState();
    ResetRunPauseState();
    ResetPluginLoaderState();
    ResetMessageFileState();
    ResetToolPanelState();
    gEnglishUi = 0;
    gProgressBar = 0;
    gSoundOn = 0;
    program_ = LoadLibraryExA(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program_, nullptr);
  }
  void TearDown() override {
    if (gBlockHeld) EndPausedRun(0);
    if (window_ && IsWindow(window_)) DestroyWindow(window_);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    if (program_) FreeLibrary(program_);
    ResetRunState();
    ResetRunPauseState();
    ResetCommandLineState();
    ResetMessageFileState();
    ResetToolPanelState();
    gEnglishUi = 0;
    ScratchFolderTest::TearDown();
  }
  HMENU Create() {
    HMENU menu = LoadMenuA(program_, MAKEINTRESOURCEA(IDC_PAXLOM));
    EXPECT_NE(menu, nullptr);
    window_ = CreateWindowExA(0, "PXMENUTEST", "PAXLOM2000", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 800, 600,
                              nullptr, menu, (HINSTANCE)gInstance, nullptr);
    EXPECT_NE(window_, nullptr);
    gMainWindow = window_;
    return GetMenu(window_);
  }
  void WithEnglishMessageFile() {
    ASSERT_TRUE(WriteWholeFile(Path("paxlom.mes"), ReadWholeFile(TestDataPath("english/paxlom.mes"))));
    OpenMessageFile();
    ASSERT_EQ(gEnglishUi, 1);
  }
  HMODULE program_ = nullptr;
  HWND window_ = nullptr;
};

TEST_F(MenuWinTest, MessageFileMakesEveryCaptionEnglish) {
  WithEnglishMessageFile();
  HMENU bar = Create();
  const char *tops[] = {"&NC Data", "&Work", "&Run", "Se&tting Files", "&Display", "&Options", "Output (&A)",
                        "&Help"};
  for (int t = 0; t < 8; t++) EXPECT_EQ(Caption(bar, (UINT)t, MF_BYPOSITION), tops[t]);
  const struct {
    UINT id;
    const char *text;
  } items[] = {
      {IDM_NC_SELECT, "&Select NC Data..."},
      {IDM_NC_EDIT, "&Edit NC Data\tE"},
      {IDM_EXIT, "E&xit"},
      {IDM_WORK_THIN, "Thin Out Data (&N)..."},
      {IDM_STOP_NONE, "&Non-Stop"},
      {IDM_ARBOR_CHECK_FORCE, "Cut by Shape (&F)"},
      {IDM_CHIP_CHECK_PAUSE, "Check and &Pause"},
      {IDM_RUN_OPTIMIZE, "Cut and Output Optimized &NC Data"},
      {IDM_DATA_LEVEL_4, "Level &4 (neither)"},
      {IDM_VERSION_INFO, "Version and Environment (&A)...\tAlt+?"},  // the last line: nothing was skipped
  };
  for (const auto &i : items) EXPECT_EQ(Caption(bar, i.id, MF_BYCOMMAND), i.text) << i.id;
  EXPECT_EQ(Caption(GetSubMenu(bar, 2), 11, MF_BYPOSITION), "Stop &Position");  // a nested popup
  std::string all;
  CollectCaptions(bar, &all);
  for (unsigned char c : all) ASSERT_LT(c, 0x80) << all;  // no Japanese caption left

  EXPECT_STREQ(gCommandMenuLabels[0], "Commands");
  EXPECT_STREQ(gCommandMenuLabels[1], "Rset(&R)");
  EXPECT_STREQ(gCommandMenuLabels[14], " YZ (&9)");
  EXPECT_STREQ(gCommandMenuLabels[20], "Keep(&B)");
  EXPECT_STREQ(gToolParamLabels[7], "Len ");
  EXPECT_EQ(gMessageFile, nullptr);

  if (const char *shot = getenv("PAXLOM_SCREENSHOT_MENU")) {
    // The Run menu dropped down: the timer fires inside the menu's own loop.
    gArborCheck = 4;
    UpdateMenuChecks(bar);
    SetForegroundWindow(window_);
    sShotPath = shot;
    SetTimer(window_, 0x7E57, 700, ShootAndCloseMenu);
    PostMessageA(window_, WM_SYSCOMMAND, SC_KEYMENU, 'r');
    PumpFor(2000);
  }
}

TEST_F(MenuWinTest, WithoutTheMessageFileTheMenuStaysJapanese) {
  OpenMessageFile();
  EXPECT_EQ(gEnglishUi, 0);
  HMENU bar = Create();
  EXPECT_EQ(Caption(bar, 0, MF_BYPOSITION), "NCデータ(&N)");
  EXPECT_EQ(Caption(bar, IDM_EXIT, MF_BYCOMMAND), "終了(&X)");
  EXPECT_STREQ(gCommandMenuLabels[1], "初期(&R)");
  EXPECT_STREQ(gToolParamLabels[0], "直径");
}

TEST_F(MenuWinTest, CreationSetsTheChecksFromTheSettings) {
  gArborCheck = 4;
  gHeightCheck = 1;
  gStopOption = 1;
  gSoundOn = 1;
  gMeshMode = 1;
  gKeepReferenceLayer = 0;
  gKeepLineNumberLayer = 1;
  HMENU bar = Create();
  const struct {
    UINT id;
    bool checked;
  } marks[] = {
      {IDM_ARBOR_CHECK_PAUSE, true}, {IDM_ARBOR_CHECK_OFF, false},  {IDM_FLUTE_CHECK_COMPUTE, true},
      {IDM_STOP_M00, true},          {IDM_STOP_NONE, false},        {IDM_SOUND, true},
      {IDM_MESH, true},              {IDM_DATA_LEVEL_3, true},      {IDM_DATA_LEVEL_1, false},
      {IDM_SHOW_PROGRESS, false},
  };
  for (const auto &m : marks) EXPECT_EQ(Checked(bar, m.id), m.checked) << m.id;
  EXPECT_EQ(gAnyCheckStops, 1);
  EXPECT_TRUE(Greyed(bar, IDM_COLOR_BY_PEN, MF_BYCOMMAND));
  EXPECT_TRUE(Greyed(bar, IDM_COLOR_BY_DIRECTION, MF_BYCOMMAND));
}

TEST_F(MenuWinTest, PausedRunGreysItsMenusUntilTheEscapeKeyEndsIt) {
  HMENU bar = Create();
  ASSERT_EQ(BuildGrid(11, 11, 1.0), 1);
  gWorkTopZ = 0.0;
  ResetHeightMap();
  gWorkState = WORK_STATE_UNIFORM;
  EnableWorkEditMenus(bar);  // as defining the work does
  gStopOption = 3;  // single block
  WriteWholeFile("p.nc", "G01X1.\nG01X2.\nG01X3.\n");
  strcpy(gNcFilePath, "p.nc");
  PostMessageA(window_, WM_COMMAND, IDM_RUN_REAL, 0);
  PumpFor(50);
  ASSERT_EQ(gBlockHeld, 1);
  HMENU nc = GetSubMenu(bar, 0), work = GetSubMenu(bar, 1), machining = GetSubMenu(bar, 2);
  auto expectPaused = [&](bool paused, const char *when) {
    EXPECT_EQ(Greyed(nc, IDM_NC_SELECT, MF_BYCOMMAND), paused) << when;
    EXPECT_EQ(Greyed(nc, IDM_NC_REPORT, MF_BYCOMMAND), paused) << when;
    EXPECT_EQ(Greyed(work, IDM_WORK_LOAD, MF_BYCOMMAND), paused) << when;
    EXPECT_EQ(Greyed(work, IDM_WORK_OFFSET, MF_BYCOMMAND), paused) << when;
    EXPECT_EQ(Greyed(machining, IDM_D_OFFSETS, MF_BYCOMMAND), paused) << when;
    EXPECT_EQ(Greyed(bar, 3, MF_BYPOSITION), paused) << when;  // Setting files
    // What a paused run leaves usable.
    EXPECT_FALSE(Greyed(nc, IDM_EXIT, MF_BYCOMMAND)) << when;
    EXPECT_FALSE(Greyed(work, IDM_WORK_DEFINE_BY_ORIGIN, MF_BYCOMMAND)) << when;
    EXPECT_FALSE(Greyed(work, IDM_WORK_SAVE, MF_BYCOMMAND)) << when;
    EXPECT_FALSE(Greyed(machining, IDM_H_OFFSETS, MF_BYCOMMAND)) << when;
    EXPECT_FALSE(Greyed(bar, 4, MF_BYPOSITION)) << when;  // Display
  };
  expectPaused(true, "first pause");
  PostMessageA(window_, WM_KEYDOWN, 'G', 0);
  PumpFor(50);
  ASSERT_EQ(gBlockHeld, 1);
  expectPaused(true, "next pause");
  PostMessageA(window_, WM_KEYDOWN, VK_ESCAPE, 0);
  PumpFor(50);
  ASSERT_EQ(gBlockHeld, 0);
  expectPaused(false, "after the escape key");
}

}  // namespace
