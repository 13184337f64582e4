// A REAL run through the run driver on a 2000 x 2000 grid (pitch 0.5) at
// fit-to-window with the default level of detail ("OPTIMIZE DRAWING" on,
// "OPTIMIZE DOTS" 3: every 8th node is drawn): a D10 flat mill plunges
// 6 mm and cuts 1 mm deep along ten 910 mm lines joined by 100 mm steps at
// the default "PITCH(MOVE)" 1.0, 10,006 cutting steps in all. The
// run's drawing goes through the same step redraw as the window
// (RedrawRunStep, DrawRunPosition) on the recording surfaces with the
// drawing calls only counted. The view and the kernel are timed apart: the
// kernel from the step's panel update to its redraw (CutToolMove and the
// step's checks), the view inside the two drawing hooks.
#include <benchmark/benchmark.h>

#include <chrono>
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
#include "mainwnd/run_hooks.h"
#include "nc/interpreter.h"
#include "nc/nc_source.h"
#include "view/info_panel.h"
#include "view/info_panel_record.h"
#include "view/quad_color.h"
#include "view/render.h"
#include "view/render_record.h"
#include "view/tool_outline.h"
#include "view/view_state.h"
#include "work/work_grid.h"

namespace {

const int kN = 2000;
const char kProgramPath[] = "real_run_bench.nc";

void WriteProgram() {
  FILE *f = fopen(kProgramPath, "wb");
  if (!f) return;
  fputs("G90G17\nT1M06\nG00X45.Y50.Z5.\nG01Z-1.F1000.\n", f);
  for (int k = 0; k < 10; k++) {
    if (k > 0) fprintf(f, "G01Y%d.\n", 50 + 100 * k);
    fprintf(f, "G01X%d.\n", k % 2 ? 45 : 955);
  }
  fputs("G00Z5.\nM30\n", f);
  fclose(f);
}

using Clock = std::chrono::steady_clock;
Clock::time_point gKernelStart;
std::chrono::duration<double> gViewTime, gKernelTime;
long gSteps;

void DrawPosition(int step) {
  auto start = Clock::now();
  DrawRunPosition(step);
  ClearRecordedPanelBoxes();  // the recording's own upkeep counts as view
  gKernelStart = Clock::now();
  gViewTime += gKernelStart - start;
}

void RedrawStep(int drawTool) {
  auto start = Clock::now();
  gKernelTime += start - gKernelStart;
  RedrawRunStep(RecordedWindowSurface(), RecordedOffscreenSurface(), drawTool);
  gViewTime += Clock::now() - start;
  gSteps++;
}

void SetUpShop(int threads) {
  ResetBenchShop(threads, 10.0f);
  gBatchMode = 0;
  // The settings reader's default ("OPTIMIZE DRAWING" YES): the level of
  // detail of a real fit-to-window view, not the reset's full detail.
  gOptimizeDrawing = 1;
  gToolDisplay = 1;
  AllocToolDrawBuffers();
  WriteProgram();
  strcpy(gNcFilePath, kProgramPath);
}

void BuildWork() {
  static int built = 0;
  if (!built) {
    AllocateBenchGrid(kN, 0, -20);
    SetBenchViewRect();
    gPanelRect = ScreenRect{0, 0, 140, 768};
    built = 1;
  }
  ClearAttributeLayers();
  for (int i = 0; i < gGridCellCount; i++) gHeights[i] = 0;
  gWorkState = WORK_STATE_UNIFORM;
  FitBenchViewToWork();
}

// Arg: "threadnc" (0 the window thread alone).
void BM_RealRun(benchmark::State &state) {
  int threads = (int)state.range(0);
  double view = 0, kernel = 0;
  long steps = 0, draws = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SetUpShop(threads);
    BuildWork();
    for (int a = 0; a < 3; a++) gControlPoint[a] = a == 2 ? 50.0 : 0.0;
    gRunHooks.drawPosition = DrawPosition;
    gRunHooks.redrawStep = RedrawStep;
    gViewTime = gKernelTime = std::chrono::duration<double>(0);
    gSteps = 0;
    long before = CountDrawCalls();
    state.ResumeTiming();
    HandleRunCommand(IDM_RUN_REAL);
    state.PauseTiming();
    if (gHeights[100 * kN + 1000] != -1.0f) state.SkipWithError("(500, 50) was not cut to Z-1");
    view += gViewTime.count();
    kernel += gKernelTime.count();
    steps += gSteps;
    draws += CountDrawCalls() - before;
    state.ResumeTiming();
  }
  double runs = (double)state.iterations();
  state.counters["steps"] = (double)steps / runs;
  state.counters["view ms"] = 1000 * view / runs;
  state.counters["kernel ms"] = 1000 * kernel / runs;
  state.counters["view/kernel"] = kernel > 0 ? view / kernel : 0;
  state.counters["draw step"] = gDrawBlockCells;
  state.counters["draws per step"] = steps > 0 ? (double)draws / steps : 0;
  remove(kProgramPath);
}
BENCHMARK(BM_RealRun)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
BENCHMARK_MAIN();
