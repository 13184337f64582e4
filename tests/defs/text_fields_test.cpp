// Field readers and path functions of definition-file lines.
#include "defs/text_fields.h"

#include <cstdlib>
#include <cstring>

#include "defs/arbor_reader.h"
#include "defs/tool_table.h"
#include "test_support.h"

TEST(FieldReaders, NumbersSigns) {
  const char *line = "=  -1.5e2,3\n";
  int pos = 0;
  float v = 99;
  ReadFloatField(&pos, line, &v);
  EXPECT_FLOAT_EQ(v, -150.0f);
  EXPECT_EQ(pos, 3);
  // A second read stays at the same number.
  ReadFloatField(&pos, line, &v);
  EXPECT_FLOAT_EQ(v, -150.0f);
  ReadNextFloatField(&pos, line, &v);
  EXPECT_FLOAT_EQ(v, 3.0f);
  EXPECT_EQ(pos, 10);
  // No further comma: 0 and the position stays.
  ReadNextFloatField(&pos, line, &v);
  EXPECT_FLOAT_EQ(v, 0.0f);
  EXPECT_EQ(pos, 10);
}

TEST(FieldReaders, TableOfSingleValues) {
  struct Case {
    const char *line;
    int start;
    double value;
    int position;
  } cases[] = {
      {"+7\n", 0, 7, 1},              // "+" is skipped as an ordinary character
      {"KEY\n", 3, 0, 3},             // nothing behind the key: the newline, 0
      {"KEY", 3, 0, 3},               // no newline either: position left
      {"ABC .5;x\n", 3, 0.5, 4},      // "." starts a number
      {"X = 12.25mm\n", 1, 12.25, 4}, // conversion stops at the unit
      {"Z", 9, 0, 9},                 // a kept position past the end reads nothing
  };
  for (const Case &c : cases) {
    int pos = c.start;
    double d = -1;
    ReadDoubleField(&pos, c.line, &d);
    EXPECT_DOUBLE_EQ(d, c.value) << c.line;
    if (c.start <= (int)strlen(c.line)) {
      EXPECT_EQ(pos, c.position) << c.line;
    }
  }
}

TEST(FieldReaders, SemicolonSecondValue) {
  struct Case {
    const char *line;
    float value;
    int position;
  } cases[] = {
      {"30;2,45\n", 2, 3},
      {"30,45;2\n", 0, 0},  // a comma stands before the number behind ";"
      {"10;12\n", 12, 3},
      {"10\n", 0, 0},
  };
  for (const Case &c : cases) {
    int pos = 0;
    float v = -1;
    ReadSemicolonFloat(&pos, c.line, &v);
    EXPECT_FLOAT_EQ(v, c.value) << c.line;
    EXPECT_EQ(pos, c.position) << c.line;
  }
}

TEST(FieldReaders, SkipSeparators) {
  int pos = 0;
  SkipBlanksAndEquals(&pos, " = \t5");
  EXPECT_EQ(pos, 3);  // the tab stops it
  pos = 0;
  SkipFieldSeparators(&pos, " =\t\x81\x40" "5");
  EXPECT_EQ(pos, 5);
  pos = 0;
  SkipFieldSeparators(&pos, "\x81\x41");  // another double-byte character is not a blank
  EXPECT_EQ(pos, 0);
}

TEST(FieldReaders, QuotedNames) {
  char *name = strdup("old");
  int pos = 0;
  ReadQuotedName(&pos, "NAME \"End mill\" x\n", &name);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "End mill");
  EXPECT_EQ(pos, 14);

  pos = 0;
  ReadQuotedName(&pos, "NAME none\n", &name);
  EXPECT_EQ(name, nullptr);
  EXPECT_EQ(pos, 4);

  pos = 0;
  ReadQuotedName(&pos, "NAME \"open end\n", &name);
  EXPECT_EQ(name, nullptr);
  EXPECT_EQ(pos, 10);  // the blank after the opening quote's word

  pos = 5;
  ReadQuotedName(&pos, "NAME \"\"\n", &name);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "");
  free(name);
}

TEST(PathFunctions, JoinPath) {
  struct Case {
    const char *dir, *name, *result;
  } cases[] = {
      {"C:\\DATA", "atc.ttl", "C:\\DATA\\atc.ttl"},
      {"C:\\DATA\\", "atc.ttl", "C:\\DATA\\atc.ttl"},
      {"", "atc.ttl", "atc.ttl"},
      // "工具表" in Shift-JIS ends in the trail byte 0x5C.
      {"C:\\\x8D\x48\x8B\xEF\x95\x5C", "atc.ttl", "C:\\\x8D\x48\x8B\xEF\x95\x5C\\atc.ttl"},
      {"C:\\\x95\x5C\\", "atc.ttl", "C:\\\x95\x5C\\atc.ttl"},
  };
  for (const Case &c : cases) {
    char out[64];
    EXPECT_EQ(JoinPath(c.dir, c.name, out, sizeof out), 1);
    EXPECT_STREQ(out, c.result);
  }
  char small[10];
  EXPECT_EQ(JoinPath("C:\\DATA", "atc.ttl", small, sizeof small), 0);
  EXPECT_STREQ(small, "");
  char exact[16];  // "C:\DATA\atc.ttl" is 15 bytes and its terminator
  EXPECT_EQ(JoinPath("C:\\DATA", "atc.ttl", exact, sizeof exact), 1);
}

TEST(PathFunctions, FindLastCharDbcsSkipsTrailBytes) {
  const char text[] = "\x95\x5C" "a\\b";  // 表 (95 5C), a, \, b
  const char *p = FindLastCharDbcs(text, '\\');
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p - text, 3);
  EXPECT_EQ(FindLastCharDbcs("\x95\x5C", '\\'), nullptr);
  // A lead byte before the terminator ends the scan.
  const char tail[] = "a\\\x95";
  EXPECT_EQ(FindLastCharDbcs(tail, '\\'), tail + 1);
  EXPECT_EQ(FindLastCharDbcs("abc", '\\'), nullptr);
}

TEST(PathFunctions, FormatStringIsBounded) {
  char buf[8];
  EXPECT_EQ(FormatString(buf, sizeof buf, "=%6.2f", 3.14159), 7);
  EXPECT_STREQ(buf, "=  3.14");
  EXPECT_EQ(FormatString(buf, 5, "%10.3f", 1.0), 4);
  EXPECT_STREQ(buf, "    ");
}

class FileFunctions : public ScratchFolderTest {};

TEST_F(FileFunctions, GetLongPathUsesListedNames) {
  MakeFolder(Path("LongFolderName"));
  ASSERT_TRUE(WriteWholeFile(Path("LongFolderName\\Data File.txt"), "x"));
  std::string asked = folder_ + "\\longfoldername\\data file.txt";
  char out[1024];
  ASSERT_EQ(GetLongPath(asked.c_str(), out, sizeof out), 1);
  std::string want = folder_ + "\\LongFolderName\\Data File.txt";
  EXPECT_STREQ(out, want.c_str());

  // Too small a capacity: failure, buffer untouched.
  char small[8];
  memcpy(small, "keep me", 8);
  EXPECT_EQ(GetLongPath(asked.c_str(), small, sizeof small), 0);
  EXPECT_STREQ(small, "keep me");

  EXPECT_EQ(GetLongPath(Path("missing.txt").c_str(), out, sizeof out), 0);
}

TEST_F(FileFunctions, GetLongPathOfBareName) {
  ASSERT_TRUE(WriteWholeFile(Path("plain.txt"), "x"));
  char out[64];
  ASSERT_EQ(GetLongPath("plain.txt", out, sizeof out), 1);
  EXPECT_STREQ(out, "plain.txt");
}

TEST_F(FileFunctions, ResolveDataFilePathOrder) {
  MakeFolder(Path("dir"));
  ASSERT_TRUE(WriteWholeFile(Path("dir\\a.atl"), "x"));
  ASSERT_TRUE(WriteWholeFile(Path("b.atl"), "x"));
  char out[1024];
  ASSERT_EQ(ResolveDataFilePath(Path("dir").c_str(), "a.atl", out, sizeof out), 1);
  EXPECT_EQ(std::string(out), Path("dir\\a.atl"));
  // Not in the directory: the current folder's.
  ASSERT_EQ(ResolveDataFilePath(Path("dir").c_str(), "b.atl", out, sizeof out), 1);
  EXPECT_EQ(std::string(out), Path("b.atl"));
  // Nowhere: the program folder's, untested.
  strcpy(gProgramDir, "C:\\PROG\\");
  ASSERT_EQ(ResolveDataFilePath(Path("dir").c_str(), "c.atl", out, sizeof out), 1);
  EXPECT_STREQ(out, "C:\\PROG\\c.atl");
  gProgramDir[0] = 0;
  // A name with "\" is made absolute and not tested.
  ASSERT_EQ(ResolveDataFilePath("", "sub\\x.atl", out, sizeof out), 1);
  EXPECT_EQ(std::string(out), Path("sub\\x.atl"));
  char small[4];
  EXPECT_EQ(ResolveDataFilePath("", "sub\\x.atl", small, sizeof small), 0);
}

// Shift-JIS names whose second byte is 0x5C ("表" is 0x95 0x5C) are bare
// names: looked for in the data folders, not made absolute.
TEST_F(FileFunctions, TrailByteBackslashIsNoFolder) {
  const char *bare = "\x95\x5C.ttl";
  EXPECT_EQ(HasFolderPart(bare), 0);
  EXPECT_EQ(HasFolderPart("sub\\\x95\x5C.ttl"), 1);

  char out[1024];
  strcpy(gProgramDir, "C:\\PROG\\");
  ASSERT_EQ(ResolveDataFilePath(Path("dir").c_str(), bare, out, sizeof out), 1);
  EXPECT_STREQ(out, "C:\\PROG\\\x95\x5C.ttl");
  gProgramDir[0] = 0;
  // Not found where it was looked for: the name as written is told.
  EXPECT_STREQ(ChooseUnreadFileName(bare, "C:\\PROG\\\x95\x5C.ttl"), bare);

  // An arbor file of such a name lives beside the tool table.
  char saved[sizeof gToolTablePath];
  memcpy(saved, gToolTablePath, sizeof saved);
  strcpy(gToolTablePath, "C:\\TOOLS\\atc.ttl");
  char name[260] = "\x95\x5C.atl";
  ArborRecord arbor{};
  ReadArborFile(name, sizeof name, &arbor);
  EXPECT_STREQ(name, "C:\\TOOLS\\\x95\x5C.atl");
  EXPECT_EQ(arbor.present, 0);
  memcpy(gToolTablePath, saved, sizeof saved);
}
