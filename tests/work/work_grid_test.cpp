// Work grid memory: reuse, release, shared layers, whole-grid fills and the
// memory estimate. Runs natively and under Wine (the shared layers are file
// mappings there).
#include "work/work_grid.h"

#include <cmath>
#include <string>

#include "grid_test_support.h"
#include "view/picking.h"

class WorkGrid : public GridTest {};

TEST_F(WorkGrid, MemoryEstimateByLayers) {
  struct Case {
    int reference, lines, basic;
    unsigned bytes;
  } cases[] = {
      // 9 x 10201 + 12 x 101 + 8 x 101 + 8 x 101 + 32 + 8 x 300 + 24
      {0, 0, 0, 97093u},
      {1, 0, 0, 148098u},  // + 5 x cells
      {1, 1, 0, 188902u},  // + 4 x cells
      {1, 1, 1, 229706u},  // + 4 x cells
  };
  for (const Case &c : cases) {
    ResetGridTestState();
    gKeepReferenceLayer = c.reference;
    gKeepLineNumberLayer = c.lines;
    ASSERT_EQ(BuildGrid(101, 101, 1.0), 1);
    EXPECT_EQ(EstimateWorkMemoryBytes(), 0u) << "no heights yet";
    gWorkState = WORK_STATE_UNIFORM;
    if (c.basic) {
      ASSERT_EQ(EnsureBasicModelGrid(), 1);
    }
    EXPECT_EQ(EstimateWorkMemoryBytes(), c.bytes) << c.reference << c.lines << c.basic;
  }
}

TEST_F(WorkGrid, SmallerGridKeepsEveryBuffer) {
  ASSERT_EQ(BuildGrid(100, 100, 1.0), 1);
  void *before[] = {gPolyPoints, gCellCoord, gScreenXY, gHeightsA, gCellAttrsA, gHeightsB,
                    gCellAttrsB, gCellLineNumbers, gIntRowBuffer, gFrontWallPoints, gSideWallPoints};
  ASSERT_EQ(BuildGrid(50, 60, 2.0), 1);
  void *after[] = {gPolyPoints, gCellCoord, gScreenXY, gHeightsA, gCellAttrsA, gHeightsB,
                   gCellAttrsB, gCellLineNumbers, gIntRowBuffer, gFrontWallPoints, gSideWallPoints};
  for (size_t i = 0; i < sizeof before / sizeof before[0]; i++) EXPECT_EQ(before[i], after[i]) << i;
  EXPECT_EQ(gGridAllocX, 50);
  EXPECT_EQ(gGridAllocY, 60);
  EXPECT_DOUBLE_EQ(gCellCoord[59], 118.0);
}

TEST_F(WorkGrid, OutgrownBuffersAreReleasedOnly) {
  struct Case {
    int nx, ny;
    bool perNode, rowAndFront, side, coord, poly;  // released
  } cases[] = {
      {101, 101, true, true, true, true, false},
      {50, 201, true, false, true, true, false},
      {301, 10, false, true, false, true, true},
      {100, 100, false, false, false, false, false},
  };
  for (const Case &c : cases) {
    ResetGridTestState();
    ASSERT_EQ(BuildGrid(100, 100, 1.0), 1);
    gGridCountX = c.nx;
    gGridCountY = c.ny;
    FreeOutgrownGridLayers();
    std::string at = std::to_string(c.nx) + "x" + std::to_string(c.ny);
    EXPECT_EQ(gHeightsA == nullptr, c.perNode) << at;
    EXPECT_EQ(gCellAttrsA == nullptr, c.perNode) << at;
    EXPECT_EQ(gHeightsB == nullptr, c.perNode) << at;
    EXPECT_EQ(gCellAttrsB == nullptr, c.perNode) << at;
    EXPECT_EQ(gCellLineNumbers == nullptr, c.perNode) << at;
    EXPECT_EQ(gScreenXY == nullptr, c.perNode) << at;
    EXPECT_EQ(gIntRowBuffer == nullptr, c.rowAndFront) << at;
    EXPECT_EQ(gFrontWallPoints == nullptr, c.rowAndFront) << at;
    EXPECT_EQ(gSideWallPoints == nullptr, c.side) << at;
    EXPECT_EQ(gCellCoord == nullptr, c.coord) << at;
    EXPECT_EQ(gPolyPoints == nullptr, c.poly) << at;

    // Growing refills what was released; the sanitizer build checks the sizes.
    ASSERT_EQ(BuildGrid(c.nx, c.ny, 1.0), 1) << at;
    size_t cells = (size_t)c.nx * c.ny;
    gHeightsA[cells - 1] = gHeightsB[cells - 1] = 1.0f;
    gCellAttrsA[cells - 1] = gCellAttrsB[cells - 1] = 1;
    gCellLineNumbers[cells - 1] = 1;
    gScreenXY[2 * cells - 1] = 1;
    gIntRowBuffer[c.nx - 1] = 1;
    gFrontWallPoints[c.nx + 1].y = 1;
    gSideWallPoints[c.ny + 1].y = 1;
    gPolyPoints[std::max(300, std::max(c.nx, c.ny)) + 2].y = 1;
    EXPECT_DOUBLE_EQ(gCellCoord[std::max(c.nx, c.ny) - 1], std::max(c.nx, c.ny) - 1.0);
  }
}

TEST_F(WorkGrid, OptionalLayersAbsentWhenOff) {
  gKeepReferenceLayer = 0;
  gKeepLineNumberLayer = 0;
  ASSERT_EQ(BuildGrid(4, 3, 1.0), 1);
  EXPECT_EQ(gHeightsB, nullptr);
  EXPECT_EQ(gCellAttrsB, nullptr);
  EXPECT_EQ(gCellLineNumbers, nullptr);
  EXPECT_EQ(gHeights, gHeightsA);
  EXPECT_EQ(gCellAttrs, gCellAttrsA);
  ClearLineNumberLayer();
  gCellAttrsA[11] = 0x31;
  ClearAttributeLayers();
  EXPECT_EQ(gCellAttrsA[11], 0);
  // Without the second buffer set the snapshot functions leave everything alone.
  gWorkState = WORK_STATE_MODIFIED;
  gHeightsA[0] = 7.0f;
  SaveWorkSnapshot();
  SwapWorkSnapshot();
  EXPECT_EQ(gHeights, gHeightsA);
  EXPECT_EQ(gHeights[0], 7.0f);
  ComputeGridVolumeDifference();
  EXPECT_EQ(gVolumeDifference, 0.0);
}

TEST_F(WorkGrid, ReleaseClearsPointersAndState) {
  ASSERT_EQ(BuildGrid(5, 5, 1.0), 1);
  gWorkState = WORK_STATE_MODIFIED;
  FreeWorkGridLayers();
  EXPECT_EQ(gWorkState, WORK_STATE_EMPTY);
  EXPECT_EQ(gGridAllocated, 0);
  for (void *p : {(void *)gHeights, (void *)gHeightsA, (void *)gHeightsB, (void *)gCellAttrs,
                  (void *)gCellAttrsA, (void *)gCellAttrsB, (void *)gCellLineNumbers, (void *)gScreenXY,
                  (void *)gCellCoord, (void *)gIntRowBuffer, (void *)gFrontWallPoints,
                  (void *)gSideWallPoints, (void *)gPolyPoints})
    EXPECT_EQ(p, nullptr);
}

TEST(WorkGridSize, NodesAlongASideIn64Bits) {
  const int64_t most = (int64_t)1 << 31;
  struct Case {
    double extent, pitch;
    int64_t nodes;
  } cases[] = {
      {10, 3, 4},             // trunc(10 / 3 + 1.5)
      {0.2, 1, 2},            // at least 2
      {-5, 1, 2},             //
      {-1e300, 1, 2},         // far below any count: no conversion out of range
      {655.36, 0.01, 65537},  // past 2^16 on both sides: past 2^32 nodes
      {1e300, 1, most},       // held, so that two sides multiply exactly
      {std::nan(""), 1, most},
      {5, 0, most},
      {5, -1, most},
  };
  for (const Case &c : cases) EXPECT_EQ(CountGridNodes(c.extent, c.pitch), c.nodes) << c.extent << " / " << c.pitch;
}

TEST_F(WorkGrid, GridsPastTheCapAreNotAllocated) {
  ASSERT_EQ(BuildGrid(5, 5, 1.0), 1);
  struct Case {
    int32_t nx, ny;
  } cases[] = {{65536, 65537}, {65536, 65536}, {23170, 23171}, {0x7FFFFFFF, 2}, {0, 5}};
  for (const Case &c : cases) {
    gGridCountX = c.nx;
    gGridCountY = c.ny;
    EXPECT_EQ(AllocateWorkGridLayers(1), 0) << c.nx << " x " << c.ny;
    EXPECT_EQ(gHeights, nullptr);
    EXPECT_EQ(gPolyPoints, nullptr);
  }
}

TEST_F(WorkGrid, ResetHeightMapFillsOnlyAnEmptyGrid) {
  ASSERT_EQ(BuildGrid(11, 21, 2.0), 1);
  gWorkBaseZ = -10.0;
  gWorkTopZ = 30.0;
  ResetHeightMap();
  EXPECT_EQ(gWorkState, WORK_STATE_UNIFORM);
  EXPECT_EQ(gWorkBottomZ, -10.0);
  for (int i = 0; i < 11 * 21; i++) ASSERT_EQ(gHeights[i], 30.0f) << i;
  EXPECT_EQ(gWatchedCellIndex, 11 * 21 + 1);
  // Centre (11 x 2 / 2, 21 x 2 / 2, (-10 + 30) / 2); eye max(220, 420, 300, 400).
  EXPECT_DOUBLE_EQ(gRotCentre[0], 11.0);
  EXPECT_DOUBLE_EQ(gRotCentre[1], 21.0);
  EXPECT_DOUBLE_EQ(gRotCentre[2], 10.0);
  EXPECT_DOUBLE_EQ(gEyeDistance, 420.0);
  EXPECT_FLOAT_EQ(gDiscolorationLower, -10.0f);
  EXPECT_FLOAT_EQ(gDiscolorationUpper, -10.0f + 40.0f * 2 / 3);

  // A model that already holds heights keeps them; the view values still reset.
  gWorkState = WORK_STATE_MODIFIED;
  gHeights[5] = 1.0f;
  gWorkTopZ = 50.0;
  gDiscolorationMode = 1;
  gDiscolorationUpper = 3.0f;
  gWatchedCellIndex = 7;
  ResetHeightMap();
  EXPECT_EQ(gWorkState, WORK_STATE_MODIFIED);
  EXPECT_EQ(gHeights[5], 1.0f);
  EXPECT_EQ(gHeights[6], 30.0f);
  EXPECT_EQ(gWatchedCellIndex, 11 * 21 + 1);
  EXPECT_DOUBLE_EQ(gRotCentre[2], 20.0);
  EXPECT_DOUBLE_EQ(gEyeDistance, 600.0);  // 10 x (50 - -10)
  EXPECT_FLOAT_EQ(gDiscolorationUpper, 3.0f);
}

TEST_F(WorkGrid, ClampAndClear) {
  ASSERT_EQ(BuildGrid(3, 2, 1.0), 1);
  const float in[6] = {-5.0f, 0.0f, 5.0f, -0.001f, 2.0f, -100.0f};
  const float out[6] = {0.0f, 0.0f, 5.0f, 0.0f, 2.0f, 0.0f};
  for (int i = 0; i < 6; i++) gHeights[i] = in[i];
  gWorkBaseZ = 0.0;
  ClampHeightsToBottom();
  for (int i = 0; i < 6; i++) EXPECT_EQ(gHeights[i], out[i]) << i;

  for (int i = 0; i < 6; i++) {
    gCellAttrsA[i] = gCellAttrsB[i] = 0xFF;
    gCellLineNumbers[i] = 99;
  }
  ClearAttributeLayers();
  ClearLineNumberLayer();
  for (int i = 0; i < 6; i++) {
    EXPECT_EQ(gCellAttrsA[i], 0);
    EXPECT_EQ(gCellAttrsB[i], 0);
    EXPECT_EQ(gCellLineNumbers[i], 0);
  }
}

TEST_F(WorkGrid, BasicModelGridFollowsTheCellCount) {
  ASSERT_EQ(BuildGrid(3, 3, 1.0), 1);
  ASSERT_EQ(EnsureBasicModelGrid(), 1);
  float *first = gBasicHeights;
  first[8] = -100000.0f;
  ASSERT_EQ(EnsureBasicModelGrid(), 1);
  EXPECT_EQ(gBasicHeights, first);
  ASSERT_EQ(BuildGrid(4, 4, 1.0), 1);
  ASSERT_EQ(EnsureBasicModelGrid(), 1);
  gBasicHeights[15] = 1.0f;  // sized for 16 cells
  FreeBasicModelGrid();
  EXPECT_EQ(gBasicHeights, nullptr);
}

// Another instance with the same share name sees the same memory.
TEST_F(WorkGrid, SharedLayersSeeEachOther) {
  gShareMode = 1;
  strcpy(gShareName, "paxlom_grid_test_a");
  ASSERT_EQ(BuildGrid(4, 3, 1.0), 1);
  gWorkTopZ = 10.0;
  ResetHeightMap();
  EXPECT_EQ(gWorkState, WORK_STATE_MODIFIED);

  struct Layer {
    const char *suffix;
    size_t bytes;
    unsigned char *mine;
  } layers[] = {{"_TOP", 12 * 4, (unsigned char *)gHeightsA},
                {"_TOPC", 12, gCellAttrsA},
                {"_TOPN", 12 * 4, (unsigned char *)gCellLineNumbers}};
  for (const Layer &l : layers) {
    size_t size = l.bytes;
    int created = 1;
    SharedMemory *other = OpenSharedMemory((std::string(gShareName) + l.suffix).c_str(), &size, &created);
    ASSERT_NE(other, nullptr) << l.suffix;
    EXPECT_EQ(created, 0) << l.suffix;
    unsigned char *theirs = (unsigned char *)GetSharedMemoryData(other);
    l.mine[l.bytes - 1] = 0x5A;
    EXPECT_EQ(theirs[l.bytes - 1], 0x5A) << l.suffix;
    theirs[0] = 0x21;
    EXPECT_EQ(l.mine[0], 0x21) << l.suffix;
    CloseSharedMemory(other);
  }
  // The second buffer set stays private.
  EXPECT_NE(gHeightsB, nullptr);
  FreeWorkGridLayers();
}

// A shared layer made for a smaller grid would be read and written past its
// end: refused with a message, and nothing stays allocated.
TEST_F(WorkGrid, SharedLayerTooSmallIsRefused) {
  gShareMode = 1;
  strcpy(gShareName, "paxlom_grid_test_b");
  size_t size = 64;
  int created = 0;
  SharedMemory *small = OpenSharedMemory("paxlom_grid_test_b_TOP", &size, &created);
  ASSERT_NE(small, nullptr);
  ASSERT_EQ(created, 1);
  EXPECT_EQ(BuildGrid(101, 101, 1.0), 0);
  EXPECT_EQ(gGridAllocated, 0);
  EXPECT_EQ(gHeightsA, nullptr);
  EXPECT_EQ(gScreenXY, nullptr);
  EXPECT_EQ(gPolyPoints, nullptr);
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "Work Size");
  EXPECT_NE(std::string(GetRecordedMessageBox(0)->text).find("paxlom_grid_test_b_TOP"), std::string::npos);
  CloseSharedMemory(small);
}
