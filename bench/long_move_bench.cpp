// One G01 along X through a 100 x 100 mm block (200 x 200 nodes, pitch 0.5)
// with a D10 flat mill 1 mm deep, at the default "PITCH(MOVE)" 1.0, in a
// result run (nothing drawn) through the run driver. The move's length is
// the argument: 100 mm (the work alone), 1 km, and 10^10 mm. Only the steps
// that can reach the work are cut, so the time should not grow with the
// length; "steps" counts the steps cut.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "../resources/resource.h"
#include "bench_grid.h"
#include "bench_shop.h"
#include "mainwnd/run_driver.h"
#include "nc/interpreter.h"
#include "work/work_grid.h"

namespace {

const char kProgramPath[] = "long_move_bench.nc";
long gSteps;

void CountStep(int) { gSteps++; }

void WriteProgram(double length) {
  FILE *f = fopen(kProgramPath, "wb");
  if (!f) return;
  fprintf(f, "G90G17\nT1M06\nG00X%.1fY50.Z5.\nG01Z-1.F1000.\nG01X%.1f\nG00Z5.\nM30\n", 50 - length / 2,
          50 + length / 2);
  fclose(f);
}

void SetUpShop(double length) {
  ResetBenchShop(0, 10.0f);
  gBatchMode = 1;
  WriteProgram(length);
  strcpy(gNcFilePath, kProgramPath);
  AllocateBenchGrid(200, 0, -20);
  for (int i = 0; i < gGridCellCount; i++) gHeights[i] = 0;
  gWorkState = WORK_STATE_UNIFORM;
  for (int a = 0; a < 3; a++) gControlPoint[a] = a == 2 ? 50.0 : 0.0;
}

// Arg: the move's length in mm.
void BM_LongMove(benchmark::State &state) {
  double length = (double)state.range(0);
  long steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SetUpShop(length);
    gRunHooks.drawPosition = CountStep;  // called only in the modes that draw
    gSteps = 0;
    state.ResumeTiming();
    HandleRunCommand(IDM_RUN_SKIP);
    state.PauseTiming();
    if (gHeights[100 * 200 + 100] != -1.0f) state.SkipWithError("(50, 50) was not cut to Z-1");
    steps += gSteps;
    state.ResumeTiming();
  }
  state.counters["steps"] = (double)steps / (double)state.iterations();
  remove(kProgramPath);
}
BENCHMARK(BM_LongMove)->Arg(100)->Arg(1000000)->Arg(10000000000LL)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
