// Clock, sleep and processor count on Windows.
#include <windows.h>

#include "port/port.h"

uint32_t GetTickMilliseconds() { return GetTickCount(); }

void SleepMilliseconds(uint32_t ms) { Sleep(ms); }

int CountProcessors() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? (int)info.dwNumberOfProcessors : 1;
}

void GetLocalClock(LocalClock *clock) {
  SYSTEMTIME t;
  GetLocalTime(&t);
  clock->year = t.wYear;
  clock->month = t.wMonth;
  clock->day = t.wDay;
  clock->hour = t.wHour;
  clock->minute = t.wMinute;
  clock->second = t.wSecond;
  clock->milliseconds = t.wMilliseconds;
}
