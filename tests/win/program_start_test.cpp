// paxlom.exe under Wine: it starts, shows its main window (found by the class
// name of string resource 109) with its menu, paints its view from the
// settings in its working folder, and closes cleanly on WM_CLOSE.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "test_support.h"
#include "win/program_support.h"

namespace {
// Top-level popups of another process's menu. Wine keeps menus inside their
// process, so there the count comes from the menu resource the window class
// names.
int CountMenuPopups(HMENU menu, const std::string &exe) {
  int count = GetMenuItemCount(menu);
  int popups = 0;
  if (count >= 0) {
    for (int i = 0; i < count; ++i) popups += GetSubMenu(menu, i) != nullptr;
    return popups;
  }
  HMODULE module = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  HMENU own = module ? LoadMenuA(module, MAKEINTRESOURCEA(109)) : nullptr;
  if (own) {
    for (int i = 0; i < GetMenuItemCount(own); ++i) popups += GetSubMenu(own, i) != nullptr;
    DestroyMenu(own);
  }
  if (module) FreeLibrary(module);
  return popups;
}

// Starts the program in `folder` (null: the test's own); the handles go to pi.
bool StartProgram(const std::string &exe, const char *folder, PROCESS_INFORMATION *pi, const char *args = "") {
  std::string cmd = "\"" + exe + "\" " + args;
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  return CreateProcessA(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, folder, &si, pi) != 0;
}

// The colour on screen at a client point of the window, once it stops
// changing from the first paint (or -1 when it never shows). The window tests
// share one display, so another program's window may come up over this one:
// this one is then put on top, and the screen is read only where it shows.
COLORREF WaitForClientPixel(HWND window, int x, int y, COLORREF want, int timeoutMs) {
  COLORREF seen = CLR_INVALID;
  for (int waited = 0; waited < timeoutMs; waited += 100) {
    POINT p = {x, y};
    ClientToScreen(window, &p);
    HWND shown = WindowFromPoint(p);
    if (shown && GetAncestor(shown, GA_ROOT) != window) {
      SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else {
      HDC screen = GetDC(nullptr);
      seen = GetPixel(screen, p.x, p.y);
      ReleaseDC(nullptr, screen);
      if (seen == want) break;
    }
    Sleep(100);
  }
  return seen;
}

// Sends WM_CLOSE and returns the process's exit code (99 when it did not end
// within 20 s).
DWORD CloseAndWaitForExit(HWND window, const PROCESS_INFORMATION &pi) {
  PostMessageA(window, WM_CLOSE, 0, 0);
  DWORD code = 99;
  if (WaitForSingleObject(pi.hProcess, 20000) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  return code;
}

// The window is created untitled; its first paint sets the title.
std::string WaitForTitle(HWND window, int timeoutMs) {
  char title[100] = "";
  for (int waited = 0; waited < timeoutMs && !title[0]; waited += 50) {
    GetWindowTextA(window, title, sizeof title);
    if (!title[0]) Sleep(50);
  }
  return title;
}
}  // namespace

// The definition files the settings name by default. Without them the first
// activation reports each missing file in a box, which waits for a click.
class ProgramFolderTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ASSERT_TRUE(WriteWholeFile(Path("atc.ttl"), "; no tools yet\r\n"));
    ASSERT_TRUE(WriteWholeFile(Path("zezad.ctl"), "UNIT 1/1000\r\n"));
    ASSERT_TRUE(WriteWholeFile(Path("vuzud.mtl"), "TOOL CHANGE TIME 1\r\n"));
  }
};

using ProgramStart = ProgramFolderTest;

TEST_F(ProgramStart, OpensMainWindowAndClosesWithCodeZero) {
  std::string exe = ProgramPath();
  PROCESS_INFORMATION pi = {};
  ASSERT_TRUE(StartProgram(exe, folder_.c_str(), &pi)) << exe << " error " << GetLastError();
  ProcessGuard guard = {pi.hProcess};
  HWND window = WaitForWindow("PAXLOM2000", pi.dwProcessId, 20000);
  ASSERT_NE(window, nullptr);
  // The first paint titles the window with the definition files in use.
  EXPECT_NE(WaitForTitle(window, 10000).find("(atc,zezad,vuzud)"), std::string::npos);
  HMENU menu = GetMenu(window);
  EXPECT_NE(menu, nullptr);
  EXPECT_EQ(CountMenuPopups(menu, exe), 8);
  EXPECT_EQ(CloseAndWaitForExit(window, pi), 0u);
}

class ProgramLifeCycle : public ProgramFolderTest {
 protected:
  // A section's "key=value" lines, each followed by "|".
  std::string ReadSection(const char *section) {
    char buffer[4096];
    DWORD n = GetPrivateProfileSectionA(section, buffer, sizeof buffer, Path("paxlom.ini").c_str());
    std::string out;
    for (const char *p = buffer; p < buffer + n && *p; p += strlen(p) + 1) out += std::string(p) + "|";
    return out;
  }
};

TEST_F(ProgramLifeCycle, PaintsTheViewInTheSettingsBackgroundAndLeavesTheSettingsFile) {
  const std::string settings = "[Define]\r\nBACKGROUND=(0,128,255)\r\n[Save]\r\nDISPLAY=0\r\n";
  ASSERT_TRUE(WriteWholeFile(Path("paxlom.ini"), settings));
  std::string exe = ProgramPath();
  PROCESS_INFORMATION pi = {};
  ASSERT_TRUE(StartProgram(exe, folder_.c_str(), &pi)) << exe << " error " << GetLastError();
  ProcessGuard guard = {pi.hProcess};
  HWND window = WaitForWindow("PAXLOM2000", pi.dwProcessId, 20000);
  ASSERT_NE(window, nullptr);
  SetForegroundWindow(window);
  RECT client = {};
  GetClientRect(window, &client);
  // The view starts right of the 140-pixel panel and below its 15-pixel NC line.
  int x = (140 + client.right) / 2, y = (15 + client.bottom) / 2;
  EXPECT_EQ(WaitForClientPixel(window, x, y, RGB(0, 128, 255), 10000), RGB(0, 128, 255));
  // The first paint titles the window with the definition files in use.
  EXPECT_NE(WaitForTitle(window, 10000).find("(atc,zezad,vuzud)"), std::string::npos);
  EXPECT_EQ(CountMenuPopups(GetMenu(window), exe), 8);
  if (const char *shot = getenv("PAXLOM_SCREENSHOT_PAUSE_MS")) Sleep((DWORD)atoi(shot));
  EXPECT_EQ(CloseAndWaitForExit(window, pi), 0u);
  // Shutdown adds the [Save] choices, the tool windows and the work box; with
  // "DISPLAY" 0 and no colours kept it writes no placement and no colour.
  EXPECT_EQ(ReadSection("Define"), "BACKGROUND=(0,128,255)|");
  EXPECT_EQ(ReadSection("Save"), "DISPLAY=0|VIEW_P=0|VIEW_T=0|WORK COLOR=0|TOOL COLOR=0|LINE COLOR=0|BACKGROUND=0|");
  EXPECT_EQ(ReadSection("DMFdata"),
            "INITIAL SIZE=(0,0,0,100,100,30)|INITIAL SIZE2=(LEFT,100,0,0,FRONT,200,0,0,BOTTOM,50,0,0)|");
}

TEST_F(ProgramLifeCycle, ShowsTheShadedWorkGivenOnTheCommandLine) {
  // A block from the command line, fitted to the view: the middle of the view
  // lies on its top face. Under the default light at B = 45 a face with normal
  // (0, 0, 1) gets shade 25, the ramp step that is the work colour itself.
  const std::string settings =
      "[Define]\r\nBACKGROUND=(0,128,255)\r\nWORK COLOR=(200,100,50)\r\n[Save]\r\nDISPLAY=0\r\n";
  ASSERT_TRUE(WriteWholeFile(Path("paxlom.ini"), settings));
  std::string exe = ProgramPath();
  PROCESS_INFORMATION pi = {};
  ASSERT_TRUE(StartProgram(exe, folder_.c_str(), &pi, "-D (100,100,30,0,0,0)")) << exe << " error " << GetLastError();
  ProcessGuard guard = {pi.hProcess};
  HWND window = WaitForWindow("PAXLOM2000", pi.dwProcessId, 20000);
  ASSERT_NE(window, nullptr);
  SetForegroundWindow(window);
  RECT client = {};
  GetClientRect(window, &client);
  int x = (140 + client.right) / 2, y = (15 + client.bottom) / 2;
  EXPECT_EQ(WaitForClientPixel(window, x, y, RGB(200, 100, 50), 10000), RGB(200, 100, 50));
  EXPECT_EQ(CloseAndWaitForExit(window, pi), 0u);
}

TEST_F(ProgramLifeCycle, KeepsTheDaysSettingsWhenWindowsEndsTheSession) {
  // Windows ends the process after WM_ENDSESSION without a WM_DESTROY: what
  // the close would have saved is saved then.
  ASSERT_TRUE(WriteWholeFile(Path("paxlom.ini"), "[Save]\r\nDISPLAY=0\r\n"));
  std::string exe = ProgramPath();
  PROCESS_INFORMATION pi = {};
  ASSERT_TRUE(StartProgram(exe, folder_.c_str(), &pi, "-D (120,80,40,0,0,0)")) << exe << " error " << GetLastError();
  ProcessGuard guard = {pi.hProcess};
  HWND window = WaitForWindow("PAXLOM2000", pi.dwProcessId, 20000);
  ASSERT_NE(window, nullptr);
  ASSERT_FALSE(WaitForTitle(window, 10000).empty());
  DWORD_PTR answer = 0;
  ASSERT_TRUE(SendMessageTimeoutA(window, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 20000, &answer));
  EXPECT_EQ(answer, (DWORD_PTR)TRUE);
  ASSERT_TRUE(SendMessageTimeoutA(window, WM_ENDSESSION, TRUE, 0, SMTO_NORMAL, 20000, &answer));
  // What the system does next.
  if (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi.hProcess, 1);
  WaitForSingleObject(pi.hProcess, 20000);
  CloseHandle(pi.hThread);
  EXPECT_EQ(ReadSection("Save"), "DISPLAY=0|VIEW_P=0|VIEW_T=0|WORK COLOR=0|TOOL COLOR=0|LINE COLOR=0|BACKGROUND=0|");
  EXPECT_EQ(ReadSection("DMFdata").substr(0, 35), "INITIAL SIZE=(0,0,0,120,80,40)|INIT");
}
