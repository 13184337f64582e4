// The command palette from paxlom.exe's own template: its labels from the
// label table, each button sending its key to the owner with the pick flag
// set for all but backup and undo, the keyboard focus handed back to the
// owner when the palette moves, the mouse crosses its frame or the palette
// is activated other than by a click; the palette
// of a real main window, placed at the window's lower right, whose buttons
// turn the view; and in paxlom.exe the palette shown by "VIEW_P=1" beside
// the view popup with its pictures. With
// PAXLOM_SCREENSHOT_PALETTE (PAXLOM_SCREENSHOT_VIEW_POPUP) set to a path,
// the display with the program and its palette (and the view popup) is
// written there as a BMP, to look at.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../../resources/palette_ids.h"
#include "app/command_palette.h"
#include "app/command_palette_win.h"
#include "app/menus.h"
#include "main_class_support.h"
#include "screen_test_support.h"
#include "test_support.h"
#include "view/picking.h"
#include "view/view_state.h"
#include "win/program_support.h"
#include "win/shop_support.h"

namespace {

struct KeySent {
  WPARAM key;
  LPARAM lParam;
  int32_t pickFlag;  // gPickFromPalette when the key arrived
};
std::vector<KeySent> sKeys;

LRESULT CALLBACK RecordKeys(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN) {
    sKeys.push_back({wParam, lParam, gPickFromPalette});
    gPickFromPalette = 0;
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

std::string Text(HWND w) {
  char text[128] = "";
  GetWindowTextA(w, text, sizeof text);
  return text;
}

class CommandPaletteWin : public testing::Test {
 protected:
  HMODULE exe_ = nullptr;
  HWND owner_ = nullptr, palette_ = nullptr;
  void SetUp() override {
    ResetMessageFileState();
    gPickFromPalette = 0;
    sKeys.clear();
    exe_ = LoadLibraryExA(ProgramPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe_, nullptr);
  }
  void TearDown() override {
    if (palette_ && IsWindow(palette_)) DestroyWindow(palette_);
    if (owner_ && IsWindow(owner_)) DestroyWindow(owner_);
    Pump();
    if (exe_) FreeLibrary(exe_);
    ResetMessageFileState();
    gPickFromPalette = 0;
  }
  void CreateRecordingOwner() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = RecordKeys;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "PXPALETTEOWNER";
    RegisterClassA(&wc);
    owner_ = CreateWindowExA(0, "PXPALETTEOWNER", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300,
                             nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(owner_, nullptr);
    palette_ = CreateDialogParamA(exe_, MAKEINTRESOURCEA(IDD_COMMAND_PALETTE), owner_, CommandMenuDlgProc, 0);
    ASSERT_NE(palette_, nullptr);
    ShowWindow(palette_, SW_SHOWNA);
    Pump();
  }
};

TEST_F(CommandPaletteWin, ButtonsSendTheirKeysToTheOwner) {
  CreateRecordingOwner();
  EXPECT_EQ(Text(palette_), "メニュー");
  EXPECT_EQ(Text(GetDlgItem(palette_, IDC_PALETTE_RESET)), "初期(&R)");
  EXPECT_EQ(Text(GetDlgItem(palette_, IDC_PALETTE_BACKUP)), "保存(&B)");
  for (const PaletteButton &b : kPaletteButtons) SendDlgItemMessageA(palette_, b.control, BM_CLICK, 0, 0);
  Pump();
  const char keys[] = "RFZWS1234567890UDPCB";
  ASSERT_EQ(sKeys.size(), sizeof keys - 1);
  for (size_t i = 0; i < sKeys.size(); i++) {
    EXPECT_EQ(sKeys[i].key, (WPARAM)keys[i]) << i;
    EXPECT_EQ(sKeys[i].lParam, 0) << i;
    EXPECT_EQ(sKeys[i].pickFlag, keys[i] == 'B' || keys[i] == 'C' ? 0 : 1) << keys[i];
  }
}

TEST_F(CommandPaletteWin, LabelsComeFromTheMessageFileTable) {
  strcpy(gCommandMenuLabels[0], "Commands");
  strcpy(gCommandMenuLabels[1], "Rset(&R)");
  strcpy(gCommandMenuLabels[20], "Keep(&B)");
  CreateRecordingOwner();
  EXPECT_EQ(Text(palette_), "Commands");
  EXPECT_EQ(Text(GetDlgItem(palette_, IDC_PALETTE_RESET)), "Rset(&R)");
  EXPECT_EQ(Text(GetDlgItem(palette_, IDC_PALETTE_BACKUP)), "Keep(&B)");
  EXPECT_EQ(Text(GetDlgItem(palette_, IDC_PALETTE_FIT)), "最大(&F)");
}

// Another program of a parallel test run may take the foreground away,
// which leaves this thread without any focus; such a try says nothing and
// is repeated. The focus left on the palette's button is a failure.
TEST_F(CommandPaletteWin, FocusGoesBackToTheOwner) {
  CreateRecordingOwner();
  HWND button = GetDlgItem(palette_, IDC_PALETTE_FIT);
  struct Step {
    const char *what;
    void (*act)(HWND palette, int attempt);
  } steps[] = {
      {"move",
       [](HWND p, int attempt) {
         SetWindowPos(p, nullptr, 120 + 10 * attempt, 140, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
       }},
      {"mouse over the frame", [](HWND p, int) { SendMessageA(p, WM_NCMOUSEMOVE, HTCAPTION, 0); }},
      {"Enter", [](HWND p, int) { SendMessageA(p, WM_COMMAND, IDOK, 0); }},
      // Activated without a click (by the focus taken above, as a window
      // manager does when the palette is shown or a dialog closes).
      {"activation", [](HWND, int) {}},
  };
  for (const Step &s : steps) {
    HWND focus = nullptr;
    for (int attempt = 0; attempt < 10 && focus != owner_; attempt++) {
      SetForegroundWindow(owner_);
      Pump();
      SetFocus(button);
      if (GetFocus() != button) continue;
      s.act(palette_, attempt);
      Pump();
      focus = GetFocus();
      ASSERT_NE(focus, button) << s.what;
    }
    EXPECT_EQ(focus, owner_) << s.what;
  }
  EXPECT_TRUE(sKeys.empty());
}

// The palette of a real main window: created with the window, placed at its
// lower right on the first size, and its buttons work the view keys.
TEST_F(CommandPaletteWin, MainWindowPlacesItAndItsButtonsTurnTheView) {
  ResetTestMainWindow("PXPALETTEMAIN");
  gInstance = exe_;  // the dialog templates are the program's
  gShowCommandMenu = 1;
  gViewAngleA = 100;
  gViewAngleB = 40;
  owner_ = CreateWindowExA(0, "PXPALETTEMAIN", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 700, 520, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(owner_, nullptr);
  palette_ = (HWND)gCommandMenuDlg;
  ASSERT_NE(palette_, nullptr);
  SendMessageA(owner_, WM_SIZE, SIZE_RESTORED, 0);
  Pump();
  EXPECT_TRUE(IsWindowVisible(palette_));
  RECT w = {}, p = {};
  GetWindowRect(owner_, &w);
  GetWindowRect(palette_, &p);
  EXPECT_EQ(p.right, w.right - gFrameBorder);
  EXPECT_EQ(p.bottom, w.bottom - gFrameBorder);

  struct Press {
    int control;
    float a, b;  // the angles after it
  } presses[] = {
      {IDC_PALETTE_XY, 0, 0},        // top view
      {IDC_PALETTE_DOWN, 0, 5},      // 0 + 10 = 10 becomes 5
      {IDC_PALETTE_TURN_1, 225, 5},
      {IDC_PALETTE_PLUS_15, 240, 5},
      {IDC_PALETTE_BACK, 60, 5},     // 240 + 180 - 360
      {IDC_PALETTE_YZ, 270, 90},
      {IDC_PALETTE_UP, 270, 85},     // 90 - 10 = 80 becomes 85
  };
  for (const Press &press : presses) {
    SendDlgItemMessageA(palette_, press.control, BM_CLICK, 0, 0);
    Pump();
    EXPECT_FLOAT_EQ(gViewAngleA, press.a) << press.control;
    EXPECT_FLOAT_EQ(gViewAngleB, press.b) << press.control;
  }
  DestroyWindow(owner_);
  owner_ = palette_ = nullptr;
  gInstance = GetModuleHandleA(nullptr);
  gShowCommandMenu = 0;
}

// paxlom.exe with "VIEW_P=1" and a block from the command line: the palette
// is shown at the main window's lower right; the view popup opens with its
// pictures. (Its buttons are not pressed here: the zoom box would confine
// the cursor of every test running beside this one.)
class CommandPaletteProgram : public ScratchFolderTest {
 protected:
  HANDLE process_ = nullptr;
  HWND main_ = nullptr;
  void TearDown() override {
    if (main_) PostMessageA(main_, WM_CLOSE, 0, 0);
    if (process_) {
      WaitForSingleObject(process_, 10000);
      ProcessGuard guard = {process_};
    }
    ScratchFolderTest::TearDown();
  }
};

TEST_F(CommandPaletteProgram, ShownAtStartBesideTheViewPopup) {
  ASSERT_TRUE(CopyExampleShop(folder_, "VIEW_P=1"));

  PROCESS_INFORMATION pi = {};
  std::string exe = ProgramPath();
  ASSERT_TRUE(StartProgram(exe, "\"" + exe + "\" -D (20,10,10,0,0,0)", folder_, &pi));
  CloseHandle(pi.hThread);
  process_ = pi.hProcess;
  main_ = WaitForWindow("PAXLOM2000", pi.dwProcessId, 30000);
  ASSERT_NE(main_, nullptr);
  HWND palette = nullptr;
  for (int waited = 0; waited < 20000 && !palette; waited += 50) {
    HWND w = FindProcessWindowTitled(pi.dwProcessId, "メニュー");
    if (w && IsWindowVisible(w)) palette = w;
    else Sleep(50);
  }
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(GetWindow(palette, GW_OWNER), main_);
  RECT w = {}, p = {};
  GetWindowRect(main_, &w);
  GetWindowRect(palette, &p);
  EXPECT_LT(w.right - p.right, 20);  // inside the frame at the lower right
  EXPECT_LT(w.bottom - p.bottom, 20);
  EXPECT_GE(w.right - p.right, 0);
  EXPECT_GE(w.bottom - p.bottom, 0);
  if (const char *shot = getenv("PAXLOM_SCREENSHOT_PALETTE")) {
    Sleep(1500);  // the block is defined and drawn
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    WriteBmp(shot, GrabPixels(nullptr, sw, sh), sw, sh);
  }
  // The view popup beside it shows the mouse modes' pictures: two columns
  // of 36 x 36 pictures, six in the second.
  PostMessageA(main_, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(500, 300));
  PostMessageA(main_, WM_RBUTTONUP, 0, MAKELPARAM(500, 300));
  HWND menu = nullptr;
  for (int waited = 0; waited < 5000 && !menu; waited += 50) {
    menu = FindProcessWindow("#32768", pi.dwProcessId);
    if (!menu || !IsWindowVisible(menu)) menu = nullptr, Sleep(50);
  }
  ASSERT_NE(menu, nullptr);
  RECT m = {};
  GetWindowRect(menu, &m);
  EXPECT_GE(m.right - m.left, 2 * 36);
  EXPECT_GE(m.bottom - m.top, 6 * 36);
  if (const char *shot = getenv("PAXLOM_SCREENSHOT_VIEW_POPUP")) {
    Sleep(300);
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    WriteBmp(shot, GrabPixels(nullptr, sw, sh), sw, sh);
  }
  PostMessageA(main_, WM_CANCELMODE, 0, 0);
  for (int waited = 0; waited < 5000 && IsWindowVisible(menu); waited += 50) Sleep(50);
  EXPECT_FALSE(IsWindowVisible(menu));
}

}  // namespace
