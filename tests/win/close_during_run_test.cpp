// Closing paxlom.exe while a job's run is going on: the window gets WM_CLOSE
// once the run is under way (its progress window is up). The run ends as the
// escape key ends it, the rest of the job (the report after the run, the
// save) is dropped, and the program ends as at any close: settings saved,
// the exit code of a job that ends the program -1 as after the escape key,
// 0 for one that would have stayed open.
//
// The program cuts a 100 x 100 block at pitch 0.5 in steps of 0.02 mm with a
// D10 flat in rows 0.5 mm apart, which takes far longer than the test waits
// for the close (in rows 2 mm apart a busy machine saw the run end before
// the close came through).
#include <windows.h>

#include <cstdio>
#include <string>

#include "test_support.h"
#include "win/program_support.h"

namespace {

const int kStartLimitMs = 60000;
// The pump takes a message every 3 s; the run ends within a step after.
const int kCloseLimitMs = 15000;

std::string LongProgram() {
  std::string nc = "G00 Z15.\nX0 Y0\nG01 Z9. F3000.\n";
  char line[64];
  for (int pass = 0; pass < 8; pass++) {
    snprintf(line, sizeof line, "G01 Z%d.\n", 9 - pass);
    nc += line;
    for (int row = 0; row <= 200; row++) {
      snprintf(line, sizeof line, "G01 Y%.1f\nG01 X%d.\n", row * 0.5, row % 2 == 0 ? 100 : 0);
      nc += line;
    }
  }
  return nc + "G00 Z15.\nM30\n";
}

// The progress window of the run ("Cutting" in Japanese).
bool IsRunUnderWay(DWORD processId) {
  return FindProcessWindowTitled(processId, "加工中") != nullptr;
}

class CloseDuringRunTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ASSERT_TRUE(WriteWholeFile(Path("paxlom.ini"),
                               "[Table]\nTOOL_TABLE=e2e.ttl\nCONTROLLER_TABLE=e2e.ctl\nMACHINE_TABLE=e2e.mtl\n"
                               "[Define]\nPITCH(WORK)=0.5\nPITCH(MOVE)=0.02\nPROGRESS BAR=ON\nSOUND=OFF\n"
                               "HEIGHT CHECK=OUTPUT\n"));
    ASSERT_TRUE(WriteWholeFile(Path("e2e.ttl"), "I 1\nMAGAZINE 1\n FLAT 10,20 \"Flat D10\"\n LENGTH 50\n"));
    ASSERT_TRUE(WriteWholeFile(Path("e2e.ctl"), "UNIT 1/1000\nDECIMAL POINT NO\nCHECK F0 YES\n"));
    ASSERT_TRUE(WriteWholeFile(Path("e2e.mtl"), "NAME=E2E\nATC TYPE=DIRECT\n"));
    ASSERT_TRUE(WriteWholeFile(Path("long.nc"), LongProgram()));
  }

  // Starts the job, closes the window once the run is under way and returns
  // the exit code; -2 when something timed out (reported as a failure).
  long CloseDuringRun(const std::string &runMode) {
    std::string exe = ProgramPath();
    std::string command = "\"" + exe + "\" -D (100,100,10,0,0,0) " + runMode + " long.nc -VA -O cut.dmf";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder_.c_str(), &si, &pi)) {
      ADD_FAILURE() << "cannot start " << exe << " (error " << GetLastError() << ")";
      return -2;
    }
    ProcessGuard guard = {pi.hProcess};
    CloseHandle(pi.hThread);
    DWORD start = GetTickCount();
    while (!IsRunUnderWay(pi.dwProcessId)) {
      if (WaitForSingleObject(pi.hProcess, 50) != WAIT_TIMEOUT) {
        ADD_FAILURE() << "the program ended before its run was seen";
        return -2;
      }
      if ((int)(GetTickCount() - start) > kStartLimitMs) {
        ADD_FAILURE() << "no run within " << kStartLimitMs << " ms";
        return -2;
      }
    }
    HWND window = FindProcessWindow("PAXLOM2000", pi.dwProcessId);
    if (!window) {
      ADD_FAILURE() << "no main window";
      return -2;
    }
    PostMessageA(window, WM_CLOSE, 0, 0);  // once: it must not be lost
    DWORD posted = GetTickCount();
    if (WaitForSingleObject(pi.hProcess, kCloseLimitMs) == WAIT_TIMEOUT) {
      ADD_FAILURE() << "still running " << kCloseLimitMs << " ms after WM_CLOSE";
      return -2;
    }
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    printf("ended %lu ms after WM_CLOSE\n", (unsigned long)(GetTickCount() - posted));
    return (long)code;
  }

  void ExpectClosedAsAtAnyClose() {
    std::string ini = ReadWholeFile(Path("paxlom.ini"));
    EXPECT_NE(ini.find("[Save]"), std::string::npos) << "the settings are saved at the close";
    EXPECT_EQ(GetFileAttributesA(Path("verify.txt").c_str()), INVALID_FILE_ATTRIBUTES) << "no report after the run";
    EXPECT_EQ(GetFileAttributesA(Path("cut.dmf").c_str()), INVALID_FILE_ATTRIBUTES) << "no save after the run";
  }
};

TEST_F(CloseDuringRunTest, AJobThatEndsTheProgramEndsWithTheEscapeKeysCode) {
  EXPECT_EQ(CloseDuringRun("-X5"), -1);
  ExpectClosedAsAtAnyClose();
}

TEST_F(CloseDuringRunTest, AJobThatStaysOpenEndsWithCodeZero) {
  EXPECT_EQ(CloseDuringRun("-X4"), 0);
  ExpectClosedAsAtAnyClose();
}

}  // namespace
