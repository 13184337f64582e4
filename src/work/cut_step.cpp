// The cutting step and its worker bands: CutToolMove resets the step results,
// places the tip on the grid, finds the scan radius and the node rectangle,
// splits the rows into chunks that the calling thread and the parked workers
// claim, and merges the bands' results in row order.
//
// Workers are std::threads started once per run and parked between steps:
// they spin briefly on the step ticket (steps follow each other closely
// during a run) and then block on a condition variable. Bands never share
// rows and keep their own totals, so the merged result does not depend on
// how the rows were split or who cut them. The per-node work is in
// cut_kernel.cpp.
#include "work/cut_step.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>

#include "app/command_line.h"
#include "defs/controller.h"
#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "defs/settings.h"
#include "defs/tool_table.h"
#include "mainwnd/run_driver.h"
#include "mainwnd/run_steps.h"
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "nc/nc_source.h"
#include "nc/tool_usage.h"
#include "port/port.h"
#include "view/dirty_redraw.h"
#include "work/special_kernels.h"
#include "work/work_grid.h"

CutKernelParams gCutParams = {};
CutBand *gCutBands = nullptr;
int32_t gCutBandCount = 0;
CutBand gSingleCutBand;
std::thread *gCutWorkerHandles = nullptr;
int32_t gCutWorkerHandleCount = 0;

double gMoveRemovedVolume = 0, gMoveRemovedTorque = 0;
int32_t gMoveCutSomething = 0;
int32_t gMoveCutSide = CUT_SIDE_NONE;
int32_t gOverChipHit = 0, gOverLengthHit = 0, gTaperHit = 0, gArborHit = 0, gAttachmentHit = 0;
int32_t gClearanceResult = 0;
ContactExtent gContactExtent = {-1, -1, 100000.0, 0, 0, 0, {0, 0, 0}};

std::vector<double> gCutRowVolume, gCutRowTorque;

// The step's tip, which gCutParams.toolTip points at.
static double gCutTip[3];
static int32_t gWorkersRunning = 0;

int64_t gCutMinThreadWorkNs = 8000;
double gCutStepWorkNs = 0;

// Whether sharing the steps pays. In trials of trialSteps steps that want
// sharing, the first are cut by the caller alone, the next wake the
// workers and the rest are shared. When the shared steps were the shape's
// minGain times as fast as those cut alone, the following steps are shared
// for a while; when not (a busy machine, threads that wake late or lose
// their processor), the caller cuts them alone for a while. Either while
// doubles each time the trial that follows it comes out the same way.
// A trial's times, of which the median counts: one step or batch held up
// by the scheduler must not decide the trial.
const int kMostShareSamples = 16;
struct CutShareControl {
  int trialStep;
  int aloneCount, sharedCount;
  double aloneNs[kMostShareSamples], sharedNs[kMostShareSamples];
  int64_t aloneLeft, aloneNext;
  int64_t sharedLeft, sharedNext;
  double sharedLimit;  // the slowest shared step that still paid at the trial
  int slowSeen;        // shared steps in a row slower than that
};
// The lengths of a trial and of the whiles, in steps, or in batches for the
// batches (each holds many steps, so their trials are short). Steps that
// follow a change of who cuts which rows are slow (the rows sit in other
// caches), so the first of each kind do not count. A batch is shared by
// fewer threads when it is light (kMinBatchWorkerNs), so its sharing must
// gain less to pay.
// Every trial of batches cuts some alone while the workers idle, so a shared
// while of batches may be long: it ends early once slowCount batches in a
// row were shared so slowly that, by the trial's own alone time, sharing no
// longer paid (the machine got busy); slowCount 0: never.
struct CutShareShape {
  int coldSteps, aloneSteps, warmSteps, trialSteps;
  int64_t firstWhile, mostWhile;
  int64_t firstSharedWhile, mostSharedWhile;
  double minGain;
  int slowCount;
};
static constexpr CutShareShape kStepShare = {4, 8, 6, 30, 32, 8192, 32, 8192, 2.0, 0};
static constexpr CutShareShape kBatchShare = {1, 4, 2, 9, 4, 256, 1024, 8192, 1.5, 3};
static constexpr bool TrialKeepsItsTimes(const CutShareShape &s) {
  return s.aloneSteps - s.coldSteps <= kMostShareSamples &&
         s.trialSteps - s.aloneSteps - s.warmSteps <= kMostShareSamples;
}
static_assert(TrialKeepsItsTimes(kStepShare) && TrialKeepsItsTimes(kBatchShare), "a trial keeps all its times");
static CutShareControl ShareStart(const CutShareShape &shape) {
  CutShareControl c = {};
  c.aloneNext = shape.firstWhile;
  c.sharedNext = shape.firstSharedWhile;
  return c;
}

static double MedianOf(double *v, int n) {
  if (n < 1) return 0;
  std::sort(v, v + n);
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}
static CutShareControl gShare = ShareStart(kStepShare), gBatchShareControl = ShareStart(kBatchShare);

// The work of the step just cut, for the next step's choice of threads. A
// step that lost its processor on a busy machine says nothing about the
// next one, so no step raises the estimate by more than about twice.
static void KeepStepWork(double ns) {
  gCutStepWorkNs = 0.5 * (gCutStepWorkNs + std::min(ns, 2 * gCutStepWorkNs + 2000));
}

// Whether a step (or batch) that wants sharing is shared.
static bool ShareStep(const CutShareShape &shape, const CutShareControl &c) {
  return c.sharedLeft > 0 || (c.aloneLeft == 0 && c.trialStep >= shape.aloneSteps);
}

// After a step (or batch) that wanted sharing, which took wallNs (per step).
static void CountShareStep(const CutShareShape &shape, CutShareControl *c, double wallNs) {
  if (c->sharedLeft > 0) {
    c->sharedLeft--;
    if (shape.slowCount > 0 && wallNs > c->sharedLimit) {
      if (++c->slowSeen >= shape.slowCount) {
        c->sharedLeft = 0;
        c->sharedNext = shape.firstSharedWhile;
      }
    } else {
      c->slowSeen = 0;
    }
    return;
  }
  if (c->aloneLeft > 0) {
    c->aloneLeft--;
    return;
  }
  int step = c->trialStep++;
  if (step >= shape.coldSteps && step < shape.aloneSteps) {
    if (c->aloneCount < kMostShareSamples) c->aloneNs[c->aloneCount++] = wallNs;
  } else if (step >= shape.aloneSteps + shape.warmSteps) {
    if (c->sharedCount < kMostShareSamples) c->sharedNs[c->sharedCount++] = wallNs;
  }
  if (c->trialStep < shape.trialSteps) return;
  double alone = MedianOf(c->aloneNs, c->aloneCount);
  double shared = MedianOf(c->sharedNs, c->sharedCount);
  if (alone < shape.minGain * shared) {
    c->aloneLeft = c->aloneNext;
    c->aloneNext = std::min(2 * c->aloneNext, shape.mostWhile);
    c->sharedNext = shape.firstSharedWhile;
  } else {
    c->sharedLeft = c->sharedNext;
    c->sharedNext = std::min(2 * c->sharedNext, shape.mostSharedWhile);
    c->aloneNext = shape.firstWhile;
    c->sharedLimit = alone / shape.minGain;
    c->slowSeen = 0;
  }
  c->trialStep = 0;
  c->aloneCount = c->sharedCount = 0;
}

int64_t gCutStepEvaluated = 0;

// ---- worker hand-over -------------------------------------------------------
//
// A step's rows are split into chunks. Each thread owns a run of consecutive
// chunks, the same rows step after step so that they stay in its cache, and
// cuts them first; then it takes what is left of the others' runs from their
// far ends. A chunk is claimed by raising its claim word to the step number,
// so a worker that wakes late finds nothing left and the caller waits only
// for claimed chunks, never for idle workers. Chunks that one thread cuts in
// a row form one band whose results go to the record of its first chunk.
// Every cache line that passes between cores costs far more than cutting a
// few rows, so the caller writes little besides the ticket per step.

struct alignas(64) CutChunkClaim {
  std::atomic<uint64_t> step;  // the last step that claimed the chunk
};

struct alignas(64) CutStepPlan {
  // the step number << 24 | (threads - 1) << 16 | a batch's flag << 15 |
  // its chunk count; a batch's count holds its buffer << 14 and whether it
  // follows the other buffer's batch << 13 above its row slots
  std::atomic<uint64_t> ticket;
  int32_t y0, y1;                // the step's rows, set before the ticket
};

// Where the workers sleep between steps, and where the caller sleeps until
// the bands are done; made with the bands.
static PortWaitPoint *gCutWorkPoint = nullptr, *gCutDonePoint = nullptr;
// Where a worker sleeps until the slot of the batch before is done.
static PortWaitPoint *gCutSlotPoint = nullptr;

template <class Ready>
static void SleepUntil(PortWaitPoint *point, Ready &ready) {
  WaitAtPoint(
      point, [](void *context) { return (*static_cast<Ready *>(context))() ? 1 : 0; }, &ready);
}
alignas(64) static std::atomic<int32_t> gWorkersSleeping{0};
static std::atomic<int32_t> gWorkersSpinning{0};
// The last ticket for which a worker woke some of the sleepers.
static std::atomic<uint64_t> gWakerStep{0};
static std::atomic<int32_t> gCallerSleeping{0};
static CutStepPlan gCutPlan = {{0}, 0, -1};
alignas(64) static std::atomic<int32_t> gCutChunksDone{0};
// Set with the bands and the workers and read by every thread at every
// step: kept off the lines that the caller writes at every step.
struct alignas(64) CutShared {
  CutBand *chunks;       // a band's full results, at its first chunk
  CutBandHead *heads;    // a band's head, likewise
  CutChunkClaim *claims;
  // The first row of each chunk of the step and the row after the last;
  // set before the ticket, like the plan's rows.
  int32_t *chunkRows;
  uint64_t *seenStep;    // per band: the last step its worker saw
  int32_t chunkCapacity;
  int32_t stepThreads;   // workers + the caller, fixed for a run
};
static CutShared gCut = {nullptr, nullptr, nullptr, nullptr, nullptr, 0, 1};
// The last step's chunk times and sizes: rows that cost more get smaller
// chunks next time, so that the threads finish together.
static double *gCutChunkCost = nullptr;
static int32_t *gCutLastRows = nullptr;
static int32_t gCutLastCount = 0;
// Chunks per thread: enough to even out rows of very different cost.
static const int kChunksPerThread = kCutBandChunks;
// Row slots of a batch per thread: a thread that is late or slow leaves some
// of its own to the others. (The processors of a shared machine do not run
// at one speed; with two a slow one held every batch's end.)
static const int kBatchSlotsPerThread = 3;
// The row slots of the two batch buffers, claimed as chunks are; and per
// row slot the step of the last batch cut in it, which a batch that follows
// waits for before it cuts the same rows.
static CutChunkClaim *gBatchClaims[2] = {nullptr, nullptr};
static CutChunkClaim *gBatchSlotDone = nullptr;
// A waiting thread spins only for as long as it can afford: each worker
// earns a share of the time it spends cutting as spin time and blocks on
// the condition variable once that is spent, so the processor time of a run
// stays within that share of its cutting time over that of one thread, and a
// worker whose next step is far off (light steps, the interpreter between
// moves, a busy machine) sleeps instead of burning a processor. The caller
// earns its spin time alike for the last bands of a step, but always spins
// a little (kCallerLeastSpinNs) before it blocks. (At 0.4 of the cutting
// time, spinning was a tenth of a coarse grid's processor time, and the
// wake it saves buys no wall time there.)
static const double kSpinShare = 0.1;
static const int64_t kMaxSpinBudgetNs = 200000;
static const int64_t kFirstSpinBudgetNs = 20000;
static const int64_t kCallerLeastSpinNs = 5000, kCallerMostSpinNs = 50000;
static thread_local int64_t tSpinBudgetNs = 0;

static inline void CpuRelax() {
#if defined(__i386__) || defined(__x86_64__)
  __builtin_ia32_pause();
#endif
}

static inline int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Spins until ready() holds or limitNs have passed; true when it held.
// *spentNs: the time spun.
template <class Ready>
static bool SpinUntil(Ready ready, int64_t limitNs, int64_t *spentNs) {
  int64_t start = NowNs(), now = start;
  bool held = false;
  while (!held && now - start < limitNs) {
    for (int i = 0; i < 64; i++) {
      if (ready()) {
        held = true;
        break;
      }
      CpuRelax();
    }
    // On a busy machine a spinning thread must not keep the one it waits
    // for off its processor.
    if (!held) std::this_thread::yield();
    now = NowNs();
  }
  *spentNs = now - start;
  return held;
}

void EarnCutSpinTime(int64_t workedNs) {
  tSpinBudgetNs = std::min(kMaxSpinBudgetNs, tSpinBudgetNs + (int64_t)(kSpinShare * (double)workedNs));
}

static inline uint64_t TicketStep(uint64_t t) { return t >> 24; }
// The threads of a ticket: a step's, the caller one of them; a batch's
// workers.
static inline int TicketThreads(uint64_t t) { return (int)(t >> 16 & 0xFF) + 1; }
static const uint64_t kTicketBatch = 1u << 15, kTicketBuffer = 1u << 14, kTicketPipelined = 1u << 13;

int32_t AwaitCutBandOrder(CutBand *band) {
  uint64_t *seen = &gCut.seenStep[band - gCutBands];
  auto ordered = [band, seen] {
    return band->state.load() == CUT_BAND_QUIT || TicketStep(gCutPlan.ticket.load()) != *seen;
  };
  int64_t spent = 0;
  bool held = false;
  if (tSpinBudgetNs > 0) {
    gWorkersSpinning.fetch_add(1);
    held = SpinUntil(ordered, tSpinBudgetNs, &spent);
    gWorkersSpinning.fetch_sub(1);
  }
  tSpinBudgetNs = std::max<int64_t>(0, tSpinBudgetNs - spent);
  if (!held) {
    gWorkersSleeping.fetch_add(1);
    SleepUntil(gCutWorkPoint, ordered);
    gWorkersSleeping.fetch_sub(1);
  }
  if (band->state.load() == CUT_BAND_QUIT) return CUT_BAND_QUIT;
  // Waking a thread costs the waker many microseconds: the workers that
  // are up wake the sleepers, so that the caller can start cutting at once;
  // only as many as the ticket has work for (a light batch has few), since
  // every worker woken for nothing costs a processor a wake and a sleep.
  const uint64_t t = gCutPlan.ticket.load();
  const int asleep = gWorkersSleeping.load();
  if (asleep > 0) {
    const int wanted = TicketThreads(t) - ((t & kTicketBatch) ? 0 : 1);
    const int more = wanted - (gCut.stepThreads - 1 - asleep);
    if (more >= asleep) {
      WakeAtPoint(gCutWorkPoint, 1);
    } else if (more > 0) {
      // One worker wakes them for the ticket: the others would count the
      // ones just woken as still asleep.
      uint64_t last = gWakerStep.load();
      if (last < TicketStep(t) && gWakerStep.compare_exchange_strong(last, TicketStep(t)))
        for (int i = 0; i < more; i++) WakeAtPoint(gCutWorkPoint, 0);
    }
  }
  *seen = TicketStep(t);
  return CUT_BAND_WORK;
}

void ReportCutBandDone(CutBand *band) {
  band->state.store(CUT_BAND_DONE);
  if (gCallerSleeping.load()) WakeAtPoint(gCutDonePoint, 1);
}

void BeginCutChunks(CutChunkCursor *c, int self) {
  uint64_t t = gCutPlan.ticket.load(std::memory_order_acquire);
  c->step = TicketStep(t);
  c->batch = (t & kTicketBatch) != 0;
  c->count = (int32_t)(t & (c->batch ? kTicketPipelined - 1 : 0x7FFF));
  c->buffer = c->batch && (t & kTicketBuffer) != 0;
  c->pipelined = c->batch && (t & kTicketPipelined) != 0;
  c->threads = TicketThreads(t);
  // The caller and the first workers own the chunks; the other workers
  // only help (past c->threads: no chunks of their own).
  self = std::max(0, std::min(self, gCut.stepThreads - 1));
  if (c->batch)  // the workers own the slots; the caller, busy queueing the next batch, only helps
    c->self = self < c->threads && self != gCut.stepThreads - 1 ? self : c->threads + self;
  else
    c->self = self == gCut.stepThreads - 1 ? c->threads - 1 : self < c->threads - 1 ? self : c->threads + self;
  c->tried = 0;
}

// The thread's own run of chunks: first..end-1.
static inline void OwnChunks(const CutChunkCursor *c, int *first, int *end) {
  const int64_t n = c->count, threads = c->threads;
  if (c->self >= threads) {
    *first = *end = (int)(c->self % threads * n / threads);  // a helper starts beside an owner
    return;
  }
  *first = (int)(c->self * n / threads);
  *end = (int)((c->self + 1) * n / threads);
}

static int ClaimChunkOf(CutChunkCursor *c, CutChunkClaim *claims, int32_t *index) {
  const int n = c->count;
  int first, end;
  OwnChunks(c, &first, &end);
  while (c->tried < n) {
    int k = c->tried++;
    // Own chunks forward, then the others backward from just before them.
    int j = k < end - first ? first + k : ((first - 1 - (k - (end - first))) % n + n) % n;
    // Every chunk of a finished step holds that step, so a thread that
    // read an old ticket claims nothing.
    std::atomic<uint64_t> &claim = claims[j].step;
    uint64_t seen = claim.load(std::memory_order_relaxed);
    if (seen >= c->step) continue;
    if (claim.compare_exchange_strong(seen, c->step, std::memory_order_acq_rel)) {
      *index = j;
      return 1;
    }
  }
  return 0;
}

int ClaimCutChunk(CutChunkCursor *c, int32_t *index, int32_t *firstRow, int32_t *lastRow) {
  if (!ClaimChunkOf(c, gCut.claims, index)) return 0;
  // The claim holds the step open, so its rows are still the plan's.
  *firstRow = gCut.chunkRows[*index];
  *lastRow = gCut.chunkRows[*index + 1] - 1;
  return 1;
}

int CutChunksOwnTried(const CutChunkCursor *c) {
  int first, end;
  OwnChunks(c, &first, &end);
  return c->tried >= end - first;
}

// The head of a band with these results.
static void FillBandHead(CutBandHead *h, const CutBandResults &r, int more) {
  h->flags = (r.cutSomething ? CUT_HEAD_CUT : 0) | (r.overChipHit ? CUT_HEAD_OVER_CHIP : 0) |
             (r.overLengthHit ? CUT_HEAD_OVER_LENGTH : 0) | (r.taperHit ? CUT_HEAD_TAPER : 0) |
             (r.arborHit ? CUT_HEAD_ARBOR : 0) | (r.attachmentHit ? CUT_HEAD_ATTACHMENT : 0) |
             (r.watchedCellCut ? CUT_HEAD_WATCHED : 0) | (more ? CUT_HEAD_MORE : 0);
  h->cutSide = r.cutSide;
  h->clearanceResult = r.clearanceResult;
  h->markState = r.markState;
  h->dirtyMinX = r.dirtyMinX;
  h->dirtyMaxX = r.dirtyMaxX;
  h->dirtyMinY = r.dirtyMinY;
  h->dirtyMaxY = r.dirtyMaxY;
}

static void ReportCutChunksDone(int count) {
  gCutChunksDone.fetch_add(count, std::memory_order_seq_cst);
  if (gCallerSleeping.load()) WakeAtPoint(gCutDonePoint, 1);
}

void FinishCutChunks(int32_t first, int32_t last, int32_t firstRow, int32_t lastRow, int64_t evaluated,
                     const uint32_t *chunkNs, int more, CutBandResults *results) {
  CutBandHead &head = gCut.heads[first];
  FillBandHead(&head, *results, more);
  head.lastChunk = last;
  head.evaluated = evaluated;
  for (int j = 0; j <= last - first && j < kCutBandChunks; j++) head.chunkNs[j] = chunkNs[j];
  if (more) {
    CutBand &band = gCut.chunks[first];
    band.firstRow = firstRow;
    band.lastRow = lastRow;
    std::vector<int32_t> patches;
    patches.swap(results->patches);
    results->patches.swap(band.results.patches);  // the caller reuses the old buffer
    results->patches.clear();
    band.results = *results;
    band.results.patches.swap(patches);
  }
  ReportCutChunksDone(last - first + 1);
}

// Splits rows y0..y1 into count chunks of about equal cost, taking the cost
// of each part of the row range from the last step (steps that follow each
// other are alike); equal rows without one.
static void PlanCutChunkRows(int count, int y0, int y1) {
  int rows = y1 - y0 + 1, last = gCutLastCount;
  double total = 0;
  for (int i = 0; i < last; i++) total += gCutChunkCost[i];
  if (last < 1 || !(total > 0) || gCutLastRows[last] <= gCutLastRows[0]) {
    for (int j = 0; j < count; j++) {
      int first, end;
      ComputeBandRows(y0, y1, count, j, &first, &end);
      gCut.chunkRows[j] = first;
    }
    gCut.chunkRows[count] = y1 + 1;
    return;
  }
  // Positions in the last step's range, scaled to this one.
  double scale = (double)rows / (gCutLastRows[last] - gCutLastRows[0]);
  int i = 0;
  double before = 0;  // the cost of chunks 0..i-1
  gCut.chunkRows[0] = y0;
  for (int j = 1; j < count; j++) {
    double want = total * j / count;
    while (i < last - 1 && before + gCutChunkCost[i] < want) before += gCutChunkCost[i++];
    double part = gCutChunkCost[i] > 0 ? std::min(1.0, (want - before) / gCutChunkCost[i]) : 1.0;
    double at = gCutLastRows[i] - gCutLastRows[0] + part * (gCutLastRows[i + 1] - gCutLastRows[i]);
    int row = y0 + (int)std::lround(at * scale);
    gCut.chunkRows[j] = std::max(gCut.chunkRows[j - 1], std::min(row, y1 + 1));
  }
  gCut.chunkRows[count] = y1 + 1;
}

// Keeps the chunk times of the step just done for the next step's split. A
// chunk held up by the scheduler would starve its rows next time, so no
// chunk counts more than a few times the mean.
static double KeepCutChunkCosts(int count) {
  double total = 0;
  for (int i = 0; i < count; i = gCut.heads[i].lastChunk + 1) {
    const CutBandHead &h = gCut.heads[i];
    for (int j = i; j <= h.lastChunk; j++) total += gCutChunkCost[j] = h.chunkNs[j - i];
  }
  double cap = 4 * total / count;
  for (int j = 0; j < count; j++) {
    gCutChunkCost[j] = std::min(gCutChunkCost[j], cap);
    gCutLastRows[j] = gCut.chunkRows[j];
  }
  gCutLastRows[count] = gCut.chunkRows[count];
  gCutLastCount = count;
  return total;
}

// Hands chunks 0..count-1 of rows y0..y1 out for a new step that threads
// threads (the caller one of them) share; for a batch, its count row slots.
static void PublishCutChunks(int count, int threads, int y0, int y1, int batch = 0) {
  uint64_t step = TicketStep(gCutPlan.ticket.load()) + 1;
  if (!batch) PlanCutChunkRows(count, y0, y1);
  gCutPlan.y0 = y0;
  gCutPlan.y1 = y1;
  gCutChunksDone.store(0, std::memory_order_relaxed);
  // Ordered before the look at the sleepers, as a sleeper's count is before
  // its look at the ticket: one of the two sees the other.
  gCutPlan.ticket.store(step << 24 | (uint64_t)(threads - 1) << 16 | (uint64_t)(batch ? 1 : 0) << 15 | (uint64_t)count,
                        std::memory_order_seq_cst);
  // Spinning workers wake the sleepers (AwaitCutBandOrder); only when none
  // spins does the caller wake one, which wakes the rest.
  if (gWorkersSleeping.load() && !gWorkersSpinning.load()) WakeAtPoint(gCutWorkPoint, 0);
}

template <class Ready>
static void WaitForCaller(Ready ready) {
  int64_t spent;
  int64_t limit = std::max(kCallerLeastSpinNs, std::min(tSpinBudgetNs, kCallerMostSpinNs));
  bool held = SpinUntil(ready, limit, &spent);
  tSpinBudgetNs = std::max<int64_t>(0, tSpinBudgetNs - spent);
  if (held) return;
  // Told before the last test, which the lock orders before any wake.
  gCallerSleeping.store(1);
  SleepUntil(gCutDonePoint, ready);
  gCallerSleeping.store(0);
}

static void JoinCutChunks(int count) {
  WaitForCaller([count] { return gCutChunksDone.load(std::memory_order_seq_cst) == count; });
}

// Waits until the workers of bands 0..count-1 have started and parks them.
static void JoinCutBands(int count) {
  WaitForCaller([count] {
    for (int i = 0; i < count; i++)
      if (gCutBands[i].hasThread && gCutBands[i].state.load() != CUT_BAND_DONE) return false;
    return true;
  });
  for (int i = 0; i < count; i++)
    if (gCutBands[i].hasThread) gCutBands[i].state.store(CUT_BAND_PARKED);
}

// ---- bands and workers ------------------------------------------------------

int AllocCutBands() {
  FreeCutBands();
  int bands = gNcThreadCount > 0 ? gNcThreadCount : 0;
  int handles = std::max(std::max(gNcThreadCount, gOffsetThreadCount), 1);
  if (bands > 0) {
    gCutBands = new (std::nothrow) CutBand[bands];
    gCut.seenStep = new (std::nothrow) uint64_t[bands];
    int chunks = std::min(bands * kChunksPerThread, 0x7FFF);
    gCut.chunks = new (std::nothrow) CutBand[chunks];
    gCut.heads = new (std::nothrow) CutBandHead[chunks];
    gCut.claims = new (std::nothrow) CutChunkClaim[chunks];
    gCut.chunkRows = new (std::nothrow) int32_t[chunks + 1];
    gCutChunkCost = new (std::nothrow) double[chunks];
    gCutLastRows = new (std::nothrow) int32_t[chunks + 1];
    gCutLastCount = 0;
    const int batchSlots = bands * kBatchSlotsPerThread;
    for (CutChunkClaim *&claims : gBatchClaims) claims = new (std::nothrow) CutChunkClaim[batchSlots];
    gBatchSlotDone = new (std::nothrow) CutChunkClaim[batchSlots];
    gCutWorkPoint = CreateWaitPoint();
    gCutDonePoint = CreateWaitPoint();
    gCutSlotPoint = CreateWaitPoint();
    if (!gCutBands || !gCut.seenStep || !gCut.chunks || !gCut.heads || !gCut.claims || !gCut.chunkRows ||
        !gCutChunkCost || !gCutLastRows || !gCutWorkPoint || !gCutDonePoint || !gCutSlotPoint || !gBatchClaims[0] ||
        !gBatchClaims[1] || !gBatchSlotDone) {
      FreeCutBands();
      return 0;
    }
    gCutBandCount = bands;
    gCut.chunkCapacity = chunks;
    for (int i = 0; i < bands; i++) {
      gCutBands[i].firstRow = 0;
      gCutBands[i].lastRow = -1;
      gCutBands[i].state.store(CUT_BAND_PARKED);
      gCutBands[i].hasThread = 0;
      gCut.seenStep[i] = 0;
    }
    for (int i = 0; i < chunks; i++) {
      gCut.chunks[i].firstRow = 0;
      gCut.chunks[i].lastRow = -1;
      gCut.chunks[i].state.store(CUT_BAND_PARKED);
      gCut.chunks[i].hasThread = 0;
      gCut.claims[i].step.store(0);
      gCut.heads[i] = CutBandHead{};
      gCut.heads[i].lastChunk = i;
    }
    for (int i = 0; i < batchSlots; i++) {
      gBatchClaims[0][i].step.store(0);
      gBatchClaims[1][i].step.store(0);
      gBatchSlotDone[i].step.store(0);
    }
  }
  gCutWorkerHandles = new (std::nothrow) std::thread[handles];
  if (!gCutWorkerHandles) {
    FreeCutBands();
    return 0;
  }
  gCutWorkerHandleCount = handles;
  return 1;
}

void FreeCutBands() {
  StopCutWorkers();
  delete[] gCutBands;
  gCutBands = nullptr;
  if (gCutWorkPoint) DestroyWaitPoint(gCutWorkPoint);
  if (gCutDonePoint) DestroyWaitPoint(gCutDonePoint);
  if (gCutSlotPoint) DestroyWaitPoint(gCutSlotPoint);
  gCutWorkPoint = gCutDonePoint = gCutSlotPoint = nullptr;
  gCutBandCount = 0;
  delete[] gCut.seenStep;
  gCut.seenStep = nullptr;
  delete[] gCut.chunks;
  gCut.chunks = nullptr;
  delete[] gCut.heads;
  gCut.heads = nullptr;
  delete[] gCut.claims;
  gCut.claims = nullptr;
  delete[] gCut.chunkRows;
  gCut.chunkRows = nullptr;
  delete[] gCutChunkCost;
  gCutChunkCost = nullptr;
  delete[] gCutLastRows;
  gCutLastRows = nullptr;
  gCutLastCount = 0;
  for (CutChunkClaim *&claims : gBatchClaims) {
    delete[] claims;
    claims = nullptr;
  }
  delete[] gBatchSlotDone;
  gBatchSlotDone = nullptr;
  gCut.chunkCapacity = 0;
  delete[] gCutWorkerHandles;
  gCutWorkerHandles = nullptr;
  gCutWorkerHandleCount = 0;
}

static int WorkerCount() {
  int n = std::min(gNcWorkerCount, gCutBandCount - 1);
  return std::max(0, std::min(n, gCutWorkerHandleCount));
}

int32_t gCutWorkerStartLimit = -1;

int StartCutWorkers(int *wantedOut) {
  if (wantedOut) *wantedOut = 0;
  if (gNcThreadCount < 1 || gWorkersRunning || !gCutBands) return 0;
  int wanted = WorkerCount(), workers = 0;
  if (wantedOut) *wantedOut = wanted;
  uint64_t step = TicketStep(gCutPlan.ticket.load());
  for (int i = 0; i < gCutBandCount; i++) gCutBands[i].hasThread = 0;
  // The workers are bands 0.. without a gap: a thread the system refuses
  // ends the start, and the run goes on with the ones it has.
  for (; workers < wanted; workers++) {
    CutBand *band = &gCutBands[workers];
    band->hasThread = 1;
    band->state.store(CUT_BAND_WORK);
    gCut.seenStep[workers] = step;
    bool started = false;
    if (gCutWorkerStartLimit < 0 || workers < gCutWorkerStartLimit) {
      try {
        gCutWorkerHandles[workers] = std::thread([band] {
          tSpinBudgetNs = kFirstSpinBudgetNs;
          CutRowBand(band);
        });
        started = true;
      } catch (const std::system_error &) {
      }
    }
    if (!started) {
      band->hasThread = 0;
      band->state.store(CUT_BAND_PARKED);
      break;
    }
  }
  gCut.stepThreads = workers + 1;
  gWorkersRunning = 1;
  gShare = ShareStart(kStepShare);
  gBatchShareControl = ShareStart(kBatchShare);
  gCutStepWorkNs = 0;
  JoinCutBands(workers);
  return workers;
}

void StopCutWorkers() {
  if (!gWorkersRunning) return;
  for (int i = 0; i < gCutBandCount; i++)
    if (gCutBands[i].hasThread) gCutBands[i].state.store(CUT_BAND_QUIT);
  WakeAtPoint(gCutWorkPoint, 1);
  for (int i = 0; i < gCutBandCount; i++) {
    if (!gCutBands[i].hasThread) continue;
    if (gCutWorkerHandles[i].joinable()) gCutWorkerHandles[i].join();
    gCutBands[i].hasThread = 0;
    gCutBands[i].state.store(CUT_BAND_PARKED);
  }
  gWorkersRunning = 0;
  gCut.stepThreads = 1;
}

// ---- small shared functions -------------------------------------------------

void SetCutTargetMaps(float *heights, uint8_t *attrs, int32_t *lineNumbers, int nx, int ny, int lastX,
                      int lastY, double cellArea) {
  gCutParams.heights = heights;
  gCutParams.attrs = attrs;
  gCutParams.lineNumbers = lineNumbers;
  gCutParams.rowStride = nx;
  gCutParams.rowCount = ny;
  gCutParams.lastCol = lastX;
  gCutParams.lastRow = lastY;
  gCutParams.cellArea = cellArea;
}

void SetCutMoveParams(int drawMode, int scanLeft, int scanRight, int scanStartCol, int scanEndCol,
                      int leftStartCol, int rightStartCol, int clearanceCheck, const double *toolTip,
                      double cornerCentreZ, int sweepMode, float heightLimitZ) {
  gCutParams.drawMode = drawMode;
  gCutParams.scanLeft = scanLeft;
  gCutParams.scanRight = scanRight;
  gCutParams.scanStartCol = scanStartCol;
  gCutParams.scanEndCol = scanEndCol;
  gCutParams.leftStartCol = leftStartCol;
  gCutParams.rightStartCol = rightStartCol;
  gCutParams.clearanceCheck = clearanceCheck;
  gCutParams.toolTip = toolTip;
  gCutParams.cornerCentreZ = cornerCentreZ;
  gCutParams.sweepMode = sweepMode;
  gCutParams.heightLimitZ = heightLimitZ;
}

int ComputeCellRange(const double *pos, double radius, double pitch, int nx, int ny, int sweepMode, double dx,
                     double dy, int *x0, int *x1, int *y0, int *y1) {
  double x = pos[0], y = pos[1];
  double lx = x - radius, hx = x + radius, ly = y - radius, hy = y + radius;
  if (sweepMode == CUT_SWEEP_POS_X) lx = x - dx;
  if (sweepMode == CUT_SWEEP_NEG_X) hx = x - dx;
  if (sweepMode == CUT_SWEEP_POS_Y) ly = y - dy;
  if (sweepMode == CUT_SWEEP_NEG_Y) hy = y - dy;
  // A sweep back to a previous position just left of (or below) node 0 must
  // not reach node 0; a bad position cuts nothing.
  return NodeIndexSpan(lx, hx, pitch, nx, x0, x1) && NodeIndexSpan(ly, hy, pitch, ny, y0, y1);
}

int NodeIndexSpan(double a, double b, double pitch, int32_t count, int32_t *first, int32_t *last) {
  if (!(pitch > 0) || count < 1) return 0;
  const double lo = std::ceil(a / pitch), hi = std::floor(b / pitch);
  // NaN fails both tests.
  if (!(lo < count) || !(hi >= 0)) return 0;
  *first = (int32_t)std::max(lo, 0.0);
  *last = (int32_t)std::min(hi, (double)(count - 1));
  return 1;
}

void ComputeBandRows(int y0, int y1, int count, int index, int *firstRow, int *lastRow) {
  int64_t span = (int64_t)y1 - y0;
  int64_t prevEnd = index == 0 ? (int64_t)y0 - 1 : y0 + span * index / count;
  *firstRow = (int)(prevEnd + 1);
  *lastRow = (int)(y0 + span * (index + 1) / count);
}

void RecordContactInto(ContactExtent *c, double d2, double profileZ, double tipZ) {
  c->toolNumber = gCurrentToolNo;
  double d = std::sqrt(d2);
  if (d < c->minRadius) {
    c->minRadius = d;
    c->depthAtMin = profileZ - tipZ;
  }
  if (d > c->maxRadius) {
    c->maxRadius = d;
    c->depthAtMax = profileZ - tipZ;
  }
  memcpy(c->position, gControlPoint, sizeof c->position);
}

void RecordContactExtent(double d2, double profileZ, double tipZ) {
  RecordContactInto(&gContactExtent, d2, profileZ, tipZ);
}

void ApplyCellPatch(uint8_t *attrs, int32_t index, int32_t col, int32_t row) {
  int nx = gCutParams.rowStride;
  for (int r = std::max(row - 1, 0); r <= std::min(row + 1, gCutParams.lastRow); r++)
    for (int c = std::max(col - 1, 0); c <= std::min(col + 1, gCutParams.lastCol); c++)
      attrs[index + (r - row) * nx + (c - col)] |= CELL_ATTR_PENKI;
}

void MarkCellPatch(int32_t cellIndex, int32_t col, int32_t row) {
  ApplyCellPatch(gCutParams.attrs, cellIndex, col, row);
}

void StampLineNumber(int32_t *slot) {
  int32_t line = gSubLevel != 0 ? gNcLineCounter : gCurrentMove.lineNo;
  *slot = gMoveFromLookAhead ? -line : line;
}

// ---- the step ---------------------------------------------------------------

static int SweepModeOf(double dx, double dy, double dz) {
  if (gCurrentMove.motion != 0 && gCurrentMove.motion != 1) return CUT_SWEEP_NONE;
  if (dz != 0 || (gPlane != 17 && gPlane != -17)) return CUT_SWEEP_NONE;
  if (dx == 0 && dy > 0) return CUT_SWEEP_POS_Y;
  if (dx == 0 && dy < 0) return CUT_SWEEP_NEG_Y;
  if (dy == 0 && dx > 0) return CUT_SWEEP_POS_X;
  if (dy == 0 && dx < 0) return CUT_SWEEP_NEG_X;
  return CUT_SWEEP_NONE;
}

void ResetStepResults(int runMode, int stepIndex) {
  gOverChipHit = gOverLengthHit = gTaperHit = gArborHit = gAttachmentHit = 0;
  gClearanceResult = 0;
  gMoveCutSomething = 0;
  gMoveRemovedVolume = gMoveRemovedTorque = 0;
  gContactExtent.minRadius = 100000.0;
  gContactExtent.maxRadius = 0;
  gMoveCutSide = CUT_SIDE_NONE;
  if (runMode == CUT_DRAW_STEP || (runMode == CUT_DRAW_MOVE && stepIndex == 1)) {
    gDirtyMinX = gDirtyMinY = 999999;
    gDirtyMaxX = gDirtyMaxY = -999999;
  }
}

static double ScanRadius(double tipZ, int clearance) {
  const double *H = gArborProfileHeights;
  // OUTPUT counts too: its own lower-end rule below needs it.
  if (gCheckAttachment && gArborCheck >= 1) {
    for (int i = gCurAttachment.sectionCount - 1; i >= 0; i--) {
      double lower = gArborCheck == 1 ? gNeededExtraLength + gAttachmentProfileHeights[i] + tipZ - H[0]
                                      : tipZ + gAttachmentProfileHeights[i];
      if (lower < gWorkTopZ) return gAttachmentProfileRadii[i + 1];
    }
  }
  if (gCurToolArbor.present && gArborCheck >= 1) {
    for (int i = gCurToolArbor.stepCount; i >= 1; i--) {
      double lower = gArborCheck == 1 ? gNeededExtraLength + H[i - 1] + tipZ - H[0] : tipZ + H[i - 1];
      if (lower < gWorkTopZ) {
        if (gCurToolArbor.kind == ARBOR_KIND_ARBOR3 && gCurToolArbor.stepCodes[i - 1] != 0)
          return gArborProfileRadii[i + 1];
        return gArborProfileRadii[i];
      }
    }
  }
  if (gArborCheck != 0) return clearance && gCutRadius == gCutShankRadius ? gCutClearRadius : gCutShankRadius;
  return clearance ? gCutClearRadius : gCutRadius;
}

int GetCutReachBox(double box[6]) {
  if (gGridCountX < 1 || gGridCountY < 1 || !(gWorkPitch > 0)) return 0;
  double reach = std::max({gCutRadius, gCutShankRadius, gCutClearRadius, 0.0});
  for (double r : gArborProfileRadii) reach = std::max(reach, r);
  for (double r : gAttachmentProfileRadii) reach = std::max(reach, r);
  // The tool shift moves the tip along the tool axis, which may lie in XY.
  double shift = std::fabs((double)gCurToolShift);
  reach += shift + 2 * gWorkPitch;
  double lastX = (gGridCountX - 1) * gWorkPitch, lastY = (gGridCountY - 1) * gWorkPitch;
  box[0] = gWorkOriginX - gActiveWorkOffset[0] - reach;
  box[1] = gWorkOriginY - gActiveWorkOffset[1] - reach;
  box[3] = gWorkOriginX - gActiveWorkOffset[0] + lastX + reach;
  box[4] = gWorkOriginY - gActiveWorkOffset[1] + lastY + reach;
  double height = std::fabs(gWorkTopZ - gWorkBottomZ);
  box[2] = std::min(gWorkBottomZ, gWorkTopZ) - height - 1000.0 - gActiveWorkOffset[2] - shift;
  // A scribing tool marks at any height, so its bound above the top is as
  // wide as the one below the bottom.
  double above = gCurTool.kind == TOOL_KIND_KEGAKI ? height + 1000.0 : gWorkPitch;
  box[5] = std::max(gWorkBottomZ, gWorkTopZ) - gActiveWorkOffset[2] + shift + above;
  for (int i = 0; i < 6; i++)
    if (!std::isfinite(box[i])) return 0;
  return 1;
}

static void MergeContact(const ContactExtent &c) {
  gContactExtent.toolNumber = c.toolNumber;
  memcpy(gContactExtent.position, c.position, sizeof c.position);
  if (c.minRadius < gContactExtent.minRadius) {
    gContactExtent.minRadius = c.minRadius;
    gContactExtent.depthAtMin = c.depthAtMin;
  }
  if (c.maxRadius > gContactExtent.maxRadius) {
    gContactExtent.maxRadius = c.maxRadius;
    gContactExtent.depthAtMax = c.depthAtMax;
  }
}

// Folds the bands into the step results, one at a time in row order.
struct MergeState {
  int clearanceSeen;
  int best;
  int ltFrozen;
};

// Stores only what changes: the workers read these values at every step.
template <class T>
static inline void RaiseTo(T *value, T candidate) {
  if (candidate > *value) *value = candidate;
}

// Folds one band into the step results; r is read only when the head says
// there is more than the head holds.
static void MergeBand(const CutBandHead &h, CutBandResults &r, MergeState *m) {
  const int32_t f = h.flags;
  if (f & CUT_HEAD_CUT) gMoveCutSomething = 1;
  if (f & CUT_HEAD_OVER_CHIP) gOverChipHit = 1;
  if (f & CUT_HEAD_OVER_LENGTH) gOverLengthHit = 1;
  if (f & CUT_HEAD_TAPER) gTaperHit = 1;
  if (f & CUT_HEAD_ARBOR) gArborHit = 1;
  if (f & CUT_HEAD_ATTACHMENT) gAttachmentHit = 1;
  if (h.markState == 2) gCellMarkState = 2;
  if (f & CUT_HEAD_WATCHED) gWatchedCellCut = 1;
  gMoveCutSide = CombineCutSide(gMoveCutSide, h.cutSide);
  gDirtyMinX = std::min(gDirtyMinX, h.dirtyMinX);
  gDirtyMaxX = std::max(gDirtyMaxX, h.dirtyMaxX);
  gDirtyMinY = std::min(gDirtyMinY, h.dirtyMinY);
  gDirtyMaxY = std::max(gDirtyMaxY, h.dirtyMaxY);
  const bool more = (f & CUT_HEAD_MORE) != 0;
  // The early contacts count by the bands before this one.
  if (more && m->clearanceSeen && r.earlyContactSeen) MergeContact(r.earlyContact);
  if (more && r.contactSeen) MergeContact(r.contact);
  if (h.clearanceResult == 1) m->best = 1;
  if (h.clearanceResult == 2 && m->best == 0) m->best = 2;
  if (h.clearanceResult) m->clearanceSeen = 1;
  if (!more) return;
  RaiseTo(&gNeededExtraLength, r.neededExtraLength);
  RaiseTo(&gNeededUnderHeadLength, r.neededUnderHeadLength);
  RaiseTo(&gMaxCutHeight, r.maxCutHeight);
  RaiseTo(&gMaxChipWidth, r.maxChipWidth);
  // Once one band made the length limit NG, the rows after it would not
  // have been measured by a single band either.
  if (!m->ltFrozen) {
    RaiseTo(&gNeededTaperSlope, r.neededTaperSlope);
    if (r.arborLengthLimit < 0) {
      gArborLengthLimit = -1.0;
      m->ltFrozen = 1;
    } else {
      RaiseTo(&gArborLengthLimit, r.arborLengthLimit);
    }
  }
  int nx = gCutParams.rowStride;
  for (int32_t index : r.patches) ApplyCellPatch(gCutParams.attrs, index, index % nx, index / nx);
  r.patches.clear();
}

static void EndMerge(MergeState *m, int y0, int y1) {
  gClearanceResult = m->best;
  double volume = 0, torque = 0;
  if (CutVolumeCounted()) {
    for (int row = y0; row <= y1; row++) {
      volume += gCutRowVolume[row];
      torque += gCutRowTorque[row];
    }
  }
  gMoveRemovedVolume = volume;
  gMoveRemovedTorque = torque;
}

int CutVolumeCounted() {
  return gOptimizeOutput ||
         (gToolLimits && IsToolNumberInTable(gCurrentToolNo) && gToolLimits[gCurrentToolNo].kind != 0);
}

// Whether the step tests the tool's clearance to the work (rapids of normal
// runs with "TOOL CLEARANCE", every step of an optimising run).
static int StepTestsClearance() {
  return gOptimizeOutput || (gCurrentMove.motion == 0 && !gFastRun && gToolClearanceMode != 0);
}

// Places the tool of the step whose control point is in gCutStepPoint on the
// grid: its tip in tip, the kernel's parameters in gCutParams and its rows in
// *y0..*y1. 0 when it cuts nothing (a tip that is no number or above the
// work, or a tool beside the grid).
static int PlaceCutTool(double tip[3], int clearance, int drawMode, int sweep, float *heights, uint8_t *attrs,
                        int32_t *lineNumbers, int nx, int ny, int lastX, int lastY, double pitch, double cellArea,
                        double dx, double dy, int *y0, int *y1) {
  for (int i = 0; i < 3; i++) tip[i] = gActiveWorkOffset[i] + gCutStepPoint[i];
  if (gAxisIndexZ >= 0 && gAxisIndexZ < 3) tip[gAxisIndexZ] -= gCurToolShift;
  double tipZ = tip[2];
  float heightLimit = gHeightCheck ? (float)(tipZ + gCurTool.cuttingLength) : 0.0f;
  if (!std::isfinite(tip[0]) || !std::isfinite(tip[1]) || !std::isfinite(tipZ)) return 0;
  if (tipZ > gWorkTopZ) return 0;

  double radius = ScanRadius(tipZ, clearance);
  int x0, x1;
  if (!ComputeCellRange(tip, radius, pitch, nx, ny, sweep, dx, dy, &x0, &x1, y0, y1)) return 0;
  x0 = std::max(x0, 0);
  *y0 = std::max(*y0, 0);
  x1 = std::min(x1, nx - 1);
  *y1 = std::min(*y1, ny - 1);

  // Floor, not truncation: a tip just left of column 0 must not take column
  // 0 for a node behind it in an X sweep.
  double fc = std::floor(tip[0] / pitch);
  int c = (int)std::max(-1.0, std::min(fc, (double)nx));
  int scanLeft = c >= 0, scanRight = c + 1 <= nx - 1;
  int leftStart = std::min(c, nx - 1), rightStart = std::max(c + 1, 0);

  SetCutTargetMaps(heights, attrs, lineNumbers, nx, ny, lastX, lastY, cellArea);
  SetCutMoveParams(drawMode, scanLeft, scanRight, x0, x1, leftStart, rightStart, clearance, tip,
                   tipZ + gCutCornerCentreHeight, sweep, heightLimit);
  if ((int)gCutRowVolume.size() < ny) {
    gCutRowVolume.assign(ny, 0.0);
    gCutRowTorque.assign(ny, 0.0);
  }
  return 1;
}

void CutToolMove(float *heights, uint8_t *attrs, int32_t *lineNumbers, int nx, int ny, int lastX, int lastY,
                 double pitch, double cellArea, int runMode, int stepIndex, double dx, double dy, double dz) {
  // A step that may be shared is timed whole: the sharing must pay for
  // its own set-up and merge as well.
  const bool timed = gNcThreadCount > 0 && !gFastRun && gWorkersRunning && gCut.stepThreads > 1;
  const int64_t entered = timed ? NowNs() : 0;
  int sweep = SweepModeOf(dx, dy, dz);
  if (gCurTool.kind == TOOL_KIND_KEGAKI) {
    if (gCurrentMove.motion != 0) ScribeMove(heights, attrs, lineNumbers, runMode, stepIndex);
    return;
  }
  if (gCurTool.kind == TOOL_KIND_RADIUS) {
    CutRadiusMillMove(heights, attrs, lineNumbers, nx, ny, lastX, lastY, pitch, cellArea, runMode, stepIndex, sweep, dx,
                      dy);
    return;
  }
  ResetStepResults(runMode, stepIndex);

  int clearance = StepTestsClearance();
  int y0, y1;
  if (!PlaceCutTool(gCutTip, clearance, runMode, sweep, heights, attrs, lineNumbers, nx, ny, lastX, lastY, pitch,
                    cellArea, dx, dy, &y0, &y1))
    return;

  int count = 1, threads = 1;
  bool wantShare = false;
  MergeState merge = {0, 0, gArborLengthLimit < 0};
  const bool parallel = gNcThreadCount > 0 && !gFastRun && gWorkersRunning && gCut.stepThreads > 1;
  if (parallel) {
    // Each thread must get enough of the step to pay for its hand-over;
    // the work of a step is taken from the steps before (consecutive steps
    // are alike).
    threads = gCut.stepThreads;
    if (gCutMinThreadWorkNs > 0)
      threads = (int)std::min<double>(threads, std::max(1.0, gCutStepWorkNs / (double)gCutMinThreadWorkNs));
    wantShare = gCutMinThreadWorkNs > 0 && threads > 1;
    if (wantShare && !ShareStep(kStepShare, gShare)) threads = 1;
    int64_t rows = (int64_t)y1 - y0 + 1;
    int64_t most = std::min<int64_t>((int64_t)threads * kChunksPerThread, gCut.chunkCapacity);
    count = (int)std::max<int64_t>(1, std::min(rows, most));
    // Whole runs per thread keep each thread on the same rows from step to
    // step, and so in its own cache.
    if (count >= threads) count -= count % threads;
    threads = std::min(threads, count);
  }
  if (count == 1 || threads == 1) {
    gSingleCutBand.firstRow = y0;
    gSingleCutBand.lastRow = y1;
    gSingleCutBand.hasThread = 0;
    int64_t start = parallel ? NowNs() : 0;
    CutRowBand(&gSingleCutBand);
    if (parallel) {
      double took = (double)(NowNs() - start);
      KeepStepWork(took);
    }
    CutBandHead head;
    FillBandHead(&head, gSingleCutBand.results, 1);
    MergeBand(head, gSingleCutBand.results, &merge);
    EndMerge(&merge, y0, y1);
  } else {
    PrepareCutKernel();
    PublishCutChunks(count, threads, y0, y1);
    WorkCutChunks(gCut.stepThreads - 1, 1);
    JoinCutChunks(count);
    double work = KeepCutChunkCosts(count);
    KeepStepWork(work);
    gCutStepEvaluated = 0;
    for (int i = 0; i < count; i = gCut.heads[i].lastChunk + 1) {
      MergeBand(gCut.heads[i], gCut.chunks[i].results, &merge);
      gCutStepEvaluated += gCut.heads[i].evaluated;
    }
    EndMerge(&merge, y0, y1);
  }
  if (gMoveCutSomething) gWorkState = WORK_STATE_MODIFIED;
  if (wantShare) CountShareStep(kStepShare, &gShare, (double)(NowNs() - entered));
}

// ---- batches of steps -------------------------------------------------------
//
// The rows of a batch are cut in blocks; block b belongs to row slot b mod
// slots, and one thread cuts a slot for every step of the batch in order, so
// every node sees the steps in the order of the run. The results of each
// (step, block) are kept and merged in row order, step by step, afterwards.
// While the workers cut one batch, the caller interprets the program and
// queues the next one; a thread starts a slot of the next batch as soon as
// the same slot of the one before is done.

// What a block found in one step, kept small: the caller reads every one.
// A block whose results are more than its flags and side keeps them whole.
struct CutBatchRecord {
  int32_t flags;  // CUT_HEAD_...
  int32_t cutSide;
  int32_t evaluated;
  int32_t full;  // index in the slot's whole results, -1 none
};
// The records of one row slot, in the order its thread cut them (step by
// step, its blocks in row order): written by that thread alone.
struct alignas(64) CutBatchSlotRecords {
  std::vector<CutBatchRecord> records;
  std::vector<CutBandResults> full;
  int32_t cursor;  // the next record to take
};

struct CutBatch {
  int32_t count;
  int32_t reference;  // the first step with a kernel, -1 none yet
  int32_t slots, blockRows;
  double tips[kCutBatchSteps][3];
  int32_t y0[kCutBatchSteps], y1[kCutBatchSteps];  // y0 > y1: the step cuts nothing
  int32_t firstBlock[kCutBatchSteps];
  std::vector<CutBatchSlotRecords> slotRecords;
  // Set at the hand-over: its step, whether the workers share it, whether
  // it follows the other buffer's batch.
  uint64_t step;
  int32_t shared, pipelined;
  struct SlotWork {
    int64_t ns, nodes;
  };
  std::vector<SlotWork> slotWork;  // each slot's, by the thread that cut it
  alignas(64) std::atomic<int32_t> slotsDone;
};
static CutBatch gBatches[2];
static int gQueueing = 0;  // the batch being queued
// The batches handed out, the older first.
static int gFlight[2] = {-1, -1};
static int gFlightCount = 0;
// The time of the last hand-over in an unbroken run of batches, 0 none: the
// time from one hand-over to the next is what a batch costs the run.
static int64_t gLastLaunchNs = 0;
static int gLastLaunchCount = 0, gLastLaunchWanted = 0;
// The caller's own time per batch (interpreting, queueing, taking results),
// without its waits for the workers and the batches it cut itself: more
// workers than it keeps busy only wait for it. 0 not known yet.
static double gCallerBatchNs = 0;
static int64_t gCallerCutNs = 0;  // waited and cut since the last hand-over
static const double kWorkerSlack = 1.25;
// A worker costs a batch far more than a step's chunk: it is woken, it waits
// for the batch before, its rows pass between caches. Beyond two, each must
// get this much of a batch's work, or light batches (a small tool on a
// coarse grid) burn far more processor time than they gain. (At 250 us a
// D6 ball on a 0.1 mm grid took 1.5 to 1.7 times one thread's processor
// time; much more than 400 us leaves fine grids short of workers.)
static const int64_t kMinBatchWorkerNs = 400000;
// The row slots fit below a batch ticket's flags.
static const int kMostBatchThreads = (int)((kTicketPipelined - 1) / kBatchSlotsPerThread);

int64_t gCutBatchedSteps = 0, gCutSharedBatchSteps = 0, gCutFollowingBatchSteps = 0;
int64_t gCutAloneBatchNs = 0, gCutAloneBatchNodes = 0, gCutSharedSlotNs = 0, gCutSharedSlotNodes = 0;
int32_t gCutAlternateAlone = 0;
static int gAlternateTurn = 0;

int CutBatchesOn() {
  // A work shared with other instances, or a run kept in step with them,
  // must show each block's cut when the block ends.
  return gNcThreadCount > 0 && gWorkersRunning && gCut.stepThreads > 1 && !gFastRun && gBatchMode && !gOptimizeOutput &&
         gRunMode == RUN_MODE_RESULT && !gShareMode && gSyncMode == 0;
}

int CutBatchInFlight() { return gFlightCount > 0; }

static void QueueEmptyStep(CutBatch &b) {
  int s = b.count++;
  b.y0[s] = 0;
  b.y1[s] = -1;
}

int QueueCutStep(float *heights, uint8_t *attrs, int32_t *lineNumbers, int nx, int ny, int lastX, int lastY,
                 double pitch, double cellArea, double dx, double dy, double dz) {
  CutBatch &b = gBatches[gQueueing];
  if (!CutBatchesOn() || b.count >= kCutBatchSteps) return 0;
  if (gCurTool.kind == TOOL_KIND_KEGAKI || gCurTool.kind == TOOL_KIND_RADIUS) return 0;
  // As CutToolMove sets the step up; a step that cuts nothing waits for
  // its (empty) results as the others do.
  if (StepTestsClearance()) return 0;
  const int s = b.count, sweep = SweepModeOf(dx, dy, dz);
  int y0, y1;
  if (!PlaceCutTool(b.tips[s], 0, RUN_MODE_RESULT, sweep, heights, attrs, lineNumbers, nx, ny, lastX, lastY, pitch,
                    cellArea, dx, dy, &y0, &y1)) {
    QueueEmptyStep(b);
    return 1;
  }
  if (!LoadCutBatchKernel(gQueueing, s, b.reference)) return 0;
  if (b.reference < 0) b.reference = s;
  // Only the cutter reaches the work in a batched step: the rows between
  // its radius and the shank's (beyond a row of margin for the rounding)
  // cannot change.
  int cx0, cx1, cy0, cy1;
  if (ComputeCellRange(b.tips[s], gCutRadius, pitch, nx, ny, sweep, dx, dy, &cx0, &cx1, &cy0, &cy1)) {
    y0 = std::max(y0, cy0 - 1);
    y1 = std::min(y1, cy1 + 1);
  } else {
    y1 = y0 - 1;
  }
  b.y0[s] = y0;
  b.y1[s] = y1;
  b.count++;
  return 1;
}

// Cuts the blocks of row slot `slot` of batch `buffer` for every step in
// order; the work it took (ns). *nodes: the nodes it evaluated.
static int64_t CutBatchSlot(int buffer, int slot, int64_t *nodes) {
  const int64_t start = NowNs();
  CutBatch &batch = gBatches[buffer];
  const int slots = batch.slots, rowsPerBlock = batch.blockRows;
  CutBatchSlotRecords &out = batch.slotRecords[slot];
  out.records.clear();
  out.full.clear();
  CutBandResults res;
  int64_t evaluatedAll = 0;
  for (int s = 0; s < batch.count; s++) {
    const int y0 = batch.y0[s], y1 = batch.y1[s];
    if (y0 > y1) continue;
    const int first = batch.firstBlock[s], last = y1 / rowsPerBlock;
    for (int block = first + ((slot - first % slots) % slots + slots) % slots; block <= last; block += slots) {
      const int rowA = std::max(y0, block * rowsPerBlock), rowB = std::min(y1, block * rowsPerBlock + rowsPerBlock - 1);
      int64_t evaluated = CutBatchRows(buffer, s, rowA, rowB, &res);
      evaluatedAll += evaluated;
      // Anything of the head beyond the flags and the side goes whole.
      const int more = CutBatchHasMore(buffer, s, res) || res.clearanceResult || res.markState ||
                       res.dirtyMinX != 999999 || res.dirtyMaxX != -999999 || res.dirtyMinY != 999999 ||
                       res.dirtyMaxY != -999999;
      CutBandHead head;
      FillBandHead(&head, res, more);
      CutBatchRecord r = {head.flags, head.cutSide, (int32_t)std::min<int64_t>(evaluated, INT32_MAX), -1};
      if (more) {
        r.full = (int32_t)out.full.size();
        out.full.push_back(res);
      }
      out.records.push_back(r);
    }
  }
  *nodes = evaluatedAll;
  return NowNs() - start;
}

static std::atomic<int32_t> gSlotWaiters{0};
// A slot is cut in a moment: a thread that waits for one spins for about
// as long, then sleeps (the thread cutting it may have lost its processor).
static const int64_t kSlotSpinNs = 20000;

// Claims and cuts the row slots of the batch of cursor c. A batch that
// follows another cuts a slot only once the other's same slot is done; that
// one is claimed already, as every thread looks through the older batch's
// slots before the newer's.
static int64_t CutBatchSlots(CutChunkCursor *c) {
  CutBatch &batch = gBatches[c->buffer];
  int32_t slot;
  int64_t worked = 0;
  while (ClaimChunkOf(c, gBatchClaims[c->buffer], &slot)) {
    // A claimed slot holds its batch open.
    if (c->pipelined) {
      const std::atomic<uint64_t> &done = gBatchSlotDone[slot].step;
      const uint64_t before = c->step - 1;
      auto ready = [&done, before] { return done.load(std::memory_order_seq_cst) >= before; };
      int64_t spent;
      if (!ready() && !SpinUntil(ready, kSlotSpinNs, &spent)) {
        gSlotWaiters.fetch_add(1, std::memory_order_seq_cst);
        SleepUntil(gCutSlotPoint, ready);
        gSlotWaiters.fetch_sub(1, std::memory_order_seq_cst);
      }
    }
    int64_t nodes;
    int64_t ns = CutBatchSlot(c->buffer, slot, &nodes);
    worked += ns;
    batch.slotWork[slot] = {ns, nodes};
    // Stored before the look at the waiters, as a waiter counts itself
    // before its look at the slot: one of the two sees the other.
    gBatchSlotDone[slot].step.store(c->step, std::memory_order_seq_cst);
    if (gSlotWaiters.load(std::memory_order_seq_cst)) WakeAtPoint(gCutSlotPoint, 1);
    // The caller waits for the last slot alone, and may take the batch
    // as soon as it is done.
    const int slots = batch.slots;
    if (batch.slotsDone.fetch_add(1, std::memory_order_seq_cst) + 1 == slots && gCallerSleeping.load())
      WakeAtPoint(gCutDonePoint, 1);
  }
  return worked;
}

// A thread's part of a published batch: what is left of the older batch it
// follows, then the slots of its own.
void WorkCutBatchSlots(CutChunkCursor *cursor) {
  int64_t worked = 0;
  if (cursor->pipelined) {
    CutChunkCursor older = *cursor;
    older.step = cursor->step - 1;
    older.buffer = 1 - cursor->buffer;
    older.pipelined = 0;  // the one before it is taken already
    older.tried = 0;
    worked += CutBatchSlots(&older);
  }
  worked += CutBatchSlots(cursor);
  EarnCutSpinTime(worked);
}

// Helps with the slots of handed-out batch buffer that are left and waits
// until all are done.
static void JoinCutBatch(int buffer) {
  CutBatch &batch = gBatches[buffer];
  if (!batch.shared) return;
  const int64_t start = NowNs();
  CutChunkCursor c = {batch.step, batch.slots, 1, buffer, batch.pipelined, 0, 0, 0};
  c.threads = std::max(1, batch.slots / kBatchSlotsPerThread);
  c.self = c.threads + gCut.stepThreads - 1;  // a helper
  CutBatchSlots(&c);
  const int slots = batch.slots;
  WaitForCaller([&batch, slots] { return batch.slotsDone.load(std::memory_order_seq_cst) == slots; });
  int64_t work = 0;
  for (int j = 0; j < slots; j++) {
    work += batch.slotWork[j].ns;
    gCutSharedSlotNodes += batch.slotWork[j].nodes;
  }
  gCutSharedSlotNs += work;
  KeepStepWork((double)work / batch.count);
  batch.shared = 0;
  gCallerCutNs += NowNs() - start;
}

void LaunchCutBatch() {
  const int buffer = gQueueing;
  CutBatch &batch = gBatches[buffer];
  const int count = batch.count;
  if (count == 0 || gFlightCount > 1) return;
  const int64_t now = NowNs();
  if (gLastLaunchNs > 0 && gLastLaunchWanted)
    CountShareStep(kBatchShare, &gBatchShareControl, (double)(now - gLastLaunchNs) / gLastLaunchCount);
  if (gLastLaunchNs > 0) {
    const double own = std::max(0.0, (double)(now - gLastLaunchNs - gCallerCutNs)) / gLastLaunchCount * count;
    gCallerBatchNs = gCallerBatchNs > 0 ? 0.5 * (gCallerBatchNs + own) : own;
  }
  gCallerCutNs = 0;
  int rows = 0;
  for (int s = 0; s < count; s++) rows = std::max(rows, batch.y1[s] - batch.y0[s] + 1);
  // The workers cut (the caller queues the next batch meanwhile), each with
  // enough work to pay for its hand-over; and the trial of whether sharing
  // pays at all on this machine just now. (The slot arrays hold
  // kBatchSlotsPerThread for every band, more than the workers.)
  int threads = std::min(gCut.stepThreads - 1, kMostBatchThreads);
  if (gCutMinThreadWorkNs > 0) {
    const double work = count * gCutStepWorkNs;
    threads = (int)std::min<double>(threads, std::max(1.0, work / (double)gCutMinThreadWorkNs));
    if (threads > 2) threads = (int)std::min<double>(threads, std::max(2.0, work / (double)kMinBatchWorkerNs));
    if (gCallerBatchNs > 0)
      threads = (int)std::min<double>(threads, std::max(2.0, std::ceil(kWorkerSlack * work / gCallerBatchNs)));
  }
  const bool wantShare = gCutMinThreadWorkNs > 0 && threads > 1;
  if (wantShare && !ShareStep(kBatchShare, gBatchShareControl)) threads = 1;
  threads = std::max(1, std::min(threads, rows / kBatchSlotsPerThread));
  // The batch in flight, if any, is the other buffer's: one with the same
  // row slots is followed slot by slot, any other is cut to its end first.
  // A batch whose work puts it at the edge between two thread counts would
  // flip between them and wait for that end every other batch: one thread
  // short of the batch in flight takes its count.
  const int older = gFlightCount > 0 ? gFlight[0] : -1;
  if (older >= 0 && gBatches[older].shared && threads > 1) {
    const int olderThreads = gBatches[older].slots / kBatchSlotsPerThread;
    if (threads + 1 == olderThreads && olderThreads * kBatchSlotsPerThread <= rows) threads = olderThreads;
  }
  if (gCutAlternateAlone && threads > 1 && (gAlternateTurn ^= 1)) threads = 1;
  const int slots = threads == 1 ? 1 : threads * kBatchSlotsPerThread;
  const int blockRows = std::max(1, rows / slots);
  const int pipelined = older >= 0 && gBatches[older].shared && threads > 1 && gBatches[older].slots == slots &&
                        gBatches[older].blockRows == blockRows &&
                        gBatches[older].step == TicketStep(gCutPlan.ticket.load());
  if (older >= 0 && !pipelined) JoinCutBatch(older);
  batch.slots = slots;
  batch.blockRows = blockRows;
  for (int s = 0; s < count; s++) batch.firstBlock[s] = batch.y0[s] <= batch.y1[s] ? batch.y0[s] / blockRows : 0;
  if ((int)batch.slotRecords.size() < slots) batch.slotRecords.resize(slots);
  for (int j = 0; j < slots; j++) batch.slotRecords[j].cursor = 0;
  batch.slotWork.assign(slots, {0, 0});
  batch.slotsDone.store(0, std::memory_order_relaxed);
  batch.shared = threads > 1;
  batch.pipelined = pipelined;
  gFlight[gFlightCount++] = buffer;
  gQueueing = 1 - buffer;
  gCutBatchedSteps += count;
  if (threads > 1) gCutSharedBatchSteps += count;
  if (pipelined) gCutFollowingBatchSteps += count;
  gLastLaunchNs = now;
  gLastLaunchCount = count;
  gLastLaunchWanted = wantShare;
  if (threads == 1) {
    int64_t nodes;
    const int64_t ns = CutBatchSlot(buffer, 0, &nodes);
    gCutAloneBatchNs += ns;
    gCutAloneBatchNodes += nodes;
    gCallerCutNs += ns;
    KeepStepWork((double)ns / count);
    return;
  }
  // The caller owns no slot: it takes what is left when it comes to wait.
  batch.step = TicketStep(gCutPlan.ticket.load()) + 1;
  PublishCutChunks(slots | (buffer ? (int)kTicketBuffer : 0) | (pipelined ? (int)kTicketPipelined : 0), threads, 0, -1,
                   1);
}

int FinishCutBatch() {
  if (gFlightCount == 0) return -1;
  const int buffer = gFlight[0];
  JoinCutBatch(buffer);
  gFlight[0] = gFlight[1];
  gFlight[1] = -1;
  gFlightCount--;
  return buffer;
}

void TakeCutBatchResults(int buffer, int index) {
  ResetStepResults(RUN_MODE_RESULT, 0);
  if (buffer < 0 || buffer > 1) return;
  CutBatch &batch = gBatches[buffer];
  if (index < 0 || index >= batch.count || batch.y0[index] > batch.y1[index]) return;
  MergeState merge = {0, 0, gArborLengthLimit < 0};
  gCutStepEvaluated = 0;
  // The steps are taken in order, and each slot's records are in the order
  // of its steps and rows.
  const int last = batch.y1[index] / batch.blockRows;
  for (int block = batch.firstBlock[index]; block <= last; block++) {
    CutBatchSlotRecords &in = batch.slotRecords[block % batch.slots];
    const CutBatchRecord &r = in.records[in.cursor++];
    CutBandHead head;
    if (r.full >= 0) {
      FillBandHead(&head, in.full[r.full], 1);
      MergeBand(head, in.full[r.full], &merge);
    } else {
      static CutBandResults none;
      head.flags = r.flags;
      head.cutSide = r.cutSide;
      head.clearanceResult = head.markState = 0;
      head.dirtyMinX = head.dirtyMinY = 999999;
      head.dirtyMaxX = head.dirtyMaxY = -999999;
      MergeBand(head, none, &merge);
    }
    gCutStepEvaluated += r.evaluated;
  }
  // A batched step counts no volume (LoadCutBatchKernel).
  gClearanceResult = merge.best;
  gMoveRemovedVolume = gMoveRemovedTorque = 0;
  if (gMoveCutSomething) gWorkState = WORK_STATE_MODIFIED;
}

void ReleaseCutBatch(int buffer, int unbroken) {
  if (buffer >= 0 && buffer <= 1) {
    gBatches[buffer].count = 0;
    gBatches[buffer].reference = -1;
  }
  if (!unbroken) gLastLaunchNs = 0;
}

static void ClearCutBatches() {
  for (CutBatch &b : gBatches) {
    b.count = 0;
    b.reference = -1;
    b.slotRecords.clear();
  }
  gQueueing = 0;
  gFlight[0] = gFlight[1] = -1;
  gFlightCount = 0;
  gLastLaunchNs = 0;
  gCallerBatchNs = 0;
  gCallerCutNs = 0;
  gCutBatchedSteps = gCutSharedBatchSteps = gCutFollowingBatchSteps = 0;
  gCutAloneBatchNs = gCutAloneBatchNodes = gCutSharedSlotNs = gCutSharedSlotNodes = 0;
  gAlternateTurn = 0;
}

void ResetCutStepState() {
  FreeCutBands();
  gCutParams = CutKernelParams{};
  gSingleCutBand.firstRow = 0;
  gSingleCutBand.lastRow = -1;
  gSingleCutBand.state.store(CUT_BAND_PARKED);
  gSingleCutBand.hasThread = 0;
  ResetBandResults(&gSingleCutBand.results);
  gMoveRemovedVolume = gMoveRemovedTorque = 0;
  gMoveCutSomething = 0;
  gMoveCutSide = CUT_SIDE_NONE;
  gOverChipHit = gOverLengthHit = gTaperHit = gArborHit = gAttachmentHit = 0;
  gClearanceResult = 0;
  gContactExtent = ContactExtent{-1, -1, 100000.0, 0, 0, 0, {0, 0, 0}};
  gCutRowVolume.clear();
  gCutRowTorque.clear();
  gCutMinThreadWorkNs = 8000;
  gCutWorkerStartLimit = -1;
  gCutStepWorkNs = 0;
  gShare = ShareStart(kStepShare);
  gBatchShareControl = ShareStart(kBatchShare);
  gCutStepEvaluated = 0;
  ClearCutBatches();
}
