// Alarm texts and their box or log form, the abort-or-pause decision of the
// checks and the interference, alarm and limit report files.
#include "nc/alarms.h"

#include <cstring>
#include <string>

#include "nc/block_filter.h"
#include "port/port.h"
#include "reports_test_support.h"

// Sets the NC, check and tool globals by hand, calls the alarm and report functions, then compares
// the texts, return values, files, message boxes, sounds and shell opens they leave behind. The
// state is shared: RecordInterferenceKinds turns hits and settings into kinds and a state of 0 or
// 1, an entry writer consumes the kinds and moves the state to 2, and CloseInterferenceFile puts
// the report in place and opens it. The order matters, since a report is only readable under its
// name after the close, and globals set early in a test still steer the later calls in it.
class Alarms : public ReportsTest {
 protected:
  // Also checks that the return value is 1 exactly when a text was written and 0 when the buffer
  // was left empty. The check does not stop the test, so the text is still handed back for
  // comparison.
  static std::string Text(int code, int logForm = 0) {
    char buf[512];
    int ok = ReportAlarmText(code, logForm, buf, sizeof buf);
    EXPECT_EQ(ok, buf[0] != 0) << code;
    return buf;
  }
  // Opening with "w" starts an empty log on each call, so the result holds this one alarm only.
  // The stream is closed before the file is read, which flushes the buffered text, and the pointer
  // is nulled so that a later ShowAlarm cannot write to a closed stream.
  std::string ShowLogged(int code) {
    gLogFile = OpenStream("paxlom.log", "w");
    EXPECT_NE(gLogFile, nullptr);
    ShowAlarm(nullptr, 1, "part.nc", code);
    fclose(gLogFile);
    gLogFile = nullptr;
    return ReadWholeFile("paxlom.log");
  }
};

TEST_F(Alarms, TextsInBothLanguages) {
  gEorChar = '%';
  gNcErrorColumn = 5;
  gNcErrorChar = '#';
  strcpy(gNcErrorWord, "H1000");
  strcpy(gNcErrorProgram, "O0012");
  gNcLineCounter = 42;
  gSpindleLowerLimit = 1000;
  gSpindleUpperLimit = 5000;
  // 500 is under the lower limit of 1000, so code 10 gives the low speed text here.
  gSpindleSpeed = 500;
  struct Case {
    int code, logForm;
    const char *english, *japanese;
  } cases[] = {
      {1, 0, "The tool was dameged. (G00 interference)", "工具が破損しました(G00干渉)"},
      {2, 0, "Arbor interfered.", "工具保持具が干渉しました"},
      {4, 0, "Cut in an invalid part of bottom.", "内径の無効部分で切削しました"},
      {7, 0, "Too heavy Cutting. Tool was dameged.(General-Cut)", "工具が過負荷で破損しました(全面加工部)"},
      {10, 0, "Low Spindle Speed", "主軸回転数が指定範囲より少ないです"},
      {102, 0, "Zero Feedrate!", "送り速度が0です!"},
      {103, 0, "Start Code(%) is not Fonud !", "開始コード(%)が見つかりません!"},
      {103, 1, "Start Code(%) is Not Found !", "開始コード(%)が見つかりません!"},
      {104, 0, "5\"#\" - Invalid Character!", "5文字目\"#\" - 不正文字検出!"},
      {105, 0, "5th - Double decimal points!", "5文字目 - 小数点重複!"},
      {106, 0, "Over Offset - Reverse Arc!(42Line)", "過剰オフセット - 円弧が反転!(42行目)"},
      {106, 1, "Over Offset - Reverse Arc!", "過剰オフセット - 円弧が反転!"},
      {0, 0, "", ""},
      {11, 0, "The simulation plug-in stopped the cutting.", "シミュレーションプラグインが切削を中止しました"},
      {12, 0, "", ""},
      {107, 0, "5\"H1000\" - Number out of range!", "5文字目\"H1000\" - 番号が範囲外です!"},
      {108, 0, "5\"G20\" - Inch programs are not supported!",
       "5文字目\"G20\" - インチのプログラムには対応していません!"},
      {109, 0, "5\"G90.1\" - Absolute arc centres are not supported!",
       "5文字目\"G90.1\" - 円弧中心の絶対指令には対応していません!"},
      {110, 0, "5\"G16\" - Polar coordinates are not supported!", "5文字目\"G16\" - 極座標指令には対応していません!"},
      {111, 0, "Sub-program O0012 is not found!", "サブプログラムO0012が見つかりません!"},
      {112, 0, "Sub-program calls nested deeper than 4 levels!", "サブプログラムの呼び出しが4重を超えています!"},
      {113, 0, "Path data out of range!(42Line)", "パスデータが範囲外です!(42行目)"},
      {113, 1, "Path data out of range!", "パスデータが範囲外です!"},
      {114, 0, "5\"CR=\" - Arc radius CR= is not supported!", "5文字目\"CR=\" - 円弧半径CR=には対応していません!"},
      {115, 0, "5\"H1000\" - This form of the word is not supported!",
       "5文字目\"H1000\" - この形式の指令には対応していません!"},
      {116, 0, "The NC data cannot be opened!", "NCデータを開けません!"},
      {117, 0, "Memory over! The NC data is too large to find sub-program O0012.",
       "メモリ不足: NCデータが大きすぎてサブプログラムO0012を探せません!"},
      {118, 0, "", ""},
  };
  // A code without a text, such as 0, 12 or 118, must come back empty in both languages.
  for (const Case &c : cases) {
    gEnglishUi = 1;
    EXPECT_EQ(Text(c.code, c.logForm), c.english) << c.code;
    gEnglishUi = 0;
    EXPECT_EQ(Text(c.code, c.logForm), c.japanese) << c.code;
  }
}

// A sim plug-in's negative status names an alarm of the table, or becomes
// the plug-in's own alarm: never a code without text.
TEST_F(Alarms, PluginStatusesBecomeAlarmsWithText) {
  // A status is negated and kept if that code has a text, so -106 gives 106. The codes 12, 99,
  // 100, 118 and 500 do not, so their statuses give 11, as does 0. INT32_MIN has no positive
  // counterpart in 32 bits and must end at 11 as well.
  struct Case {
    int32_t status, code;
  } cases[] = {{-1, 1},     {-10, 10},   {-102, 102}, {-106, 106}, {-11, 11},       {-12, 11},
               {-99, 11},   {-100, 11},  {-111, 111}, {-112, 112}, {-113, 113},     {-114, 114},
               {-115, 115}, {-116, 116}, {-117, 117}, {-118, 11},  {-500, 11},      {INT32_MIN, 11}, {0, 11}};
  for (const Case &c : cases) EXPECT_EQ(AlarmCodeOfPluginStatus(c.status), c.code) << c.status;
}

TEST_F(Alarms, TextsThatDependOnTheRun) {
  gG00Mode = 9;  // UNKNOWN: the rapid may only have come close
  EXPECT_EQ(Text(1), "G00 interference or it's possible");
  // The mode is still 9, yet a pure Z move brings back the definite text, so this flag outweighs
  // the unknown mode.
  gPureZMove = 1;
  EXPECT_EQ(Text(1), "The tool was dameged. (G00 interference)");
  // The index is the overload side; 0 and 4 share the general text.
  const char *sides[] = {"(General-Cut)", "(Vertical-Cut)", "(Up-Cut)", "(Down-Cut)", "(General-Cut)"};
  for (int side = 0; side <= 4; side++) {
    gContactExtent.overloadSide = side;
    EXPECT_EQ(Text(7), std::string("Too heavy Cutting. Tool was dameged.") + sides[side]);
  }
  gSpindleLowerLimit = 1000;
  // 6000 is not below the lower limit of 1000, so the same code 10 now tells of too high a speed.
  gSpindleSpeed = 6000;
  EXPECT_EQ(Text(10), "Over Spindle Speed");
}

// A full-width parenthesis typed outside a comment is refused as the whole
// character: its first byte alone shows as a stray sign and takes the
// closing quote with it.
TEST_F(Alarms, RefusedDoubleByteCharacterIsNamedWhole) {
  // What counts as a lead byte depends on the code page of the system, so the test can only run
  // where 0x81 starts a double-byte character.
  if (!IsLeadByte(0x81)) GTEST_SKIP() << "the system code page has no double-byte characters";
  gCheckChars = strdup("TM0123456789 ");
  gCheckCharCount = (int32_t)strlen(gCheckChars);
  int32_t column = 0;
  ASSERT_EQ(CheckBlockCharacters("T02 M06 （FLAT）\n", &column), 1);
  // Columns count from 1: "T02 M06 " fills 8, so the parenthesis stands at 9. Text(104) below
  // shows the same 9 and the whole character without the test setting an error global, so both
  // come from the character check.
  EXPECT_EQ(column, 9);
  gEnglishUi = 1;
  EXPECT_EQ(Text(104), "9\"（\" - Invalid Character!");
  gEnglishUi = 0;
  EXPECT_EQ(Text(104), "9文字目\"（\" - 不正文字検出!");
  // A refused ASCII character after it names itself alone.
  ASSERT_EQ(CheckBlockCharacters("T02 $\n", &column), 1);
  EXPECT_EQ(Text(104), "5文字目\"$\" - 不正文字検出!");
}

TEST_F(Alarms, BoxIsTitledWithTheAlarm) {
  ShowAlarm(nullptr, 0, "C:\\nc\\part.nc", 2);
  ShowAlarm(nullptr, 0, "C:\\nc\\part.nc", 0);  // no text: no box
  // Two calls but one box, since code 0 has no text to show.
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "Arbor interfered.");
  EXPECT_STREQ(GetRecordedMessageBox(0)->text, "C:\\nc\\part.nc");
  EXPECT_EQ(GetRecordedMessageBox(0)->flags, (unsigned)MSGBOX_TOPMOST);
}

TEST_F(Alarms, LogFormWritesLineAndTextVerbatim) {
  gNcLineCounter = 12;
  // The log line starts with the NC line number in parentheses. The file name passed to ShowAlarm
  // does not appear in it, and no newline follows the text.
  EXPECT_EQ(ShowLogged(102), "(12) - Zero Feedrate!");
  gNcLineCounter = 3;
  gNcErrorColumn = 7;
  gNcErrorChar = '%';
  EXPECT_EQ(ShowLogged(104), "(3) - 7\"%\" - Invalid Character!");
  gEorChar = '%';
  EXPECT_EQ(ShowLogged(103), "(3) - Start Code(%) is Not Found !");
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
  ShowAlarm(nullptr, 1, "part.nc", 102);  // no log open: nothing, no crash
}

TEST_F(Alarms, AbortOrPauseDecision) {
  // A result of 1 aborts and 0 pauses. Only a check set to its pausing value (rapid 2, arbor 4,
  // height 3) records a kind, and a hit on a check that does not pause wins: in the last case the
  // arbor kind is recorded, but height check 2 with a length hit still gives 1. The result is also
  // 1 when no pausing check fires.
  struct Case {
    const char *name;
    int rapidCheck, arborCheck, heightCheck, motion, arborHit, lengthHit;
    int result;
    const char *kinds;  // recorded INTERFERENCE_KIND indices
  } cases[] = {
      {"no pausing check", 1, 3, 2, 0, 1, 1, 1, ""},
      {"arbor pauses, rapid aborts", 1, 4, 0, 0, 1, 0, 1, "1"},
      {"arbor and length pause", 0, 4, 3, 1, 1, 1, 0, "12"},
      {"rapid pauses", 2, 0, 0, 0, 0, 0, 0, "0"},
      {"pausing check does not fire", 2, 0, 0, 1, 0, 0, 1, ""},
      {"length aborts over a paused arbor", 0, 4, 2, 1, 1, 1, 1, "1"},
  };
  for (const Case &c : cases) {
    // Kinds and state left by the case before would otherwise show up in this one.
    ResetAll();
    gRapidCutCheck = c.rapidCheck;
    gArborCheck = c.arborCheck;
    gHeightCheck = c.heightCheck;
    // The flag sums up the three settings, so it has to be worked out again for each case.
    gAnyCheckStops = c.rapidCheck == 2 || c.arborCheck == 4 || c.heightCheck == 3;
    gCurrentMove.motion = c.motion;
    gCurrentMove.feed = 1000;
    gArborHit = c.arborHit;
    gOverLengthHit = c.lengthHit;
    EXPECT_EQ(RecordInterferenceKinds(), c.result) << c.name;
    std::string kinds;
    for (int k = 0; k < INTERFERENCE_KIND_COUNT; k++)
      if (gInterferenceKinds[k]) kinds += char('0' + k);
    EXPECT_EQ(kinds, c.kinds) << c.name;
    // The state follows the recorded kinds and not the result: an abort that also recorded a kind
    // still leaves 1.
    EXPECT_EQ(gInterferenceState, kinds.empty() ? 0 : 1) << c.name;
  }
}

TEST_F(Alarms, SpindleAndFeedKinds) {
  gAnyCheckStops = 1;
  gSpindleCheck = SPINDLE_CHECK_STOP;
  gSpindleCheckLimits = 1;
  gSpindleLowerLimit = 1000;
  gSpindleUpperLimit = 5000;
  gRapidCutCheck = RAPID_CHECK_STOP;
  gRapidFeedThreshold = 10000;
  gMoveCutSomething = 1;
  // Motion 1 is a cutting move, so its high feed counts as too fast and not as a rapid
  // interference.
  gCurrentMove.motion = 1;
  gCurrentMove.feed = 10000;  // at the threshold: too fast
  gNcModalState.spindleDir = 1;
  gSpindleSpeed = 800;
  EXPECT_EQ(RecordInterferenceKinds(), 0);
  EXPECT_TRUE(gInterferenceKinds[INTERFERENCE_LOW_SPINDLE]);
  EXPECT_TRUE(gInterferenceKinds[INTERFERENCE_TOO_FAST]);
  EXPECT_FALSE(gInterferenceKinds[INTERFERENCE_RAPID]);
  // Drops the recorded kinds and the state but keeps the check settings, which the next call still
  // depends on.
  ResetAlarmsState();
  gNcModalState.spindleDir = 0;  // stopped while cutting
  // Well under the threshold of 10000, so the feed does not add a kind of its own.
  gCurrentMove.feed = 500;
  EXPECT_EQ(RecordInterferenceKinds(), 0);
  EXPECT_TRUE(gInterferenceKinds[INTERFERENCE_SPINDLE]);
  ResetAlarmsState();
  gMoveCutSomething = 0;  // the spindle only matters when something was cut
  EXPECT_EQ(RecordInterferenceKinds(), 1);
  EXPECT_EQ(gInterferenceState, 0);
}

TEST_F(Alarms, InterferenceReportEntries) {
  gSoundOn = 1;
  // Two kinds on one block share a single entry, joined by " + " in the report.
  gInterferenceKinds[INTERFERENCE_ARBOR] = gInterferenceKinds[INTERFERENCE_OVER_LENGTH] = 1;
  gInterferenceState = 1;
  gCutSoundState = 4;
  gNcLineCounter = gCurrentMove.lineNo = 12;
  strcpy(gBlockText, "G01X10.\n");
  WriteInterferenceEntry();
  EXPECT_EQ(gInterferenceState, 2);
  EXPECT_EQ(gCutSoundState, 0);
  EXPECT_FALSE(gInterferenceKinds[INTERFERENCE_ARBOR]);
  EXPECT_EQ(CountRecordedSystemSounds(), 1);
  // The block's later moves (a canned cycle's points) record nothing new:
  // no entry without a kind, and no second sound.
  WriteInterferenceEntry();
  WriteInterferenceEntry();
  EXPECT_EQ(gInterferenceState, 2);
  EXPECT_EQ(CountRecordedSystemSounds(), 1);
  // The state is still 2 from the first entry; a newly recorded kind is enough to get another one
  // written.
  gInterferenceKinds[INTERFERENCE_TAPER] = 1;
  gSubLevel = 1;
  strcpy(gLevelName[1], "O0100");
  // gNcLineCounter stays at 12, so the 3 in the report shows that a sub-program entry takes the
  // sub-program's own line, with its name in front.
  gLevelLine[1] = gCurrentMove.lineNo = 3;
  strcpy(gBlockText, "G01Z-1.\n");
  WriteInterferenceEntry();
  gSubLevel = 0;
  CloseInterferenceFile();
  EXPECT_EQ(ReadReportFile("interference.txt"),
            "<<< INTERFERENCE INFORMATION >>>\n--------------"
            "\nARBOR + OVER LENGTH\n12:G01X10.\n"
            "\nTAPER\nO0100:3:G01Z-1.\n");
  EXPECT_EQ(CountRecordedShellOpens(), 1);
  EXPECT_STREQ(GetLastShellOpenPath(), "interference.txt");
  EXPECT_EQ(gInterferenceState, 2);  // closing leaves the state to the interpreter
}

TEST_F(Alarms, ReportsAreNotOpenedUnattended) {
  for (int batch : {1, 0}) {
    ClearRecordedNotifications();
    gBatchMode = batch;
    // Just one of the two flags is set in each pass, so each has to hold back the opening by
    // itself.
    gNoOpenReports = !batch;
    gInterferenceKinds[INTERFERENCE_RAPID] = 1;
    WriteInterferenceEntry();
    CloseInterferenceFile();
    EXPECT_EQ(CountRecordedShellOpens(), 0) << batch;
  }
  CloseInterferenceFile();  // nothing open: nothing shown
  EXPECT_EQ(CountRecordedShellOpens(), 0);
}

TEST_F(Alarms, DetailedReportWhenTheUserAskedForIt) {
  gAnyCheckStops = 1;
  gArborCheck = ARBOR_CHECK_STOP;
  gHeightCheck = CHECK_STOP;
  gArborHit = 1;
  gCurrentMove.motion = 1;
  OpenInterference2Report();  // no such file: the plain report stays in use
  EXPECT_EQ(gInterference2Active, 0);
  // The file's existence is what asks for the detailed report; its old content is replaced.
  ASSERT_TRUE(WriteWholeFile("interference2.txt", "old"));
  OpenInterference2Report();
  ASSERT_EQ(gInterference2Active, 1);
  gNcLineCounter = gCurrentMove.lineNo = 7;
  strcpy(gBlockText, "G01X5.\n");
  WriteInterference2Entry();
  // An entry ends after "ARBOR:" without a newline, and the run completes the line with its step.
  // The test plays the run's part here.
  fputs("1/2:X1.000000Y0.000000Z0.000000\n", gInterferenceFile);  // the run's step line
  gOverLengthHit = 1;
  gArborHit = 0;
  gTaperHit = 1;
  // Same block as before, so the report gets a new kind line but no second "7:G01X5." heading.
  WriteInterference2Entry();
  fputs("2/2:X2.000000Y0.000000Z0.000000\n", gInterferenceFile);
  gInterferenceKinds[INTERFERENCE_ARBOR] = 1;
  WriteInterferenceEntry();  // the detailed report replaces the plain one
  EXPECT_FALSE(gInterferenceKinds[INTERFERENCE_ARBOR]);
  CloseInterferenceFile();
  EXPECT_EQ(ReadReportFile("interference2.txt"),
            "<<< INTERFERENCE2 INFORMATION >>>\n--------------"
            "\n7:G01X5.\nARBOR:1/2:X1.000000Y0.000000Z0.000000\n"
            "LENGTH+TAPER:2/2:X2.000000Y0.000000Z0.000000\n");
  EXPECT_FALSE(FileExists("interference.txt"));
  EXPECT_STREQ(GetLastShellOpenPath(), "interference2.txt");
}

TEST_F(Alarms, ReportThatCannotBeCreatedIsTold) {
  SetOpenStreamFault(0, 1);
  gInterferenceKinds[INTERFERENCE_RAPID] = 1;
  WriteInterferenceEntry();
  WriteInterferenceEntry();  // told once per run
  // The state moves on to 2 even though no file could be created, just as after a written entry.
  EXPECT_EQ(gInterferenceState, 2);
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->text, "Cannot create the report file.\ninterference.txt");
  CloseInterferenceFile();
  SetOpenStreamFault(-1, 0);

  // Unattended: the run log gets the line instead of a box.
  gAutoStartedRun = 1;
  // Opened before the fault is set, or the log itself would fail to open.
  gLogFile = OpenStream("paxlom.log", "w");
  ASSERT_NE(gLogFile, nullptr);
  SetOpenStreamFault(0, 1);
  gInterferenceKinds[INTERFERENCE_RAPID] = 1;
  WriteInterferenceEntry();
  SetOpenStreamFault(-1, 0);
  fclose(gLogFile);
  gLogFile = nullptr;
  std::string log = ReadReportFile("paxlom.log");
  EXPECT_NE(log.find("interference.txt - Cannot create the report file.\n"), std::string::npos) << log;
  // Still the one box from the attended half above.
  EXPECT_EQ(CountRecordedMessageBoxes(), 1);
}

TEST_F(Alarms, AReportThatCannotBeCompletedKeepsTheLastOne) {
  ASSERT_TRUE(WriteWholeFile("interference.txt", "last run's report\n"));
  gInterferenceKinds[INTERFERENCE_RAPID] = 1;
  WriteInterferenceEntry();
  // The disk fills before the close: the old report stays, nothing is shown
  // and the user is told.
  SetWriteFault(0, 1);
  CloseInterferenceFile();
  SetWriteFault(-1, 0);
  EXPECT_EQ(ReadReportFile("interference.txt"), "last run's report\n");
  EXPECT_EQ(CountRecordedShellOpens(), 0);
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->text, "Cannot create the report file.\ninterference.txt");

  // The next run that completes its report replaces it.
  gInterferenceKinds[INTERFERENCE_RAPID] = 1;
  WriteInterferenceEntry();
  // The new entry is held apart from the old report until the close puts it in place.
  EXPECT_EQ(ReadReportFile("interference.txt"), "last run's report\n");  // until the close
  CloseInterferenceFile();
  // Position 0 means that the new report replaced the old text instead of being added after it.
  EXPECT_EQ(ReadReportFile("interference.txt").find("<<< INTERFERENCE INFORMATION >>>"), 0u);
}

TEST_F(Alarms, AlarmListIsClosedAndShownInOpenMode) {
  gAlarmRaised = 1;
  gAlarmFile = OpenStream("alarm.txt", "w");
  ASSERT_NE(gAlarmFile, nullptr);
  gAlarmListMode = 2;
  CloseAlarmFile();
  EXPECT_EQ(gAlarmFile, nullptr);
  EXPECT_EQ(gAlarmRaised, 0);
  EXPECT_STREQ(GetLastShellOpenPath(), "alarm.txt");
  gAlarmFile = OpenStream("alarm.txt", "w");
  gAlarmListMode = 1;  // LIST: written, not shown
  CloseAlarmFile();
  // The count stays at the one opening made in mode 2.
  EXPECT_EQ(CountRecordedShellOpens(), 1);
}

TEST_F(Alarms, LimitLogByLimitKind) {
  // Must be set before the tables are allocated. Tools 3 to 5 lie within the 20, while tool 99
  // lies beyond them and must open no log.
  gMaxMagazine = 20;
  ASSERT_TRUE(AllocateToolTables());
  gToolLimits[3].kind = LIMIT_KIND_LIMITP;
  gToolLimits[4].kind = LIMIT_KIND_LIMITSP;
  gToolLimits[5].kind = LIMIT_KIND_LIMIT;
  struct Case {
    int tool;
    const char *file;
    int mode;
  } cases[] = {{3, "limitp.txt", 1}, {4, "limitsp.txt", 2}, {5, nullptr, 0}, {99, nullptr, 0}};
  for (const Case &c : cases) {
    // Clears the log state of the tool before, so that file and mode come from this call alone.
    ResetAlarmsState();
    OpenLimitLog(c.tool);
    EXPECT_EQ(gLimitLogFile != nullptr, c.file != nullptr) << c.tool;
    EXPECT_EQ(gLimitLogMode, c.mode) << c.tool;
    if (c.file) {
      // The log takes its name when the run puts it in place.
      EXPECT_FALSE(FileExists(c.file)) << c.tool;
      EXPECT_EQ(CloseLimitLog(), 1);
      EXPECT_TRUE(FileExists(c.file)) << c.tool;
    }
  }
}
