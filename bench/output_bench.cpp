// An optimising run through the run driver over about 10 million steps,
// with the optimised NC program and text or binary cut data, against the
// same run writing nothing: how much of the run the writers take.
//
// A 400 x 400 grid at pitch 0.5 (top Z0), a D6 flat mill with a three-feed
// optimised-feed table; "PITCH(MOVE)" 0.02. Ten layers 1 mm apart, each 95
// lines of 210 mm along X, 2 mm apart, alternating, that start and end 5 mm
// outside the work (air steps below the top, so escapes); lifts and moves
// between layers. 10,500 steps per line, 9,975,000 in all plus the plunges.
//
// Each iteration runs the writing run and the silent run back to back, so
// that the machine's drift hits both alike; "write %" is the writing run's
// extra processor time (system time for the file included) as a share of
// the writing run's, "write % wall" the same in elapsed time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstring>

#include "../resources/resource.h"
#include "app/command_line.h"
#include "bench_grid.h"
#include "bench_shop.h"
#include "defs/controller.h"
#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "defs/machine.h"
#include "defs/settings.h"
#include "defs/tool_table.h"
#include "mainwnd/run_driver.h"
#include "nc/cut_data.h"
#include "nc/interpreter.h"
#include "nc/nc_output.h"
#include "nc/nc_source.h"
#include "work/work_grid.h"

namespace {

const int kN = 400;
const int kLayers = 10, kLinesPerLayer = 95;
const double kMovePitch = 0.02;
const char kProgramPath[] = "output_bench.nc";

long WriteProgram() {
  FILE *f = fopen(kProgramPath, "wb");
  if (!f) return 0;
  long steps = 0;
  fputs("G90G17\nT1M06\nM03S8000\n", f);
  for (int layer = 1; layer <= kLayers; layer++) {
    fprintf(f, "G00X-5.Y5.Z5.\nG01Z-%d.F800.\n", layer);
    steps += 2 + (long)(5 + layer) * 50;  // the rapid in pieces, the plunge
    for (int k = 0; k < kLinesPerLayer; k++) {
      if (k > 0) {
        fprintf(f, "G01Y%d.\n", 5 + 2 * k);
        steps += 100;
      }
      fprintf(f, "G01X%d.\n", k % 2 ? -5 : 205);
      steps += 10500;
    }
    fputs("G00Z5.\n", f);
    steps++;
  }
  fputs("M05\nM30\n", f);
  fclose(f);
  return steps;
}

void SetUpShop(int cutData, int optNc) {
  ResetBenchShop(0, 6.0f);
  ResetNcOutputGlobals();
  gBatchMode = 1;
  gToolDisplay = 0;
  gMovePitch = kMovePitch;
  gOptNcMode = optNc;
  gCutDataMode = cutData;
  OptFeedRecord &table = gToolOptFeeds[1];
  table = OptFeedRecord{};
  table.enabled[0] = 1;
  table.pairCount[0] = 2;
  table.limits[0][0] = 4.0f;
  table.limits[0][1] = 1.0f;
  table.feeds[0][0] = 600.0f;
  table.feeds[0][1] = 900.0f;
  table.feeds[0][2] = 1500.0f;
  strcpy(gNcFilePath, kProgramPath);
}

void BuildWork() {
  static int built = 0;
  if (!built) {
    AllocateBenchGrid(kN, 0, -20);
    built = 1;
  }
  ClearAttributeLayers();
  for (int i = 0; i < gGridCellCount; i++) gHeights[i] = 0;
  gWorkState = WORK_STATE_UNIFORM;
}

long FileSize(const char *path) {
  FILE *f = fopen(path, "rb");
  if (!f) return -1;
  fseek(f, 0, SEEK_END);
  long size = ftell(f);
  fclose(f);
  return size;
}

using Clock = std::chrono::steady_clock;

struct RunTime {
  double wall, cpu;  // seconds; cpu is the process's, system time included
};

// One optimising run.
RunTime TimedRun(int cutData, int optNc) {
  SetUpShop(cutData, optNc);
  BuildWork();
  for (int a = 0; a < 3; a++) gControlPoint[a] = a == 2 ? 50.0 : 0.0;
  auto start = Clock::now();
  std::clock_t cpuStart = std::clock();
  HandleRunCommand(IDM_RUN_OPTIMIZE);
  return RunTime{std::chrono::duration<double>(Clock::now() - start).count(),
                 (double)(std::clock() - cpuStart) / CLOCKS_PER_SEC};
}

// Arg: "CUT-DATA" 1 text, 3 binary.
void BM_OptimisingRunOutputs(benchmark::State &state) {
  const int cutData = (int)state.range(0);
  const long steps = WriteProgram();
  RunTime writing = {0, 0}, silent = {0, 0};
  long ncBytes = 0, cutBytes = 0;
  int round = 0;
  for (auto _ : state) {
    // The order alternates, so that a slow spell of the machine hits both.
    RunTime w, q;
    if (round++ % 2) q = TimedRun(0, 0);
    w = TimedRun(cutData, 1);
    if (gNcErrorCode != 0 || gHeights[100 * kN + 100] != -10.0f) state.SkipWithError("the work was not cut");
    if (!gOptNcWritten || !gCutDataWritten) state.SkipWithError("an output was not written");
    ncBytes = FileSize(gOptNcPath);
    cutBytes = FileSize(gCutDataPath);
    if (round % 2) q = TimedRun(0, 0);
    writing.wall += w.wall;
    writing.cpu += w.cpu;
    silent.wall += q.wall;
    silent.cpu += q.cpu;
  }
  const double runs = (double)state.iterations();
  state.counters["steps"] = (double)steps;
  state.counters["writing s"] = writing.cpu / runs;
  state.counters["silent s"] = silent.cpu / runs;
  state.counters["write %"] = writing.cpu > 0 ? 100.0 * (writing.cpu - silent.cpu) / writing.cpu : 0;
  state.counters["write % wall"] = writing.wall > 0 ? 100.0 * (writing.wall - silent.wall) / writing.wall : 0;
  state.counters["ns/step"] = steps > 0 ? 1e9 * (writing.cpu - silent.cpu) / runs / steps : 0;
  state.counters["NC MB"] = ncBytes / 1e6;
  state.counters["cut data MB"] = cutBytes / 1e6;
  remove("OPTNC.NC");
  remove("CUTDATA.TXT");
  remove("CUTDATA.BIN");
  remove(kProgramPath);
}
BENCHMARK(BM_OptimisingRunOutputs)->Arg(1)->Arg(3)->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace
BENCHMARK_MAIN();
