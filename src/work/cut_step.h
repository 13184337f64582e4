// The cutting step: one request of a run to lower the work under the tool at
// one interpolation step (CutToolMove), the records that hand a step to the
// kernels (CutKernelParams, CutBand), the step results (CutMoveResults as the
// gMove... and hit globals, ContactExtent), the worker threads that cut bands
// of rows in parallel, and the small helpers every kernel shares.
//
// The row-band kernel itself is cut_kernel.cpp. The run (main window) calls
// SetCutTargetMaps once, StartCutWorkers / StopCutWorkers around a run and
// CutToolMove per step; only the window thread calls anything here except
// CutRowBand, which the workers run on their own band.
#ifndef PAXLOM_WORK_CUT_STEP_H
#define PAXLOM_WORK_CUT_STEP_H

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

enum CUT_SWEEP : int32_t {
  CUT_SWEEP_NONE = 0,
  CUT_SWEEP_POS_X = 1,
  CUT_SWEEP_NEG_X = -1,
  CUT_SWEEP_POS_Y = 2,
  CUT_SWEEP_NEG_Y = -2,
};

enum CUT_DRAW : int32_t {
  CUT_DRAW_STEP = 1,  // dirty rectangle reset at every step
  CUT_DRAW_MOVE = 2,  // reset at the first step of a move only
  CUT_DRAW_NONE = 3,  // nodes are cut but not projected
};

enum CUT_SIDE : int32_t {
  CUT_SIDE_NONE = -1,
  CUT_SIDE_MIXED = 0,
  CUT_SIDE_VERTICAL = 1,
  CUT_SIDE_UP = 2,
  CUT_SIDE_DOWN = 3,
};

enum CUT_BAND_STATE : int32_t {
  CUT_BAND_PARKED = 0,
  CUT_BAND_WORK = 1,
  CUT_BAND_DONE = 2,
  CUT_BAND_QUIT = -1,
};

struct CutKernelParams {
  double cornerCentreZ;  // tip Z + gCutCornerCentreHeight
  double cellArea;
  float heightLimitZ;     // tip Z + cutting length (HEIGHT CHECK on)
  const double *toolTip;  // X, Y, Z grid-local
  int32_t *lineNumbers;
  int32_t rowCount;  // ny
  uint8_t *attrs;
  int32_t scanLeft, scanRight;
  int32_t leftStartCol, rightStartCol;
  int32_t clearanceCheck;
  int32_t sweepMode;  // CUT_SWEEP
  int32_t lastCol;    // nx - 1
  int32_t scanEndCol;
  int32_t scanStartCol;
  int32_t lastRow;    // ny - 1
  int32_t rowStride;  // nx
  float *heights;
  int32_t drawMode;  // CUT_DRAW
};

struct ContactExtent {
  int32_t toolNumber;
  int32_t overloadSide;  // CUT_SIDE of a LIMIT overload (written by the run)
  double minRadius;
  double depthAtMin;
  double maxRadius;
  double depthAtMax;
  double position[3];
};

// What one band found in one step. The caller merges the bands in row order,
// which gives the same totals as one band over all rows.
struct CutBandResults {
  int32_t cutSomething;
  int32_t cutSide;
  int32_t overChipHit, overLengthHit, taperHit, arborHit, attachmentHit;
  int32_t clearanceResult;
  int32_t markState;
  int32_t watchedCellCut;
  int32_t dirtyMinX, dirtyMaxX, dirtyMinY, dirtyMaxY;
  // Contacts of the band; the clearance contacts recorded before the band's
  // own first clearance hit count only when an earlier band had one.
  int32_t contactSeen;
  ContactExtent contact;
  int32_t earlyContactSeen;
  ContactExtent earlyContact;
  // Tool requirement values, starting from the run's values.
  double neededExtraLength, neededUnderHeadLength, neededTaperSlope;
  double arborLengthLimit, maxCutHeight, maxChipWidth;
  // PENKI patches, applied to the grid after every band is done.
  std::vector<int32_t> patches;
};

// The most chunks one band holds: a thread's own run, or one chunk it took
// from another.
const int kCutBandChunks = 4;

// The first line of a band's record: what the caller reads of every band.
// The band's full results are stored, and read, only when hasMore is set.
struct alignas(64) CutBandHead {
  int32_t lastChunk;
  uint32_t chunkNs[kCutBandChunks];  // how long each of its chunks took
  int64_t evaluated;                 // nodes past the skip test
  int32_t flags;                     // CUT_HEAD_...
  int32_t cutSide, clearanceResult, markState;
  int32_t dirtyMinX, dirtyMaxX, dirtyMinY, dirtyMaxY;
};

enum CUT_HEAD_FLAG : int32_t {
  CUT_HEAD_CUT = 1 << 0,
  CUT_HEAD_OVER_CHIP = 1 << 1,
  CUT_HEAD_OVER_LENGTH = 1 << 2,
  CUT_HEAD_TAPER = 1 << 3,
  CUT_HEAD_ARBOR = 1 << 4,
  CUT_HEAD_ATTACHMENT = 1 << 5,
  CUT_HEAD_WATCHED = 1 << 6,
  // contacts, patches or requirement values other than the step's start
  CUT_HEAD_MORE = 1 << 7,
};

struct CutBand {
  int32_t firstRow;
  int32_t lastRow;  // inclusive; first > last: empty
  std::atomic<int32_t> state;  // CUT_BAND_STATE
  int32_t hasThread;
  CutBandResults results;
};

extern CutKernelParams gCutParams;
extern CutBand *gCutBands;  // gNcThreadCount records
extern int32_t gCutBandCount;
extern CutBand gSingleCutBand;  // the band the calling thread cuts
extern std::thread *gCutWorkerHandles;  // one per worker (and offset worker)
extern int32_t gCutWorkerHandleCount;
// Below this much work per thread (ns) a worker's hand-over costs more
// than it saves, so a light step is shared by fewer threads, or cut by the
// caller alone; 0: every step by every thread. The work of a step is taken
// from the steps before (consecutive steps are alike).
extern int64_t gCutMinThreadWorkNs;
extern double gCutStepWorkNs;
extern int64_t gCutStepEvaluated;  // nodes past the skip test in the last step

// CutMoveResults: reset at each step.
extern double gMoveRemovedVolume, gMoveRemovedTorque;
extern int32_t gMoveCutSomething;
extern int32_t gMoveCutSide;  // CUT_SIDE
extern int32_t gOverChipHit, gOverLengthHit, gTaperHit, gArborHit, gAttachmentHit;
extern int32_t gClearanceResult;  // 0; 1 touched; 2 within 0.1 below the enlarged profile
extern ContactExtent gContactExtent;

// Per-row partial sums of the removed volume and torque (one band writes a
// row), summed in row order after the bands.
extern std::vector<double> gCutRowVolume, gCutRowTorque;

// The band records and the handle array, for the shell to call once at start
// with gNcThreadCount and gOffsetThreadCount set. 1 done, 0 out of memory.
int AllocCutBands();
void FreeCutBands();

void SetCutTargetMaps(float *heights, uint8_t *attrs, int32_t *lineNumbers, int nx, int ny, int lastX,
                      int lastY, double cellArea);
void CutToolMove(float *heights, uint8_t *attrs, int32_t *lineNumbers, int nx, int ny, int lastX, int lastY,
                 double pitch, double cellArea, int runMode, int stepIndex, double dx, double dy, double dz);
void SetCutMoveParams(int drawMode, int scanLeft, int scanRight, int scanStartCol, int scanEndCol,
                      int leftStartCol, int rightStartCol, int clearanceCheck, const double *toolTip,
                      double cornerCentreZ, int sweepMode, float heightLimitZ);
// Where a step's control point must come for the current tool to reach the
// grid, in control-point coordinates (the active work offset taken off): in
// XY the grid's box grown by the widest radius any kernel scans for this
// tool (its cutter, shank, clearance, arbor and attachment sections) and two
// pitches; in Z up to the work's top (a tip above it cuts nothing) and down
// to the block's height and 1 m below its bottom (a tip that deep has left
// the block; cutting on would only carry the heights down with it). A
// scribing tool marks at any height: its bound above the top is the block's
// height and 1 m. box = min X, Y, Z, max X, Y, Z. 1, or 0 when
// no bound is known (no grid, or a size that is not finite): every step may
// then cut.
int GetCutReachBox(double box[6]);

// The nodes of a coordinate interval [a, b] on one axis: ceil(a / p) ..
// floor(b / p) (floor, not truncation: a bound just below 0 lies before
// node 0), clamped to 0 .. count - 1. 0 when the interval misses the grid or
// a bound is not a number; first > last when it lies between two nodes.
int NodeIndexSpan(double a, double b, double pitch, int32_t count, int32_t *first, int32_t *last);
// 1 with the node rectangle, clamped to the grid (NodeIndexSpan on each
// axis); 0 when it misses the grid or a value is not finite.
int ComputeCellRange(const double *pos, double radius, double pitch, int nx, int ny, int sweepMode, double dx,
                     double dy, int *x0, int *x1, int *y0, int *y1);
// Rows of band index of count bands over y0..y1.
void ComputeBandRows(int y0, int y1, int count, int index, int *firstRow, int *lastRow);

// Starts the workers of a run; returns how many were started, and in
// *wanted how many it tried (fewer are started when the system refuses a
// thread: the run then shares its steps among those it has).
int StartCutWorkers(int *wanted = nullptr);
void StopCutWorkers();
// Tests: the most workers a start may create, as if the system refused the
// others; -1 no limit.
extern int32_t gCutWorkerStartLimit;
// Worker side of the hand-over: wait for a new step (CUT_BAND_WORK) or
// CUT_BAND_QUIT (returned); report the band done once it has started.
int32_t AwaitCutBandOrder(CutBand *band);
// The time a thread (a worker or the caller) just spent cutting earns it a
// share of spin time for its next wait.
void EarnCutSpinTime(int64_t workedNs);
void ReportCutBandDone(CutBand *band);
// The chunks of rows of a step, claimed one at a time: a thread (the workers
// 0.., the caller last) takes its own chunks first and then helps the others.
struct CutChunkCursor {
  uint64_t step;
  int32_t count;
  int32_t batch;      // the chunks are the row slots of a batch
  int32_t buffer;     // a batch's buffer
  int32_t pipelined;  // a batch that follows the other buffer's, row slot by row slot
  int32_t threads;    // that own chunks of this step
  int32_t self;
  int32_t tried;
};
void BeginCutChunks(CutChunkCursor *cursor, int self);
// 1 with the index and rows of the next chunk this thread may cut, 0 when
// none is left.
int ClaimCutChunk(CutChunkCursor *cursor, int32_t *index, int32_t *firstRow, int32_t *lastRow);
// Whether the cursor has tried every chunk of its own run: the chunks it
// takes after that are the others' and never extend its band.
int CutChunksOwnTried(const CutChunkCursor *cursor);
// Stores the results of chunks first..last (at most kCutBandChunks), which
// this thread cut in row order as one band of rows firstRow..lastRow, and
// reports them done. evaluated: the nodes that passed the skip test;
// chunkNs: how long each chunk took; more: whether the merge needs more of
// the results than the head holds.
void FinishCutChunks(int32_t first, int32_t last, int32_t firstRow, int32_t lastRow, int64_t evaluated,
                     const uint32_t *chunkNs, int more, CutBandResults *results);
// Whether the step adds up removed volume (optimising run or LIMIT record).
int CutVolumeCounted();

// Shared by the kernels; these write the step results and the grid directly.
void RecordContactExtent(double d2, double profileZ, double tipZ);
void MarkCellPatch(int32_t cellIndex, int32_t col, int32_t row);
void StampLineNumber(int32_t *slot);

// Band-local forms used by the row-band kernel.
void RecordContactInto(ContactExtent *contact, double d2, double profileZ, double tipZ);
void ApplyCellPatch(uint8_t *attrs, int32_t cellIndex, int32_t col, int32_t row);
// The step's side code after one more node's (or band's) code.
inline int32_t CombineCutSide(int32_t current, int32_t code) {
  if (code == CUT_SIDE_NONE) return current;
  if (current == CUT_SIDE_NONE) return code;
  if (current == CUT_SIDE_UP && (code == CUT_SIDE_DOWN || code == CUT_SIDE_MIXED)) return CUT_SIDE_MIXED;
  if (current == CUT_SIDE_DOWN && (code == CUT_SIDE_UP || code == CUT_SIDE_MIXED)) return CUT_SIDE_MIXED;
  return current;
}

// The row-band kernel (cut_kernel.cpp): works the band's rows, or as a
// worker's procedure loops until told to quit. Returns 0.
int CutRowBand(CutBand *band);
// Loads the calling thread's kernel of a parallel step and hands its values
// to the workers; before PublishCutChunks.
void PrepareCutKernel();
// Claims and cuts chunks of the current step until none is left; caller:
// the thread that ran PrepareCutKernel.
void WorkCutChunks(int self, int caller);
void ResetBandResults(CutBandResults *r);

// Batches: in a batch run the steps of plain moves are queued and then cut
// at once, each thread on its own rows for every step of the batch in order
// (so each node sees the steps in the order of the run), and their results
// are taken one step after the other. One hand-over then serves many light
// steps, and the workers cut one batch while the caller queues the next.
const int kCutBatchSteps = 128;
// Whether this run may batch its steps at all (workers, a batch run that
// neither draws nor optimises, on a work of its own and not kept in step
// with other instances).
int CutBatchesOn();
// Queues the step whose control point is in gCutStepPoint (gControlPoint and
// gPrevControlPoint set): 1 queued, 0 it must be cut on its own (after the
// batches under way are done). Arguments as CutToolMove's.
int QueueCutStep(float *heights, uint8_t *attrs, int32_t *lineNumbers, int nx, int ny, int lastX, int lastY,
                 double pitch, double cellArea, double dx, double dy, double dz);
// Steps cut in batches, of them in batches the workers shared, and of those
// in batches that followed the one before slot by slot, since the workers
// were allocated (for tests and benchmarks).
extern int64_t gCutBatchedSteps, gCutSharedBatchSteps, gCutFollowingBatchSteps;
// The time the batches took and the nodes they evaluated, cut by the caller
// alone and shared (summed over the row slots): what a node costs each way
// (for benchmarks).
extern int64_t gCutAloneBatchNs, gCutAloneBatchNodes, gCutSharedSlotNs, gCutSharedSlotNodes;
// For benchmarks: every other batch that would be shared is cut by the
// caller alone, so that both costs per node are taken in the same moments
// (this machine's speed changes from one second to the next).
extern int32_t gCutAlternateAlone;
// Whether a batch is handed out.
int CutBatchInFlight();
// Hands the queued steps out (at most one other batch in flight): the
// workers cut them while the caller goes on; with no sharing the caller cuts
// them at once. A batch that splits its rows as the one in flight does
// follows it slot by slot, so the workers go on without waiting for the
// last slot of the other; otherwise that one is cut to the end first.
void LaunchCutBatch();
// Waits for the older batch in flight, helping with what is left of it;
// returns its buffer (-1 none), whose results may be taken while the next
// batch is cut.
int FinishCutBatch();
// The results of step index of finished batch buffer, as CutToolMove would
// have left them.
void TakeCutBatchResults(int buffer, int index);
// Done with finished batch buffer; unbroken: another was handed out at once
// (its time then tells what sharing gains).
void ReleaseCutBatch(int buffer, int unbroken);
// Kernel side (cut_kernel.cpp): loads the kernel of queued step index of
// batch buffer from gCutParams and the run's state; 0 when the step cannot
// be batched (or its run part differs from that of step reference).
int LoadCutBatchKernel(int buffer, int index, int reference);
int64_t CutBatchRows(int buffer, int index, int firstRow, int lastRow, CutBandResults *res);
int CutBatchHasMore(int buffer, int index, const CutBandResults &res);
// A thread's part of a published batch (from WorkCutChunks).
void WorkCutBatchSlots(CutChunkCursor *cursor);

// Back to the initial values; stops and releases the workers and bands.
void ResetCutStepState();
// Every step result back to "nothing happened"; the dirty rectangle only
// where the draw mode starts a new one. Each kernel starts its step with it.
void ResetStepResults(int runMode, int stepIndex);

#endif
