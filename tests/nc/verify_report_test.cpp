// The verification report: its name, the number lists and times, every kind
// of template keyword (values worked out by hand from the statistics set
// here), template lines of any length, the built-in report, and a report
// file that cannot be created.
#include "nc/verify_report.h"

#include <cstring>
#include <string>

#include "defs/settings.h"
#include "defs/text_fields.h"
#include "reports_test_support.h"
#include "work/snapshot.h"

namespace {

class VerifyReport : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    ResetSettingsState();
    ResetSnapshotState();
    gProgramDir[0] = 0;
    strcpy(gNcFilePath, "part.nc");
  }
  void TearDown() override {
    gProgramDir[0] = 0;
    ResetSettingsState();
    ReportsTest::TearDown();
  }
  // The report of a template, written without opening it.
  std::string Report(const std::string &form) {
    EXPECT_TRUE(WriteWholeFile("verify_form.def", form));
    EXPECT_EQ(WriteVerificationReport(nullptr, 1), 1);
    return ReadReportFile("verify.txt");
  }
  static std::string ToText(void (*write)(FILE *)) {
    FILE *f = OpenStream("out.txt", "wb");
    write(f);
    fclose(f);
    return ReadWholeFile("out.txt");
  }
};

TEST_F(VerifyReport, HoursMinutesSeconds) {
  struct Case {
    int32_t seconds;
    const char *text;
  } cases[] = {
      {0, " 00:00:00"}, {3725, " 01:02:05"}, {359999, " 99:59:59"}, {360000, " 100:00:00"},
  };
  for (const Case &c : cases) {
    static int32_t seconds;
    seconds = c.seconds;
    EXPECT_EQ(ToText([](FILE *f) { WriteHms(f, seconds); }), c.text) << c.seconds;
  }
}

TEST_F(VerifyReport, UsedNumberLists) {
  EXPECT_EQ(ToText([](FILE *f) { WriteUsedNumberList(f, 1, 999, gRunStatistics.usedD); }), "None");
  gRunStatistics.usedD[3] = gRunStatistics.usedD[12] = gRunStatistics.usedD[105] = 1;
  EXPECT_EQ(ToText([](FILE *f) { WriteUsedNumberList(f, 1, 999, gRunStatistics.usedD); }), "03,12,105");
}

TEST_F(VerifyReport, NameByTheNamingMode) {
  struct Case {
    int naming;
    const char *dir, *suffix, *nc, *report;
  } cases[] = {
      {1, "", "txt", "part.nc", "verify.txt"},
      {1, "C:\\rep", "lst", "part.nc", "C:\\rep\\verify.lst"},
      {2, "", "txt", "part.1.nc", "part.1_verify.txt"},
      {2, "", "txt", "part", "part_verify.txt"},
      {2, "C:\\rep", "txt", "C:\\nc.v2\\part", "C:\\nc.v2\\part_verify.txt"},  // the dot is the folder's
  };
  for (const Case &c : cases) {
    gVerifyNaming = c.naming;
    strcpy(gVerifyReportDir, c.dir);
    strcpy(gVerifySuffix, c.suffix);
    strcpy(gNcFilePath, c.nc);
    char path[260];
    ASSERT_EQ(BuildVerifyReportPath(path, sizeof path), 1) << c.nc;
    EXPECT_STREQ(path, c.report);
  }
  std::string longName(255, 'a');
  strcpy(gNcFilePath, longName.c_str());
  char path[260];
  EXPECT_EQ(BuildVerifyReportPath(path, sizeof path), 0);  // no room for "_verify.txt"
  // Said as what it is: nothing is write-protected.
  ClearRecordedMessageBoxes();
  EXPECT_EQ(WriteVerificationReport(nullptr, 1), 0);
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "PAXLOM2000");
  EXPECT_EQ(std::string(GetRecordedMessageBox(0)->text), "The name of the result file is too long.\n" + longName);
}

TEST_F(VerifyReport, KeywordsOfFiguresAndTheTextAroundThem) {
  RunStatistics &r = gRunStatistics;
  r.length1 = 11.5;  // rounds up to 12
  r.length2 = 100.4;
  r.lengthF = 80.49;
  r.lengthR = 31.51;
  r.time1 = 10.5;
  r.time2 = 3714.5;  // 3715 + 11 = 3726 s
  r.timeF = 59.4;
  r.timeR = 70;
  r.extentMax[0] = 12.3456;
  r.extentMin[2] = -20.25;
  r.cutExtentMax[1] = 7.5;
  r.cutExtentMin[0] = -1.0;
  r.maxFeed = 1200.9;  // truncated
  r.maxCutFeed = 800.7;
  r.minFeed = 50.2;
  r.maxSpindle = 12000.6;
  r.lineCount = 42;
  gWorkOffsets[0][0] = 2.0;
  gWorkOffsets[0][1] = -0.5;
  gWorkOffsets[0][2] = 1.0;
  struct Case {
    const char *line, *out;
  } cases[] = {
      {"Length $LEN1 mm\n", "Length      12 mm\n"},
      {"Length $len1 mm\n", "Length      12 mm\n"},  // without regard to case
      {"$LEN2|$LENF|$LENR|$LEN\n", "    100|     80|     32|    112\n"},
      {"$TIME1|$TIME2|$TIMEF|$TIMER|$TIME\n", "     11|   3715|     59|     70|   3726\n"},
      {"$TIM1|$TIM2|$TIMF|$TIMR|$TIM\n", " 00:00:11| 01:01:55| 00:00:59| 00:01:10| 01:02:06\n"},
      {"$MAXX $MAXXE $MINZ $MINZE\n", "   12.346    10.346   -20.250   -21.250\n"},
      {"$MAXY2 $MAXY2E $MINX2 $MINX2E\n", "    7.500     8.000    -1.000    -3.000\n"},
      {"$MAXF/$MAXF2/$MINF/$MAXS\n", "   1200/    800/     50/   12000\n"},
      {"$LINES\n", "      42\n"},
      {"$XYZ\n", "YZ\n"},               // no keyword: the '$' and one character go
      {"cost $\n", "cost \n"},          // the line end taken with the '$' comes back
      {"$EXOFS,next\n", "(    2.000,   -0.500,    1.000),next\n"},  // six characters, not eight
      {"end $LEN1", "end      12\n"},  // a last line without its line end gets one
  };
  std::string form, expected;
  for (const Case &c : cases) {
    form += c.line;
    expected += c.out;
  }
  EXPECT_EQ(Report(form), expected);
}

TEST_F(VerifyReport, WorkOffsetKeywordsTakeOnlyTheirNumber) {
  for (int e = 1; e <= 6; e++) gWorkOffsets[e][0] = e;  // G54 .. G59 at X 1 .. 6
  std::string g54 = "(    1.000,    0.000,    0.000)", g59 = "(    6.000,    0.000,    0.000)";
  std::string g55 = "(    2.000,    0.000,    0.000)";
  EXPECT_EQ(Report("$G54 $G59:$WK2x\n"
                   "$G53|$G510|$WK7|$WK0|$WK0000000000002|$WK99999999999\n"
                   "$G5 $WK\n"),
            g54 + " " + g59 + ":" + g55 + "x\n" + "||||" + g55 + "|\n" + "5 K\n");
}

TEST_F(VerifyReport, UsedCodeKeywords) {
  RunStatistics &r = gRunStatistics;
  r.usedG[0] = r.usedG[1] = r.usedG[54] = r.usedG[55] = 1;
  r.usedM[3] = r.usedM[30] = 1;
  r.usedH[1] = 1;
  gMaxMagazine = 120;
  ASSERT_TRUE(AllocateToolTables());
  gToolFlags[2] = gToolFlags[105] = 1;
  gControllerDialect = 0;
  // The work systems apart first; the plain G list no longer has them.
  EXPECT_EQ(Report("G:$GCODEW G:$GCODE M:$MCODE T:$TCODE D:$DCODE H:$HCODE\n"),
            "G:54,55 G:00,01 M:03,30 T:02,105 D:None H:01\n");
  gControllerDialect = 1;
  r.usedG[54] = 1;
  EXPECT_EQ(Report("G:$GCODEW\n"), "G:00,01,54W\n");  // another dialect: "$GCODE" and the W
}

TEST_F(VerifyReport, FilesMachineAndVolumeKeywords) {
  strcpy(gToolTablePath, "C:\\shop\\atc.ttl");
  strcpy(gControllerFilePath, "C:\\shop\\zezad.ctl");
  strcpy(gMachineFilePath, "C:\\shop\\vuzud.mtl");
  ASSERT_TRUE(WriteWholeFile("part.nc", std::string(1234, 'x')));
  gRapidRate[0] = 20000.9f, gRapidRate[1] = 15000, gRapidRate[2] = 9000;
  gRapidFeedThreshold = 999999999.0;
  std::string report = Report("$NC|$TTL|$CTL|$MTL\n$SIZE|$RAPIDFX|$RAPIDFY|$RAPIDFZ|$RAPIDFEEDRATE|$VOLUME\n");
  EXPECT_EQ(report,
            "part.nc|C:\\shop\\atc.ttl|C:\\shop\\zezad.ctl|C:\\shop\\vuzud.mtl\n"
            "     1234|  20000|  15000|   9000|NO|0.000\n");
  gRapidFeedThreshold = 5000.5;
  RemoveFile("part.nc");
  EXPECT_EQ(Report("$RAPIDFEEDRATE|$SIZE|\n"), "   5000||\n");  // a missing NC file: no size
}

TEST_F(VerifyReport, PerToolRows) {
  RunStatistics &r = gRunStatistics;
  r.toolEntryCount = 2;
  r.toolNumber[1] = 2, r.toolTime[1] = 3724.6, r.toolLength[1] = 1500.4, r.toolCutLength[1] = 999.5;
  r.toolNumber[2] = 105, r.toolTime[2] = 360000, r.toolLength[2] = 12, r.toolCutLength[2] = 0;
  EXPECT_EQ(Report("$EP_INFO$EP_SUMMERY\n"),
            "  1 | T02  | 01:02:05\n"
            "  2 | T105 | 100:00:00\n"
            "  1 | T02  |     1500 |     1000 | 01:02:05\n"
            "  2 | T105 |       12 |        0 | 100:00:00\n"
            "\n");
}

TEST_F(VerifyReport, LongTemplateLinesAreOneLine) {
  // A keyword across the 1024-character pieces the template is read in, and
  // a line much longer than that.
  gRunStatistics.length1 = 7;
  std::string head(1020, 'a'), tail(3000, 'b');
  std::string report = Report(head + "$LEN1" + tail + "\nnext $LEN1\n");
  EXPECT_EQ(report, head + "      7" + tail + "\nnext       7\n");
}

TEST_F(VerifyReport, TemplateFromTheProgramFolder) {
  MakeFolder(Path("prog"));
  ASSERT_TRUE(WriteWholeFile(Path("prog\\verify_form.def"), "from the program folder\n"));
  snprintf(gProgramDir, sizeof gProgramDir, "%s\\", Path("prog").c_str());
  ASSERT_EQ(WriteVerificationReport(nullptr, 1), 1);
  EXPECT_EQ(ReadReportFile("verify.txt"), "from the program folder\n");
}

TEST_F(VerifyReport, BuiltInReportWithoutTemplate) {
  RunStatistics &r = gRunStatistics;
  r.length1 = 150.5;
  r.length2 = 1200.4;
  r.time1 = 20.5, r.time2 = 99.4;  // 21 + 99
  r.extentMax[0] = 100, r.extentMax[1] = 50.25, r.extentMax[2] = 10;
  r.extentMin[0] = -5, r.extentMin[1] = 0, r.extentMin[2] = -12.5;
  ASSERT_EQ(WriteVerificationReport(nullptr, 1), 1);
  EXPECT_EQ(ReadReportFile("verify.txt"),
            "<<< \"part.nc\" Cutting Information >>>\n"
            "\x81\xa6:\"verify_form.def\" is not found.\n"
            "Length of Rapid Path:    151\n"
            "Length of Feed Path:   1200\n"
            "Time:    120\n"
            "Maximum X:  100.000 ,Y:   50.250 ,Z:   10.000\n"
            "Minimum X:   -5.000 ,Y:    0.000 ,Z:  -12.500\n");
  gEnglishUi = 0;
  ASSERT_EQ(WriteVerificationReport(nullptr, 1), 1);
  std::string japanese = ReadReportFile("verify.txt");
  EXPECT_EQ(japanese.substr(0, japanese.find('\n') + 1), "<<< \"part.nc\" \x82\xcc\x89\xc1\x8d\x48\x8f\xee\x95\xf1\x8f\x6f\x97\xcd >>>\n");
}

// Notepad's "Unicode" template read as bytes was a report of its mark and
// first letter: such a template is one the program cannot read, and the
// program folder's, or the built-in report, stands in for it.
TEST_F(VerifyReport, AUtf16TemplateIsNotTakenForText) {
  const std::string utf16("\xFF\xFET\0i\0m\0e\0 \0$\0T\0I\0M\0\r\0\n\0", 24);
  ASSERT_TRUE(WriteWholeFile("verify_form.def", utf16));
  ASSERT_EQ(WriteVerificationReport(nullptr, 1), 1);
  std::string report = ReadReportFile("verify.txt");
  EXPECT_EQ(report.substr(0, report.find("Length")),
            "<<< \"part.nc\" Cutting Information >>>\n"
            "\x81\xa6:\"verify_form.def\" is not found.\n");
  MakeFolder(Path("prog"));
  ASSERT_TRUE(WriteWholeFile(Path("prog\\verify_form.def"), "from the program folder\n"));
  snprintf(gProgramDir, sizeof gProgramDir, "%s\\", Path("prog").c_str());
  ASSERT_EQ(WriteVerificationReport(nullptr, 1), 1);
  EXPECT_EQ(ReadReportFile("verify.txt"), "from the program folder\n");
}

TEST_F(VerifyReport, OpenedUnlessQuietAndAppendedWhenAsked) {
  ASSERT_TRUE(WriteWholeFile("verify_form.def", "one line\n"));
  ASSERT_EQ(WriteVerificationReport(nullptr, 1), 1);
  EXPECT_EQ(CountRecordedShellOpens(), 0);
  ASSERT_EQ(WriteVerificationReport(nullptr, 0), 1);
  EXPECT_EQ(CountRecordedShellOpens(), 1);
  EXPECT_STREQ(GetLastShellOpenPath(), "verify.txt");
  EXPECT_EQ(ReadReportFile("verify.txt"), "one line\n");  // replaced
  gVerifyAppend = 1;
  ASSERT_EQ(WriteVerificationReport(nullptr, 1), 1);
  EXPECT_EQ(ReadReportFile("verify.txt"), "one line\none line\n");
}

TEST_F(VerifyReport, AReportThatFailsOnTheWayLeavesTheLastOne) {
  ASSERT_TRUE(WriteWholeFile("verify.txt", "last run\n"));
  ASSERT_TRUE(WriteWholeFile("verify_form.def", "new run\n"));
  ClearRecordedNotifications();
  ClearRecordedMessageBoxes();
  SetWriteFault(0, 1);
  EXPECT_EQ(WriteVerificationReport(nullptr, 0), 0);
  SetWriteFault(-1, 0);
  EXPECT_EQ(ReadReportFile("verify.txt"), "last run\n");
  // Said so, and the last run's report is not opened as if it were new.
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "PAXLOM2000");
  EXPECT_STREQ(GetRecordedMessageBox(0)->text, "The report could not be written completely.\nverify.txt");
  EXPECT_EQ(CountRecordedShellOpens(), 0);
  ASSERT_EQ(WriteVerificationReport(nullptr, 1), 1);
  EXPECT_EQ(ReadReportFile("verify.txt"), "new run\n");
}

TEST_F(VerifyReport, FolderIsCreatedAndAReportThatCannotBeWrittenSaysSo) {
  strcpy(gVerifyReportDir, "reports");
  ASSERT_EQ(WriteVerificationReport(nullptr, 0), 1);
  EXPECT_TRUE(FileExists("reports\\verify.txt"));
  // Two missing levels: only one is created, so the file cannot be.
  strcpy(gVerifyReportDir, "missing\\deeper");
  ClearRecordedNotifications();
  EXPECT_EQ(WriteVerificationReport(nullptr, 0), 0);
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "missing\\deeper\\verify.txt");
  EXPECT_STREQ(GetRecordedMessageBox(0)->text, "Write protect");
  EXPECT_EQ(CountRecordedShellOpens(), 0);
  // In batch mode nobody could answer the box: the run log says it.
  gBatchMode = 1;
  ClearRecordedMessageBoxes();
  EXPECT_EQ(WriteVerificationReport(nullptr, 1), 0);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  CloseLogFile();
  EXPECT_NE(ReadWholeFile("paxlom.log").find("missing\\deeper\\verify.txt: Write protect"), std::string::npos);
}

}  // namespace
