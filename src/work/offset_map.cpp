// OffsetHeightMap and its workers: the envelope of spheres (or cylinders) of
// the amount placed on every cell of a source array, written into a
// destination array. The edits of offset.cpp and the comparison with the
// basic model call it on the window thread.
//
// Rows are split into "threadno" bands, one thread each. Workers read only
// the source, the sphere table and the half-widths, and write only the
// destination rows of their own band, so no lock guards the arrays and the
// result does not depend on the number of threads. The window thread waits
// on a condition variable, waking every 100 ms to show progress, let a
// message through and look at the escape key; the escape key asks the
// workers to stop after their current row, and the offset waits for every
// one of them before it frees their tables.
#include "work/offset.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "defs/define_settings.h"
#include "work/model_load.h"  // MODEL_NO_DATA
#include "work/work_grid.h"
#include "work/work_shell.h"

OffsetBand *gOffsetBands = nullptr;
std::atomic<uint32_t> *gOffsetExitCodes = nullptr;
int32_t gOffsetBandCount = 0;

namespace {

std::thread *gOffsetWorkers = nullptr;  // one per band

// What one OffsetHeightMap call hands its workers.
struct OffsetJob {
  float *dst;
  const float *src;
  float amount;
  int32_t normal;  // 1 along the normal, 0 horizontally
  int32_t nx, lastX, lastY;
  int32_t n;            // window radius in cells
  const int32_t *half;  // n + 1 half-widths
  const float *table;   // (n + 1) x (n + 1) sphere heights
  std::atomic<int32_t> stop;
  std::atomic<uint32_t> cellsDone;  // by the threads, not yet shown
  std::mutex mutex;
  std::condition_variable ended;
  int32_t active;  // threads still working
};
OffsetJob gJob;

bool IsNoData(float h) { return h <= MODEL_NO_DATA; }

void OffsetRow(const OffsetJob &j, int32_t r) {
  const int32_t nx = j.nx, n = j.n;
  const float a = j.amount;
  const float *src = j.src;
  float *out = j.dst + (size_t)r * nx;
  const int32_t r0 = std::max(r - n, 0), r1 = std::min(r + n, j.lastY);
  for (int32_t c = 0; c < nx; c++) {
    const float g = src[(size_t)r * nx + c];
    if (IsNoData(g)) continue;
    float q = g;
    float best = j.normal ? g + a : g;
    for (int32_t rr = r0; rr <= r1; rr++) {
      const int32_t di = std::abs(rr - r);
      const int32_t h = j.half[di];
      if (h < 0) continue;
      const int32_t c0 = std::max(c - h, 0), c1 = std::min(c + h, j.lastX);
      const float *line = src + (size_t)rr * nx;
      const float *sphere = j.table + (size_t)di * (n + 1);
      if (j.normal) {
        // A neighbour not above (below) q cannot give a better value.
        if (a > 0) {
          for (int32_t cc = c0; cc <= c1; cc++) {
            float s = line[cc];
            if (s > q) {
              float v = s + sphere[std::abs(cc - c)];
              if (v > best) {
                best = v;
                q = v - a;
              }
            }
          }
        } else {
          for (int32_t cc = c0; cc <= c1; cc++) {
            float s = line[cc];
            if (s < q && !IsNoData(s)) {
              float v = s + sphere[std::abs(cc - c)];
              if (v < best) {
                best = v;
                q = v - a;
              }
            }
          }
        }
      } else if (a > 0) {
        for (int32_t cc = c0; cc <= c1; cc++) best = std::max(best, line[cc]);
      } else {
        for (int32_t cc = c0; cc <= c1; cc++)
          if (!IsNoData(line[cc])) best = std::min(best, line[cc]);
      }
    }
    out[c] = best;
  }
}

// Works the rows of one band. On a thread the window thread shows the
// progress; on the window thread itself the band polls the shell per row.
// 1 when every row was worked, 0 when the offset was asked to stop.
uint32_t OffsetWorker(OffsetBand *band) {
  OffsetJob &j = gJob;
  for (int32_t r = band->firstRow; r < band->endRow; r++) {
    if (j.stop.load(std::memory_order_relaxed)) return 0;
    OffsetRow(j, r);
    if (band->hasThread) {
      j.cellsDone.fetch_add((uint32_t)j.nx, std::memory_order_relaxed);
      continue;
    }
    if (gProgressBar) {
      AddWorkProgress((uint32_t)j.nx);
      UpdateWorkProgress();
    }
    PumpWorkMessages();
    if (r + 1 < band->endRow && IsWorkEscapeDown()) {
      j.stop.store(1);
      return 0;
    }
  }
  return 1;
}

void RunThreadBand(int32_t index) {
  uint32_t code = OffsetWorker(&gOffsetBands[index]);
  gOffsetExitCodes[index].store(code);
  std::lock_guard<std::mutex> lock(gJob.mutex);
  gJob.active--;
  gJob.ended.notify_one();
}

void ShowThreadProgress() {
  uint32_t done = gJob.cellsDone.exchange(0);
  if (!gProgressBar) return;
  AddWorkProgress(done);
  UpdateWorkProgress();
}

// Runs bands 0 .. count - 1 on threads (a band whose thread cannot be
// started runs on the window thread) and waits for all of them. 1 when
// every band worked all its rows.
uint32_t RunBands(int32_t count, int32_t ny) {
  std::vector<int32_t> local;
  for (int32_t i = 0; i < count; i++) {
    OffsetBand &b = gOffsetBands[i];
    ComputeOffsetBandRows(ny, count, i, &b.firstRow, &b.endRow);
    b.hasThread = 1;
    gOffsetExitCodes[i].store(OFFSET_WORKER_ACTIVE);
    {
      std::lock_guard<std::mutex> lock(gJob.mutex);
      gJob.active++;
    }
    try {
      gOffsetWorkers[i] = std::thread(RunThreadBand, i);
    } catch (const std::system_error &) {
      std::lock_guard<std::mutex> lock(gJob.mutex);
      gJob.active--;
      b.hasThread = 0;
      local.push_back(i);
    }
  }
  for (int32_t i : local) gOffsetExitCodes[i].store(OffsetWorker(&gOffsetBands[i]));
  std::unique_lock<std::mutex> lock(gJob.mutex);
  while (gJob.active > 0) {
    if (gJob.ended.wait_for(lock, std::chrono::milliseconds(100), [] { return gJob.active == 0; })) break;
    lock.unlock();
    ShowThreadProgress();
    PumpWorkMessages();
    if (IsWorkEscapeDown()) gJob.stop.store(1);
    lock.lock();
  }
  lock.unlock();
  for (int32_t i = 0; i < count; i++)
    if (gOffsetWorkers[i].joinable()) gOffsetWorkers[i].join();
  uint32_t rest = gJob.cellsDone.exchange(0);
  if (gProgressBar) AddWorkProgress(rest);
  uint32_t complete = 1;
  for (int32_t i = 0; i < count; i++)
    if (gOffsetExitCodes[i].load() != 1) complete = 0;
  return complete;
}

}  // namespace

int AllocOffsetBands() {
  FreeOffsetBands();
  int32_t count = gOffsetThreadCount;
  if (count <= 0) return 1;
  gOffsetBands = new (std::nothrow) OffsetBand[count]();
  gOffsetExitCodes = new (std::nothrow) std::atomic<uint32_t>[count];
  gOffsetWorkers = new (std::nothrow) std::thread[count];
  if (!gOffsetBands || !gOffsetExitCodes || !gOffsetWorkers) {
    FreeOffsetBands();
    return 0;
  }
  for (int32_t i = 0; i < count; i++) gOffsetExitCodes[i].store(0);
  gOffsetBandCount = count;
  return 1;
}

void FreeOffsetBands() {
  delete[] gOffsetWorkers;
  delete[] gOffsetExitCodes;
  delete[] gOffsetBands;
  gOffsetWorkers = nullptr;
  gOffsetExitCodes = nullptr;
  gOffsetBands = nullptr;
  gOffsetBandCount = 0;
}

void ComputeOffsetBandRows(int32_t ny, int32_t count, int32_t index, int32_t *firstRow, int32_t *endRow) {
  *firstRow = (int32_t)((int64_t)ny * index / count);
  *endRow = (int32_t)((int64_t)ny * (index + 1) / count);
}

int32_t OffsetDiscHalfWidth(int64_t m, int32_t di, int32_t n) {
  int64_t rest = m - (int64_t)di * di;
  if (rest < 0) return -1;
  // Rounding can put trunc(sqrt(m)) one past the window; the sphere table
  // has no column there.
  return (int32_t)std::min<double>(std::trunc(std::sqrt((double)rest)), n);
}

int32_t ComputeOffsetWindowRadius(float amount) {
  double n = std::trunc(std::fabs((double)amount) / gWorkPitch);
  double most = (double)std::max(std::max(gGridLastX, gGridLastY), 0);
  return (int32_t)std::min(n, most);
}

void FillOffsetSphereTable(float amount, int32_t normal, int32_t n, float *table) {
  const double a = amount, a2 = a * a;
  const size_t side = (size_t)n + 1;
  for (int32_t di = 0; di <= n; di++) {
    for (int32_t dj = 0; dj <= n; dj++) {
      double d2 = ((double)di * di + (double)dj * dj) * gCellArea;
      float t = 0.0f;
      if (normal && d2 <= a2) t = d2 == 0.0 ? amount : (float)(a * std::sqrt(1.0 - d2 / a2));
      table[(size_t)di * side + dj] = t;
    }
  }
}

int OffsetHeightMap(float *destination, const float *source, float amount) {
  return OffsetHeightMapAlong(destination, source, amount, gOffsetDirection);
}

int OffsetHeightMapAlong(float *destination, const float *source, float amount, int32_t direction) {
  const int32_t nx = gGridCountX, ny = gGridCountY;
  if (!destination || !source || nx < 1 || ny < 1 || !std::isfinite(amount) || !(gWorkPitch > 0))
    return OFFSET_NO_MEMORY;
  const int32_t n = ComputeOffsetWindowRadius(amount);
  const size_t side = (size_t)n + 1;
  if ((uint64_t)side * side > SIZE_MAX / sizeof(float)) return OFFSET_NO_MEMORY;
  int32_t *half = (int32_t *)malloc(side * sizeof(int32_t));
  float *table = (float *)malloc(side * side * sizeof(float));
  if (!half || !table) {
    free(half);
    free(table);
    return OFFSET_NO_MEMORY;
  }
  const int normal = direction == OFFSET_NORMAL;
  const double a2 = (double)amount * amount;
  const int64_t m = (int64_t)std::min(std::trunc(a2 / gCellArea), 9.0e18);
  for (int32_t di = 0; di <= n; di++) half[di] = OffsetDiscHalfWidth(m, di, n);
  FillOffsetSphereTable(amount, normal, n, table);

  OffsetJob &j = gJob;
  j.dst = destination;
  j.src = source;
  j.amount = amount;
  j.normal = normal;
  j.nx = nx;
  j.lastX = nx - 1;
  j.lastY = ny - 1;
  j.n = n;
  j.half = half;
  j.table = table;
  j.stop.store(0);
  j.cellsDone.store(0);
  j.active = 0;

  // A negative count works like 0: the window thread alone.
  int32_t count = gOffsetThreadCount;
  if (count > gOffsetBandCount && !AllocOffsetBands()) count = 0;
  uint32_t complete;
  if (count > 0) {
    complete = RunBands(count, ny);
  } else {
    OffsetBand whole = {0, ny, 0};
    complete = OffsetWorker(&whole);
  }
  j.half = nullptr;
  j.table = nullptr;
  free(table);
  free(half);
  return complete ? OFFSET_DONE : OFFSET_ENDED;
}

int OffsetHeightArray(float *array, float amount) { return OffsetHeightArrayAlong(array, amount, gOffsetDirection); }

int OffsetHeightArrayAlong(float *array, float amount, int32_t direction) {
  if (!array || gGridCellCount < 1) return OFFSET_NO_MEMORY;
  size_t cells = (size_t)gGridCellCount;
  float *copy = (float *)malloc(cells * sizeof(float));
  if (!copy) return OFFSET_NO_MEMORY;
  std::copy(array, array + cells, copy);
  int result = OffsetHeightMapAlong(array, copy, amount, direction);
  free(copy);
  return result;
}
