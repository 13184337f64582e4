// Clock, sleep and processor count in the native build.
#include <time.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <new>

#include "port/port.h"

uint32_t GetTickMilliseconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (uint32_t)((uint64_t)t.tv_sec * 1000u + (uint64_t)t.tv_nsec / 1000000u);
}

void SleepMilliseconds(uint32_t ms) {
  timespec t{(time_t)(ms / 1000), (long)(ms % 1000) * 1000000L};
  nanosleep(&t, nullptr);
}

int CountProcessors() {
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? (int)n : 1;
}

void GetLocalClock(LocalClock *clock) {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  tm t;
  localtime_r(&now.tv_sec, &t);
  clock->year = t.tm_year + 1900;
  clock->month = t.tm_mon + 1;
  clock->day = t.tm_mday;
  clock->hour = t.tm_hour;
  clock->minute = t.tm_min;
  clock->second = t.tm_sec;
  clock->milliseconds = (int)(now.tv_nsec / 1000000);
}

struct PortWaitPoint {
  std::mutex lock;
  std::condition_variable changed;
};

PortWaitPoint *CreateWaitPoint() { return new (std::nothrow) PortWaitPoint; }

void DestroyWaitPoint(PortWaitPoint *point) { delete point; }

void WaitAtPoint(PortWaitPoint *point, int (*ready)(void *), void *context) {
  std::unique_lock<std::mutex> lock(point->lock);
  point->changed.wait(lock, [&] { return ready(context) != 0; });
}

void WakeAtPoint(PortWaitPoint *point, int all) {
  // A waiter that tested before the change is asleep once the lock is free.
  { std::lock_guard<std::mutex> lock(point->lock); }
  if (all)
    point->changed.notify_all();
  else
    point->changed.notify_one();
}
