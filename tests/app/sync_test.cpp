// Instance lock step: the barrier over one shared block, with instances as
// threads that each map the block on their own, as separate programs do.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include "app/sync.h"
#include "port/port.h"

namespace {

// One instance's view of the block.
struct Mapping {
  SharedMemory *memory = nullptr;
  uint8_t *data = nullptr;
  explicit Mapping(const std::string &name) {
    size_t size = SYNC_BARRIER_SIZE;
    int created = 0;
    memory = OpenSharedMemory(name.c_str(), &size, &created);
    data = (uint8_t *)GetSharedMemoryData(memory);
  }
  ~Mapping() { CloseSharedMemory(memory); }
  // The block as start-up leaves it, then the bytes a case starts from.
  void Start(std::initializer_list<std::pair<int, uint8_t>> bytes) {
    for (int b = 0; b < SYNC_BARRIER_SIZE; b++) WriteSyncByte(data, b, 0);
    for (auto &p : bytes) WriteSyncByte(data, p.first, p.second);
  }
};

std::string UniqueName(const char *what) {
  return std::string("pxbarrier_") + what + "_" + std::to_string(GetTickMilliseconds());
}

// `count` instances as threads, each on its own mapping; instance i runs
// `body(i, block)` and its result is kept.
std::vector<int> RunInstances(int count, const std::string &name,
                              int (*body)(int instance, uint8_t *block, void *ctx), void *ctx) {
  std::vector<Mapping *> maps;
  for (int i = 0; i < count; i++) maps.push_back(new Mapping(name));
  std::vector<int> results(count, -1);
  std::vector<std::thread> threads;
  for (int i = 0; i < count; i++) {
    EXPECT_NE(maps[i]->data, nullptr);
    threads.emplace_back([&, i] { results[i] = body(i, maps[i]->data, ctx); });
  }
  for (auto &t : threads) t.join();
  for (Mapping *m : maps) delete m;
  return results;
}

const int kBlocks = 200;
std::atomic<int> gArrived[SYNC_SLOT_MAX];
std::atomic<int> gAheadSeen;
int gTotal = 0;

// Before each block every instance waits for all others: once through the
// barrier of block k, every other instance has arrived at block k.
int LockStepBody(int i, uint8_t *block, void *) {
  for (int k = 1; k <= kBlocks; k++) {
    gArrived[i].store(k);
    int r = WaitAtBarrier(block, gTotal, i, nullptr);
    if (r != SYNC_BARRIER_RELEASED) return r;
    for (int j = 0; j < gTotal; j++)
      if (gArrived[j].load() < k) gAheadSeen.store(1);
  }
  return SYNC_BARRIER_RELEASED;
}

TEST(SyncBarrierTest, InstancesRunInLockStep) {
  for (int count : {2, 3}) {
    SCOPED_TRACE(count);
    gTotal = count;
    for (auto &a : gArrived) a.store(0);
    gAheadSeen.store(0);
    std::string name = UniqueName("lockstep") + std::to_string(count);
    Mapping block(name);
    ASSERT_NE(block.data, nullptr);
    block.Start({});
    std::vector<int> results = RunInstances(count, name, LockStepBody, nullptr);
    for (int r : results) EXPECT_EQ(r, SYNC_BARRIER_RELEASED);
    EXPECT_EQ(gAheadSeen.load(), 0);
    for (int i = 0; i < count; i++) EXPECT_EQ(ReadSyncByte(block.data, i), SYNC_SLOT_IDLE) << i;
    EXPECT_EQ(ReadSyncByte(block.data, count), SYNC_COMMAND_NONE);
  }
}

// STOP written by another participant stops all three at the barrier; once
// the command is back to NONE (GO in one of them) all go on together.
int StopBody(int i, uint8_t *block, void *ctx) {
  std::atomic<int> *stopped = (std::atomic<int> *)ctx;
  int first = WaitAtBarrier(block, 3, i, nullptr);
  if (first != SYNC_BARRIER_STOP) return 100 + first;
  if (stopped->fetch_add(1) == 2) WriteSyncByte(block, 3, SYNC_COMMAND_NONE);  // the last one gives GO
  // Paused as the run is, until its timer sees the command is no longer STOP.
  while (ReadSyncByte(block, 3) == SYNC_COMMAND_STOP) std::this_thread::yield();
  return WaitAtBarrier(block, 3, i, nullptr);
}

TEST(SyncBarrierTest, StopHoldsEveryInstanceUntilTheCommandIsCleared) {
  std::string name = UniqueName("stop");
  Mapping block(name);
  ASSERT_NE(block.data, nullptr);
  block.Start({{3, SYNC_COMMAND_STOP}});
  std::atomic<int> stopped{0};
  std::vector<int> results = RunInstances(3, name, StopBody, &stopped);
  for (int r : results) EXPECT_EQ(r, SYNC_BARRIER_RELEASED);
  for (int i = 0; i < 3; i++) EXPECT_EQ(ReadSyncByte(block.data, i), SYNC_SLOT_IDLE) << i;
}

// A partner in slot 2 has ended its run (slot WAITING, command END): the
// two still running end theirs at the next barrier.
int EndBody(int i, uint8_t *block, void *) { return WaitAtBarrier(block, 3, i, nullptr); }

TEST(SyncBarrierTest, EndFromAFinishedPartnerEndsTheOthers) {
  std::string name = UniqueName("end");
  Mapping block(name);
  ASSERT_NE(block.data, nullptr);
  block.Start({{2, SYNC_SLOT_WAITING}, {3, SYNC_COMMAND_END}});
  std::vector<int> results = RunInstances(2, name, EndBody, nullptr);
  EXPECT_EQ(results, (std::vector<int>{SYNC_BARRIER_END, SYNC_BARRIER_END}));
}

// Single-instance cases on a plain block: slots as the partners left them.
TEST(SyncBarrierTest, OneInstanceAgainstTheSlotsOthersLeft) {
  struct Case {
    const char *what;
    int total, own;
    uint8_t block[SYNC_BARRIER_SIZE];
    int result;
    uint8_t after[SYNC_BARRIER_SIZE];
  };
  const Case cases[] = {
      // slot 0 taken out by a partner: slot 1 leads and lets itself go
      {"absent leader", 2, 1, {9, 0, 0}, SYNC_BARRIER_RELEASED, {9, 0, 0}},
      // the partner waits: the second to arrive (slot 0) releases both
      {"second arrives", 2, 0, {0, 2, 0}, SYNC_BARRIER_RELEASED, {0, 1, 0}},
      // slot 1 arrives second but does not lead: released by slot 0 later,
      // here already released
      {"released", 2, 1, {0, 1, 0}, SYNC_BARRIER_RELEASED, {0, 0, 0}},
      // STOP with everyone stopped: the own slot stays stopped
      {"stop", 2, 1, {3, 0, 1}, SYNC_BARRIER_STOP, {3, 3, 1}},
      {"end", 2, 0, {0, 2, 2}, SYNC_BARRIER_END, {2, 2, 2}},
      // every other slot absent: alone, its own leader
      {"all others absent", 3, 2, {9, 9, 0, 0}, SYNC_BARRIER_RELEASED, {9, 9, 0, 0}},
      // totals the block cannot lay out: run alone, the block untouched
      {"total 0", 0, 0, {0}, SYNC_BARRIER_RELEASED, {0}},
      {"slot beyond total", 2, 2, {0, 0, 0}, SYNC_BARRIER_RELEASED, {0, 0, 0}},
      {"total above 8", 9, 0, {0}, SYNC_BARRIER_RELEASED, {0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    uint8_t block[SYNC_BARRIER_SIZE];
    memcpy(block, c.block, sizeof block);
    EXPECT_EQ(WaitAtBarrier(block, c.total, c.own, nullptr), c.result);
    for (int b = 0; b < SYNC_BARRIER_SIZE; b++) EXPECT_EQ(block[b], c.after[b]) << b;
  }
}

// A partner that never comes (its slot idle, or holding a value no state
// has) must not hold the run forever: the escape key or the time-out leave
// the barrier and tell the others to end.
uint32_t gNow = 0;
int gEscapeAfter = 0;
uint32_t FakeNow() { return gNow += 10; }
int FakeEscape() { return gEscapeAfter > 0 && --gEscapeAfter == 0; }

TEST(SyncBarrierTest, AVanishedPartnerIsLeftByEscapeOrTimeOut) {
  struct Case {
    const char *what;
    uint8_t partner;
    int escapeAfter;
    uint32_t timeout;
    int result;
  };
  const Case cases[] = {
      {"escape, partner idle", SYNC_SLOT_IDLE, 5, 0, SYNC_BARRIER_ESCAPED},
      {"time-out, partner idle", SYNC_SLOT_IDLE, 0, 1000, SYNC_BARRIER_TIMED_OUT},
      {"time-out, partner garbage", 7, 0, 1000, SYNC_BARRIER_TIMED_OUT},
      {"time-out, partner released", SYNC_SLOT_RELEASED, 0, 1000, SYNC_BARRIER_TIMED_OUT},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    uint8_t block[SYNC_BARRIER_SIZE] = {0, c.partner, SYNC_COMMAND_NONE};
    gNow = 0;
    gEscapeAfter = c.escapeAfter;
    SyncWaitHooks hooks = {FakeEscape, c.timeout, FakeNow, [] {}};
    EXPECT_EQ(WaitAtBarrier(block, 2, 0, &hooks), c.result);
    EXPECT_EQ(block[0], SYNC_SLOT_WAITING);
    EXPECT_EQ(block[1], c.partner);
    EXPECT_EQ(block[2], SYNC_COMMAND_END);
    if (c.timeout) {
      EXPECT_GE(gNow, c.timeout);
      EXPECT_LE(gNow, c.timeout + 30);
    }
  }
}

}  // namespace
