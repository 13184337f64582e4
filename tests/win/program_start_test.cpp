// paxlom.exe under Wine: it starts, shows its main window (found by the class
// name of string resource 109) with its menu, and closes cleanly on WM_CLOSE.
#include <windows.h>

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
}  // namespace

TEST(ProgramStart, OpensMainWindowAndClosesWithCodeZero) {
  std::string exe = ProgramPath();
  std::string cmd = "\"" + exe + "\"";
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  ASSERT_TRUE(CreateProcessA(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
      << exe << " error " << GetLastError();
  ProcessGuard guard = {pi.hProcess};
  HWND window = WaitForWindow("PAXLOM2000", pi.dwProcessId, 20000);
  ASSERT_NE(window, nullptr);
  char title[100] = "";
  GetWindowTextA(window, title, sizeof title);
  EXPECT_STREQ(title, "PAXLOM2000");
  HMENU menu = GetMenu(window);
  EXPECT_NE(menu, nullptr);
  EXPECT_EQ(CountMenuPopups(menu, exe), 8);
  PostMessageA(window, WM_CLOSE, 0, 0);
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, 20000), WAIT_OBJECT_0);
  DWORD code = 99;
  GetExitCodeProcess(pi.hProcess, &code);
  EXPECT_EQ(code, 0u);
  CloseHandle(pi.hThread);
}
