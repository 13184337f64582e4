// Projection and shading of a 2000 x 2000 grid: the grid projection alone,
// and the render walk (projection excluded) with the drawing calls only
// counted, at fit-to-window (level of detail) and at full detail.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "bench_grid.h"
#include "defs/define_settings.h"
#include "view/quad_color.h"
#include "view/render.h"
#include "view/render_record.h"
#include "view/view_state.h"
#include "work/work_grid.h"

namespace {

void BuildWavyGrid(int n, int detail) {
  static int built = 0, builtDetail = -1;
  if (built != n) {
    AllocateBenchGrid(n, 20, 0);
    for (int r = 0; r < n; r++)
      for (int c = 0; c < n; c++) gHeights[r * n + c] = (float)(15 + 3 * std::sin(c * 0.01) * std::cos(r * 0.013));
    gWorkState = WORK_STATE_MODIFIED;
    SetBenchViewRect();
    UpdateViewRotation();
    SetRotationCentreToWork();
    built = n;
    builtDetail = -1;
  }
  if (builtDetail != detail) {
    FitViewToWindow();
    if (!detail) ComputeDrawStep(0);
    ProjectGridToScreen();
    BeginShadedRender();
    builtDetail = detail;
  }
  SetDrawRecording(0);
}

void BM_ProjectGrid(benchmark::State &state) {
  BuildWavyGrid(2000, (int)state.range(0));
  for (auto _ : state) {
    ProjectGridToScreen();
    benchmark::DoNotOptimize(gScreenXY[gGridCellCount / 2]);
  }
  state.counters["step"] = gDrawBlockCells;
}

void BM_RenderWalk(benchmark::State &state) {
  BuildWavyGrid(2000, (int)state.range(0));
  for (auto _ : state) {
    ClearRecordedDraws();
    RenderHeightMapShaded(gGridCountX, gGridCountY, gGridCellCount, gGridLastX, gGridLastY);
  }
  state.counters["step"] = gDrawBlockCells;
  state.counters["draw calls"] = (double)CountDrawCalls();
}

}  // namespace

// Argument 1: level of detail at fit-to-window; 0: every cell.
BENCHMARK(BM_ProjectGrid)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderWalk)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
