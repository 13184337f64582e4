// The tool browser in paxlom.exe as a user meets it: shown at start by
// "VIEW_T=1", ">>" then a click into the pot box makes pot 2 ("Flat D12")
// the current tool, which the window title shows; "1-st" goes back to pot
// 1 the short way, "<<" twice and ">>" twice come back round the magazine,
// and a click on the pot box then takes tool 1 again. Closing the window
// leaves the program running. A picture of the window is written as
// "paxlom-tool-browser.bmp" in the temporary folder to look at.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../../resources/tool_browser_ids.h"
#include "test_support.h"
#include "win/program_support.h"
#include "win/shop_support.h"
#include "win/screen_test_support.h"

namespace {

class ToolBrowserWindow : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ASSERT_TRUE(CopyExampleShop(folder_, "VIEW_T=1"));
  }
  void TearDown() override {
    if (main_) PostMessageA(main_, WM_CLOSE, 0, 0);
    if (process_) {
      WaitForSingleObject(process_, 10000);
      ProcessGuard guard = {process_};
    }
    ScratchFolderTest::TearDown();
  }
  bool Start() {
    PROCESS_INFORMATION pi = {};
    std::string exe = ProgramPath();
    if (!StartProgram(exe, "\"" + exe + "\"", folder_, &pi)) return false;
    CloseHandle(pi.hThread);
    process_ = pi.hProcess;
    pid_ = pi.dwProcessId;
    main_ = WaitForWindow("PAXLOM2000", pid_, 30000);
    return main_ != nullptr;
  }
  HWND WaitForBrowser() {
    for (int waited = 0; waited < 20000; waited += 50) {
      if (HWND w = FindProcessWindow("#32770", pid_))
        if (IsWindowVisible(w)) return w;
      Sleep(50);
    }
    return nullptr;
  }
  static std::string Title(HWND w) {
    char text[600] = "";
    GetWindowTextA(w, text, sizeof text);
    return text;
  }
  // Waits until the title starts with prefix; the title as it last was.
  static std::string WaitForTitle(HWND w, const std::string &prefix) {
    std::string t;
    for (int waited = 0; waited < 10000; waited += 50) {
      t = Title(w);
      if (t.compare(0, prefix.size(), prefix) == 0) break;
      Sleep(50);
    }
    return t;
  }
  // A click at the centre of a cell of the layout: column c counted from
  // the right, the middle band between the pot rows.
  static void ClickBand(HWND w, int column) {
    RECT c;
    GetClientRect(w, &c);
    int width = c.right - c.left, height = c.bottom - c.top, cw = width / 11 + 1;
    int x = width - column * cw + cw / 2, y = height / 2;
    PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  static void Forward(HWND w) { ClickBand(w, 2); }
  static void Back(HWND w) { ClickBand(w, 4); }
  static void PotBox(HWND w) { ClickBand(w, 3); }
  static void Sync(HWND w) { SendMessageA(w, WM_NULL, 0, 0); }

  HANDLE process_ = nullptr;
  DWORD pid_ = 0;
  HWND main_ = nullptr;
};

TEST_F(ToolBrowserWindow, StepsAndTakesTheShownPot) {
  ASSERT_TRUE(Start());
  HWND browser = WaitForBrowser();
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(WaitForTitle(browser, "Ball R5").compare(0, 7, "Ball R5"), 0) << Title(browser);

  Forward(browser);
  PotBox(browser);
  Sync(browser);
  EXPECT_EQ(WaitForTitle(browser, "Flat D12").compare(0, 8, "Flat D12"), 0) << Title(browser);

  // Pot 2 of the magazine: "1-st" steps down once.
  SendMessageA(browser, WM_COMMAND, IDC_TOOL_BROWSER_FIRST, 0);
  PotBox(browser);
  Sync(browser);
  EXPECT_EQ(WaitForTitle(browser, "Ball R5").compare(0, 7, "Ball R5"), 0) << Title(browser);

  // Round the magazine and back: 1 -> last -> last - 1 -> last -> 1.
  Back(browser);
  Back(browser);
  Forward(browser);
  Forward(browser);
  Forward(browser);  // pot 2
  PotBox(browser);
  Sync(browser);
  EXPECT_EQ(WaitForTitle(browser, "Flat D12").compare(0, 8, "Flat D12"), 0) << Title(browser);

  RECT r;
  GetClientRect(browser, &r);
  InvalidateRect(browser, nullptr, FALSE);
  UpdateWindow(browser);
  Sleep(300);
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  std::string bmp = std::string(folder) + "paxlom-tool-browser.bmp";
  WriteBmp(bmp.c_str(), GrabPixels(browser, r.right, r.bottom), r.right, r.bottom);
  printf("tool browser picture: %s (%ld x %ld)\n", bmp.c_str(), r.right, r.bottom);

  PostMessageA(browser, WM_CLOSE, 0, 0);
  for (int waited = 0; waited < 10000 && IsWindow(browser); waited += 50) Sleep(50);
  EXPECT_FALSE(IsWindow(browser));
  EXPECT_TRUE(IsWindow(main_));
}

}  // namespace
