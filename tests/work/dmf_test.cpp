// DMF files: the byte layout of every save level and form, round trips,
// integer heights, transforms, the grid-match codes, the checks that refuse
// broken files, failed saves, the heights-only reader and the tilted load.
#include "work/dmf.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "dmf_test_support.h"

class Dmf : public DmfTest {};

// 3 x 2 nodes, pitch 2 at (5, -3), bottom -4: every node different.
static void MakeVariedGrid() {
  gWorkOriginX = 5.0;
  gWorkOriginY = -3.0;
  ASSERT_EQ(BuildGrid(3, 2, 2.0), 1);
  const float heights[6] = {1.5f, 2.0f, -0.25f, 3.0f, 7.75f, 0.0f};
  for (int i = 0; i < 6; i++) {
    gHeights[i] = heights[i];
    gCellAttrs[i] = (uint8_t)(0x10 + i);
    if (gCellLineNumbers) gCellLineNumbers[i] = 100 + i;
  }
  gWorkBaseZ = gWorkBottomZ = -4.0;
  gWorkTopZ = 7.75;
  gWorkState = WORK_STATE_MODIFIED;
}

TEST_F(Dmf, SavedSizeLevelAndFormOfEverySaveLevel) {
  struct Case {
    const char *name;
    int uniform;  // plain 3 x 3 block, else a cut 2 x 2 grid
    int saveLevel;
    int lineLayer;
    size_t size;
    int32_t level, form;
  } cases[] = {
      {"plain block", 1, 1, 1, 172, 0, 1},
      {"plain block with attributes", 1, 2, 1, 173, 1, 1},
      {"plain block with line numbers", 1, 3, 1, 177, 5, 1},
      {"full grid", 0, 1, 1, 184, 0, 0},
      {"full grid with attributes", 0, 2, 1, 188, 1, 0},
      {"full grid with line numbers", 0, 3, 1, 204, 5, 0},
      {"level 3 without the line layer", 0, 3, 0, 188, 1, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ResetDmfTestState();
    gKeepLineNumberLayer = c.lineLayer;
    gDmfSaveLevel = c.saveLevel;
    if (c.uniform) {
      ASSERT_EQ(MakeBlock(3, 3, 1.0, 10.0, 0.0), 1);
    } else {
      ASSERT_EQ(MakeBlock(2, 2, 1.0, 10.0, 0.0), 1);
      gHeights[3] = 8.0f;
      gWorkState = WORK_STATE_MODIFIED;
    }
    ASSERT_EQ(SaveDmfFile(Path("w.dmf").c_str()), 1);
    std::string f = ReadWholeFile(Path("w.dmf"));
    EXPECT_EQ(f.size(), c.size);
    EXPECT_EQ(f.substr(0, 16), "PAXLOM          ");
    EXPECT_EQ(ValueAt<int32_t>(f, 120), 2);
    EXPECT_EQ(ValueAt<int32_t>(f, 148), c.level);
    EXPECT_EQ(ValueAt<int32_t>(f, 152), c.form);
  }
}

TEST_F(Dmf, PlainBlockBytes) {
  gWorkOriginX = 10.0;
  gWorkOriginY = 20.0;
  ASSERT_EQ(MakeBlock(3, 3, 0.5, 30.0, -5.0), 1);
  ASSERT_EQ(SaveDmfFile(Path("b.dmf").c_str()), 1);
  std::string f = ReadWholeFile(Path("b.dmf"));
  ASSERT_EQ(f.size(), 172u);
  const double transform[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10.0, 20.0, 0.0};
  for (int i = 0; i < 12; i++) EXPECT_EQ(ValueAt<double>(f, 16 + 8 * i), transform[i]) << i;
  EXPECT_EQ(ValueAt<int32_t>(f, 112), 3);
  EXPECT_EQ(ValueAt<int32_t>(f, 116), 3);
  EXPECT_EQ(ValueAt<double>(f, 124), 0.5);
  EXPECT_EQ(ValueAt<double>(f, 132), 0.5);
  EXPECT_EQ(ValueAt<double>(f, 140), 0.0);
  EXPECT_EQ(ValueAt<float>(f, 156), 30.0f);
  EXPECT_EQ(ValueAt<int32_t>(f, 160), 0);
  EXPECT_EQ(ValueAt<int32_t>(f, 164), 1);
  EXPECT_EQ(ValueAt<float>(f, 168), -5.0f);
}

TEST_F(Dmf, IntegerHeightsRoundHalfAwayFromZero) {
  gSaveIntegerDmf = 1;
  gIntegerUnit = 0.5;
  ASSERT_EQ(MakeBlock(2, 2, 1.0, 0.0, -1.25), 1);
  const float heights[4] = {1.25f, -1.25f, 0.0f, 2.4f};
  for (int i = 0; i < 4; i++) gHeights[i] = heights[i];
  gWorkState = WORK_STATE_MODIFIED;
  ASSERT_EQ(SaveDmfFile(Path("i.dmf").c_str()), 1);
  std::string f = ReadWholeFile(Path("i.dmf"));
  ASSERT_EQ(f.size(), 184u);
  EXPECT_EQ(ValueAt<double>(f, 140), 0.5);
  const int32_t stored[4] = {3, -3, 0, 5};
  for (int i = 0; i < 4; i++) EXPECT_EQ(ValueAt<int32_t>(f, 156 + 4 * i), stored[i]) << i;
  EXPECT_EQ(ValueAt<int32_t>(f, 180), -3);  // the bottom, in the unit too

  // Read back in the unit: 3 x 0.5 and so on; the unit becomes the program's.
  gIntegerUnit = 0.001;
  ASSERT_EQ(LoadDmf(Path("i.dmf")), 1);
  const float back[4] = {1.5f, -1.5f, 0.0f, 2.5f};
  for (int i = 0; i < 4; i++) EXPECT_EQ(gHeights[i], back[i]) << i;
  EXPECT_EQ(gWorkBaseZ, -1.5);
  EXPECT_EQ(gIntegerUnit, 0.5);
  EXPECT_EQ(gDmfIsInteger, 1);
}

TEST_F(Dmf, IntegerThousandthsReadBackWithinHalfAUnit) {
  gSaveIntegerDmf = 1;
  MakeVariedGrid();
  const float heights[6] = {12.3456f, -0.0004f, 0.0006f, -7.77777f, 99.9994f, 1e-6f};
  for (int i = 0; i < 6; i++) gHeights[i] = heights[i];
  ASSERT_EQ(SaveDmfFile(Path("t.dmf").c_str()), 1);
  ASSERT_EQ(LoadDmf(Path("t.dmf")), 1);
  for (int i = 0; i < 6; i++) EXPECT_NEAR(gHeights[i], heights[i], 0.0005) << i;
}

TEST_F(Dmf, SaveThenLoadGivesTheGridBackAtEveryLevel) {
  struct Case {
    int saveLevel;
    int attrsKept, linesKept;
  } cases[] = {{1, 0, 0}, {2, 1, 0}, {3, 1, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.saveLevel);
    ResetDmfTestState();
    gDmfSaveLevel = c.saveLevel;
    MakeVariedGrid();
    ASSERT_EQ(SaveDmfFile(Path("r.dmf").c_str()), 1);
    float saved[6];
    memcpy(saved, gHeights, sizeof saved);

    // Load over a different, larger work.
    ResetDmfTestState();
    gDmfSaveLevel = c.saveLevel;
    ASSERT_EQ(MakeBlock(5, 4, 0.5, 50.0, 1.0), 1);
    for (int i = 0; i < 20; i++) gCellAttrs[i] = 0xFF, gCellLineNumbers[i] = 9;
    ASSERT_EQ(LoadDmf(Path("r.dmf")), 1);
    EXPECT_EQ(gGridCountX, 3);
    EXPECT_EQ(gGridCountY, 2);
    EXPECT_EQ(gGridCellCount, 6);
    EXPECT_EQ(gWorkPitch, 2.0);
    EXPECT_EQ(gCellArea, 4.0);
    EXPECT_EQ(gWorkOriginX, 5.0);
    EXPECT_EQ(gWorkOriginY, -3.0);
    EXPECT_EQ(gWorkMaxX, 9.0);
    EXPECT_EQ(gWorkMaxY, -1.0);
    EXPECT_EQ(gWorkBaseZ, -4.0);
    EXPECT_EQ(gWorkBottomZ, -4.0);
    EXPECT_EQ(gWorkTopZ, 7.75);
    EXPECT_EQ(gWorkBoxMin[2], -4.0);
    EXPECT_EQ(gWorkBoxMax[0], 9.0);
    EXPECT_EQ(gWorkBoxMax[2], 7.75);
    EXPECT_EQ(gWorkState, WORK_STATE_MODIFIED);
    EXPECT_EQ(gHeights, gHeightsA);
    EXPECT_EQ(gCellCoord[2], 4.0);
    for (int i = 0; i < 6; i++) {
      EXPECT_EQ(gHeights[i], saved[i]) << i;
      EXPECT_EQ(gCellAttrs[i], c.attrsKept ? 0x10 + i : 0) << i;
      EXPECT_EQ(gCellLineNumbers[i], c.linesKept ? 100 + i : 0) << i;
    }
  }
}

TEST_F(Dmf, PlainBlockLoadsAsOneValue) {
  gDmfSaveLevel = 3;
  ASSERT_EQ(MakeBlock(4, 3, 1.0, 12.5, 2.0), 1);
  gCellAttrs[0] = 0x06;
  gCellLineNumbers[0] = 42;
  ASSERT_EQ(SaveDmfFile(Path("p.dmf").c_str()), 1);
  ASSERT_EQ(MakeBlock(2, 2, 1.0, 0.0, 0.0), 1);
  ASSERT_EQ(LoadDmf(Path("p.dmf")), 1);
  EXPECT_EQ(gWorkState, WORK_STATE_UNIFORM);
  EXPECT_EQ(gWorkTopZ, 12.5);
  EXPECT_EQ(gWorkBaseZ, 2.0);
  for (int i = 0; i < 12; i++) {
    EXPECT_EQ(gHeights[i], 12.5f);
    EXPECT_EQ(gCellAttrs[i], 0x06);
    EXPECT_EQ(gCellLineNumbers[i], 42);
  }
}

TEST_F(Dmf, LineNumbersAreSkippedWithoutTheLayer) {
  gDmfSaveLevel = 3;
  MakeVariedGrid();
  ASSERT_EQ(SaveDmfFile(Path("l.dmf").c_str()), 1);
  ResetDmfTestState();
  gKeepLineNumberLayer = 0;
  ASSERT_EQ(LoadDmf(Path("l.dmf")), 1);
  EXPECT_EQ(gCellLineNumbers, nullptr);
  EXPECT_EQ(gHeights[4], 7.75f);
  EXPECT_EQ(gCellAttrs[5], 0x15);
  EXPECT_EQ(gWorkBaseZ, -4.0);  // the trailer after the skipped layer
}

TEST_F(Dmf, MatrixTransformPlacesTheGridAtItsTranslation) {
  DmfBytes b;
  b.bytes = "PAXLOM          ";
  const double t[12] = {0, -1, 0, 7.0, 1, 0, 0, 8.0, 0, 99.0, 98.0, 0.0};
  for (double v : t) b.Put(v);
  b.Put((int32_t)2).Put((int32_t)2).Put((int32_t)2).Put(1.0).Put(1.0).Put(0.0).Put((int32_t)0).Put((int32_t)1);
  b.Put(3.0f).Put((int32_t)0).Put((int32_t)1).Put(-1.0f);
  ASSERT_TRUE(WriteWholeFile(Path("m.dmf"), b.bytes));
  ASSERT_EQ(LoadDmf(Path("m.dmf")), 1);
  EXPECT_EQ(gWorkOriginX, 7.0);
  EXPECT_EQ(gWorkOriginY, 8.0);
  EXPECT_EQ(gWorkMaxX, 8.0);
  for (int i = 0; i < 12; i++) EXPECT_EQ(gDmfTransform[i], t[i]);

  // Saved again after the work moved: the translation carries the new
  // origin, the rest of the matrix stays.
  gWorkOriginX = -2.0;
  gWorkOriginY = 4.5;
  ASSERT_EQ(SaveDmfFile(Path("m2.dmf").c_str()), 1);
  std::string f = ReadWholeFile(Path("m2.dmf"));
  const double expect[12] = {0, -1, 0, -2.0, 1, 0, 0, 4.5, 0, 99.0, 98.0, 0.0};
  for (int i = 0; i < 12; i++) EXPECT_EQ(ValueAt<double>(f, 16 + 8 * i), expect[i]) << i;
}

TEST_F(Dmf, GridMatchCodes) {
  MakeVariedGrid();
  ASSERT_EQ(SaveDmfFile(Path("g.dmf").c_str()), 1);
  ASSERT_TRUE(WriteWholeFile(Path("short.dmf"), std::string(100, 'P')));
  struct Case {
    const char *name;
    const char *file;
    double dx, dy;
    int dnx;
    double pitch;
    int code;
  } cases[] = {
      {"same grid", "g.dmf", 0, 0, 0, 2.0, 0},
      {"origin within 0.001", "g.dmf", 0.0009, -0.0009, 0, 2.0, 0},
      {"no such file", "none.dmf", 0, 0, 0, 2.0, 1},
      {"no whole header", "short.dmf", 0, 0, 0, 2.0, 1},
      {"origin X", "g.dmf", 0.002, 0, 0, 2.0, 2},
      {"origin Y before counts", "g.dmf", 0, -0.5, 1, 2.0, 2},
      {"counts", "g.dmf", 0, 0, 1, 2.0, 3},
      {"counts before pitch", "g.dmf", 0, 0, -1, 2.5, 3},
      {"pitch, compared exactly", "g.dmf", 0, 0, 0, 2.0000001, 4},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gWorkOriginX = 5.0 + c.dx;
    gWorkOriginY = -3.0 + c.dy;
    gGridCountX = 3 + c.dnx;
    gWorkPitch = c.pitch;
    EXPECT_EQ(CheckDmfGridMatch(Path(c.file).c_str()), c.code);
    EXPECT_EQ(gDmfFile, nullptr);
  }
}

TEST_F(Dmf, BrokenFilesAreRefusedAndLeaveTheWork) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char *name;
    int32_t nx, ny;
    double pitch, unit;
    int32_t level, form;
    int cut;  // bytes dropped from the end
    int ok;
    double ox = 40.0, oy = 50.0;
  } cases[] = {
      {"sound 2 x 2", 2, 2, 1.0, 0.0, 0, 0, 0, 1},
      {"no columns", 0, 2, 1.0, 0.0, 0, 0, 0, 0},
      {"negative rows", 2, -2, 1.0, 0.0, 0, 0, 0, 0},
      {"counts beyond memory", 30000, 30000, 1.0, 0.0, 0, 1, 0, 0},
      {"counts beyond the file", 3, 2, 1.0, 0.0, 0, 0, 0, 0},
      {"zero pitch", 2, 2, 0.0, 0.0, 0, 0, 0, 0},
      {"negative pitch", 2, 2, -1.0, 0.0, 0, 0, 0, 0},
      {"NaN pitch", 2, 2, nan, 0.0, 0, 0, 0, 0},
      {"infinite pitch", 2, 2, inf, 0.0, 0, 0, 0, 0},
      {"NaN unit", 2, 2, 1.0, nan, 0, 0, 0, 0},
      {"level 3", 2, 2, 1.0, 0.0, 3, 0, 0, 0},
      {"level 1 without its bytes", 2, 2, 1.0, 0.0, 1, 0, 0, 0},
      {"form 3", 2, 2, 1.0, 0.0, 0, 3, 0, 0},
      {"form -1", 2, 2, 1.0, 0.0, 0, -1, 0, 0},
      {"trailer cut short", 2, 2, 1.0, 0.0, 0, 0, 1, 0},
      {"header cut short", 2, 2, 1.0, 0.0, 0, 0, 60, 0},
      {"NaN origin X", 2, 2, 1.0, 0.0, 0, 0, 0, 0, nan, 50.0},
      {"infinite origin Y", 2, 2, 1.0, 0.0, 0, 0, 0, 0, 40.0, -inf},
      {"origin far beyond what the pitch can part", 2, 2, 1.0, 0.0, 0, 0, 0, 0, 1e20, 50.0},
      // A run would step every move over it in steps of a billionth of a mm.
      {"pitch of 1e-6", 2, 2, 1e-6, 0.0, 0, 0, 0, 0},
      {"pitch of 1e-300 at the origin", 2, 2, 1e-300, 0.0, 0, 0, 0, 0, 0.0, 0.0},
      {"pitch of 0.0001", 2, 2, 1e-4, 0.0, 0, 0, 0, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ResetDmfTestState();
    // A file with room for 2 x 2 heights and no layers.
    DmfBytes b = DmfBytes::Header(c.nx, c.ny, c.pitch, c.unit, c.level, c.form, c.ox, c.oy);
    for (int i = 0; i < 4; i++) b.Put(1.0f);
    b.Put((int32_t)0).Put((int32_t)1).Put(-2.0f);
    b.bytes.resize(b.bytes.size() - c.cut);
    ASSERT_TRUE(WriteWholeFile(Path("x.dmf"), b.bytes));

    ASSERT_EQ(MakeBlock(3, 3, 1.0, 7.0, 0.0), 1);
    gDmfTransform[9] = 11.0;
    int r = LoadDmf(Path("x.dmf"));
    if (c.ok) {
      EXPECT_EQ(r, 1);
      EXPECT_EQ(gGridCountX, 2);
      EXPECT_EQ(gWorkOriginX, 40.0);
      EXPECT_EQ(CountRecordedMessageBoxes(), 0);
      continue;
    }
    EXPECT_EQ(r, DMF_BROKEN);
    ASSERT_EQ(CountRecordedMessageBoxes(), 1);
    EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "Warning");
    EXPECT_STREQ(GetRecordedMessageBox(0)->text, "Broken Data?");
    ClearRecordedMessageBoxes();
    EXPECT_EQ(gGridCountX, 3);
    EXPECT_EQ(gGridCellCount, 9);
    EXPECT_EQ(gWorkOriginX, 0.0);
    EXPECT_EQ(gWorkPitch, 1.0);
    EXPECT_EQ(gWorkState, WORK_STATE_UNIFORM);
    EXPECT_EQ(gHeights[8], 7.0f);
    EXPECT_EQ(gDmfTransform[9], 11.0);
  }
}

// A file from 2 GB on is judged by its header like a smaller one: a grid
// the file holds is no broken file (whether memory can hold it is the
// allocation's to say), and one byte too few still is. Sparse files, so the
// disk keeps its room.
TEST_F(Dmf, FilesFromTwoGigabytesOnAreToldByTheirHeader) {
  // 16000 x 16000 nodes of 4 + 5 bytes: 2,304,000,000 bytes of body.
  const int64_t whole = 156 + (int64_t)16000 * 16000 * 9 + 12;
  for (int64_t bytes : {whole, whole - 1}) {
    SCOPED_TRACE(bytes);
    ResetDmfTestState();
    ClearRecordedMessageBoxes();
    DmfBytes b = DmfBytes::Header(16000, 16000, 0.1, 0.0, DMF_LEVEL_LINE_NUMBERS, DMF_FORM_GRID);
    ASSERT_TRUE(WriteWholeFile(Path("big.dmf"), b.bytes));
    // The library takes "/" on both systems; the test folder is named with "\\".
    std::string file = Path("big.dmf");
    std::replace(file.begin(), file.end(), '\\', '/');
    std::error_code error;
    std::filesystem::resize_file(file, (uintmax_t)bytes, error);
    if (error) GTEST_SKIP() << "no room for a sparse file: " << error.message();
    ASSERT_TRUE(OpenDmfForRead(Path("big.dmf").c_str()));
    double origin[3];
    int32_t nx = 0, ny = 0;
    const int r = ReadDmfHeader(origin, &nx, &ny);
    CloseDmfFile();
    if (bytes == whole) {
      EXPECT_EQ(r, 1);
      EXPECT_EQ(nx, 16000);
      EXPECT_EQ(ny, 16000);
      EXPECT_EQ(CountRecordedMessageBoxes(), 0);
    } else {
      EXPECT_EQ(r, DMF_BROKEN);
      EXPECT_EQ(CountRecordedMessageBoxes(), 1);
    }
    std::filesystem::remove(file, error);
  }
}

TEST_F(Dmf, FailedSavesReportZero) {
  ASSERT_EQ(MakeBlock(2, 2, 1.0, 1.0, 0.0), 1);
  EXPECT_EQ(SaveDmfFile(Path("no folder\\w.dmf").c_str()), 0);
  SetOpenStreamFault(0, 0);
  EXPECT_EQ(SaveDmfFile(Path("w.dmf").c_str()), 0);
  EXPECT_EQ(gDmfFile, nullptr);
  // No work, nothing to write.
  ResetDmfTestState();
  EXPECT_EQ(SaveDmfFile(Path("w.dmf").c_str()), 0);
  EXPECT_FALSE(FileExists(Path("w.dmf").c_str()));
}

// Every write of a save, and its final replace, failing in turn: the old
// file must stay byte for byte and no temporary may stay beside it. A write
// that stores only part of its data is taken up again by the retrying
// writers, so only a failed replace loses that save.
TEST_F(Dmf, AFailedSaveLeavesTheOldFileByteForByte) {
  gKeepLineNumberLayer = 1;
  gDmfSaveLevel = 3;
  gSaveIntegerDmf = 1;  // one write per row
  MakeVariedGrid();
  ASSERT_EQ(SaveDmfFile(Path("old.dmf").c_str()), 1);
  const std::string old = ReadWholeFile(Path("old.dmf"));
  gHeights[4] = -9.5f;
  gCellAttrs[1] = 0x20;
  ASSERT_EQ(SaveDmfFile(Path("new.dmf").c_str()), 1);
  const std::string fresh = ReadWholeFile(Path("new.dmf"));
  ASSERT_NE(fresh, old);
  RemoveFile(Path("new.dmf").c_str());

  // Header, two rows, attributes, line numbers, trailer marks and bottom:
  // seven writes, then the replace.
  const int kOperations = 8;
  for (int persistent = 1; persistent >= 0; persistent--) {
    for (int at = 0; at < kOperations; at++) {
      SCOPED_TRACE(testing::Message() << "operation " << at << (persistent ? ", disk full" : ", short write"));
      ASSERT_TRUE(WriteWholeFile(Path("w.dmf"), old));
      SetWriteFault(at, persistent);
      int result = SaveDmfFile(Path("w.dmf").c_str());
      SetWriteFault(-1, 0);
      EXPECT_EQ(gDmfFile, nullptr);
      int lost = persistent || at == kOperations - 1;
      EXPECT_EQ(result, lost ? 0 : 1);
      EXPECT_EQ(ReadWholeFile(Path("w.dmf")), lost ? old : fresh);
      EXPECT_EQ(ListFolder(folder_), (std::vector<std::string>{"old.dmf", "w.dmf"}));
    }
  }
  SetWriteFault(kOperations, 1);
  EXPECT_EQ(SaveDmfFile(Path("w.dmf").c_str()), 1);
  EXPECT_EQ(ReadWholeFile(Path("w.dmf")), fresh);
}

TEST_F(Dmf, HeightsAloneOfAFile) {
  DmfBytes grid = DmfBytes::Header(2, 2, 0.25, 0.01, 1, 0);
  for (int32_t v : {100, -5, 0, 2500}) grid.Put(v);
  grid.bytes += std::string(4, '\x07');
  grid.Put((int32_t)0).Put((int32_t)1).Put((int32_t)-100);
  ASSERT_TRUE(WriteWholeFile(Path("h.dmf"), grid.bytes));
  DmfBytes one = DmfBytes::Header(3, 1, 2.0, 0.0, 0, 1);
  one.Put(4.5f).Put((int32_t)0).Put((int32_t)1).Put(0.0f);
  ASSERT_TRUE(WriteWholeFile(Path("o.dmf"), one.bytes));

  float out[4] = {9, 9, 9, 9};
  double pitch = 0;
  ASSERT_NE(OpenDmfForRead(Path("h.dmf").c_str()), nullptr);
  EXPECT_EQ(ReadDmfHeights(2, 2, &pitch, out), 1);
  EXPECT_EQ(pitch, 0.25);
  const float expect[4] = {100 * 0.01f, -5 * 0.01f, 0.0f, 2500 * 0.01f};
  for (int i = 0; i < 4; i++) EXPECT_EQ(out[i], expect[i]) << i;
  EXPECT_EQ(ReadDmfHeights(4, 1, &pitch, out), 0);  // not the file's counts
  CloseDmfFile();

  for (float &v : out) v = 9;
  ASSERT_NE(OpenDmfForRead(Path("o.dmf").c_str()), nullptr);
  EXPECT_EQ(ReadDmfHeights(3, 1, &pitch, out), 1);
  EXPECT_EQ(pitch, 2.0);
  for (int i = 0; i < 3; i++) EXPECT_EQ(out[i], 4.5f);
  EXPECT_EQ(out[3], 9.0f);
  CloseDmfFile();
}

// The root of one half: sine and cosine of 45 degrees.
const double kHalfRoot = 0.70710678118654752;

TEST_F(Dmf, TiltedLoad) {
  struct Case {
    const char *name;
    int axis;
    double sin, cos;
    int nx, ny;            // file
    float heights[6];      // file, row 0 first
    int tx, ty;            // grid after the tilt
    double ox, oy, baseZ, topZ, maxX, maxY;
    float expect[6];
  } cases[] = {
      // (x, z) -> (z, -x): the 2 mm long block stands up, 1 wide and 2 deep.
      {"90 degrees about Y", 1, 1.0, 0.0, 3, 2, {1, 1, 1, 1, 1, 1}, 2, 2, 0.0, 0.0, -2.0, 0.0, 1.0, 1.0,
       {0, 0, 0, 0}},
      // (y, z) -> (-z, y): the block lies at Y -1 .. 0 and rises to 2.
      {"90 degrees about X", 0, 1.0, 0.0, 2, 3, {1, 1, 1, 1, 1, 1}, 2, 2, 0.0, -1.0, 0.0, 2.0, 1.0, 0.0,
       {2, 2, 2, 2}},
      {"no turn about Y", 1, 0.0, 1.0, 3, 2, {1, 3, 2, 0.5, 4, 1}, 3, 2, 0.0, 0.0, 0.0, 4.0, 2.0, 1.0,
       {1, 3, 2, 0.5, 4, 1}},
      {"no turn about X", 0, 0.0, 1.0, 3, 2, {1, 3, 2, 0.5, 4, 1}, 3, 2, 0.0, 0.0, 0.0, 4.0, 2.0, 1.0,
       {1, 3, 2, 0.5, 4, 1}},
      // (x, y) -> (-y, x): file row 1 becomes grid column 0, file column c
      // grid row c; every height stays.
      {"90 degrees about Z", 2, 1.0, 0.0, 3, 2, {1, 3, 2, 0.5, 4, 1}, 2, 3, -1.0, 0.0, 0.0, 4.0, 0.0, 2.0,
       {0.5, 1, 4, 3, 1, 2}},
      // h = 2x + 4y turned by 45 degrees (r = sin = cos): of the grid nodes
      // only (1 - r, 1) lies over the file; turned back it is (2r - 1/2,
      // 1/2), between the nodes, so h = 4r - 1 + 2. The others keep the
      // bottom.
      {"45 degrees about Z", 2, kHalfRoot, kHalfRoot, 2, 2, {0, 2, 4, 6}, 2, 2, -kHalfRoot, 0.0, 0.0, 6.0,
       1.0 - kHalfRoot, 1.0, {0, 0, 0, (float)(4.0 * kHalfRoot + 1.0)}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ResetDmfTestState();
    DmfBytes b = DmfBytes::Header(c.nx, c.ny, 1.0, 0.0, 0, 0);
    for (int i = 0; i < c.nx * c.ny; i++) b.Put(c.heights[i]);
    b.Put((int32_t)0).Put((int32_t)1).Put(0.0f);
    ASSERT_TRUE(WriteWholeFile(Path("tilt.dmf"), b.bytes));
    ASSERT_EQ(MakeBlock(4, 4, 1.0, 9.0, 0.0), 1);
    gLoadTilt = 1;
    gLoadTiltAxis = c.axis;
    gLoadTiltSin = c.sin;
    gLoadTiltCos = c.cos;

    ASSERT_EQ(LoadTiltedDmf(Path("tilt.dmf")), 1);
    EXPECT_EQ(gGridCountX, c.tx);
    EXPECT_EQ(gGridCountY, c.ty);
    EXPECT_EQ(gWorkState, WORK_STATE_MODIFIED);
    EXPECT_NEAR(gWorkOriginX, c.ox, 1e-12);
    EXPECT_NEAR(gWorkOriginY, c.oy, 1e-12);
    EXPECT_NEAR(gWorkBaseZ, c.baseZ, 1e-12);
    EXPECT_NEAR(gWorkBottomZ, c.baseZ, 1e-12);
    EXPECT_NEAR(gWorkTopZ, c.topZ, 1e-12);
    EXPECT_NEAR(gWorkMaxX, c.maxX, 1e-12);
    EXPECT_NEAR(gWorkMaxY, c.maxY, 1e-12);
    for (int i = 0; i < c.tx * c.ty; i++) EXPECT_NEAR(gHeights[i], c.expect[i], 1e-6) << i;
  }
}

TEST_F(Dmf, TiltedPlainBlockUsesItsCorners) {
  // A 3 x 3 plain block at height 2 over 0, turned about Y by 90 degrees:
  // (x, z) -> (z, -x) gives X 0 .. 2 and Z -2 .. 0.
  DmfBytes b = DmfBytes::Header(3, 3, 1.0, 0.0, 1, 1);
  b.Put(2.0f).Put((uint8_t)0x02).Put((int32_t)0).Put((int32_t)1).Put(0.0f);
  ASSERT_TRUE(WriteWholeFile(Path("pt.dmf"), b.bytes));
  ASSERT_EQ(MakeBlock(2, 2, 1.0, 9.0, 0.0), 1);
  gLoadTilt = 1;
  gLoadTiltAxis = 1;
  gLoadTiltSin = 1.0;
  gLoadTiltCos = 0.0;
  ASSERT_EQ(LoadTiltedDmf(Path("pt.dmf")), 1);
  EXPECT_EQ(gGridCountX, 3);
  EXPECT_EQ(gGridCountY, 3);
  EXPECT_NEAR(gWorkBaseZ, -2.0, 1e-12);
  EXPECT_NEAR(gWorkTopZ, 0.0, 1e-12);
  // The block's left face (x 0, z 0 .. 2) becomes the top at Z 0 over
  // X 0 .. 2.
  for (int i = 0; i < 9; i++) {
    EXPECT_NEAR(gHeights[i], 0.0f, 1e-6) << i;
    EXPECT_EQ(gCellAttrs[i], 0);
  }
}

// Plain blocks of 3 x 200000 nodes whose pitch (1e-300) is far below their
// coordinates: turned, their rows fall on one coordinate (with the block at
// Y 1000 about X, with the block at X 1000 about Z, the block at Y 0 with a
// height of 1 about X). They are refused at the scan rather than
// rasterised row by row into a grid of a few nodes.
TEST_F(Dmf, TiltedFileWhoseNodesCannotBeToldApartIsRefused) {
  struct Case {
    const char *name;
    int axis;
    double ox, oy;
    float height;
  } cases[] = {
      {"at Y 1000 about X", 0, 0.0, 1000.0, 0.0f},
      {"at X 1000 about Z", 2, 1000.0, 0.0, 0.0f},
      {"1 high about X", 0, 0.0, 0.0, 1.0f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ResetDmfTestState();
    DmfBytes b = DmfBytes::Header(3, 200000, 1e-300, 0.0, 0, 1, c.ox, c.oy);
    b.Put(c.height).Put((int32_t)0).Put((int32_t)1).Put(0.0f);
    ASSERT_TRUE(WriteWholeFile(Path("fine.dmf"), b.bytes));
    ASSERT_EQ(MakeBlock(3, 3, 1.0, 9.0, 0.0), 1);
    gLoadTilt = 1;
    gLoadTiltAxis = c.axis;
    gLoadTiltSin = 0.6;
    gLoadTiltCos = 0.8;
    EXPECT_EQ(LoadTiltedDmf(Path("fine.dmf")), DMF_BROKEN);
    ASSERT_EQ(CountRecordedMessageBoxes(), 1);
    EXPECT_STREQ(GetRecordedMessageBox(0)->text, "Broken Data?");
    ClearRecordedMessageBoxes();
    EXPECT_EQ(gGridCountX, 3);
    EXPECT_EQ(gGridCellCount, 9);
  }
}

// A DMF file of nx x ny nodes at level 0 whose node 1 (or whole block, form
// 1) stands at height and whose bottom is bottom, the others at 2; integer
// files (unit not 0) store 7 and a bottom of 0.
static std::string OneOddHeightDmf(int nx, int ny, double pitch, double unit, int32_t form, double originX,
                                   float height, float bottom) {
  DmfBytes b = DmfBytes::Header(nx, ny, pitch, unit, 0, form, originX);
  for (int i = 0; i < (form == 1 ? 1 : nx * ny); i++) {
    if (unit != 0.0)
      b.Put((int32_t)7);
    else
      b.Put(form == 1 || i == 1 ? height : 2.0f);
  }
  b.Put((int32_t)0).Put((int32_t)1);
  if (unit != 0.0)
    b.Put((int32_t)0);
  else
    b.Put(bottom);
  return b.bytes;
}

// A work no machine holds is a damaged file too: heights, a bottom, an origin
// or a far corner past 999999 mm (a run would step through a work 10^38 mm
// tall for ever), for every reader; the limit itself is still a work.
TEST_F(Dmf, WorksBeyondAnyMachineAreRefusedByEveryReader) {
  struct Case {
    const char *name;
    double originX, pitch, unit;
    float height, bottom;  // of node 1 (of 3 x 2), the others 2; integer files store 7
    int straight, heights;  // results of the loads and of the heights reader
  } cases[] = {
      {"heights of 3e38", 0, 1, 0, 3e38f, 0, DMF_BROKEN, DMF_BROKEN},
      {"heights of -3e38", 0, 1, 0, -3e38f, 0, DMF_BROKEN, DMF_BROKEN},
      {"a height of 1000000", 0, 1, 0, 1e6f, 0, DMF_BROKEN, DMF_BROKEN},
      {"a bottom of -1e30", 0, 1, 0, 1, -1e30f, DMF_BROKEN, 1},
      {"integer heights of 7e6", 0, 1, 1e6, 1, 0, DMF_BROKEN, DMF_BROKEN},
      // A pitch that keeps the nodes apart at 10^48.
      {"an origin at 1e48", 1e48, 1e37, 0, 1, 0, DMF_BROKEN, DMF_BROKEN},
      {"a far corner at 1200000", 0, 6e5, 0, 1, 0, DMF_BROKEN, DMF_BROKEN},
      {"heights and bottom at the limit", 0, 1, 0, 999999.0f, -999999.0f, 1, 1},
      {"a far corner at the limit", 999997, 1, 0, 1, 0, 1, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ResetDmfTestState();
    ASSERT_TRUE(
        WriteWholeFile(Path("far.dmf"), OneOddHeightDmf(3, 2, c.pitch, c.unit, 0, c.originX, c.height, c.bottom)));

    ASSERT_EQ(MakeBlock(2, 2, 1.0, 9.0, 0.0), 1);
    EXPECT_EQ(LoadDmf(Path("far.dmf")), c.straight);
    gLoadTilt = 1;
    gLoadTiltAxis = 1;
    gLoadTiltCos = 1.0;
    EXPECT_EQ(LoadTiltedDmf(Path("far.dmf")), c.straight);
    gLoadTilt = 0;
    float out[6];
    double pitch;
    ASSERT_NE(OpenDmfForRead(Path("far.dmf").c_str()), nullptr);
    EXPECT_EQ(ReadDmfHeights(3, 2, &pitch, out), c.heights);
    CloseDmfFile();
    int refusals = (c.straight != 1) * 2 + (c.heights != 1);
    ASSERT_EQ(CountRecordedMessageBoxes(), refusals);
    for (int i = 0; i < refusals; i++) EXPECT_STREQ(GetRecordedMessageBox(i)->text, "Broken Data?");
    ClearRecordedMessageBoxes();
  }
}

// Heights that are no finite number mark a damaged file, whichever reader
// meets them: NaN in a float grid, an infinite bottom, integer heights whose
// unit carries them past float, a plain block of NaN.
TEST_F(Dmf, HeightsThatAreNoNumberAreRefusedByEveryReader) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char *name;
    double unit;
    int32_t form;
    float height, bottom;  // height of node 1 (float files) or of the block
  } cases[] = {
      {"NaN height", 0.0, 0, nan, 0.0f},
      {"infinite height", 0.0, 0, -inf, 0.0f},
      {"infinite bottom", 0.0, 0, 1.0f, inf},
      {"integer heights past float", 1e300, 0, 1.0f, 0.0f},
      {"plain block of NaN", 0.0, 1, nan, 0.0f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ResetDmfTestState();
    ASSERT_TRUE(WriteWholeFile(Path("n.dmf"), OneOddHeightDmf(2, 2, 1.0, c.unit, c.form, 0.0, c.height, c.bottom)));

    ASSERT_EQ(MakeBlock(2, 2, 1.0, 9.0, 0.0), 1);
    EXPECT_EQ(LoadDmf(Path("n.dmf")), DMF_BROKEN);
    gLoadTilt = 1;
    gLoadTiltAxis = 1;
    gLoadTiltCos = 1.0;
    EXPECT_EQ(LoadTiltedDmf(Path("n.dmf")), DMF_BROKEN);
    gLoadTilt = 0;
    float out[4];
    double pitch;
    ASSERT_NE(OpenDmfForRead(Path("n.dmf").c_str()), nullptr);
    // The bottom is no part of what the heights reader takes.
    EXPECT_EQ(ReadDmfHeights(2, 2, &pitch, out), std::isfinite(c.bottom) ? DMF_BROKEN : 1);
    CloseDmfFile();
    ASSERT_GE(CountRecordedMessageBoxes(), 2);
    for (int i = 0; i < CountRecordedMessageBoxes(); i++)
      EXPECT_STREQ(GetRecordedMessageBox(i)->text, "Broken Data?");
    ClearRecordedMessageBoxes();
  }
}
