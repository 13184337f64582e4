// The whole-work offset along the normal and horizontally on a 1001 x 1001
// grid at pitch 0.1 (a wavy surface), for window radii of 5, 20 and 50 cells
// and "threadno" 0 (the window thread alone), 1, 4 and 8. Reports the time
// per offset and the cells offset per second.
// Run by hand: build/native/bench/offset_bench.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench_grid.h"
#include "defs/define_settings.h"
#include "work/offset.h"

namespace {

const int kNodes = 1001;

std::vector<float> gSurface;

void SetUpSurface() {
  if (!gSurface.empty()) return;
  AllocateBenchGrid(kNodes, 5.0, -5.0);
  gWorkPitch = 0.1;
  gCellArea = 0.01;
  gSurface.resize((size_t)kNodes * kNodes);
  for (int r = 0; r < kNodes; r++)
    for (int c = 0; c < kNodes; c++)
      gSurface[(size_t)r * kNodes + c] = (float)(3.0 * std::sin(c * 0.01) * std::cos(r * 0.013));
}

void BM_Offset(benchmark::State &state) {
  SetUpSurface();
  const int direction = (int)state.range(0);
  const float amount = (float)(state.range(1) * 0.1);
  gOffsetThreadCount = (int)state.range(2);
  std::vector<float> out(gSurface.size());
  for (auto _ : state) {
    out = gSurface;
    benchmark::DoNotOptimize(OffsetHeightMapAlong(out.data(), gSurface.data(), amount, direction));
  }
  state.SetItemsProcessed(state.iterations() * (int64_t)gSurface.size());
  FreeOffsetBands();
}

}  // namespace

BENCHMARK(BM_Offset)
    ->ArgNames({"dir", "radius", "threads"})
    ->ArgsProduct({{OFFSET_NORMAL, OFFSET_HORIZONTAL}, {5, 20, 50}, {0, 1, 4, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
