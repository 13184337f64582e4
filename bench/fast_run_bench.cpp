// The fast run against the stepped run on a raster finishing program of
// 20,106 lines (100 zigzag passes of 200 G01 segments over a wavy surface,
// tests/mainwnd/raster_program.h) on a 50 x 50 mm block at pitch 0.05
// (1001 x 1001 nodes) with a ball end mill of D6, as unattended result-only
// runs (no drawing): IDM_RUN_RESULT on the window thread alone ("threadnc"
// 0) and with four threads, and IDM_FAST_RUN_RESULT, each from the uncut
// block, in turns within each iteration so that all see the same machine.
// "PITCH(MOVE)" is the work pitch (AUTO1.0, as the example shop has it;
// each 0.23 mm segment is 5 steps) and, apart, 1.0 (one step a segment).
// Reports the best time of each run and the ratio stepped / fast.
// Run by hand: build/native/bench/fast_run_bench.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "../resources/resource.h"
#include "../tests/mainwnd/raster_program.h"
#include "bench_shop.h"
#include "nc/interpreter.h"
#include "view/view_state.h"
#include "work/cut_step.h"
#include "work/work_grid.h"

namespace {

const int kNodes = 1001;
const double kPitch = 0.05;
const char kProgramPath[] = "fast_run_bench.nc";
int gProgramLines = 0;

void WriteProgram() {
  static bool written = false;
  if (written) return;
  written = true;
  RasterProgram raster = {2, 48, 2, 100, 0.46, 0.23, 2000};
  std::string text = BuildRasterProgram(raster, &gProgramLines);
  FILE *f = fopen(kProgramPath, "wb");
  if (!f) return;
  fwrite(text.data(), 1, text.size(), f);
  fclose(f);
}

void SetUpShop(int threads, double movePitch) {
  ResetBenchShop(threads, 6.0f);
  gBatchMode = 1;
  gKeepLineNumberLayer = 1;
  ToolRecord &t = gToolRecords[1];
  t.kind = TOOL_KIND_BALL;
  t.cornerRadius = 3.0f;
  t.cuttingLength = 20.0f;
  gToolLengths[1] = ToolLengthRecord{LENGTH_KIND_PLAIN, 80, 0, 0, 0, 0, 0};
  WriteProgram();
  strcpy(gNcFilePath, kProgramPath);
  static bool grid = false;
  if (!grid) {
    ResetWorkGridState();
    ResetViewState();
    gGridCountX = gGridCountY = kNodes;
    gGridLastX = gGridLastY = kNodes - 1;
    gGridCellCount = kNodes * kNodes;
    gWorkPitch = kPitch;
    gWorkMaxX = gWorkMaxY = (kNodes - 1) * kPitch;
    gWorkTopZ = 0;
    gWorkBaseZ = gWorkBottomZ = -20;
    if (!AllocateWorkGridLayers(1)) abort();
    gGridAllocated = 1;
    grid = true;
  }
  gWorkPitch = kPitch;
  gCellArea = kPitch * kPitch;
  gMovePitch = movePitch;
  if (!AllocCutBands()) abort();
  ClearAttributeLayers();
  for (int i = 0; i < gGridCellCount; i++) gHeights[i] = 0;
  gWorkState = WORK_STATE_UNIFORM;
  for (int a = 0; a < 3; a++) gControlPoint[a] = a == 2 ? 50.0 : 0.0;
}

using Clock = std::chrono::steady_clock;

// The window thread's processor time: the figure the other jobs on the
// machine disturb least.
double ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

double gLastCpu = 0;

double TimeRun(int command, int threads, double movePitch, float *probe) {
  SetUpShop(threads, movePitch);
  auto start = Clock::now();
  double cpu = ThreadSeconds();
  HandleRunCommand(command);
  gLastCpu = ThreadSeconds() - cpu;
  double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // A node on a pass, as a check that the run cut it.
  *probe = gHeights[(int)(2.46 / kPitch + 0.5) * kNodes + 500];
  return seconds;
}

// Arg 0: "PITCH(MOVE)" in hundredths of a millimetre. The counters are the
// best time of each run over the iterations (other jobs share the machine),
// wall and the window thread's processor time. With the environment's
// FAST_ONLY set only the fast run is timed (for profiling it).
void BM_FastAgainstStepped(benchmark::State &state) {
  const double movePitch = state.range(0) / 100.0;
  const bool fastOnly = getenv("FAST_ONLY") != nullptr;
  double stepped1 = 1e300, stepped4 = 1e300, fast = 1e300, steppedCpu = 1e300, fastCpu = 1e300;
  for (auto _ : state) {
    float a = 0, b = 0, c = 0;
    fast = std::min(fast, TimeRun(IDM_FAST_RUN_RESULT, 0, movePitch, &b));
    fastCpu = std::min(fastCpu, gLastCpu);
    if (fastOnly) continue;
    stepped1 = std::min(stepped1, TimeRun(IDM_RUN_RESULT, 0, movePitch, &a));
    steppedCpu = std::min(steppedCpu, gLastCpu);
    stepped4 = std::min(stepped4, TimeRun(IDM_RUN_RESULT, 4, movePitch, &c));
    // The surface lies between -2.5 and -0.5; the runs leave the same.
    if (!(a < -0.4f) || std::fabs(a - b) > 0.01f || std::fabs(a - c) > 1e-6f)
      state.SkipWithError("the raster was not cut alike");
  }
  state.counters["lines"] = gProgramLines;
  state.counters["fast ms"] = 1000 * fast;
  state.counters["fast cpu ms"] = 1000 * fastCpu;
  if (fastOnly) return;
  state.counters["stepped ms"] = 1000 * stepped1;
  state.counters["stepped cpu ms"] = 1000 * steppedCpu;
  state.counters["stepped 4t ms"] = 1000 * stepped4;
  state.counters["stepped/fast"] = stepped1 / fast;
  state.counters["cpu stepped/fast"] = steppedCpu / fastCpu;
  state.counters["stepped 4t/fast"] = stepped4 / fast;
}
BENCHMARK(BM_FastAgainstStepped)->Arg(5)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
BENCHMARK_MAIN();
