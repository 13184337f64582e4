// A whole unattended run on the portable core, as "-X6" runs it (result
// mode, batch: interpreter, move generator and cutting steps, no drawing):
// a zig-zag raster program over a 50 x 50 x 10 block with a D6 ball end
// mill following the sine surface z = -3 + 1.5 sin(x/5) cos(y/7), 101
// passes 0.5 mm apart, 197 points per pass, one feed move per line. The
// program is generated here. Work and move pitch 0.1, 0.05 and 0.025 mm;
// "threadnc" NO and 8; the checks of the example shop (INTERFERENCE YES,
// HEIGHT CHECK OUTPUT, SPINDLE CHECK with limits).
//
// Beside each run, in the same process and the same round, a plain stamping
// simulator cuts the same moves: the tool placed at ceil(L / pitch) points
// of every move, every node of its disc lowered at each placement (SSE2,
// one thread). It is the baseline of what one thread should cost.
//
// Prints wall and processor time per configuration and their ratios, for
// every round (with how many steps the threads cut in batches, and in
// batches they shared, and what a node cost in the batches the caller cut
// alone and in the workers' row slots, and the processor time the host
// stole from the machine during each run), then the best and the worst ratio
// over the rounds, and again over the rounds that lost under 1 % of the
// processors' time to steal: other jobs share this machine and its host, so
// only figures taken side by side mean much.
// With --load the rounds are repeated beside one busy process per processor.
// With --beside=N each round instead runs the one-thread run alone and as N
// copies at once, in processes that share nothing: how much slower a row
// gets when N processors cut at the same time, without any hand-over.
//
//   build/native/bench/raster_run_bench [--pitch=0.05] [--rounds=3]
//       [--threads=8] [--load] [--only=stamp|1|N] [--thread-work=NS]
//       [--beside=N] [--neck=D] [--alternate]
// --neck=D: the ball has a neck of 20 mm and a 5 mm taper up to a shank of
// diameter D, which the run scans around the tip.
// --alternate: the run with threads cuts every other batch it would share
// on the caller alone, so that "node ns shared / alone" compares nodes cut
// in the same moments (with --thread-work=0, or the trials of whether
// sharing pays see the alone batches too).
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "../resources/resource.h"
#include "app/command_line.h"
#include "bench_shop.h"
#include "defs/controller.h"
#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "defs/machine.h"
#include "defs/settings.h"
#include "defs/tool_table.h"
#include "mainwnd/run_driver.h"
#include "nc/interpreter.h"
#include "nc/nc_source.h"
#include "view/view_state.h"
#include "work/cut_step.h"
#include "work/work_grid.h"

namespace {

const double kSide = 50.0, kTop = 0.0, kBottom = -10.0;
const double kBallRadius = 3.0;
const int kPasses = 101, kPointsPerPass = 197;
const char kProgramName[] = "raster.nc";

double Surface(double x, double y) { return -3.0 + 1.5 * std::sin(x / 5.0) * std::cos(y / 7.0); }

// The tip points of the program in the order it visits them; the values
// are the ones written (4 decimals), so the stamp cuts what the run reads.
std::vector<double> RasterPoints() {
  std::vector<double> p;
  char text[64];
  for (int j = 0; j < kPasses; j++) {
    double y = 0.5 * j;
    for (int k = 0; k < kPointsPerPass; k++) {
      int i = j % 2 ? kPointsPerPass - 1 - k : k;
      double x = kSide * i / (kPointsPerPass - 1);
      double xyz[3] = {x, y, Surface(x, y)};
      for (double v : xyz) {
        snprintf(text, sizeof text, "%.4f", v);
        p.push_back(atof(text));
      }
    }
  }
  return p;
}

void WriteProgram(const std::vector<double> &p) {
  FILE *f = fopen(kProgramName, "wb");
  if (!f) {
    perror(kProgramName);
    exit(1);
  }
  fprintf(f, "%%\nO0001\nG90G17G21\nT1M06\nS8000M03\nG00X%.4fY%.4fZ5.\nG01Z%.4fF3000.\n", p[0], p[1], p[2]);
  for (size_t i = 3; i < p.size(); i += 3) fprintf(f, "X%.4fY%.4fZ%.4f\n", p[i], p[i + 1], p[i + 2]);
  fputs("G00Z5.\nM05\nM30\n%\n", f);
  fclose(f);
}

// ---- the run ------------------------------------------------------------

// --neck: the shank's diameter, 0 none.
double gNeckShank = 0;

void SetUpShop(double pitch, int threads) {
  ResetBenchShop(threads, (float)(2 * kBallRadius));
  ResetWorkGridState();
  ResetViewState();
  gBatchMode = 1;
  gToolDisplay = 0;
  gPathWithResult = 0;
  // The example shop's checks.
  gRapidCutCheck = 1;
  gArborCheck = 3;
  gHeightCheck = 1;
  gSpindleCheck = 1;
  gSpindleCheckLimits = 1;
  gSpindleLowerLimit = 100;
  gSpindleUpperLimit = 12000;
  gToolClearanceMode = 1;
  gWorkPitch = pitch;
  gMovePitch = pitch;
  if (!AllocCutBands() || !gToolRecords) {
    fprintf(stderr, "out of memory\n");
    exit(1);
  }
  // Tool 1 of the shop, made a D6 ball.
  gToolRecords[1].kind = TOOL_KIND_BALL;
  gToolRecords[1].cornerRadius = (float)kBallRadius;
  if (gNeckShank > 0) gToolLengths[1] = ToolLengthRecord{LENGTH_KIND_NECK, 60, 20, 5, 0, 0, (float)gNeckShank};

  int n = (int)std::lround(kSide / pitch) + 1;
  gWorkOriginX = gWorkOriginY = 0;
  gGridCountX = gGridCountY = n;
  gGridLastX = gGridLastY = n - 1;
  gGridCellCount = n * n;
  gCellArea = pitch * pitch;
  gWorkMaxX = gWorkMaxY = (n - 1) * pitch;
  gWorkTopZ = kTop;
  gWorkBaseZ = gWorkBottomZ = kBottom;
  if (!AllocateWorkGridLayers(1)) {
    fprintf(stderr, "out of memory for %d x %d nodes\n", n, n);
    exit(1);
  }
  gGridAllocated = 1;
  ClearAttributeLayers();
  ClearLineNumberLayer();
  for (int i = 0; i < gGridCellCount; i++) gHeights[i] = (float)kTop;
  gWorkState = WORK_STATE_UNIFORM;
  for (int a = 0; a < 3; a++) gControlPoint[a] = a == 2 ? 50.0 : 0.0;
  strcpy(gNcFilePath, kProgramName);
}

struct Times {
  double wall, cpu;
  double steal;  // processor time the host gave away meanwhile, all processors
};

double ProcessCpuSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// This machine is a virtual one on a shared host: time the host hands to
// other guests while ours wants it shows in /proc/stat as steal, and a round
// that lost much of it says nothing of the threads.
double StealSeconds() {
  FILE *f = fopen("/proc/stat", "r");
  if (!f) return 0;
  unsigned long long v[8] = {};
  int got =
      fscanf(f, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
  fclose(f);
  return got == 8 ? (double)v[7] / (double)sysconf(_SC_CLK_TCK) : 0;
}

template <class F>
Times Measure(F f) {
  double w = WallSeconds(), c = ProcessCpuSeconds(), s = StealSeconds();
  f();
  return Times{WallSeconds() - w, ProcessCpuSeconds() - c, StealSeconds() - s};
}

std::vector<float> gRunHeights;
uint32_t gRunHash;

// FNV-1a over the heights, attributes and line numbers: a change to the
// kernel must leave them as they were.
uint32_t HashGrid() {
  uint32_t h = 2166136261u;
  auto add = [&h](const void *data, size_t bytes) {
    const uint8_t *b = (const uint8_t *)data;
    for (size_t i = 0; i < bytes; i++) h = (h ^ b[i]) * 16777619u;
  };
  add(gHeights, sizeof(float) * gGridCellCount);
  add(gCellAttrs, gGridCellCount);
  if (gCellLineNumbers) add(gCellLineNumbers, sizeof(int32_t) * gGridCellCount);
  return h;
}

// --thread-work=NS: the least expected work per thread of a shared step
// (0 shares every step); unset, the run's own default.
long long gThreadWorkNs = -1;
int gAlternate = 0;  // --alternate

// The steps the last run cut in batches, and of them in shared batches.
int64_t gRunBatched = 0, gRunShared = 0, gRunFollowing = 0;
// What a node evaluated in the last run's batches cost (ns), in those the
// caller cut alone and in the workers' row slots; 0 none cut so.
double gRunAloneNodeNs = 0, gRunSharedNodeNs = 0;
// The processor time the last run's batches took (s), and what they would
// have taken at the alone cost per node: their difference is the part of
// the threads' extra time that is paid inside the kernel, the rest is the
// hand-over.
double gRunBatchCpu = 0, gRunBatchCpuAtAlone = 0;

Times RunProgram(double pitch, int threads) {
  SetUpShop(pitch, threads);
  if (gThreadWorkNs >= 0) gCutMinThreadWorkNs = gThreadWorkNs;
  gCutAlternateAlone = threads > 0 && gAlternate;
  gCutBatchedSteps = gCutSharedBatchSteps = gCutFollowingBatchSteps = 0;
  gCutAloneBatchNs = gCutAloneBatchNodes = gCutSharedSlotNs = gCutSharedSlotNodes = 0;
  Times t = Measure([] { HandleRunCommand(IDM_RUN_RESULT); });
  gRunBatched = gCutBatchedSteps;
  gRunShared = gCutSharedBatchSteps;
  gRunFollowing = gCutFollowingBatchSteps;
  gRunAloneNodeNs = gCutAloneBatchNodes > 0 ? (double)gCutAloneBatchNs / gCutAloneBatchNodes : 0;
  gRunSharedNodeNs = gCutSharedSlotNodes > 0 ? (double)gCutSharedSlotNs / gCutSharedSlotNodes : 0;
  gRunBatchCpu = 1e-9 * (double)(gCutAloneBatchNs + gCutSharedSlotNs);
  gRunBatchCpuAtAlone = 1e-9 * gRunAloneNodeNs * (double)(gCutAloneBatchNodes + gCutSharedSlotNodes);
  if (gNcErrorCode != 0) fprintf(stderr, "NC error %d\n", gNcErrorCode);
  gRunHeights.assign(gHeights, gHeights + gGridCellCount);
  gRunHash = HashGrid();
  FreeCutBands();
  FreeToolTables();
  FreeWorkGridLayers();
  return t;
}

// ---- the stamp ------------------------------------------------------------

std::vector<float> gStampHeights;

// Lowers every node of the ball's disc at tip (x, y, z) on an n x n grid.
void StampBall(float *h, int n, double pitch, double x, double y, double z) {
  const double r = kBallRadius, centre = z + r;
  int y0 = std::max(0, (int)std::ceil((y - r) / pitch)), y1 = std::min(n - 1, (int)std::floor((y + r) / pitch));
  const float fx = (float)x, fc = (float)centre, fr2 = (float)(r * r), fp = (float)pitch;
  for (int row = y0; row <= y1; row++) {
    double dy = row * pitch - y, half2 = r * r - dy * dy;
    if (half2 < 0) continue;
    double half = std::sqrt(half2);
    int x0 = std::max(0, (int)std::ceil((x - half) / pitch)), x1 = std::min(n - 1, (int)std::floor((x + half) / pitch));
    float *line = h + (size_t)row * n;
    const float rest = fr2 - (float)(dy * dy);
    int col = x0;
#if defined(__SSE2__)
    const __m128 vx = _mm_set1_ps(fx), vc = _mm_set1_ps(fc), vrest = _mm_set1_ps(rest), vp = _mm_set1_ps(fp);
    const __m128 zero = _mm_setzero_ps(), step = _mm_setr_ps(0, 1, 2, 3);
    for (; col + 3 <= x1; col += 4) {
      __m128 cx = _mm_mul_ps(_mm_add_ps(_mm_set1_ps((float)col), step), vp);
      __m128 dx = _mm_sub_ps(cx, vx);
      __m128 s = _mm_sqrt_ps(_mm_max_ps(_mm_sub_ps(vrest, _mm_mul_ps(dx, dx)), zero));
      __m128 zz = _mm_sub_ps(vc, s);
      _mm_storeu_ps(line + col, _mm_min_ps(_mm_loadu_ps(line + col), zz));
    }
#endif
    for (; col <= x1; col++) {
      float dx = col * fp - fx;
      float zz = fc - std::sqrt(std::max(rest - dx * dx, 0.0f));
      line[col] = std::min(line[col], zz);
    }
  }
}

Times RunStamp(double pitch, const std::vector<double> &p) {
  int n = (int)std::lround(kSide / pitch) + 1;
  gStampHeights.assign((size_t)n * n, (float)kTop);
  float *h = gStampHeights.data();
  return Measure([&] {
    // The approach: the plunge to the first point.
    std::vector<double> path = {p[0], p[1], 5.0};
    path.insert(path.end(), p.begin(), p.end());
    for (size_t i = 3; i < path.size(); i += 3) {
      const double *a = &path[i - 3], *b = &path[i];
      double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
      double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      int steps = std::max(1, (int)std::ceil(length / pitch));
      for (int k = 1; k <= steps; k++) {
        double t = (double)k / steps;
        double z = a[2] + t * d[2];
        if (z > kTop) continue;
        StampBall(h, n, pitch, a[0] + t * d[0], a[1] + t * d[1], z);
      }
    }
  });
}

// ---- load -----------------------------------------------------------------

std::vector<pid_t> gLoad;

void StartLoad(int processes) {
  for (int i = 0; i < processes; i++) {
    pid_t pid = fork();
    if (pid == 0) {
      volatile double x = 1;
      for (;;) x = x * 1.0000001 + 1e-9;
    }
    if (pid > 0) gLoad.push_back(pid);
  }
}

void StopLoad() {
  for (pid_t pid : gLoad) kill(pid, SIGKILL);
  for (pid_t pid : gLoad) waitpid(pid, nullptr, 0);
  gLoad.clear();
}

// ---- the table --------------------------------------------------------------

struct Round {
  Times stamp, one, many;
  double maxDiff;
  double aloneNodeNs, sharedNodeNs;  // of the run with threads
  double batchCpu, batchCpuAtAlone;
};

double MaxDifference(const std::vector<float> &a, const std::vector<float> &b) {
  double m = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); i++) m = std::max(m, (double)std::fabs(a[i] - b[i]));
  return a.size() == b.size() ? m : INFINITY;
}

void PrintRatios(const char *what, std::vector<double> v) {
  if (v.empty()) return;
  std::sort(v.begin(), v.end());
  printf("  %-28s best %6.2f  median %6.2f  worst %6.2f\n", what, v.front(), v[v.size() / 2], v.back());
}

// The one-thread run in copies processes at once, each in a folder of its
// own (the run writes its reports there); they start together. The copies'
// times, or nothing when a copy failed.
std::vector<Times> RunCopies(double pitch, int copies, const std::vector<double> &points) {
  int go[2], back[2];
  if (pipe(go) != 0 || pipe(back) != 0) {
    perror("pipe");
    exit(1);
  }
  fflush(stdout);
  std::vector<pid_t> children;
  for (int i = 0; i < copies; i++) {
    pid_t pid = fork();
    if (pid == 0) {
      close(go[1]);
      close(back[0]);
      char folder[32];
      snprintf(folder, sizeof folder, "copy%d", i);
      if ((mkdir(folder, 0700) != 0 && errno != EEXIST) || chdir(folder) != 0) _exit(1);
      WriteProgram(points);
      char start;
      if (read(go[0], &start, 1) != 1) _exit(1);
      Times t = RunProgram(pitch, 0);
      _exit(write(back[1], &t, sizeof t) == (ssize_t)sizeof t ? 0 : 1);
    }
    if (pid > 0) children.push_back(pid);
  }
  close(go[0]);
  close(back[1]);
  std::string starts(children.size(), 'g');
  if (write(go[1], starts.data(), starts.size()) != (ssize_t)starts.size()) perror("start the copies");
  close(go[1]);
  std::vector<Times> times;
  Times t;
  while (read(back[0], &t, sizeof t) == (ssize_t)sizeof t) times.push_back(t);
  close(back[0]);
  bool failed = (int)children.size() < copies;
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
  }
  if (failed || (int)times.size() != copies) return {};
  return times;
}

void RunBeside(double pitch, int rounds, int copies, const std::vector<double> &points) {
  int n = (int)std::lround(kSide / pitch) + 1;
  printf("pitch %.3f mm (%d x %d nodes), 1 thread alone and %d copies at once\n", pitch, n, n, copies);
  std::vector<double> wall, cpu;
  for (int r = 0; r < rounds; r++) {
    // Alternate the order so that a slow minute does not always hit one.
    std::vector<Times> many;
    if (r % 2 == 1) many = RunCopies(pitch, copies, points);
    Times one = RunProgram(pitch, 0);
    if (r % 2 == 0) many = RunCopies(pitch, copies, points);
    if (many.empty()) {
      printf("  round %d: a copy failed\n", r + 1);
      continue;
    }
    std::sort(many.begin(), many.end(), [](const Times &a, const Times &b) { return a.wall < b.wall; });
    printf("  round %d: alone wall %6.2f cpu %6.2f | %d at once wall", r + 1, one.wall, one.cpu, copies);
    for (const Times &t : many) printf(" %.2f", t.wall);
    const Times &mid = many[many.size() / 2];
    printf(" | median wall %.2f cpu %.2f\n", mid.wall, mid.cpu);
    fflush(stdout);
    wall.push_back(mid.wall / one.wall);
    cpu.push_back(mid.cpu / one.cpu);
  }
  char what[64];
  snprintf(what, sizeof what, "wall %d at once / alone", copies);
  PrintRatios(what, wall);
  snprintf(what, sizeof what, "cpu %d at once / alone", copies);
  PrintRatios(what, cpu);
}

void RunPitch(double pitch, int rounds, int threads, const std::vector<double> &points, const char *only,
              int load) {
  int n = (int)std::lround(kSide / pitch) + 1;
  printf("pitch %.3f mm (%d x %d nodes)%s\n", pitch, n, n, load ? ", under load" : "");
  std::vector<Round> all;
  for (int r = 0; r < rounds; r++) {
    Round round = {};
    bool all3 = !only;
    // Alternate the order so that a slow minute does not always hit one.
    bool manyFirst = r % 2 == 1;
    if (all3 || !strcmp(only, "stamp")) round.stamp = RunStamp(pitch, points);
    int64_t batched = 0, shared = 0, following = 0;
    auto keepBatches = [&] {
      batched = gRunBatched, shared = gRunShared, following = gRunFollowing;
      round.aloneNodeNs = gRunAloneNodeNs, round.sharedNodeNs = gRunSharedNodeNs;
      round.batchCpu = gRunBatchCpu, round.batchCpuAtAlone = gRunBatchCpuAtAlone;
    };
    if (manyFirst && (all3 || atoi(only) == threads)) {
      round.many = RunProgram(pitch, threads);
      keepBatches();
    }
    std::vector<float> many = gRunHeights;
    if (all3 || atoi(only) == 1) round.one = RunProgram(pitch, 0);
    std::vector<float> one = gRunHeights;
    uint32_t hash = gRunHash;
    if (!manyFirst && (all3 || atoi(only) == threads)) {
      round.many = RunProgram(pitch, threads);
      keepBatches();
      many = gRunHeights;
    }
    if (all3 && many != one) printf("  round %d: %d threads cut other heights than one thread\n", r + 1, threads);
    round.maxDiff = all3 ? MaxDifference(one, gStampHeights) : 0;
    printf(
        "  round %d: stamp %6.2f s | 1 thread wall %6.2f cpu %6.2f | %d threads wall %6.2f cpu %6.2f"
        " | stamp vs run %.1e mm | grid %08x | batched %lldk steps, shared %lldk, following %lldk"
        " | ns per node alone %.2f shared %.2f | batches cpu %.2f s, at the alone cost %.2f s"
        " | stolen 1 thread %.2f s, %d threads %.2f s\n",
        r + 1, round.stamp.wall, round.one.wall, round.one.cpu, threads, round.many.wall, round.many.cpu, round.maxDiff,
        hash, (long long)(batched / 1000), (long long)(shared / 1000), (long long)(following / 1000), round.aloneNodeNs,
        round.sharedNodeNs, round.batchCpu, round.batchCpuAtAlone, round.one.steal, threads, round.many.steal);
    fflush(stdout);
    all.push_back(round);
  }
  if (only) return;
  std::vector<double> cpuStamp, cpuMany, speed, nodeCost;
  for (const Round &r : all) {
    cpuStamp.push_back(r.one.cpu / r.stamp.cpu);
    cpuMany.push_back(r.many.cpu / r.one.cpu);
    speed.push_back(r.one.wall / r.many.wall);
    if (r.aloneNodeNs > 0 && r.sharedNodeNs > 0) nodeCost.push_back(r.sharedNodeNs / r.aloneNodeNs);
  }
  PrintRatios("cpu 1 thread / stamp", cpuStamp);
  char what[64];
  snprintf(what, sizeof what, "cpu %d threads / 1 thread", threads);
  PrintRatios(what, cpuMany);
  // Under load the question is how much slower the threads get.
  if (load) {
    for (double &s : speed) s = 1 / s;
    snprintf(what, sizeof what, "wall %d threads / 1 thread", threads);
  } else {
    snprintf(what, sizeof what, "wall 1 thread / %d threads", threads);
  }
  PrintRatios(what, speed);
  // The same over the rounds in which the host took (almost) nothing from
  // either run: what the threads do on processors that hold their speed.
  std::vector<double> quietCpu, quietSpeed;
  int processors = (int)sysconf(_SC_NPROCESSORS_ONLN);
  for (size_t i = 0; i < all.size(); i++) {
    const Round &r = all[i];
    if (r.one.steal > 0.01 * r.one.wall * processors || r.many.steal > 0.01 * r.many.wall * processors) continue;
    quietCpu.push_back(cpuMany[i]);
    quietSpeed.push_back(speed[i]);
  }
  printf("  rounds with under 1 %% of the processors' time stolen: %zu of %zu\n", quietSpeed.size(), all.size());
  snprintf(what, sizeof what, " of them cpu %d / 1", threads);
  PrintRatios(what, quietCpu);
  snprintf(what, sizeof what, load ? " of them wall %d / 1" : " of them wall 1 / %d", threads);
  PrintRatios(what, quietSpeed);
  // A node costs the workers more than the caller alone: what is left of
  // the gain once the hand-over is paid.
  PrintRatios("node ns shared / alone", nodeCost);
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<double> pitches = {0.1, 0.05, 0.025};
  int rounds = 3, threads = 8, load = 0, beside = 0;
  const char *only = nullptr;
  for (int i = 1; i < argc; i++) {
    const char *a = argv[i];
    if (!strncmp(a, "--pitch=", 8)) {
      pitches = {atof(a + 8)};
    } else if (!strncmp(a, "--rounds=", 9)) {
      rounds = std::max(1, atoi(a + 9));
    } else if (!strncmp(a, "--threads=", 10)) {
      threads = std::max(2, atoi(a + 10));
    } else if (!strcmp(a, "--load")) {
      load = 1;
    } else if (!strncmp(a, "--only=", 7)) {
      only = a + 7;
    } else if (!strncmp(a, "--thread-work=", 14)) {
      gThreadWorkNs = std::max(0LL, atoll(a + 14));
    } else if (!strncmp(a, "--beside=", 9)) {
      beside = std::max(1, atoi(a + 9));
    } else if (!strncmp(a, "--neck=", 7)) {
      gNeckShank = atof(a + 7);
    } else if (!strcmp(a, "--alternate")) {
      gAlternate = 1;
    } else {
      fprintf(stderr,
              "usage: %s [--pitch=P] [--rounds=N] [--threads=N] [--load] [--only=stamp|1|N]"
              " [--thread-work=NS] [--beside=N] [--neck=D] [--alternate]\n",
              argv[0]);
      return 2;
    }
  }
  // The run writes its reports into the current folder.
  char folder[] = "/tmp/raster_run_bench.XXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0) {
    perror("scratch folder");
    return 1;
  }
  std::vector<double> points = RasterPoints();
  WriteProgram(points);
  int processors = (int)std::thread::hardware_concurrency();
  printf("raster run: %d passes x %d points, D6 ball; %d processors; load average at start: ", kPasses,
         kPointsPerPass, processors);
  FILE *avg = fopen("/proc/loadavg", "r");
  char line[128] = "?";
  if (avg && fgets(line, sizeof line, avg)) printf("%s", line);
  else printf("?\n");
  if (avg) fclose(avg);
  if (beside) {
    for (double pitch : pitches) RunBeside(pitch, rounds, beside, points);
    load = 0;
  } else {
    for (double pitch : pitches) RunPitch(pitch, rounds, threads, points, only, 0);
  }
  if (load) {
    printf("beside %d busy processes:\n", processors);
    StartLoad(processors);
    for (double pitch : pitches) RunPitch(pitch, rounds, threads, points, only, 1);
    StopLoad();
  }
  // Leave nothing behind.
  char command[128];
  snprintf(command, sizeof command, "rm -rf '%s'", folder);
  if (chdir("/") == 0 && system(command) != 0) fprintf(stderr, "could not remove %s\n", folder);
  return 0;
}
