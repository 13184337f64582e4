// The NC selection as a user takes it, in paxlom.exe under Wine: the NC
// command opens the open dialog, the file (with a blank in its name) is
// chosen, the best-fitting work is accepted; with "SELECT OPEN" the editor
// (a stand-in TeraPad) starts on the file, its window is linked, it follows
// the run line by line and is closed with the program ("CLOSE END"). On the
// way: the version dialog and a help file that is missing. The view and the
// version dialog are written as BMP files into the scratch folder.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../../resources/resource.h"
#include "../../resources/version_ids.h"
#include "test_support.h"
#include "win/program_support.h"
#include "win/screen_test_support.h"

namespace {

const int kWaitMs = 30000;

HWND WaitForTitle(DWORD processId, const std::string &title, bool tail = false) {
  for (int waited = 0; waited < kWaitMs; waited += 50) {
    HWND found = FindProcessWindowTitled(processId, title.c_str(), tail);
    if (found && IsWindowVisible(found)) return found;
    Sleep(50);
  }
  return nullptr;
}

bool WaitForTitleGone(DWORD processId, const std::string &title) {
  for (int waited = 0; waited < kWaitMs; waited += 50) {
    HWND found = FindProcessWindowTitled(processId, title.c_str(), true);
    if (!found || !IsWindowVisible(found)) return true;
    Sleep(50);
  }
  return false;
}

bool WaitForText(const std::string &path, const std::string &text) {
  for (int waited = 0; waited < kWaitMs; waited += 100) {
    if (ReadWholeFile(path).find(text) != std::string::npos) return true;
    Sleep(100);
  }
  return false;
}

void SaveWindowImage(HWND window, const std::string &path) {
  RECT r = {};
  GetClientRect(window, &r);
  WriteBmp(path.c_str(), GrabPixels(window, r.right, r.bottom), r.right, r.bottom);
}

class NcSelectRoadTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string tests(self);
    tests.erase(tests.find_last_of('\\'));
    ASSERT_TRUE(CopyFileA((tests + "\\line_editor.exe").c_str(), Path("TeraPad.exe").c_str(), FALSE));
    ASSERT_TRUE(WriteWholeFile(Path("paxlom.ini"),
                               "[Table]\nTOOL_TABLE=e2e.ttl\nCONTROLLER_TABLE=e2e.ctl\nMACHINE_TABLE=e2e.mtl\n"
                               "[Define]\nPITCH(WORK)=1.0\nPITCH(MOVE)=1.0\nSOUND=OFF\n"
                               "[NCdata]\nTarget_NCdir=" + folder_ + "\nTarget_NCfile=*.nc\n"
                               "[ExecEditor]\nEXEC_PROGRAM=" + Path("TeraPad.exe") +
                                   "\nSELECT OPEN=YES\nCLOSE END=YES\n"));
    ASSERT_TRUE(WriteWholeFile(Path("e2e.ttl"), "I 1\nMAGAZINE 1\n FLAT 10,20 \"Flat D10\"\n LENGTH 50\n"));
    ASSERT_TRUE(WriteWholeFile(Path("e2e.ctl"), "UNIT 1/1000\nDECIMAL POINT YES\n"));
    ASSERT_TRUE(WriteWholeFile(Path("e2e.mtl"), "NAME=E2E\nATC TYPE=DIRECT\n"));
    ASSERT_TRUE(WriteWholeFile(Path("road test.nc"),
                               "G90 G00 Z15.\nX0 Y0\nG01 Z-2. F1000.\nX20.\nY20.\nX0\nG00 Z15.\nM30\n"));
  }
};

TEST_F(NcSelectRoadTest, UserSelectsTheNcFileAndTheEditorFollowsIt) {
  std::string exe = ProgramPath();
  std::string command = "\"" + exe + "\"";
  PROCESS_INFORMATION pi = {};
  ASSERT_TRUE(StartProgram(exe, command, folder_, &pi));
  ProcessGuard guard = {pi.hProcess};
  CloseHandle(pi.hThread);
  HWND main = WaitForWindow("PAXLOM2000", pi.dwProcessId, kWaitMs);
  ASSERT_NE(main, nullptr);

  // The NC command and its open dialog.
  PostMessageA(main, WM_COMMAND, IDM_NC_SELECT, 0);
  HWND dialog = WaitForTitle(pi.dwProcessId, "NCデータファイル");
  ASSERT_NE(dialog, nullptr) << "no NC open dialog";
  std::string nc = Path("road test.nc");
  HWND name = GetDlgItem(dialog, 0x47C);  // the file-name box
  if (!name) name = GetDlgItem(dialog, 0x480);
  ASSERT_NE(name, nullptr);
  SendMessageA(name, WM_SETTEXT, 0, (LPARAM)nc.c_str());
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);

  // No work model yet: the best-fitting one is offered and taken.
  HWND question = WaitForTitle(pi.dwProcessId, nc);
  ASSERT_NE(question, nullptr) << "no question about the work";
  PostMessageA(question, WM_COMMAND, IDYES, 0);

  // "SELECT OPEN": the editor starts on the file, quoted.
  // The data check before it read the program to its end (8 lines).
  ASSERT_TRUE(WaitForText(Path("editor.log"), "args /j=8 \"" + nc + "\"")) << ReadWholeFile(Path("editor.log"));
  char title[600] = "";
  GetWindowTextA(main, title, sizeof title);
  EXPECT_NE(std::string(title).find("road test.nc"), std::string::npos) << title;
  Sleep(500);
  SaveWindowImage(main, Path("view_after_select.bmp"));

  // The version dialog.
  PostMessageA(main, WM_COMMAND, IDM_VERSION_INFO, 0);
  HWND version = WaitForTitle(pi.dwProcessId, "バージョン/環境情報");
  ASSERT_NE(version, nullptr);
  Sleep(300);
  char text[64] = "";
  GetDlgItemTextA(version, IDC_VERSION_PRODUCT, text, sizeof text);
  EXPECT_STREQ(text, "PAXLOM2000 Standard");
  GetDlgItemTextA(version, IDC_VERSION_WORK, text, sizeof text);
  EXPECT_STRNE(text, "undefined ");  // the fitted work
  GetDlgItemTextA(version, IDC_VERSION_OS, text, sizeof text);
  EXPECT_EQ(std::string(text).rfind("OS: Windows ", 0), 0u) << text;
  SaveWindowImage(version, Path("version.bmp"));
  PostMessageA(version, WM_COMMAND, IDOK, 0);

  // Help without a help file: said, in a box captioned with its path.
  PostMessageA(main, WM_COMMAND, IDM_HELP, 0);
  HWND help = WaitForTitle(pi.dwProcessId, "index.htm", true);
  ASSERT_NE(help, nullptr) << "no word about the missing help file";
  PostMessageA(help, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitForTitleGone(pi.dwProcessId, "index.htm"));
  // F1 is the same help.
  PostMessageA(main, WM_KEYDOWN, VK_F1, 0);
  help = WaitForTitle(pi.dwProcessId, "index.htm", true);
  ASSERT_NE(help, nullptr) << "F1 said nothing about the missing help file";
  PostMessageA(help, WM_COMMAND, IDOK, 0);

  // A run: the linked editor follows it line by line.
  Sleep(300);
  PostMessageA(main, WM_COMMAND, IDM_RUN_REAL, 0);
  EXPECT_TRUE(WaitForText(Path("editor.log"), "jump 6\n")) << ReadWholeFile(Path("editor.log"));
  Sleep(1000);
  SaveWindowImage(main, Path("view_after_run.bmp"));

  // The close tells the editor to close ("CLOSE END"); TeraPad written now: 31.
  PostMessageA(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, kWaitMs), WAIT_OBJECT_0);
  EXPECT_TRUE(WaitForText(Path("editor.log"), "command 31\nend\n")) << ReadWholeFile(Path("editor.log"));
}

}  // namespace
