// REPLACE, CODE CHECK, block skip and the stop test.
#include "nc/block_filter.h"

#include <string>

#include "nc_test_support.h"
#include "port/port.h"

class BlockFilter : public NcReadingTest {
 protected:
  std::string Replace(const std::string &line) {
    char text[BLOCK_TEXT_SIZE] = {};
    strcpy(text, line.c_str());
    int32_t n = (int32_t)line.size();
    ApplyReplaceRules(&n, text);
    EXPECT_EQ(n, (int32_t)strlen(text));
    return text;
  }
};

TEST_F(BlockFilter, ReplaceRules) {
  ReadController("REPLACE \"AB\" \"X\"\nREPLACE 'g10' 'G11Q'\nREPLACE \"#\" \"\"\n");
  struct Case {
    const char *in, *out;
  } cases[] = {
      {"ABAB\n", "XAB\n"},  // the scan resumes one character after a hit
      {"abab\n", "Xab\n"},  // matching ignores case; the rest stays as written
      {"G10 P1\n", "G11Q P1\n"},
      {"X#1Y#2\n", "X1Y2\n"},
      {"ABCAB\n", "XCX\n"},
  };
  for (const Case &c : cases) EXPECT_EQ(Replace(c.in), c.out) << c.in;
}

// Shift-JIS text: a double-byte character compares whole and exactly, and no
// rule starts on its second byte. "Ｘ" is 82 77, "８" 82 57 (77 and 57 are w
// and W), "（" 81 69, "！" 81 49, "ア" 83 41 (41 is A).
TEST_F(BlockFilter, ReplaceKeepsDoubleByteCharactersWhole) {
  if (!IsLeadByte(0x82)) GTEST_SKIP() << "the system code page has no double-byte characters";
  ReadController("REPLACE \"\x82\x77\" \"X\"\nREPLACE \"\x81\x69\" \"(\"\nREPLACE \"A\" \"B\"\n");
  struct Case {
    const char *in, *out;
  } cases[] = {
      {"\x82\x77\x31\x30.\n", "X10.\n"},
      {"G01 \x82\x57.\n", "G01 \x82\x57.\n"},
      {"\x81\x69\x92\x8D\x88\xD3\x81\x49)\n", "(\x92\x8D\x88\xD3\x81\x49)\n"},
      {"(\x83\x41) A\n", "(\x83\x41) B\n"},
      // The character that follows a hit is a whole double-byte character.
      {"A\x83\x41\x41\n", "B\x83\x41\x42\n"},
  };
  for (const Case &c : cases) EXPECT_EQ(Replace(c.in), c.out) << c.in;
}

TEST_F(BlockFilter, ReplaceNeverOverrunsTheBlock) {
  ReadController("REPLACE \"A\" \"BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB\"\n");
  std::string line;
  for (int i = 0; i < 40; i++) line += "A ";
  line += "\n";
  std::string out = Replace(line);
  EXPECT_LE(out.size(), (size_t)BLOCK_TEXT_SIZE - 2);
  // Whole replacements only: each A either stays or became the full text.
  EXPECT_EQ(out.back(), '\n');
  EXPECT_NE(out.find("BBBBB"), std::string::npos);
}

TEST_F(BlockFilter, CodeCheck) {
  ReadController("CODE CHECK YES\nCHECK CHAR \"GXYZNM.-()\"\n");
  struct Case {
    const char *text;
    int error, column;
    char c;
  } cases[] = {
      {"X1.2.3\n", 5, 5, '.'},  {"X1.2Y3.4\n", 0, 0, 0}, {"X1.2y3.4\n", 4, 5, 'y'},
      {"G01(any text.1.2)X1\n", 0, 0, 0}, {"G01 X1\r\n", 4, 4, ' '}, {"N10G1F100\n", 4, 6, 'F'},
      // The DOS end mark an editor leaves last (shown by none) belongs to
      // the file, not to a block; inside a block it is a character.
      {"\x1A\n", 0, 0, 0}, {"M30\x1A\n", 0, 0, 0}, {"X1\x1AY2\n", 4, 3, '\x1A'},
  };
  for (const Case &c : cases) {
    gNcErrorCode = 0;
    int32_t column = 0;
    EXPECT_EQ(CheckBlockCharacters(c.text, &column), c.error ? 1 : 0) << c.text;
    EXPECT_EQ(gNcErrorCode, c.error) << c.text;
    if (c.error) {
      EXPECT_EQ(column, c.column) << c.text;
      EXPECT_EQ(gNcErrorColumn, c.column) << c.text;
      EXPECT_EQ(gNcErrorChar, c.c) << c.text;
    }
  }
  // Lower-case letters do not reset the decimal-point count.
  ReadController("CHECK CHAR \"\"\n");
  int32_t column = 0;
  EXPECT_EQ(CheckBlockCharacters("X1.2y3.4\n", &column), 1);
  EXPECT_EQ(gNcErrorCode, 5);
  EXPECT_EQ(column, 7);
  // A comment starts at a checked "(".
  ReadController("CHECK CHAR \"GX.\"\n");
  EXPECT_EQ(CheckBlockCharacters("G1(X)\n", &column), 1);
  EXPECT_EQ(gNcErrorCode, 4);
  EXPECT_EQ(column, 3);
}

TEST_F(BlockFilter, BlockSkip) {
  struct Case {
    const char *switches, *block;
    int skipped;
  } cases[] = {
      {"3", "/3 G01 X1\n", 1}, {"1", "/3 G01 X1\n", 0}, {"1", "/ G01\n", 1},
      {"1", "/0 G01\n", 1},    {"2", "/ G01\n", 0},     {"1", "G01 /1\n", 0},
  };
  for (const Case &c : cases) {
    ReadController(std::string("OPTIONAL BLOCK SKIP ") + c.switches + "\n");
    strcpy(gBlockText, c.block);
    EXPECT_EQ(IsBlockSkipped(), c.skipped) << c.switches << " " << c.block;
  }
}

TEST_F(BlockFilter, StopOptions) {
  struct Case {
    const char *option, *block;
    int stop;
  } cases[] = {
      {"NORMAL", "M0\n", 1},        {"NORMAL", "M00\n", 1},     {"NORMAL", "M01\n", 0},
      {"NORMAL", "M03\n", 0},       {"NORMAL", "(M0)\n", 0},    {"NORMAL", "M0 (M3)\n", 1},
      {"NORMAL", "M3 M0\n", 1},     {"M01", "M01\n", 1},        {"M01", "M1\n", 1},
      {"M01", "M00\n", 1},          {"M01", "M02\n", 0},        {"SINGLE", "G01 X1\n", 1},
      {"NONE", "M0\n", 0},          {"DEFINE", "T1 M06\n", 1},  {"DEFINE", "T1 M6\n", 0},
  };
  for (const Case &c : cases) {
    ReadController(std::string("STOP OPTION ") + c.option + "\nSTOP CHARACTER = M06\n");
    EXPECT_EQ(IsStopBlock(c.block), c.stop) << c.option << " " << c.block;
  }
  // A Sinumerik comment after ";" holds no M word ("ZMIN" is no M0).
  ReadController("PRODUCT SIEMENS\nSTOP OPTION M01\n");
  EXPECT_EQ(IsStopBlock("G01 X1 M3 ; ZMIN=-1\n"), 0);
  EXPECT_EQ(IsStopBlock("M01 ; check the part\n"), 1);
  // The stop key stops exactly the next block.
  ReadController("STOP OPTION NONE\n");
  gStopRequest = 1;
  EXPECT_EQ(IsStopBlock("G01 X1\n"), 1);
  EXPECT_EQ(IsStopBlock("G01 X2\n"), 0);
}

TEST_F(BlockFilter, StopTestReadsTheBufferedBlockWithPreRead) {
  ReadController("STOP OPTION NORMAL\nPRE READ 3\n");
  strcpy(gBlockText, "G01 X1\n");
  PushPreReadBlock();
  strcpy(gBlockText, "M0\n");
  PushPreReadBlock();
  gPreReadBuffer.pos = 0;
  EXPECT_EQ(IsStopAtCurrentBlock(), 0);
  gPreReadBuffer.pos = 1;
  strcpy(gBlockText, "G01 X1\n");
  EXPECT_EQ(IsStopAtCurrentBlock(), 1);
}
