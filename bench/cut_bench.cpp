// Cutting steps on a 2001 x 2001 grid at pitch 0.05 (a flat block, top 30):
// four tools, four moves stepped at PITCH(MOVE) = the grid pitch, 1 to 8
// threads, with and without the optimising run's clearance evaluation.
// Reports the time per step (and apart, of the first and the later steps)
// and the nodes evaluated (in the scan rectangle) and lowered per second.
// Run by hand: build/native/bench/cut_bench.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "defs/settings.h"
#include "defs/tool_table.h"
#include "mainwnd/run_driver.h"
#include "mainwnd/run_steps.h"
#include "nc/alarms.h"
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "nc/tool_usage.h"
#include "view/view_state.h"
#include "work/cut_step.h"
#include "work/work_grid.h"

namespace {

const int kNodes = 2001;
const double kPitch = 0.05;
const float kTop = 30.0f;

std::vector<float> gFreshHeights;
std::vector<uint8_t> gFreshAttrs;
int gReady = 0;

void SetUpGridAndTools() {
  if (gReady) return;
  gReady = 1;
  ResetDefineSettingsState();
  gKeepLineNumberLayer = 1;
  gGridCountX = gGridCountY = kNodes;
  gGridLastX = gGridLastY = kNodes - 1;
  gGridCellCount = kNodes * kNodes;
  gWorkPitch = kPitch;
  gCellArea = kPitch * kPitch;
  gWorkMaxX = gWorkMaxY = (kNodes - 1) * kPitch;
  gWorkTopZ = kTop;
  if (!AllocateWorkGridLayers(1)) abort();
  gGridAllocated = 1;
  for (int i = 0; i < gGridCellCount; i++) gHeights[i] = kTop, gCellAttrs[i] = 0;
  gWorkState = WORK_STATE_UNIFORM;
  ResetViewState();
  gFreshHeights.assign(gHeights, gHeights + gGridCellCount);
  gFreshAttrs.assign(gCellAttrs, gCellAttrs + gGridCellCount);

  gMaxMagazine = 20;
  if (!AllocateToolTables()) abort();
  struct {
    int kind;
    float d, r;
  } shapes[] = {{TOOL_KIND_FLAT, 10, 0}, {TOOL_KIND_BALL, 10, 5}, {TOOL_KIND_BULL, 10, 2}, {TOOL_KIND_BALL, 10, 5}};
  for (int n = 1; n <= 4; n++) {
    ToolRecord &t = gToolRecords[n];
    t.defined = 1;
    t.kind = shapes[n - 1].kind;
    t.diameter = shapes[n - 1].d;
    t.cornerRadius = shapes[n - 1].r;
    t.cuttingLength = 20;
    gToolLengths[n] = ToolLengthRecord{LENGTH_KIND_PLAIN, 80, 0, 0, 0, 0, 0};
  }
  // Tool 4: neck 20, taper 10 up to a shank of 20, ARBOR3 holder of two steps.
  gToolLengths[4] = ToolLengthRecord{LENGTH_KIND_NECK, 80, 20, 10, 0, 0, 20};
  ArborRecord &a = gToolArbors[4];
  a.present = 1;
  a.kind = ARBOR_KIND_ARBOR3;
  a.stepCount = 2;
  a.diameters[0] = 30, a.diameters[1] = 40, a.diameters[2] = 50;
  a.lengths[0] = 20, a.lengths[1] = 20;
  a.stepCodes[0] = 1, a.stepCodes[1] = 0;
}

enum Move { MOVE_LINE_X, MOVE_LINE_30, MOVE_ARC, MOVE_PLUNGE };
const char *kMoveNames[] = {"lineX", "line30", "arc", "plunge"};
const char *kToolNames[] = {"", "flatD10", "ballD10", "bullD10r2", "neckArbor3"};

struct StepPlan {
  std::vector<double> points;  // x, y, z per step, the start first
  int motion;
};

StepPlan PlanMove(int move) {
  StepPlan plan;
  plan.motion = move == MOVE_ARC ? 3 : 1;
  const double cx = 50, cy = 50, depth = kTop - 1;
  auto add = [&](double x, double y, double z) { plan.points.insert(plan.points.end(), {x, y, z}); };
  if (move == MOVE_LINE_X || move == MOVE_LINE_30) {
    double angle = move == MOVE_LINE_X ? 0 : M_PI / 6, length = 5;
    int n = (int)std::ceil(length / kPitch);
    for (int i = 0; i <= n; i++)
      add(cx + std::cos(angle) * length * i / n, cy + std::sin(angle) * length * i / n, depth);
  } else if (move == MOVE_ARC) {
    double radius = 5, sweep = M_PI / 2;
    int n = (int)std::ceil(radius * sweep / kPitch);
    for (int i = 0; i <= n; i++) {
      double a = sweep * i / n;
      add(cx + radius * std::cos(a), cy + radius * std::sin(a), depth);
    }
  } else {
    int n = (int)std::ceil(6 / kPitch);
    for (int i = 0; i <= n; i++) add(cx, cy, kTop + 1 - 6.0 * i / n);
  }
  return plan;
}

void BM_CutMove(benchmark::State &state, int tool, int move, int threads, int optimize) {
  SetUpGridAndTools();
  gNcThreadCount = threads;
  gNcWorkerCount = threads - 1;
  gOptimizeOutput = optimize;
  gArborCheck = 3;
  SelectTool(tool, 0, 0);
  SelectTool(tool, 0, kPitch);
  gCurrentToolNo = tool;
  AllocCutBands();
  StartCutWorkers();
  StepPlan plan = PlanMove(move);
  gCurrentMove.motion = plan.motion;
  gCurrentMove.feed = 1000;
  int steps = (int)plan.points.size() / 3 - 1;

  int64_t evaluated = 0, lowered = 0;
  // A line or an arc starting in the material cuts the whole tool's disc at
  // its first step and a thin crescent at every later one; the two costs are
  // reported apart.
  std::chrono::duration<double, std::micro> firstStep(0), laterSteps(0);
  for (auto _ : state) {
    state.PauseTiming();
    memcpy(gHeights, gFreshHeights.data(), gFreshHeights.size() * sizeof(float));
    memcpy(gCellAttrs, gFreshAttrs.data(), gFreshAttrs.size());
    state.ResumeTiming();
    for (int i = 1; i <= steps; i++) {
      const double *p = &plan.points[3 * (i - 1)], *q = &plan.points[3 * i];
      memcpy(gPrevControlPoint, p, sizeof gPrevControlPoint);
      memcpy(gControlPoint, q, sizeof gControlPoint);
      memcpy(gCutStepPoint, q, sizeof gCutStepPoint);
      auto start = std::chrono::steady_clock::now();
      CutToolMove(gHeights, gCellAttrs, gCellLineNumbers, kNodes, kNodes, kNodes - 1, kNodes - 1, kPitch,
                  kPitch * kPitch, 1, i, q[0] - p[0], q[1] - p[1], q[2] - p[2]);
      (i == 1 ? firstStep : laterSteps) += std::chrono::steady_clock::now() - start;
    }
  }
  // Counted once, outside the timing: the rectangles scanned and the nodes a
  // move lowers.
  for (int i = 1; i <= steps; i++) {
    const double *p = &plan.points[3 * (i - 1)], *q = &plan.points[3 * i];
    if (q[2] > kTop) continue;
    int sweep = 0;
    if (plan.motion == 1 && q[2] == p[2]) {
      if (q[1] == p[1] && q[0] != p[0]) sweep = q[0] > p[0] ? 1 : -1;
      if (q[0] == p[0] && q[1] != p[1]) sweep = q[1] > p[1] ? 2 : -2;
    }
    double radius = tool == 4 ? gCutShankRadius : gCutRadius;
    if (optimize && gCutRadius == gCutShankRadius) radius = gCutClearRadius;
    int x0, x1, y0, y1;
    if (ComputeCellRange(q, radius, kPitch, kNodes, kNodes, sweep, q[0] - p[0], q[1] - p[1], &x0, &x1, &y0, &y1))
      evaluated += (int64_t)(x1 - x0 + 1) * (y1 - y0 + 1);
  }
  for (int n = 0; n < gGridCellCount; n++) lowered += gHeights[n] < kTop;
  StopCutWorkers();
  FreeCutBands();
  gOptimizeOutput = 0;

  using benchmark::Counter;
  state.counters["step"] = Counter((double)steps, Counter::kIsIterationInvariantRate | Counter::kInvert);
  state.counters["evaluated/s"] = Counter((double)evaluated, Counter::kIsIterationInvariantRate);
  state.counters["lowered/s"] = Counter((double)lowered, Counter::kIsIterationInvariantRate);
  double runs = (double)state.iterations();
  state.counters["first us"] = firstStep.count() / runs;
  state.counters["later us"] = steps > 1 ? laterSteps.count() / runs / (steps - 1) : 0;
}

int RegisterAll() {
  for (int tool = 1; tool <= 4; tool++)
    for (int move = 0; move < 4; move++)
      for (int optimize = 0; optimize <= 1; optimize++)
        for (int threads : {1, 2, 4, 8}) {
          std::string name = std::string("Cut/") + kToolNames[tool] + "/" + kMoveNames[move] +
                             (optimize ? "/clearance" : "/plain") + "/threads:" + std::to_string(threads);
          benchmark::RegisterBenchmark(name.c_str(), BM_CutMove, tool, move, threads, optimize)
              ->Unit(benchmark::kMillisecond)
              ->UseRealTime()
              // Other jobs share the machine: with repetitions the fastest
              // and slowest runs show the spread.
              ->ComputeStatistics("min", [](const std::vector<double> &v) {
                return *std::min_element(v.begin(), v.end());
              })
              ->ComputeStatistics("max", [](const std::vector<double> &v) {
                return *std::max_element(v.begin(), v.end());
              });
        }
  return 0;
}

int gRegistered = RegisterAll();

}  // namespace

BENCHMARK_MAIN();
