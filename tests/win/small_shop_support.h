// paxlom.exe started in a test's scratch folder on a small shop of its own:
// one D6 flat mill (w.ttl), a 1/1000 controller (w.ctl) and machine W
// (w.mtl). The program is ended at tear-down if it is still running.
#ifndef PAXLOM_TESTS_WIN_SMALL_SHOP_SUPPORT_H
#define PAXLOM_TESTS_WIN_SMALL_SHOP_SUPPORT_H

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "win/program_support.h"

// The text in the program's code page (Shift-JIS).
inline std::string Ansi(const wchar_t *text) {
  char out[256];
  int n = WideCharToMultiByte(932, 0, text, -1, out, sizeof out, nullptr, nullptr);
  return n > 0 ? std::string(out) : std::string();
}

class SmallShopProgramTest : public ScratchFolderTest {
 protected:
  PROCESS_INFORMATION pi_ = {};
  HWND main_ = nullptr;

  // The shop, with the settings sections that follow its [Table] section.
  void WriteSmallShop(const std::string &sections) {
    ASSERT_TRUE(WriteWholeFile(Path("paxlom.ini"),
                               "[Table]\nTOOL_TABLE=w.ttl\nCONTROLLER_TABLE=w.ctl\nMACHINE_TABLE=w.mtl\n" + sections));
    ASSERT_TRUE(WriteWholeFile(Path("w.ttl"), "I 1\nMAGAZINE 1\n FLAT 6,20 \"Flat D6\"\n LENGTH 50\n"));
    ASSERT_TRUE(WriteWholeFile(Path("w.ctl"), "UNIT 1/1000\n"));
    ASSERT_TRUE(WriteWholeFile(Path("w.mtl"), "NAME=W\n"));
  }
  void TearDown() override {
    if (pi_.hProcess) {
      if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi_.hProcess, 99);
      CloseHandle(pi_.hProcess);
      CloseHandle(pi_.hThread);
    }
    ScratchFolderTest::TearDown();
  }
};

#endif
