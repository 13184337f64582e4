// Word readers: scaling of numbers without a decimal point, positions, and
// the conversion to whole NC units.
#include "nc/nc_words.h"

#include <string>

#include "defs/tool_table.h"
#include "nc_test_support.h"

// Each test hands a literal NC block to a reader and checks both the value and the index left in
// `pos`, which goes in as 1, just past the address letter at 0. The scale and the decimal point
// mode are globals, so a test sets them before the call, and the fixture resets the controller
// state around each test. Rounding, comment skipping and tool lookup are checked the same way, on
// literal input.
class NcWords : public NcReadingTest {};

// Without a point the number is divided by the units per mm, so -25 at 10000 gives -0.0025; a
// written point or mode 3 takes it as it stands. The end index also passes blanks: in "X150 (c)"
// it is 5, the bracket, not 4.
TEST_F(NcWords, CoordinateScaling) {
  struct Case {
    int units, mode;
    const char *block;
    double value;
    int end;
  } cases[] = {
      {1000, 0, "X1000Y2\n", 1.0, 5},     {1000, 0, "X1.\n", 1.0, 3},
      {1000, 3, "X1000\n", 1000.0, 5},    {10000, 0, "X-25\n", -0.0025, 4},
      {100, 1, "X150 (c)\n", 1.5, 5},     {1000, 0, "X2.5(c)\n", 2.5, 4},
  };
  for (const Case &c : cases) {
    gUnitsPerMm = c.units;
    gDecimalPointMode = c.mode;
    int32_t pos = 1;
    double v;
    ReadCoordinateWord(&pos, c.block, &v);
    EXPECT_DOUBLE_EQ(v, c.value) << c.block;
    EXPECT_EQ(pos, c.end) << c.block;
  }
}

// Mode 3 tells the first two readers apart: P1000 still gives 1.0, while Q2500 stays 2500.
TEST_F(NcWords, RealReadersThatKeepThePosition) {
  struct Case {
    int which, mode;
    const char *block;
    double value;
  } cases[] = {
      {0, 0, "P1000\n", 1.0}, {0, 3, "P1000\n", 1.0},   {0, 0, "P1.5\n", 1.5},
      {1, 0, "Q2500\n", 2.5}, {1, 3, "Q2500\n", 2500}, {2, 0, "R45000\n", 45.0},
      {2, 0, "R4.5\n", 4.5},  {3, 0, "F300\n", 300},
  };
  for (const Case &c : cases) {
    gDecimalPointMode = c.mode;
    int32_t pos = 1;
    double v = -1;
    if (c.which == 0) ReadRealWordMilli(&pos, c.block, &v);
    if (c.which == 1) ReadRealWordMode(&pos, c.block, &v);
    if (c.which == 2) ReadRealWordDivided(&pos, c.block, 1000, &v);
    if (c.which == 3) ReadPlainRealWord(&pos, c.block, &v);
    EXPECT_DOUBLE_EQ(v, c.value) << c.which << " " << c.block;
    // The first three readers must leave `pos` alone, so the caller has to move past the number
    // itself; the plain reader's position is not checked here.
    if (c.which < 3) {
      EXPECT_EQ(pos, 1);
    }
  }
}

TEST_F(NcWords, IntWordPositions) {
  const char *block = "M3S1000\n";
  int32_t pos = 1, v;
  ReadIntWord(&pos, block, &v);
  EXPECT_EQ(v, 3);
  EXPECT_EQ(pos, 2);
  // An M word without a number ends the block.
  const char *bare = "MX10\n";
  pos = 1;
  ReadIntWord(&pos, bare, &v);
  // Index 5 is one past the newline at 4, so X10 is not read as a word of its own.
  EXPECT_EQ(pos, 5);
}

TEST_F(NcWords, LongNumberTextIsCut) {
  std::string block = "X" + std::string(200, '1') + "\n";
  int32_t pos = 1;
  double v;
  gDecimalPointMode = 3;
  ReadCoordinateWord(&pos, block.c_str(), &v);
  EXPECT_EQ(pos, 201);
  // The bounds fit 78 or 79 ones (1.1e77 or 1.1e78), where all 200 would give about 1e199. The
  // position still passes every digit, so the cut-off rest is not read as another word.
  EXPECT_GT(v, 1e77);
  EXPECT_LT(v, 2e78);
}

TEST_F(NcWords, ToNcUnitsRoundsHalfAwayFromZero) {
  const double in[] = {0.00049, 0.0005, -0.0005, 0.0, -0.00049, 1.2345};
  const int out[] = {0, 1, -1, 0, 0, 1235};
  for (int i = 0; i < 6; i++) EXPECT_EQ(ToNcUnits(in[i]), out[i]) << in[i];
  gUnitsPerMm = 10000;
  // 1e9 mm at 10000 units is 1e13, beyond 32 bits, and has to stop at the largest value instead of
  // wrapping.
  EXPECT_EQ(ToNcUnits(1e9), INT32_MAX);
}

TEST_F(NcWords, CommentsAndBlanks) {
  int32_t pos = 0;
  SkipComment(&pos, "(abc)X1\n");
  EXPECT_EQ(pos, 5);
  pos = 0;
  SkipComment(&pos, "(open\n");
  // An unclosed comment runs through the newline to the end of the text.
  EXPECT_EQ(pos, 6);
  const char *t = "T \t(N)";
  EXPECT_EQ(FindNextNonBlank(t, '('), t + 3);
  // Only the first non-blank after the starting character counts; here that is the bracket, so the
  // N behind it is not found.
  EXPECT_EQ(FindNextNonBlank(t, 'N'), nullptr);
}

TEST_F(NcWords, ToolByName) {
  // The fixture's `ResetAll` makes no call for the tool tables, so the test clears them itself
  // before and after.
  ResetToolTableState();
  gMaxMagazine = 3;
  ASSERT_EQ(AllocateToolTables(), 1);
  gToolRecords[1].defined = 1;
  gToolRecords[1].name = strdup("END MILL 10A");
  gToolRecords[2].defined = 0;
  gToolRecords[2].name = strdup("END MILL 10");
  gToolRecords[3].defined = 1;
  gToolRecords[3].name = strdup("end mill 10");
  // Record 1 is longer and record 2 is not defined, which leaves record 3, equal but for case. A
  // mere beginning of a name gives 0, no tool.
  EXPECT_EQ(FindToolByName("END MILL 10", 11), 3);
  EXPECT_EQ(FindToolByName("END MILL 1", 10), 0);
  ResetToolTableState();
}

// A Japanese shop's tool names: a trail byte is no letter, so names that
// differ only in a trail byte 0x41 / 0x61 are different tools.
TEST_F(NcWords, ToolByJapaneseName) {
  ResetToolTableState();
  gMaxMagazine = 2;
  ASSERT_EQ(AllocateToolTables(), 1);
  gToolRecords[1].defined = 1;
  gToolRecords[1].name = strdup("\x83\x41R5");  // "アR5"
  gToolRecords[2].defined = 1;
  gToolRecords[2].name = strdup("\x83\x61R5");  // "ヂR5"
  EXPECT_EQ(FindToolByName("\x83\x61R5", 4), 2);
  // The single-byte r still matches R, but folding the trail byte 0x61 to 0x41 as well would make
  // both names equal.
  EXPECT_EQ(FindToolByName("\x83\x61r5", 4), 2);
  EXPECT_EQ(FindToolByName("\x83\x41r5", 4), 1);
  ResetToolTableState();
}
