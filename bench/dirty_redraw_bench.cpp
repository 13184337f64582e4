// A cutting run's view cost on a 2000 x 2000 grid at fit-to-window: each of
// 10,000 steps lowers a 10 mm disc of nodes along a line (re-projecting them
// and widening the dirty rectangle as the kernels do), then the dirty region
// is redrawn with the drawing calls only counted. The two parts are timed
// apart so the view can be set against the node work of the step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "bench_grid.h"
#include "view/dirty_redraw.h"
#include "view/quad_color.h"
#include "view/render.h"
#include "view/render_record.h"
#include "view/view_state.h"
#include "work/projection.h"
#include "work/work_grid.h"

namespace {

const int kN = 2000, kSteps = 10000;

void BuildGrid() {
  static int built = 0;
  if (built) return;
  AllocateBenchGrid(kN, 20, 0);
  for (int i = 0; i < gGridCellCount; i++) gHeights[i] = 20;
  gWorkState = WORK_STATE_MODIFIED;
  SetBenchViewRect();
  FitBenchViewToWork();
  built = 1;
}

// Step i of a diagonal pass, 10 mm disc lowered by 0.01 mm each pass.
void CutStep(int i) {
  gDirtyMinX = gDirtyMinY = 999999;
  gDirtyMaxX = gDirtyMaxY = -999999;
  double t = (double)i / kSteps;
  double cx = 50 + t * 900, cy = 100 + t * 800;
  int c0 = (int)((cx - 5) / gWorkPitch), c1 = (int)((cx + 5) / gWorkPitch);
  int r0 = (int)((cy - 5) / gWorkPitch), r1 = (int)((cy + 5) / gWorkPitch);
  for (int r = r0; r <= r1; r++)
    for (int c = c0; c <= c1; c++) {
      double dx = c * gWorkPitch - cx, dy = r * gWorkPitch - cy;
      if (dx * dx + dy * dy > 25) continue;
      int k = r * kN + c;
      int16_t *sx = &gScreenXY[k], *sy = &gScreenXY[gGridCellCount + k];
      auto widen = [](int x, int y) {
        gDirtyMinX = std::min(gDirtyMinX, x);
        gDirtyMaxX = std::max(gDirtyMaxX, x);
        gDirtyMinY = std::min(gDirtyMinY, y);
        gDirtyMaxY = std::max(gDirtyMaxY, y);
      };
      int display = (r % gDrawBlockCells == 0) && (c % gDrawBlockCells == 0);
      if (display) widen(*sx, *sy);
      gHeights[k] -= 0.01f;
      ProjectPointShort(c * gWorkPitch, r * gWorkPitch, gHeights[k], sx, sy);
      widen(*sx, *sy);
    }
}

void BM_RunStepNodes(benchmark::State &state) {
  BuildGrid();
  for (auto _ : state)
    for (int i = 0; i < kSteps; i++) CutStep(i);
  state.SetLabel("10,000 steps, node work only");
}
BENCHMARK(BM_RunStepNodes)->Unit(benchmark::kMillisecond);

void BM_RunStepRedraw(benchmark::State &state) {
  BuildGrid();
  DrawSurface offscreen = RecordedOffscreenSurface();
  for (auto _ : state) {
    long before = CountDrawCalls();
    std::chrono::duration<double> spent(0);
    for (int i = 0; i < kSteps; i++) {
      CutStep(i);
      auto start = std::chrono::steady_clock::now();
      RedrawDirtyRegion(offscreen, 0);
      spent += std::chrono::steady_clock::now() - start;
    }
    state.SetIterationTime(spent.count());
    state.counters["draws per step"] = (double)(CountDrawCalls() - before) / kSteps;
  }
  state.SetLabel("10,000 steps, dirty redraw only");
}
BENCHMARK(BM_RunStepRedraw)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
