// Reading the controller definition: keys, memories, lists, axis mapping and
// the entries the reader refuses.
#include "defs/controller.h"

#include <cstring>
#include <string>

#include "defs/controller.h"
#include "app/command_line.h"
#include "defs/define_settings.h"
#include "defs/settings.h"
#include "nc/nc_source.h"
#include "nc/interpreter.h"
#include "port/port.h"
#include "test_support.h"

class ControllerFile : public ScratchFolderTest {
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
  void Read(const std::string &text) {
    ASSERT_TRUE(WriteWholeFile("test.ctl", text));
    ReadControllerFile();
    ASSERT_EQ(gControllerFileStatus, 1);
  }
};

TEST_F(ControllerFile, UnitWords) {
  struct Case {
    const char *line;
    int units;
    double half;
    int scale;
  } cases[] = {
      {"UNIT 1/10000\n", 10000, 0.00005, 1000},
      {"UNIT=.01\n", 100, 0.0005, 1000},
      {"UNIT = 0.001\n", 1000, 0.0005, 1000},
      {"UNIT(SCALE) 1/10000\n", 1000, 0.0005, 1000},
      {"UNIT(SCALE)=1/100000\n", 1000, 0.0005, 100000},
      {"unit .0001\n", 10000, 0.00005, 1000},
  };
  for (const Case &c : cases) {
    Read(c.line);
    EXPECT_EQ(gUnitsPerMm, c.units) << c.line;
    EXPECT_DOUBLE_EQ(gUnitHalfStep, c.half) << c.line;
    EXPECT_EQ(gScaleUnitDivisor, c.scale) << c.line;
  }
}

TEST_F(ControllerFile, ToolOffsetMemoryForms) {
  Read("MEMORY D05=5.0,0.1\n"
       "MEMORY D6 4.0\n"
       "MEMORY D105=4.5\n"
       "MEMORY D001= 4.25\n"
       "MEMORY H07= 2.5 0.25\n"
       "MEMORY F12=300\n"
       "D8=1.5,0.5\n"
       // The lines that the offset write-back produces.
       "MEMORY D09= 4.000000,0.000000\n"
       "MEMORY H999= 12.500000\n");
  EXPECT_FLOAT_EQ(gDOffsetGeom[5], 5.0f);
  EXPECT_FLOAT_EQ(gDOffsetWear[5], 0.1f);
  EXPECT_FLOAT_EQ(gDOffsetGeom[6], 4.0f);
  EXPECT_FLOAT_EQ(gDOffsetGeom[105], 4.5f);
  EXPECT_FLOAT_EQ(gDOffsetGeom[1], 4.25f);
  EXPECT_FLOAT_EQ(gHOffsetGeom[7], 2.5f);
  EXPECT_FLOAT_EQ(gHOffsetWear[7], 0.25f);
  EXPECT_FLOAT_EQ(gFCodeFeeds[12], 300.0f);
  EXPECT_FLOAT_EQ(gDOffsetGeom[8], 1.5f);
  EXPECT_FLOAT_EQ(gDOffsetWear[8], 0.5f);
  EXPECT_FLOAT_EQ(gDOffsetGeom[9], 4.0f);
  EXPECT_FLOAT_EQ(gDOffsetWear[9], 0.0f);
  EXPECT_FLOAT_EQ(gHOffsetGeom[999], 12.5f);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

TEST_F(ControllerFile, WorkOffsetAndReferenceForms) {
  Read("MEMORY G55=(1,2,3)\n"
       "MEMORY WK12= (4,5,6)\n"
       "MEMORY WK120=(7,8,9)\n"
       "MEMORY EXOFS=0.5,0.25,-1\n"
       "MEMORY G54= (10.000000,20.000000,30.000000)\n"
       "MEMORY REF-PT2=(1,2,3)\n"
       "MEMORY REF-PT=(4,5,6)\n");
  const double expect[][4] = {{2, 1, 2, 3}, {12, 4, 5, 6}, {120, 7, 8, 9}, {0, 0.5, 0.25, -1}, {1, 10, 20, 30}};
  for (const auto &e : expect)
    for (int i = 0; i < 3; i++) EXPECT_DOUBLE_EQ(gWorkOffsets[(int)e[0]][i], e[i + 1]) << "entry " << e[0];
  EXPECT_EQ(gRefPointDefined[1], 1);
  EXPECT_FLOAT_EQ(gReferencePoints[1][2], 3.0f);
  EXPECT_EQ(gRefPointDefined[0], 1);
  EXPECT_FLOAT_EQ(gReferencePoints[0][0], 4.0f);
  EXPECT_EQ(gRefPointDefined[2], 0);
  // FANUC: the external offset plus G54.
  EXPECT_DOUBLE_EQ(gActiveWorkOffset[0], 10.5);
  EXPECT_DOUBLE_EQ(gActiveWorkOffset[2], 29.0);
}

TEST_F(ControllerFile, EntriesOutsideTheirTablesAreRefusedWithTheLine) {
  const char *lines[] = {"MEMORY D-5=1.0\n", "MEMORY D1000=1.0\n", "MEMORY H1000=1.0\n", "MEMORY WK201=(1,2,3)\n",
                         "MEMORY WK0=(1,2,3)\n", "MEMORY G53=(1,2,3)\n", "MEMORY G50=(1,2,3)\n", "MEMORY F340=100\n",
                         // Values beyond any machine: a run would move there and call it a success.
                         "MEMORY G54=(1e308,0,-200)\n", "MEMORY EXOFS=0,2000000,0\n", "MEMORY D1=1e308\n",
                         "MEMORY H1=100,1e39\n", "MEMORY REF-PT=(0,0,1e39)\n",
                         // The last line: its valid switch is looked at below.
                         "OPTIONAL BLOCK SKIP 333333333333331\n", "OPTIONAL BLOCK SKIP 3,12\n"};
  for (const char *line : lines) {
    ClearRecordedMessageBoxes();
    Read(std::string("UNIT 1/1000\n") + line);
    ASSERT_EQ(CountRecordedMessageBoxes(), 1) << line;
    std::string text = GetRecordedMessageBox(0)->text;
    EXPECT_NE(text.find("2"), std::string::npos) << text;
    std::string bare(line, strlen(line) - 1);
    EXPECT_NE(text.find(bare), std::string::npos) << text;
    for (int i = 0; i < WORK_OFFSET_COUNT; i++) EXPECT_EQ(gWorkOffsets[i][0], 0.0) << line;
    for (int i = 0; i < OFFSET_TABLE_SIZE; i++) EXPECT_EQ(gDOffsetGeom[i] + gHOffsetGeom[i], 0.0f) << line;
  }
  // The valid switch of the refused skip line still counts.
  EXPECT_EQ(gBlockSkipSwitches[3], 1);
  EXPECT_EQ(gBlockSkipOn, 1);
  // An unattended job shows no box (it would wait for a click before the
  // window exists): the text is kept for the job's log.
  ClearRecordedMessageBoxes();
  gUnshownReaderMessages[0] = 0;
  gBatchMode = 1;
  Read("UNIT 1/1000\nMEMORY D1000=1.0\n");
  gBatchMode = 0;
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  EXPECT_NE(strstr(gUnshownReaderMessages, "MEMORY D1000=1.0\n"), nullptr) << gUnshownReaderMessages;
  gUnshownReaderMessages[0] = 0;
}

TEST_F(ControllerFile, BlockSkipSwitches) {
  Read("OPTIONAL BLOCK SKIP\n");
  EXPECT_EQ(gBlockSkipSwitches[1], 1);
  EXPECT_EQ(gBlockSkipOn, 1);
  Read("OPTIONAL BLOCK SKIP = 0, 4.7 ,9\n");
  EXPECT_EQ(gBlockSkipSwitches[1], 1);
  EXPECT_EQ(gBlockSkipSwitches[4], 1);
  EXPECT_EQ(gBlockSkipSwitches[9], 1);
  EXPECT_EQ(gBlockSkipSwitches[2], 0);
  // A last line without a line end and a comma without a number.
  Read("OPTIONAL BLOCK SKIP 5,x,,6");
  EXPECT_EQ(gBlockSkipSwitches[5], 1);
  EXPECT_EQ(gBlockSkipSwitches[6], 1);
  Read("OPTIONAL BLOCK SKIP 3,y");
  EXPECT_EQ(gBlockSkipSwitches[3], 1);
}

TEST_F(ControllerFile, ReplacePairs) {
  std::string text = "REPLACE 'AB' 'X'\nREPLACE \"\" \"Y\"\nREPLACE \"G10\" \"\"\nREPLACE \"Q\n";
  Read(text);
  ASSERT_EQ(gReplaceCount, 2);
  EXPECT_EQ(gReplaceFromLength[0], 2);
  EXPECT_EQ(std::string(gReplaceFrom[0], 2), "AB");
  EXPECT_EQ(std::string(gReplaceTo[0], 1), "X");
  EXPECT_EQ(gReplaceToLength[1], 0);
  ASSERT_NE(gReplaceTo[1], nullptr);
  std::string many;
  for (int i = 0; i < 31; i++) many += "REPLACE \"A" + std::to_string(i) + "\" \"B\"\n";
  Read(many);
  EXPECT_EQ(gReplaceCount, 30);
  EXPECT_EQ(std::string(gReplaceFrom[29], 3), "A29");
}

TEST_F(ControllerFile, ChecksAndStops) {
  Read("CHECK RADIUS OFFSET=STOP+LIST\nCHECK CHAR \"GXYZ.-\"\nCODE CHECK YES\nSTOP OPTION DEFINE\n"
       "STOP CHARACTER = M06 ,#1\tTOOLONGSTRING1\n");
  EXPECT_EQ(gOffsetAlarmStops, 1);
  EXPECT_EQ(gAlarmListMode, 1);
  EXPECT_EQ(gRadiusOffsetCheck, 1);
  EXPECT_EQ(gCheckCharCount, 6);
  EXPECT_STREQ(gCheckChars, "GXYZ.-");
  EXPECT_EQ(gCodeCheck, 1);
  EXPECT_EQ(gStopOption, 4);
  ASSERT_EQ(gStopCharCount, 2);
  EXPECT_EQ(std::string(gStopCharacters[0], gStopCharLengths[0]), "M06");
  EXPECT_EQ(std::string(gStopCharacters[1], gStopCharLengths[1]), "#1");
  Read("CHECK RADIUS OFFSET LIST STOP\nSTOP CHARACTER M06\nEOR\n");
  EXPECT_EQ(gAlarmListMode, 1);
  EXPECT_EQ(gOffsetAlarmStops, 0);
  EXPECT_EQ(gStopCharCount, 0);
  EXPECT_EQ(gEorChar, ' ');
  Read("EOR = %\n");
  EXPECT_EQ(gEorChar, '%');
}

TEST_F(ControllerFile, WaitCodesAndTheirFiles) {
  ASSERT_TRUE(WriteWholeFile("fileA", "x"));
  ASSERT_TRUE(WriteWholeFile("waitfile", "x"));
  Read("WAIT M-CODE=100,fileA ,101\n");
  ASSERT_EQ(gWaitMCodeCount, 2);
  EXPECT_EQ(gWaitMCodes[0], 100);
  EXPECT_STREQ(gWaitFileNames[0], "fileA");
  EXPECT_EQ(gWaitMCodes[1], 101);
  EXPECT_STREQ(gWaitFileNames[1], "waitfile");
  // Left over from an earlier run: removed at the read.
  EXPECT_FALSE(FileExists("fileA"));
  EXPECT_FALSE(FileExists("waitfile"));
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);

  // Only bare names in the working folder are taken.
  MakeFolder(Path("sub"));
  ASSERT_TRUE(WriteWholeFile("sub\\keep", "x"));
  const char *unsafe[] = {"..\\keep", "sub\\keep", "C:keep", "sub/keep", "averylongname.txt"};
  for (const char *name : unsafe) {
    ClearRecordedMessageBoxes();
    Read(std::string("WAIT M-CODE 200,") + name + "\n");
    ASSERT_EQ(gWaitMCodeCount, 1) << name;
    EXPECT_STREQ(gWaitFileNames[0], "waitfile") << name;
    EXPECT_EQ(CountRecordedMessageBoxes(), 1) << name;
  }
  EXPECT_TRUE(FileExists("sub\\keep"));

  // A Japanese name whose second byte is 0x5C ("表示.txt") is a bare name,
  // not a folder and a file.
  if (!IsLeadByte(0x95)) GTEST_SKIP() << "the system code page has no double-byte characters";
  const std::string japanese = "\x95\x5C\x8E\xA6.txt";
  ASSERT_TRUE(WriteWholeFile(japanese.c_str(), "x"));
  ClearRecordedMessageBoxes();
  Read("WAIT M-CODE 300," + japanese + "\n");
  ASSERT_EQ(gWaitMCodeCount, 1);
  EXPECT_EQ(std::string(gWaitFileNames[0]), japanese);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  EXPECT_FALSE(FileExists(japanese.c_str()));
  // A name of kanji with a digit ("待機1.txt") is a name: its digit is no
  // M code of its own.
  const std::string numbered = "\x91\xD2\x8B\x40" "1.txt";
  Read("WAIT M-CODE 300," + numbered + ",301\n");
  ASSERT_EQ(gWaitMCodeCount, 2);
  EXPECT_EQ(gWaitMCodes[0], 300);
  EXPECT_EQ(std::string(gWaitFileNames[0]), numbered);
  EXPECT_EQ(gWaitMCodes[1], 301);
  EXPECT_STREQ(gWaitFileNames[1], "waitfile");
}

TEST_F(ControllerFile, DialectAndWorkOffset) {
  Read("PRODUCT OSP\nMEMORY EXOFS=1,1,1\nMEMORY G54=(5,5,5)\n");
  EXPECT_EQ(gControllerDialect, 1);
  EXPECT_EQ(gDialectOsp, 1);
  EXPECT_EQ(gDialectGeneric, 0);
  EXPECT_EQ(gActiveWorkOffsetIndex, 0);
  EXPECT_DOUBLE_EQ(gActiveWorkOffset[0], 1.0);
  Read("PRODUCT HEIDENHAIN\n");
  EXPECT_EQ(gControllerDialect, 11);
  EXPECT_EQ(gActiveWorkOffsetIndex, 1);
}

TEST_F(ControllerFile, AxisMapping) {
  struct Case {
    const char *text;
    int xy, zx, yz;
  } cases[] = {
      {"", 17, 18, 19},
      {"X-CODE=-X\n", -17, -18, 19},
      {"X-CODE=Y\nY-CODE=X\n", -17, -19, -18},
  };
  for (const Case &c : cases) {
    Read(std::string("UNIT 1/1000\n") + c.text);
    EXPECT_EQ(gPlaneCodeXY, c.xy) << c.text;
    EXPECT_EQ(gPlaneCodeZX, c.zx) << c.text;
    EXPECT_EQ(gPlaneCodeYZ, c.yz) << c.text;
    EXPECT_EQ(gAxisIndexX, 0);
    EXPECT_EQ(gAxisIndexY, 1);
    EXPECT_EQ(gAxisIndexZ, 2);
  }
  Read("CHAR(Z)=W\n");
  EXPECT_STREQ(gAxisLabels[2], "\tW");
  EXPECT_EQ(gAxisLetterZ, 'W');
}

TEST_F(ControllerFile, EveryReadStartsFromTheDefaults) {
  Read("UNIT 1/10000\nR-TOLERANCE 0.05\nDECIMAL POINT NORMAL\nNAME(MAX20)= Mill One\r\nPRE READ 40\n");
  EXPECT_EQ(gDecimalPointMode, 3);
  EXPECT_STREQ(gControllerName, "Mill One");
  EXPECT_EQ(gPreReadBlocks, 10);
  Read("DECIMAL POINT YES\n");
  EXPECT_EQ(gUnitsPerMm, 1000);
  EXPECT_EQ(gDecimalPointMode, 1);
  EXPECT_EQ(gControllerNameLength, 0);
  EXPECT_EQ(gPreReadBlocks, 0);
  EXPECT_DOUBLE_EQ(gRTolerance, 0.05);  // kept from the earlier read
}

TEST_F(ControllerFile, ALongJapaneseNameEndsOnAWholeCharacter) {
  std::string wide;  // "制" is 0x90 0xA7
  for (int i = 0; i < 130; i++) wide += "\x90\xA7";
  Read("NAME(MAX20)=" + wide + "\r\n");
  EXPECT_EQ(gControllerNameLength, 254);
  EXPECT_EQ(std::string(gControllerName), wide.substr(0, 254));
}

TEST_F(ControllerFile, MissingFileKeepsDefaults) {
  Read("UNIT 1/10000\n");
  strcpy(gControllerFilePath, "absent.ctl");
  ReadControllerFile();
  EXPECT_EQ(gControllerFileStatus, -1);
  EXPECT_EQ(gUnitsPerMm, 1000);
}

TEST_F(ControllerFile, ExampleShopDefinition) {
  std::string path = TestDataPath("../../examples/zezad.ctl");
  ASSERT_LT(path.size(), sizeof gControllerFilePath);
  strcpy(gControllerFilePath, path.c_str());
  ReadControllerFile();
  ASSERT_EQ(gControllerFileStatus, 1);
  EXPECT_EQ(gControllerDialect, 0);
  EXPECT_EQ(gUnitsPerMm, 1000);
  EXPECT_FLOAT_EQ(gDOffsetGeom[1], 5.0f);
  EXPECT_FLOAT_EQ(gHOffsetGeom[1], 120.0f);
  EXPECT_DOUBLE_EQ(gWorkOffsets[1][2], -200.0);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

TEST_F(ControllerFile, ALongLineIsOneLine) {
  // Its tail is never a line of its own, and a long entry line reads whole.
  Read("; " + std::string(1021, '-') + "MEMORY H07=9\n" + "MEMORY D05=4.5" + std::string(3000, ' ') + "\n" +
       "UNIT 1/10000\n");
  EXPECT_EQ(gHOffsetGeom[7], 0.0f);
  EXPECT_FLOAT_EQ(gDOffsetGeom[5], 4.5f);
  EXPECT_EQ(gUnitsPerMm, 10000);
}

TEST_F(ControllerFile, AFileSavedWithAUtf8MarkKeepsItsFirstLine) {
  Read("\xEF\xBB\xBFPRODUCT OSP\r\nMEMORY D05= 4.0\r\n");
  EXPECT_EQ(gControllerDialect, 1);
  EXPECT_EQ(gDOffsetGeom[5], 4.0f);
}
