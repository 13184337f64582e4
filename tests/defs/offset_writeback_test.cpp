// Writing the offset memories back into the controller file: which lines
// are replaced, dropped, kept and appended, the line ends and long lines
// kept byte for byte, the ".bak" copy, the stored file time, and saves that
// fail (the file always stays whole).
#include "defs/offset_writeback.h"

#include <cstring>
#include <string>

#include "defs/controller.h"
#include "test_support.h"

namespace {

class OffsetWriteBack : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetControllerState();
    strcpy(gControllerFilePath, "test.ctl");
  }
  void TearDown() override {
    ResetControllerState();
    ScratchFolderTest::TearDown();
  }
};

struct ToolCase {
  const char *what;
  int type;  // gOffsetMemoryType
  int kind;  // 0 D, 1 H
  const char *before;
  // Table values set before the save: {n, geometry, wear} for D and H.
  struct Entry {
    int n;
    float geom, wear;
  } d[2], h[2];
  const char *after;
};

TEST_F(OffsetWriteBack, ToolOffsetLines) {
  const ToolCase cases[] = {
      {"type C replaces with geometry and wear, in the file's line ends", 3, 0,
       "NAME(MAX20)=TEST\r\n; our shop's mill\r\nMEMORY D05= 1.0,0.2\r\nMEMORY H05= 50.0\r\n",
       {{5, 4.0f, 0}},
       {{5, 9.0f, 0}},
       "NAME(MAX20)=TEST\r\n; our shop's mill\r\nMEMORY D05= 4.000000,0.000000\r\nMEMORY H05= 50.0\r\n"},
      {"type A writes the geometry alone", 1, 0, "MEMORY D05=1\n", {{5, 4.0f, 0.1f}}, {}, "MEMORY D05= 4.000000\n"},
      {"type A drops an emptied entry", 1, 0, "A\nMEMORY D05=1.0\nB\n", {{5, 0, 0.3f}}, {}, "A\nB\n"},
      {"type B keeps an entry with wear only", 2, 0, "MEMORY D05=1.0\n", {{5, 0, 0.5f}}, {},
       "MEMORY D05= 0.000000,0.500000\n"},
      {"an H save leaves the D lines", 3, 1, "MEMORY D05=1.0\nMEMORY H05=2.0\n", {{5, 9.0f, 0}}, {{5, 3.0f, 0.25f}},
       "MEMORY D05=1.0\nMEMORY H05= 3.000000,0.250000\n"},
      {"the key and letter in any case, blanks and = before the entry", 3, 0, "memory = d5 = 1\n", {{5, 2.5f, 0}},
       {}, "MEMORY D05= 2.500000,0.000000\n"},
      {"entries outside the table are kept as they are", 3, 0, "MEMORY D1000=5\nMEMORY D-5=1\n", {}, {},
       "MEMORY D1000=5\nMEMORY D-5=1\n"},
      {"the short form stays and the entry is appended", 1, 0, "D05=1.0\n", {{5, 4.0f, 0}}, {},
       "D05=1.0\nMEMORY D05= 4.000000\n"},
      // The reader takes an entry's last line: after a short form the value
      // must come last, also when it is emptied, and a "MEMORY" line of the
      // entry before or after the short form goes.
      {"an emptied entry with a short form is written as 0", 3, 1, "H02=135.5\nMEMORY H02=135.5,0\n", {}, {},
       "H02=135.5\nMEMORY H02= 0.000000,0.000000\n"},
      {"a short form after the memory line is outvoted", 1, 0, "MEMORY D05=1\nD5=7\nX\n", {{5, 3.0f, 0}}, {},
       "D5=7\nX\nMEMORY D05= 3.000000\n"},
      {"a short form of the other letter changes nothing", 1, 0, "H05=7\nMEMORY D05=1\n", {}, {}, "H05=7\n"},
      {"appended in increasing order, three digits as they are", 1, 0, "UNIT 1/1000\n",
       {{100, 1.5f, 0}, {7, -2.0f, 0}}, {}, "UNIT 1/1000\nMEMORY D07= -2.000000\nMEMORY D100= 1.500000\n"},
      {"a last line without its newline is ended before the new one", 1, 0, "A\r\nRIGID TAP=ON", {{3, 1.0f, 0}}, {},
       "A\r\nRIGID TAP=ON\r\nMEMORY D03= 1.000000\r\n"},
      {"a file without any newline gets CR LF", 1, 0, "RIGID TAP=ON", {{3, 1.0f, 0}}, {},
       "RIGID TAP=ON\r\nMEMORY D03= 1.000000\r\n"},
      {"nothing to write keeps a last line without its newline", 1, 0, "A\nB", {}, {}, "A\nB"},
      // A UTF-8 mark stays in front; the first line behind it is judged
      // like any other, as the reader reads it.
      {"a first line behind a UTF-8 mark is replaced", 1, 0, "\xEF\xBB\xBFMEMORY D05=1\r\nX\r\n", {{5, 3.0f, 0}},
       {}, "\xEF\xBB\xBFMEMORY D05= 3.000000\r\nX\r\n"},
      {"a first line behind a UTF-8 mark is dropped when emptied", 1, 0, "\xEF\xBB\xBFMEMORY D05=1\nX\n", {}, {},
       "\xEF\xBB\xBFX\n"},
      {"every line of an entry takes the value", 1, 0, "MEMORY D5=1\nX\nMEMORY D05=2\n", {{5, 3.0f, 0}}, {},
       "MEMORY D05= 3.000000\nX\nMEMORY D05= 3.000000\n"},
      // A DOS end mark (1A) ends the file for the reader's text stream: new
      // lines go before it, and what stands behind it is kept.
      {"new entries go before an end mark", 1, 0, "A\r\nMEMORY D05=1\r\n\x1A", {{5, 3.0f, 0}, {7, 2.0f, 0}}, {},
       "A\r\nMEMORY D05= 3.000000\r\nMEMORY D07= 2.000000\r\n\x1A"},
      {"a line cut short by the end mark is ended", 1, 0, "A\r\nB\x1A\r\nMEMORY D05=1\r\n", {{3, 1.0f, 0}}, {},
       "A\r\nB\r\nMEMORY D03= 1.000000\r\n\x1A\r\nMEMORY D05=1\r\n"},
  };
  for (const ToolCase &c : cases) {
    ResetControllerState();
    gOffsetMemoryType = c.type;
    for (const auto &e : c.d)
      if (e.n) gDOffsetGeom[e.n] = e.geom, gDOffsetWear[e.n] = e.wear;
    for (const auto &e : c.h)
      if (e.n) gHOffsetGeom[e.n] = e.geom, gHOffsetWear[e.n] = e.wear;
    ASSERT_TRUE(WriteWholeFile("test.ctl", c.before));
    EXPECT_EQ(SaveToolOffsetMemory(c.kind), 1) << c.what;
    EXPECT_EQ(ReadWholeFile("test.ctl"), c.after) << c.what;
    EXPECT_EQ(ReadWholeFile("test.ctl.bak"), c.before) << c.what;
  }
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  EXPECT_EQ(ListFolder(folder_), (std::vector<std::string>{"test.ctl", "test.ctl.bak"}));
}

// The reader under Windows stops at the end mark; the entries the save
// appends must come back there.
TEST_F(OffsetWriteBack, EntriesSavedIntoAFileWithAnEndMarkReadBack) {
  ASSERT_TRUE(WriteWholeFile("test.ctl", "TOOL OFFSET MEMORY C\r\nMEMORY H01= 120.0,0\r\n\x1A"));
  ReadControllerFile();
  gHOffsetGeom[2] = 135.5f;
  gWorkOffsets[2][2] = -250.0;
  ASSERT_EQ(SaveToolOffsetMemory(1), 1);
  ASSERT_EQ(SaveWorkOffsetMemory(), 1);
  ResetControllerState();
  strcpy(gControllerFilePath, "test.ctl");
  ReadControllerFile();
  EXPECT_FLOAT_EQ(gHOffsetGeom[1], 120.0f);
  EXPECT_FLOAT_EQ(gHOffsetGeom[2], 135.5f);
  EXPECT_DOUBLE_EQ(gWorkOffsets[2][2], -250.0);
}

TEST_F(OffsetWriteBack, WorkOffsetLines) {
  struct Case {
    const char *what;
    int dialect;
    const char *before;
    struct Entry {
      int n;
      double x, y, z;
    } set[3];
    const char *after;
  } cases[] = {
      {"a new entry 3 is G56 for FANUC", 0, "UNIT 1/1000\n", {{3, 1, 2, 3}},
       "UNIT 1/1000\nMEMORY G56= (1.000000,2.000000,3.000000)\n"},
      {"and WK3 for OSP", 1, "UNIT 1/1000\n", {{3, 1, 2, 3}}, "UNIT 1/1000\nMEMORY WK3= (1.000000,2.000000,3.000000)\n"},
      {"lines keep their form; emptied ones go; the external offset stays", 0,
       "MEMORY EXOFS=1,2,3\nMEMORY G55=(0,0,0)\nMEMORY WK1=(9,9,9)\nMEMORY WK12= (4,5,6)\nMEMORY D05=1\n",
       {{2, 5, 0, 0}, {1, 0, 0, -0.5}},
       "MEMORY EXOFS=1,2,3\nMEMORY G55= (5.000000,0.000000,0.000000)\nMEMORY WK1= (0.000000,0.000000,-0.500000)\n"
       "MEMORY D05=1\n"},
      {"entries above 6 are WK in every dialect", 0, "", {{120, 7, 8, 9}, {7, 0, 1, 0}},
       "MEMORY WK7= (0.000000,1.000000,0.000000)\r\nMEMORY WK120= (7.000000,8.000000,9.000000)\r\n"},
      {"forms outside G54-G59 and WK1-200 are kept", 0, "MEMORY G53=(1,2,3)\nMEMORY WK201=(1,2,3)\n", {},
       "MEMORY G53=(1,2,3)\nMEMORY WK201=(1,2,3)\n"},
  };
  for (const Case &c : cases) {
    ResetControllerState();
    gControllerDialect = c.dialect;
    gWorkOffsets[0][0] = 11;  // never written
    for (const auto &e : c.set)
      if (e.n) gWorkOffsets[e.n][0] = e.x, gWorkOffsets[e.n][1] = e.y, gWorkOffsets[e.n][2] = e.z;
    ASSERT_TRUE(WriteWholeFile("test.ctl", c.before));
    EXPECT_EQ(SaveWorkOffsetMemory(), 1) << c.what;
    EXPECT_EQ(ReadWholeFile("test.ctl"), c.after) << c.what;
  }
}

TEST_F(OffsetWriteBack, LongLinesAndOddBytesAreKeptWhole) {
  // A long line whose tail looks like a memory line is no memory line; bytes
  // after a NUL, lone carriage returns and Shift-JIS text are copied.
  std::string tail = std::string(3000, ' ') + "MEMORY D05=1.0";
  std::string before = "; " + tail + "\n" + std::string("A\0B\rC\n", 6) + "; \x83\x5c\x95\x5c\n" +
                       "MEMORY D05=7 " + std::string(2000, 'x') + "\n" + std::string(70000, 'y') + "\n";
  ASSERT_TRUE(WriteWholeFile("test.ctl", before));
  gOffsetMemoryType = 1;
  gDOffsetGeom[5] = 2.0f;
  ASSERT_EQ(SaveToolOffsetMemory(0), 1);
  std::string after = "; " + tail + "\n" + std::string("A\0B\rC\n", 6) + "; \x83\x5c\x95\x5c\n" +
                      "MEMORY D05= 2.000000\n" + std::string(70000, 'y') + "\n";
  EXPECT_EQ(ReadWholeFile("test.ctl"), after);
}

TEST_F(OffsetWriteBack, WrittenValuesReadBackAndASecondSaveChangesNothing) {
  ASSERT_TRUE(WriteWholeFile("test.ctl", "TOOL OFFSET MEMORY = B\nMEMORY D01=9\nMEMORY WK3=(1,1,1)\n"));
  ReadControllerFile();
  ASSERT_EQ(gOffsetMemoryType, 2);
  gDOffsetGeom[1] = 5.25f, gDOffsetWear[1] = -0.125f;
  gDOffsetGeom[999] = 100.5f;
  gHOffsetGeom[12] = 250.75f, gHOffsetWear[12] = 0.5f;
  gWorkOffsets[3][0] = -12.5, gWorkOffsets[3][1] = 0, gWorkOffsets[3][2] = 400.125;
  gWorkOffsets[6][1] = 3.5;
  ASSERT_EQ(SaveToolOffsetMemory(0), 1);
  ASSERT_EQ(SaveToolOffsetMemory(1), 1);
  ASSERT_EQ(SaveWorkOffsetMemory(), 1);
  const std::string first = ReadWholeFile("test.ctl");

  ReadControllerFile();
  EXPECT_FLOAT_EQ(gDOffsetGeom[1], 5.25f);
  EXPECT_FLOAT_EQ(gDOffsetWear[1], -0.125f);
  EXPECT_FLOAT_EQ(gDOffsetGeom[999], 100.5f);
  EXPECT_FLOAT_EQ(gHOffsetGeom[12], 250.75f);
  EXPECT_FLOAT_EQ(gHOffsetWear[12], 0.5f);
  EXPECT_DOUBLE_EQ(gWorkOffsets[3][0], -12.5);
  EXPECT_DOUBLE_EQ(gWorkOffsets[3][2], 400.125);
  EXPECT_DOUBLE_EQ(gWorkOffsets[6][1], 3.5);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);

  ASSERT_EQ(SaveWorkOffsetMemory(), 1);
  EXPECT_EQ(ReadWholeFile("test.ctl"), first);
  EXPECT_EQ(ReadWholeFile("test.ctl.bak"), first);
}

TEST_F(OffsetWriteBack, StoredTimeFollowsOnlyTheSystemsOwnWrite) {
  ASSERT_TRUE(WriteWholeFile("test.ctl", "MEMORY D01=1\n"));
  ReadControllerFile();
  gDOffsetGeom[1] = 2;
  ASSERT_EQ(SaveToolOffsetMemory(0), 1);
  int64_t now = 0;
  ASSERT_TRUE(GetFileWriteTime("test.ctl", &now));
  EXPECT_EQ(gControllerFileTime, now);

  // A change from outside that the watch has not seen yet stays a change.
  gControllerFileTime -= 1;
  const int64_t stale = gControllerFileTime;
  ASSERT_EQ(SaveToolOffsetMemory(0), 1);
  EXPECT_EQ(gControllerFileTime, stale);
}

TEST_F(OffsetWriteBack, AFailedSaveLeavesTheFileAndSaysSo) {
  const std::string before = "UNIT 1/1000\r\nMEMORY D05=1.0\r\n";
  // Writes and commits in order: the backup's data, the backup's replace,
  // the file's data, the file's replace.
  for (int count = 0; count < 4; count++) {
    for (int persistent = 0; persistent < 2; persistent++) {
      ASSERT_TRUE(WriteWholeFile("test.ctl", before));
      ASSERT_TRUE(WriteWholeFile("test.ctl.bak", "old backup\n"));
      ClearRecordedMessageBoxes();
      gDOffsetGeom[5] = 4.0f;
      SetWriteFault(count, persistent);
      EXPECT_EQ(SaveToolOffsetMemory(0), 0) << count;
      SetWriteFault(-1, 0);
      EXPECT_EQ(ReadWholeFile("test.ctl"), before) << count;
      const std::string backup = ReadWholeFile("test.ctl.bak");
      EXPECT_TRUE(backup == "old backup\n" || backup == before) << count;
      EXPECT_EQ(ListFolder(folder_), (std::vector<std::string>{"test.ctl", "test.ctl.bak"})) << count;
      ASSERT_EQ(CountRecordedMessageBoxes(), 1) << count;
      EXPECT_NE(strstr(GetRecordedMessageBox(0)->text, "test.ctl"), nullptr);
    }
  }

  // A backup that cannot be created stops the save before the file.
  SetOpenStreamFault(1, 0);
  EXPECT_EQ(SaveToolOffsetMemory(0), 0);
  SetOpenStreamFault(-1, 0);
  EXPECT_EQ(ReadWholeFile("test.ctl"), before);
}

// A controller file saved as UTF-16 is not read, and byte lines put into it
// would leave a file that no editor shows whole.
TEST_F(OffsetWriteBack, AUtf16FileIsLeftAsItIs) {
  static const char kText[] = "\xFF\xFEU\0N\0I\0T\0 \0001\0/\0001\0000\0000\0000\0\r\0\n\0";
  const std::string before(kText, sizeof kText - 1);
  ASSERT_TRUE(WriteWholeFile("test.ctl", before));
  gDOffsetGeom[5] = 4.0f;
  EXPECT_EQ(SaveToolOffsetMemory(0), 0);
  EXPECT_EQ(ReadWholeFile("test.ctl"), before);
  EXPECT_EQ(ListFolder(folder_), (std::vector<std::string>{"test.ctl"}));
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_NE(strstr(GetRecordedMessageBox(0)->text, "test.ctl"), nullptr);
}

TEST_F(OffsetWriteBack, AMissingFileIsNotCreated) {
  gDOffsetGeom[5] = 4.0f;
  EXPECT_EQ(SaveToolOffsetMemory(0), 0);
  EXPECT_EQ(SaveWorkOffsetMemory(), 0);
  EXPECT_TRUE(ListFolder(folder_).empty());
  ASSERT_EQ(CountRecordedMessageBoxes(), 2);
  EXPECT_STREQ(GetRecordedMessageBox(0)->text, "コントローラー定義ファイルが見つかりません。");
  EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "PAXLOM2000");
}

}  // namespace
