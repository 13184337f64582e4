// The real system queries under Wine: the gathered version data give a
// recognised code and a plain name, and the memory and window counts are
// plausible.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "app/sysinfo.h"
#include "test_support.h"

TEST(SystemInfoOnWindows, DescribesTheRunningSystem) {
  int code = -1, build = -1;
  char name[OS_NAME_SIZE] = "", extra[OS_EXTRA_SIZE] = "";
  DescribeOperatingSystem(&code, &build, name, extra);
  const int known[] = {40, 41, 50, 51, 60, 61, 65, 66, 70, 71, 75, 76};
  int base = code % OS_WOW64_OFFSET;
  EXPECT_NE(std::find(std::begin(known), std::end(known), base), std::end(known)) << code << " " << name;
  EXPECT_EQ(code >= OS_WOW64_OFFSET, gOsWow64 == 1);
  EXPECT_EQ(strstr(name, "[WOW64]") != nullptr, gOsWow64 == 1) << name;
  ASSERT_GT(strlen(name), 0u);
  for (const char *p = name; *p; ++p) EXPECT_TRUE(*p >= 0x20 && *p < 0x7F) << name;
  EXPECT_STREQ(extra, "     ");
  if (base >= 70) {
    EXPECT_GE(build, 10240) << name;  // the first Windows 10 build
  } else {
    EXPECT_EQ(build, 0) << name;
  }
}

TEST(SystemInfoOnWindows, MemoryStatusIsPlausible) {
  double totalPhys, freePhys, totalPage, freePage, totalVirtual, freeVirtual;
  GetMemoryStatusKb(&totalPhys, &freePhys, &totalPage, &freePage, &totalVirtual, &freeVirtual);
  EXPECT_GT(totalPhys, 0.0);
  EXPECT_LE(freePhys, totalPhys);
  EXPECT_GT(totalVirtual, 0.0);
  EXPECT_LE(freeVirtual, totalVirtual);
}

TEST(SystemInfoOnWindows, OtherWindowsLeaveOutTheOwnWindow) {
  HWND own = CreateWindowExA(0, "STATIC", "own", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(own, nullptr);
  // Other programs on the desktop open and close windows too: the counts
  // are taken again until the whole count stands still around them.
  int all = 0, others = 0, again = -1;
  for (int tries = 0; tries < 50 && all != again; tries++) {
    all = ListOtherWindows(nullptr);
    others = ListOtherWindows(own);
    again = ListOtherWindows(nullptr);
  }
  EXPECT_EQ(others, all - 1);
  DestroyWindow(own);
  EXPECT_GE(GetProcessorCount(), 1);
}
