// Clock, sleep and processor count on Windows.
#include <windows.h>

#include <new>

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

struct PortWaitPoint {
  SRWLOCK lock;
  CONDITION_VARIABLE changed;
};

PortWaitPoint *CreateWaitPoint() {
  PortWaitPoint *point = new (std::nothrow) PortWaitPoint;
  if (!point) return nullptr;
  InitializeSRWLock(&point->lock);
  InitializeConditionVariable(&point->changed);
  return point;
}

void DestroyWaitPoint(PortWaitPoint *point) { delete point; }

void WaitAtPoint(PortWaitPoint *point, int (*ready)(void *), void *context) {
  AcquireSRWLockExclusive(&point->lock);
  while (!ready(context)) SleepConditionVariableSRW(&point->changed, &point->lock, INFINITE, 0);
  ReleaseSRWLockExclusive(&point->lock);
}

void WakeAtPoint(PortWaitPoint *point, int all) {
  // A waiter that tested before the change is asleep once the lock is free.
  AcquireSRWLockExclusive(&point->lock);
  ReleaseSRWLockExclusive(&point->lock);
  if (all)
    WakeAllConditionVariable(&point->changed);
  else
    WakeConditionVariable(&point->changed);
}
