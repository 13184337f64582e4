// The work-model offset: the sphere and cylinder envelopes of OffsetHeightMap
// on one and on several threads, the escape key, no-data cells, and the
// whole-work, painted and Z edits built on it.
#include "work/offset.h"

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "grid_test_support.h"
#include "work/model_load.h"
#include "work/work_shell.h"

namespace {

int gEscapeAfter = -1;  // the escape hook answers 1 from this call on; -1 never
int gEscapeCalls = 0;
int CountedEscape() { return gEscapeAfter >= 0 && ++gEscapeCalls > gEscapeAfter; }

class Offset : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    ResetOffsetState();
    FreeOffsetBands();
    gOffsetThreadCount = 0;
    gProgressBar = 0;
    gWorkShellHooks = WorkShellHooks{};
    gEscapeAfter = -1;
    gEscapeCalls = 0;
  }
  void TearDown() override {
    FreeOffsetBands();
    gOffsetThreadCount = 0;
    gWorkShellHooks = WorkShellHooks{};
    ResetOffsetState();
    GridTest::TearDown();
  }

  // The source offset into a destination that starts equal to it, as the
  // current buffers do after the snapshot.
  std::vector<float> Run(const std::vector<float> &src, float amount, int direction, int threads,
                         int *result = nullptr) {
    gOffsetThreadCount = threads;
    std::vector<float> dst = src;
    int r = OffsetHeightMapAlong(dst.data(), src.data(), amount, direction);
    if (result) *result = r;
    return dst;
  }
};

std::vector<float> Flat(float h) { return std::vector<float>((size_t)gGridCellCount, h); }

float &At(std::vector<float> &v, int col, int row) { return v[(size_t)row * gGridCountX + col]; }

std::vector<float> RandomSurface(unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> z(-3.0f, 3.0f);
  std::vector<float> v((size_t)gGridCellCount);
  for (float &h : v) h = z(rng);
  return v;
}

void FillGrid(float h) {
  for (int i = 0; i < gGridCellCount; i++) {
    gHeights[i] = h;
    gCellAttrs[i] = 0;
    if (gCellLineNumbers) gCellLineNumbers[i] = 0;
  }
}

float Height(int col, int row) { return gHeights[row * gGridCountX + col]; }
uint8_t Attr(int col, int row) { return gCellAttrs[row * gGridCountX + col]; }

}  // namespace

TEST_F(Offset, BandsSplitTheRowsByIntegerDivision) {
  struct Case {
    int ny, count, index, first, end;
  } cases[] = {
      {10, 4, 0, 0, 2}, {10, 4, 1, 2, 5}, {10, 4, 2, 5, 7}, {10, 4, 3, 7, 10},
      {3, 8, 0, 0, 0},  {3, 8, 2, 0, 1},  {3, 8, 7, 2, 3},  {1, 1, 0, 0, 1},
  };
  for (const Case &c : cases) {
    int first = -1, end = -1;
    ComputeOffsetBandRows(c.ny, c.count, c.index, &first, &end);
    EXPECT_EQ(first, c.first) << c.ny << " " << c.count << " " << c.index;
    EXPECT_EQ(end, c.end) << c.ny << " " << c.count << " " << c.index;
  }
  // The bands of an offset on 10 rows with threadno 4 are those.
  ASSERT_EQ(BuildGrid(3, 10, 1.0), 1);
  Run(Flat(0), 0.5f, OFFSET_NORMAL, 4);
  const int want[4][2] = {{0, 2}, {2, 5}, {5, 7}, {7, 10}};
  ASSERT_EQ(gOffsetBandCount, 4);
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(gOffsetBands[i].firstRow, want[i][0]);
    EXPECT_EQ(gOffsetBands[i].endRow, want[i][1]);
    EXPECT_EQ(gOffsetBands[i].hasThread, 1);
    EXPECT_EQ(gOffsetExitCodes[i].load(), 1u);
  }
}

TEST_F(Offset, DiscHalfWidthsStayInsideTheWindow) {
  struct Case {
    int64_t m;
    int di, n, half;
  } cases[] = {
      {9, 0, 3, 3}, {9, 1, 3, 2}, {9, 3, 3, 0}, {8, 1, 2, 2}, {3, 2, 2, -1},
      // trunc(sqrt(m)) one past the window radius: clamped to n
      {16, 0, 3, 3}, {17, 1, 3, 3},
  };
  for (const Case &c : cases) EXPECT_EQ(OffsetDiscHalfWidth(c.m, c.di, c.n), c.half) << c.m << " " << c.di;
}

TEST_F(Offset, SpikeSpreadsIntoASphericalCapOnEveryThreadCount) {
  ASSERT_EQ(BuildGrid(11, 11, 1.0), 1);
  std::vector<float> src = Flat(0);
  At(src, 5, 5) = 10;
  // Amount 3 at pitch 1: the spike's sphere 10 + 3 sqrt(1 - d^2 / 9) over the
  // cells within 3 of it, every other cell 0 + 3.
  struct Cell {
    int dc, dr;
    float want;
  } cells[] = {
      {0, 0, 13.0f},    {1, 0, 10.0f + 2.0f * std::sqrt(2.0f)}, {0, -1, 10.0f + 2.0f * std::sqrt(2.0f)},
      {1, 1, 10.0f + std::sqrt(7.0f)}, {-2, 0, 10.0f + std::sqrt(5.0f)}, {2, 1, 12.0f}, {-2, -2, 11.0f},
      {3, 0, 10.0f},    {0, -3, 10.0f}, {3, 1, 3.0f}, {-1, 3, 3.0f}, {5, 5, 3.0f}, {-5, 0, 3.0f},
  };
  std::vector<float> first;
  for (int threads : {0, 1, 4, 8}) {
    SCOPED_TRACE(threads);
    int result = 0;
    std::vector<float> out = Run(src, 3.0f, OFFSET_NORMAL, threads, &result);
    EXPECT_EQ(result, OFFSET_DONE);
    for (const Cell &c : cells) EXPECT_NEAR(At(out, 5 + c.dc, 5 + c.dr), c.want, 1e-5) << c.dc << "," << c.dr;
    if (first.empty()) first = out;
    EXPECT_EQ(memcmp(out.data(), first.data(), out.size() * sizeof(float)), 0);
  }
}

TEST_F(Offset, AmountBelowThePitchOnlyCountsTheCellItself) {
  ASSERT_EQ(BuildGrid(9, 7, 1.0), 1);
  std::vector<float> src = RandomSurface(7);
  std::vector<float> normal = Run(src, 0.5f, OFFSET_NORMAL, 0);
  std::vector<float> sideways = Run(src, -0.75f, OFFSET_HORIZONTAL, 0);
  for (size_t i = 0; i < src.size(); i++) {
    EXPECT_EQ(normal[i], src[i] + 0.5f) << i;
    EXPECT_EQ(sideways[i], src[i]) << i;
  }
}

TEST_F(Offset, HorizontalOffsetGrowsAndShrinksSideways) {
  ASSERT_EQ(BuildGrid(11, 11, 1.0), 1);
  // Growing by 2: the spike's value over the disc of radius 2, 0 elsewhere.
  std::vector<float> src = Flat(0);
  At(src, 5, 5) = 10;
  std::vector<float> grown = Run(src, 2.0f, OFFSET_HORIZONTAL, 0);
  for (int row = 0; row < 11; row++)
    for (int col = 0; col < 11; col++) {
      int d2 = (col - 5) * (col - 5) + (row - 5) * (row - 5);
      EXPECT_EQ(At(grown, col, row), d2 <= 4 ? 10.0f : 0.0f) << col << "," << row;
    }
  // Shrinking a 3 x 3 plateau by 1 (the cross of radius 1): only its centre
  // has the plateau on every side.
  src = Flat(0);
  for (int row = 4; row <= 6; row++)
    for (int col = 4; col <= 6; col++) At(src, col, row) = 5;
  std::vector<float> shrunk = Run(src, -1.0f, OFFSET_HORIZONTAL, 0);
  for (int row = 0; row < 11; row++)
    for (int col = 0; col < 11; col++)
      EXPECT_EQ(At(shrunk, col, row), col == 5 && row == 5 ? 5.0f : 0.0f) << col << "," << row;
}

TEST_F(Offset, NoDataCellsKeepTheirValueAndNeverReachTheirNeighbours) {
  ASSERT_EQ(BuildGrid(7, 7, 1.0), 1);
  struct Case {
    float amount;
    int direction;
    float want;  // every cell with data
  } cases[] = {
      {-2.0f, OFFSET_NORMAL, 3.0f},      {2.0f, OFFSET_NORMAL, 7.0f},
      {-2.0f, OFFSET_HORIZONTAL, 5.0f},  {2.0f, OFFSET_HORIZONTAL, 5.0f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.amount << " direction " << c.direction);
    std::vector<float> basic = Flat(5);
    At(basic, 3, 3) = MODEL_NO_DATA;
    At(basic, 0, 6) = -250000.0f;
    ASSERT_EQ(OffsetHeightArrayAlong(basic.data(), c.amount, c.direction), OFFSET_DONE);
    for (int row = 0; row < 7; row++)
      for (int col = 0; col < 7; col++) {
        float want = col == 3 && row == 3 ? MODEL_NO_DATA : col == 0 && row == 6 ? -250000.0f : c.want;
        EXPECT_EQ(At(basic, col, row), want) << col << "," << row;
      }
  }
}

// The envelope by its definition: every cell of the disc within the window,
// each sphere height from the formula, no shortcut.
static std::vector<float> ReferenceOffset(const std::vector<float> &src, float a, int normal) {
  const int nx = gGridCountX, ny = gGridCountY;
  const int n = (int)std::trunc(std::fabs(a) / gWorkPitch);
  const double a2 = (double)a * a;
  const long long m = (long long)std::trunc(a2 / gCellArea);
  std::vector<float> out(src.size());
  for (int r = 0; r < ny; r++)
    for (int c = 0; c < nx; c++) {
      float g = src[r * nx + c];
      float best = normal ? g + a : g;
      for (int rr = std::max(r - n, 0); rr <= std::min(r + n, ny - 1); rr++)
        for (int cc = std::max(c - n, 0); cc <= std::min(c + n, nx - 1); cc++) {
          int di = rr - r, dj = cc - c;
          if ((long long)di * di + (long long)dj * dj > m) continue;
          double d2 = ((double)di * di + (double)dj * dj) * gCellArea;
          float t = normal && d2 <= a2 ? (float)(a * std::sqrt(1.0 - d2 / a2)) : 0.0f;
          float v = src[rr * nx + cc] + t;
          best = a > 0 ? std::max(best, v) : std::min(best, v);
        }
      out[r * nx + c] = best;
    }
  return out;
}

TEST_F(Offset, ThreadCountsGiveByteIdenticalResultsThatMatchTheEnvelope) {
  ASSERT_EQ(BuildGrid(40, 23, 0.5), 1);
  std::vector<float> src = RandomSurface(42);
  struct Case {
    float amount;
    int direction;
  } cases[] = {{2.5f, OFFSET_NORMAL}, {-2.5f, OFFSET_NORMAL}, {1.7f, OFFSET_HORIZONTAL},
               {-1.7f, OFFSET_HORIZONTAL}, {0.3f, OFFSET_NORMAL}, {-4.2f, OFFSET_NORMAL}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.amount << " direction " << c.direction);
    std::vector<float> want = ReferenceOffset(src, c.amount, c.direction == OFFSET_NORMAL);
    std::vector<float> one = Run(src, c.amount, c.direction, 0);
    for (size_t i = 0; i < src.size(); i++) ASSERT_NEAR(one[i], want[i], 1e-4) << i;
    for (int threads : {1, 4, 8}) {
      std::vector<float> out = Run(src, c.amount, c.direction, threads);
      EXPECT_EQ(memcmp(out.data(), one.data(), out.size() * sizeof(float)), 0) << threads << " threads";
    }
  }
}

TEST_F(Offset, EscapeOnTheWindowThreadEndsAfterTheRowInHand) {
  ASSERT_EQ(BuildGrid(6, 8, 1.0), 1);
  gWorkShellHooks.isEscapeDown = CountedEscape;
  gEscapeAfter = 2;  // down when asked after the third row
  std::vector<float> src = RandomSurface(3);
  int result = 0;
  std::vector<float> out = Run(src, 0.5f, OFFSET_NORMAL, 0, &result);
  EXPECT_EQ(result, OFFSET_ENDED);
  for (int row = 0; row < 8; row++)
    for (int col = 0; col < 6; col++)
      EXPECT_EQ(At(out, col, row), row < 3 ? At(src, col, row) + 0.5f : At(src, col, row)) << col << "," << row;
}

TEST_F(Offset, EscapeStopsTheWorkersAndWaitsForThem) {
  // Large enough that the workers are still busy at the first poll (100 ms).
  ASSERT_EQ(BuildGrid(400, 400, 1.0), 1);
  gWorkShellHooks.isEscapeDown = CountedEscape;
  gEscapeAfter = 0;
  std::vector<float> src = RandomSurface(11);
  const float untouched = -5000.0f;
  gOffsetThreadCount = 4;
  std::vector<float> dst((size_t)gGridCellCount, untouched);
  EXPECT_EQ(OffsetHeightMapAlong(dst.data(), src.data(), 60.0f, OFFSET_NORMAL), OFFSET_ENDED);
  EXPECT_GE(gEscapeCalls, 1);
  int partial = 0;
  for (int b = 0; b < 4; b++) {
    SCOPED_TRACE(b);
    // Joined: no worker is still active, and each stopped between rows.
    EXPECT_NE(gOffsetExitCodes[b].load(), (uint32_t)OFFSET_WORKER_ACTIVE);
    int row = gOffsetBands[b].firstRow;
    while (row < gOffsetBands[b].endRow && At(dst, 0, row) != untouched) row++;
    if (row < gOffsetBands[b].endRow) partial = 1;
    for (int r = gOffsetBands[b].firstRow; r < gOffsetBands[b].endRow; r++)
      for (int col = 0; col < 400; col++) ASSERT_EQ(At(dst, col, r) == untouched, r >= row) << col << "," << r;
  }
  EXPECT_EQ(partial, 1);
}

TEST_F(Offset, ProgressCountsEveryCellOnThreadsAndOnTheWindowThread) {
  static uint32_t counted;
  counted = 0;
  ASSERT_EQ(BuildGrid(13, 9, 1.0), 1);
  gProgressBar = 1;
  gWorkShellHooks.addProgress = [](uint32_t n) { counted += n; };
  for (int threads : {0, 3}) {
    counted = 0;
    Run(RandomSurface(5), 2.0f, OFFSET_NORMAL, threads);
    EXPECT_EQ(counted, 13u * 9u) << threads;
  }
}

class OffsetEdit : public Offset {
 protected:
  void Block(int n, float height) {
    ASSERT_EQ(BuildGrid(n, n, 1.0), 1);
    FillGrid(height);
    gWorkState = WORK_STATE_MODIFIED;
    gWorkTopZ = height;
    gWorkBaseZ = gWorkBottomZ = 0.0;
  }
};

TEST_F(OffsetEdit, WholeWorkResetsTheLayersAndMovesTheBottomOnlyWhenLowering) {
  for (int reference : {1, 0}) {
    SCOPED_TRACE(reference);
    for (float amount : {-3.0f, 3.0f}) {
      ResetGridTestState();
      gKeepReferenceLayer = reference;
      Block(9, 10.0f);
      gHeights[4 * 9 + 4] = 2.0f;  // a pit in the middle
      gCellAttrs[7] = 0x13;
      gCellLineNumbers[7] = 55;
      gCellMarkState = 2;
      gBackgroundAttribute = 0x80;
      SaveWorkSnapshot();
      ASSERT_EQ(OffsetWholeWork(amount), OFFSET_DONE);
      EXPECT_EQ(gCellMarkState, 0);
      if (amount < 0) {
        EXPECT_FLOAT_EQ(Height(0, 0), 7.0f);
        EXPECT_FLOAT_EQ(Height(4, 4), -1.0f);  // 2 - 3, below the old bottom 0
        EXPECT_DOUBLE_EQ(gWorkTopZ, 7.0);
        EXPECT_DOUBLE_EQ(gWorkBaseZ, -1.0);
        EXPECT_DOUBLE_EQ(gWorkBottomZ, -1.0);
      } else {
        EXPECT_FLOAT_EQ(Height(0, 0), 13.0f);
        // The pit fills up to the nearest neighbours' spheres: 10 + 3 sqrt(8/9).
        EXPECT_NEAR(Height(4, 4), 10.0f + 2.0f * std::sqrt(2.0f), 1e-5);
        EXPECT_DOUBLE_EQ(gWorkTopZ, 13.0);
        EXPECT_DOUBLE_EQ(gWorkBaseZ, 0.0);
        EXPECT_DOUBLE_EQ(gWorkBottomZ, 0.0);
      }
      for (int i = 0; i < gGridCellCount; i++) {
        ASSERT_EQ(gCellAttrs[i], 0x80) << i;
        ASSERT_EQ((uint32_t)gCellLineNumbers[i], 0x80808080u) << i;
      }
    }
  }
}

TEST_F(OffsetEdit, PaintedRegionStaysInsideOrCrossesTheBoundary) {
  // A painted 3 x 3 patch (columns and rows 3 to 5) on a flat 0.
  struct Case {
    int alt;
    float amount;
    int col, row;
    float want;
  } cases[] = {
      {0, 2.0f, 4, 4, 2.0f},  {0, 2.0f, 3, 5, 2.0f},  {0, 2.0f, 4, 2, 0.0f},  {0, 2.0f, 2, 2, 0.0f},
      {1, 2.0f, 4, 4, 2.0f},  {1, 2.0f, 4, 2, std::sqrt(3.0f)}, {1, 2.0f, 2, 2, std::sqrt(2.0f)},
      {1, 2.0f, 6, 2, std::sqrt(2.0f)}, {1, 2.0f, 4, 1, 0.0f}, {1, 2.0f, 1, 4, 0.0f},
      {0, -2.0f, 4, 4, -2.0f}, {0, -2.0f, 4, 2, 0.0f}, {1, -2.0f, 4, 2, -std::sqrt(3.0f)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "alt " << c.alt << " amount " << c.amount << " at " << c.col << "," << c.row);
    ResetGridTestState();
    Block(9, 0.0f);
    for (int row = 3; row <= 5; row++)
      for (int col = 3; col <= 5; col++) gCellAttrs[row * 9 + col] = CELL_ATTR_PENKI | 0x04;
    gCellAttrs[2 * 9 + 4] = 0x20;  // an unpainted cell with a cut direction
    gCellLineNumbers[2 * 9 + 4] = 9;
    gCellMarkState = 2;
    gOffsetAmount = c.amount;
    SaveWorkSnapshot();
    ASSERT_EQ(c.alt ? OffsetPaintedRegionAlt() : OffsetPaintedRegion(), OFFSET_DONE);
    EXPECT_EQ(gCellMarkState, 0);
    EXPECT_NEAR(Height(c.col, c.row), c.want, 1e-6);
    // A changed cell loses its attribute and line number.
    uint8_t before = c.col >= 3 && c.col <= 5 && c.row >= 3 && c.row <= 5 ? (CELL_ATTR_PENKI | 0x04)
                     : c.col == 4 && c.row == 2                              ? 0x20
                                                                             : 0;
    EXPECT_EQ(Attr(c.col, c.row), c.want != 0.0f ? 0 : before);
    if (c.col == 4 && c.row == 2) {
      EXPECT_EQ(gCellLineNumbers[2 * 9 + 4], c.want != 0.0f ? 0 : 9);
    }
    if (c.amount > 0) {
      EXPECT_DOUBLE_EQ(gWorkTopZ, 2.0);
    }
  }
}

TEST_F(OffsetEdit, ShiftsAlongZ) {
  // Every cell: source + amount, attributes and line numbers cleared.
  Block(4, 10.0f);
  gCellAttrs[5] = 0x11;
  gCellLineNumbers[5] = 3;
  gCellMarkState = 1;
  gOffsetAmount = 2.0f;
  SaveWorkSnapshot();
  ShiftWorkZ();
  for (int i = 0; i < 16; i++) ASSERT_EQ(gHeights[i], 12.0f) << i;
  EXPECT_EQ(gCellAttrs[5], 0);
  EXPECT_EQ(gCellLineNumbers[5], 0);
  EXPECT_EQ(gCellMarkState, 0);
  EXPECT_DOUBLE_EQ(gWorkTopZ, 12.0);

  // Lowered below the bottom: top recomputed, base and bottom follow.
  ResetGridTestState();
  Block(4, 10.0f);
  gOffsetAmount = -15.0f;
  SaveWorkSnapshot();
  ShiftWorkZ();
  EXPECT_EQ(gHeights[0], -5.0f);
  EXPECT_DOUBLE_EQ(gWorkTopZ, -5.0);
  EXPECT_DOUBLE_EQ(gWorkBaseZ, -5.0);
  EXPECT_DOUBLE_EQ(gWorkBottomZ, -5.0);

  // Only the painted cells.
  ResetGridTestState();
  Block(4, 10.0f);
  gCellAttrs[1] = gCellAttrs[6] = CELL_ATTR_PENKI | 0x30;
  gOffsetAmount = 1.0f;
  SaveWorkSnapshot();
  ShiftPaintedZ();
  for (int i = 0; i < 16; i++) {
    bool painted = i == 1 || i == 6;
    EXPECT_EQ(gHeights[i], painted ? 11.0f : 10.0f) << i;
    EXPECT_EQ(gCellAttrs[i], 0) << i;
  }
  EXPECT_DOUBLE_EQ(gWorkTopZ, 11.0);

  // No painted cell: no height changes, yet the mark state goes and a
  // negative amount recomputes the top.
  ResetGridTestState();
  Block(4, 10.0f);
  gCellAttrs[3] = 0x06;
  gCellMarkState = 2;
  gWorkTopZ = 99.0;
  gOffsetAmount = -1.0f;
  SaveWorkSnapshot();
  ShiftPaintedZ();
  for (int i = 0; i < 16; i++) ASSERT_EQ(gHeights[i], 10.0f) << i;
  EXPECT_EQ(gCellAttrs[3], 0x06);
  EXPECT_EQ(gCellMarkState, 0);
  EXPECT_DOUBLE_EQ(gWorkTopZ, 10.0);
}
