// The progress window (dialog 222 from paxlom.exe's resources), the batch
// caption, the one-message pump against a real queue, and the title on a
// real window.
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <string>

#include "../../resources/progress_ids.h"
#include "app/command_line.h"
#include "app/menus.h"
#include "app/progress.h"
#include "app/startup.h"
#include "app/sysinfo.h"
#include "app/title.h"
#include "defs/controller.h"
#include "defs/define_settings.h"
#include "defs/machine.h"
#include "defs/tool_table.h"
#include "mainwnd/nc_commands.h"
#include "mainwnd/run_driver.h"
#include "nc/nc_source.h"
#include "test_support.h"
#include "view/input_state.h"
#include "view/view_state.h"
#include "win/program_support.h"

namespace {
int gUserMessages = 0;
int gDroppedFiles = 0;
int gCommands = 0;

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) ++gUserMessages;
  if (message == WM_DROPFILES) ++gDroppedFiles;
  if (message == WM_COMMAND) ++gCommands;
  return DefWindowProcA(window, message, wParam, lParam);
}

std::string WindowText(HWND window) {
  char text[256] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

class ProgressWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string path = ProgramPath();
    module_ = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module_, nullptr) << path;
    gInstance = module_;

    WNDCLASSA wc = {};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ProgressTestOwner";
    RegisterClassA(&wc);
    window_ = CreateWindowExA(0, wc.lpszClassName, "owner", WS_OVERLAPPEDWINDOW, 50, 40, 600, 400, nullptr, nullptr,
                              wc.hInstance, nullptr);
    ASSERT_NE(window_, nullptr) << GetLastError();
    Drain();
    gUserMessages = gDroppedFiles = gCommands = 0;
    ResetProgressState();
    ResetDefineSettingsState();
    gViewRect = {140, 15, 600, 400};
    gBatchMode = 0;
    gEnglishUi = 1;
  }
  void TearDown() override {
    CloseProgressWindow();
    gBatchMode = 0;
    gEnglishUi = 0;
    gInstance = nullptr;
    gOsBuildNumber = 0;
    if (window_) DestroyWindow(window_);
    Drain();
    if (module_) FreeLibrary(module_);
  }
  static void Drain() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  // Makes the next PumpMessages due.
  static void PumpNow() {
    gLastPumpTick = GetTickCount() - 4000;
    PumpMessages();
  }
  HMODULE module_ = nullptr;
  HWND window_ = nullptr;
};

TEST_F(ProgressWindow, DialogShowsBarAndPerMilleText) {
  OpenProgressWindow(window_, PROGRESS_TOTAL_COUNT, 3, "", "切削", "Cutting");
  HWND dialog = (HWND)gProgress.window;
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_EQ(WindowText(dialog), "Cutting");
  POINT corner = {140, 15};
  ClientToScreen(window_, &corner);
  RECT placed;
  GetWindowRect(dialog, &placed);
  EXPECT_EQ(placed.left, corner.x);
  EXPECT_EQ(placed.top, corner.y);
  HWND bar = GetDlgItem(dialog, IDC_PROGRESS_BAR);
  EXPECT_EQ((int)SendMessageA(bar, PBM_GETRANGE, FALSE, 0), PROGRESS_BAR_MAX);

  struct Step {
    uint32_t counter;
    const char *text;
    int bar;
  } steps[] = {{0, "  0.0%", 0}, {1, " 33.3%", 333}, {1, " 33.3%", 333}, {4, "133.3%", PROGRESS_BAR_MAX}};
  for (const Step &s : steps) {
    SCOPED_TRACE(s.counter);
    gProgress.counter = s.counter;
    UpdateProgress();
    EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_PROGRESS_TEXT)), s.text);
    EXPECT_EQ((int)SendMessageA(bar, PBM_GETPOS, 0, 0), s.bar);
  }
  CloseProgressWindow();
  EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(ProgressWindow, BatchModeWritesTheOwnersCaption) {
  gBatchMode = 1;
  strcpy(gProgressName, "Job");
  OpenProgressWindow(window_, PROGRESS_TOTAL_COUNT, 1, "", "切削", "Cutting");
  EXPECT_EQ(WindowText(window_), "Job");
  gProgress.counter = 1;
  UpdateProgress();
  EXPECT_EQ(WindowText(window_), "Job:100.0%");
  CloseProgressWindow();  // nothing to destroy: the owner stays
  EXPECT_TRUE(IsWindow(window_));
}

TEST_F(ProgressWindow, PumpDispatchesOnlyWhenAllowed) {
  gOsBuildNumber = 19041;
  MSG msg;
  gImeNew = 0;  // "IME VERSION" OLD: removed, not dispatched
  PostMessageA(window_, WM_USER, 0, 0);
  PumpNow();
  EXPECT_EQ(gUserMessages, 0);
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));

  gImeNew = 1;
  PostMessageA(window_, WM_USER, 0, 0);
  PumpNow();
  EXPECT_EQ(gUserMessages, 1);

  // A second pump one second later does nothing.
  PostMessageA(window_, WM_USER, 0, 0);
  Sleep(1000);
  PumpMessages();
  EXPECT_EQ(gUserMessages, 1);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, (UINT)WM_USER);
}

TEST_F(ProgressWindow, PumpKeepsQuitDropsAndResume) {
  gOsBuildNumber = 19041;
  gImeNew = 0;  // would discard anything else
  MSG msg;
  PostMessageA(window_, WM_DROPFILES, 0x1234, 0);
  PumpNow();
  EXPECT_EQ(gDroppedFiles, 0);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, (UINT)WM_DROPFILES);
  EXPECT_EQ(msg.hwnd, window_);
  EXPECT_EQ(msg.wParam, (WPARAM)0x1234);

  PostMessageA(window_, WM_COMMAND, 32774, 0);
  PumpNow();
  EXPECT_EQ(gCommands, 0);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, (UINT)WM_COMMAND);
  EXPECT_EQ(LOWORD(msg.wParam), 32774);

  PostQuitMessage(3);
  PumpNow();
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, (UINT)WM_QUIT);
  EXPECT_EQ(msg.wParam, (WPARAM)3);
}

TEST_F(ProgressWindow, TitleGoesOnTheWindow) {
  strcpy(gMachineName, "M1");
  gNcSelected = 0;
  gWorkFilePath[0] = 0;
  strcpy(gToolTablePath, "atc.ttl");
  strcpy(gControllerFilePath, "zezad.ctl");
  strcpy(gMachineFilePath, "vuzud.mtl");
  gRapidCutCheck = gArborCheck = gHeightCheck = gChipWidthCheck = 0;
  UpdateMainTitle(window_);
  EXPECT_EQ(WindowText(window_), "M1 - Not Selected(atc,zezad,vuzud)Check-NNNN");
}
}  // namespace
