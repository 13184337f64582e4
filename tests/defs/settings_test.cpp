// The settings file reader and its [Define] section.
#include "defs/settings.h"

#include <cmath>
#include <functional>
#include <string>

#include "app/command_line.h"  // gBasicModelPath
#include "defs/controller.h"
#include "defs/settings_reset.h"
#include "defs/text_fields.h"
#include "nc/interpreter.h"
#include "test_support.h"
#include "view/view_state.h"
#include "work/work_grid.h"

class Settings : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    MakeFolder(Path("prog"));
    Restart();
  }
  // Initial values and the start-up folders, with a program folder of the
  // test's own instead of the test binary's.
  void Restart() {
    ResetAllSettings();
    SetStartupFolders();
    strcpy(gProgramDir, (folder_ + "\\prog\\").c_str());
  }
  void TearDown() override {
    ResetAllSettings();
    ScratchFolderTest::TearDown();
  }
  void ReadIni(const std::string &text) {
    ASSERT_TRUE(WriteWholeFile(Path("paxlom.ini"), text));
    ReadSettingsFile();
  }
};

TEST_F(Settings, FileIsFoundInTheCurrentThenTheProgramFolder) {
  ReadSettingsFile();  // neither: every default
  EXPECT_EQ(gSettingsFilePath, folder_ + "\\prog\\paxlom.ini");
  EXPECT_EQ(gCutDataMode, 0);
  EXPECT_EQ(gOptNcMode, 2);
  EXPECT_EQ(gOptAirCutMode, 1);
  EXPECT_EQ(gPathWithResult, 1);
  EXPECT_EQ(gOptimizeDrawing, 1);
  EXPECT_EQ(gSoundOn, 0);
  EXPECT_EQ(gRapidCutCheck, 1);
  EXPECT_EQ(gArborCheck, 3);
  EXPECT_EQ(gMaxMagazine, 200);
  EXPECT_TRUE(IsToolNumberInTable(200));
  EXPECT_EQ(gPenColors[0], 0x00FF7F7Fu);
  EXPECT_EQ(std::string(gTtlDir), folder_ + "\\");
  EXPECT_EQ(std::string(gToolTablePath), folder_ + "\\prog\\atc.ttl");

  ASSERT_TRUE(WriteWholeFile(Path("prog\\paxlom.ini"), "[Optimize]\nCUT-DATA=YES\n"));
  Restart();
  ReadSettingsFile();
  EXPECT_EQ(gCutDataMode, 1);

  ASSERT_TRUE(WriteWholeFile(Path("paxlom.ini"), "[Optimize]\nCUT-DATA=BINARY\n"));
  Restart();
  ReadSettingsFile();
  EXPECT_EQ(gSettingsFilePath, folder_ + "\\paxlom.ini");
  EXPECT_EQ(gCutDataMode, 3);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

TEST_F(Settings, ValueWords) {
  struct Case {
    const char *ini;
    std::function<int()> value;
    int expected;
  } cases[] = {
      {"[OUTPUTdata]\nNAMING MODE(LENGTH)=FIXED\n", [] { return gLengthReportNaming; }, 1},
      {"[OUTPUTdata]\nNAMING MODE(LENGTH)=auto\n", [] { return gLengthReportNaming; }, 2},
      {"[OUTPUTdata]\nNAMING MODE(LENGTH)=DATE\n", [] { return gLengthReportNaming; }, 0},
      {"[OUTPUTdata]\nNAMING MODE(VERIFY)=AUTO\n", [] { return gVerifyNaming; }, 2},
      {"[OUTPUTdata]\nNAMING MODE(VERIFY)=NO\n", [] { return gVerifyNaming; }, 1},
      {"[OUTPUTdata]\nCREATE MODE(LENGTH)=APPENDED\n", [] { return gLengthReportAppend; }, 1},
      {"[Optimize]\nCUT-DATA=BINARY-OPEN\n", [] { return gCutDataMode; }, 4},
      {"[Optimize]\nCUT-DATA=BINARY\n", [] { return gCutDataMode; }, 3},
      {"[Optimize]\nCUT-DATA=YES\n", [] { return gCutDataMode; }, 1},
      {"[Optimize]\nCUT-DATA=xyz\n", [] { return gCutDataMode; }, 2},
      {"[Optimize]\nOPT-AIRCUT=MAXOPTF\n", [] { return gOptAirCutMode; }, 2},
      {"[DMFdata]\nBOTTOM FILTER=YES\n", [] { return gBottomFilter; }, 2},
      {"[DMFdata]\nDATA_LEVEL=4\n", [] { return gKeepLineNumberLayer + gKeepReferenceLayer; }, 0},
      {"[DMFdata]\nSYNC DISPLAY=5\n", [] { return gSyncDisplayBlocks; }, 0},  // share mode off
      {"[DMFdata]\nSHARE MODE=YES\nSYNC DISPLAY=5\n", [] { return gSyncDisplayBlocks; }, 5},
      {"[Sync]\nSYNC TOTAL=4\nSYNC NO=0\n", [] { return (int)gSyncIndex; }, 0},
      {"[Sync]\nSYNC TOTAL=4\nSYNC NO=1\n", [] { return (int)gSyncIndex; }, 0},
      {"[Sync]\nSYNC TOTAL=4\nSYNC NO=3\n", [] { return (int)gSyncIndex; }, 2},
      {"[Sync]\nSYNC MODE=MAPFILE\n", [] { return gSyncMode; }, 2},
      {"[Mouse]\nMOVE SWITCH=RBUTTONDOWN\n", [] { return gMoveSwitchDown; }, 1},
      {"[Save]\nX=12\nSHOW=3\n", [] { return gWindowX * 10 + gWindowShow; }, 123},
      {"[Define]\nINTERFERENCE=ARBOR\n", [] { return gArborCheck * 10 + gRapidCutCheck; }, 30},
      {"[Define]\nINTERFERENCE=ARBOR\nARBOR CHECK=NO\n", [] { return gArborCheck; }, 0},
      {"[Define]\nINTERFERENCE=STOP\n", [] { return gAnyCheckStops; }, 1},
      {"[Define]\nHEIGHT CHECK=STOP\n", [] { return gHeightCheck * 10 + gAnyCheckStops; }, 31},
      {"[Define]\nTOOL DISPLAY=OFF\n", [] { return gToolDisplay; }, 0},
      {"[Define]\nSOUND=ON\n", [] { return gSoundOn; }, 1},
      {"[Define]\nBASIC AXIS=OFF\n", [] { return gBasicAxis; }, 0},
      {"[Define]\nTOOL BASE POINT=LENGTH-TOP\n", [] { return gToolBasePoint; }, 4},
      {"[Define]\nSTOP KEY=SPACE\nESCAPE KEY=PAUSE\n", [] { return gStopKeyCode * 100 + gEscapeKeyCode; }, 3219},
      {"[Define]\nDIFFERENCE COLOR=PEN9\n", [] { return gDifferencePenColor * 10 + gDifferencePen; }, 11},
      {"[Define]\nDIFFERENCE COLOR=PEN3\n", [] { return gDifferencePenColor * 10 + gDifferencePen; }, 13},
      {"[Define]\nDIFFERENCE COLOR=PENKI\n", [] { return gDifferencePenColor; }, 0},
      {"[Define]\nTHIN Y-EDGE=CUT\n", [] { return gThinXEdge * 10 + gThinYEdge; }, 10},
      {"[Define]\nPERSPECTIVE=OFF\n", [] { return gPerspective; }, 0},
      {"[Define]\nTOOL CLEARANCE=0.25\n", [] { return gToolClearanceMode * 100 + (int)(gToolClearanceValue * 100); }, 225},
  };
  for (const Case &c : cases) {
    Restart();
    ReadIni(c.ini);
    EXPECT_EQ(c.value(), c.expected) << c.ini;
  }
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

TEST_F(Settings, InitialSizes) {
  ReadIni("[DMFdata]\nINITIAL SIZE=(-10,-20,-5,110,120,35)\nINITIAL SIZE2=(RIGHT,150,1,2,BACK,250,3,4,TOP,60,5,6)\n");
  const double box[6] = {-10, -20, -5, 110, 120, 35};
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(gWorkBoxMin[i], box[i]);
    EXPECT_EQ(gWorkBoxMax[i], box[3 + i]);
    EXPECT_EQ(gOriginPlacement[i], 1);
  }
  EXPECT_EQ(gOriginBoxSize[0], 150);
  EXPECT_EQ(gOriginBoxSize[1], 250);
  EXPECT_EQ(gOriginBoxSize[2], 60);
  for (int i = 0; i < 6; i++) EXPECT_EQ(gOriginMargins[i], i + 1);

  ParseInitialSize2("(CENTER,10,0,0,CENTER,20,0,0,CENTER,30,0,0)");
  for (int i = 0; i < 3; i++) EXPECT_EQ(gOriginPlacement[i], 0);
  EXPECT_EQ(gOriginBoxSize[2], 30);
  ParseInitialSize2("(LEFT,100,0,0,FRONT,200,0,0,BOTTOM,50,0,0)");
  for (int i = 0; i < 3; i++) EXPECT_EQ(gOriginPlacement[i], -1);
  ParseInitialSize2("(RIGHT");  // cut short: no read past the end
  EXPECT_EQ(gOriginPlacement[0], 1);

  // A work box from the command line is kept. It gives no origin
  // placement: the file's is still read, so that the window's exit writes
  // it back unchanged rather than the built-in one.
  Restart();
  gWorkBoxGiven = 1;
  gWorkBoxMax[0] = 7;
  ReadIni("[DMFdata]\nINITIAL SIZE=(0,0,0,50,50,50)\nINITIAL SIZE2=(RIGHT,120,1,2,BACK,80,3,4,TOP,40,5,6)\n");
  EXPECT_EQ(gWorkBoxMax[0], 7);
  for (int i = 0; i < 3; i++) EXPECT_EQ(gOriginPlacement[i], 1);
  EXPECT_EQ(gOriginBoxSize[0], 120);
  EXPECT_EQ(gOriginBoxSize[1], 80);
  EXPECT_EQ(gOriginBoxSize[2], 40);
  for (int i = 0; i < 6; i++) EXPECT_EQ(gOriginMargins[i], i + 1);
}

TEST_F(Settings, DefinitionFilesAreFoundInTheirFolderThenCurrentThenProgram) {
  MakeFolder(Path("ttl"));
  std::string ini = "[Table]\nTarget_TTLdir=" + folder_ + "\\ttl\n";
  gToolTableGiven = 1;
  strcpy(gToolTablePath, "tools.ttl");
  ReadIni(ini);
  EXPECT_EQ(std::string(gToolTablePath), folder_ + "\\prog\\tools.ttl");  // nowhere: the program folder's

  ASSERT_TRUE(WriteWholeFile(Path("tools.ttl"), "x"));
  strcpy(gToolTablePath, "tools.ttl");
  ReadSettingsFile();
  EXPECT_EQ(std::string(gToolTablePath), folder_ + "\\tools.ttl");

  ASSERT_TRUE(WriteWholeFile(Path("ttl\\tools.ttl"), "x"));
  strcpy(gToolTablePath, "tools.ttl");
  ReadSettingsFile();
  EXPECT_EQ(std::string(gToolTablePath), folder_ + "\\ttl\\tools.ttl");

  // Names from the settings file follow the same rules.
  Restart();
  ASSERT_TRUE(WriteWholeFile(Path("my.mtl"), "x"));
  ReadIni("[Table]\nMACHINE_TABLE=my.mtl\nCONTROLLER_TABLE=" + folder_ + "\\sub\\..\\c.ctl\n");
  EXPECT_EQ(std::string(gMachineFilePath), folder_ + "\\my.mtl");
  EXPECT_EQ(std::string(gControllerFilePath), folder_ + "\\c.ctl");  // with "\": made absolute, untested
}

// A file named without a folder that the lookup finds nowhere takes the
// program folder's path (the last place tried); the user is told the name
// as given. A name with a folder, or a file that is there, is told by its
// path.
TEST_F(Settings, FilesFoundNowhereAreToldByTheNameGiven) {
  ASSERT_TRUE(WriteWholeFile(Path("here.ttl"), "x"));
  struct Case {
    const char *name;
    std::string given, path, told;
  } cases[] = {
      {"nowhere", "tools.ttl", folder_ + "\\prog\\tools.ttl", "tools.ttl"},
      {"in the working folder", "here.ttl", folder_ + "\\here.ttl", folder_ + "\\here.ttl"},
      {"with a folder", folder_ + "\\no\\t.ttl", folder_ + "\\no\\t.ttl", folder_ + "\\no\\t.ttl"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    gToolTableGiven = 1;
    strcpy(gToolTablePath, c.given.c_str());
    strcpy(gBasicModelPath, c.given.c_str());
    ReadIni("[DMFdata]\nTarget_DMFdir=" + folder_ + "\\dmf\n");
    EXPECT_EQ(std::string(gToolTablePath), c.path);
    EXPECT_EQ(std::string(ChooseUnreadFileName(gToolTableName, gToolTablePath)), c.told);
    // -K: the basic model the same way, not under the DMF folder.
    EXPECT_EQ(std::string(gBasicModelPath), c.path);
    EXPECT_EQ(std::string(ChooseUnreadFileName(gBasicModelName, gBasicModelPath)), c.told);
  }
  gBasicModelPath[0] = 0;
}

TEST_F(Settings, PitchesLightAndMagazine) {
  gProcessorCount = 8;
  ReadIni("[Define]\nPITCH(WORK)=2\nPITCH(MOVE)=AUTO0.5\nLIGHT VECTOR=(1,0,1)\nthreadnc=YES\n"
          "SPINDLE CHECK=YES 500,12000\nMAX MAGAZINE=30\nANGLE-A=-45\nRAPID FEEDRATE=5000\n");
  EXPECT_EQ(gRapidFeedThreshold, 5000.0);
  EXPECT_EQ(gWorkPitch, 2.0);
  EXPECT_EQ(gWorkPitchAuto, 0);
  EXPECT_EQ(gMovePitchAuto, 1);
  EXPECT_EQ(gMovePitchFactor, 0.5);
  EXPECT_EQ(gMovePitch, 1.0);
  EXPECT_NEAR(gLightAzimuthDeg, 0, 1e-9);
  EXPECT_NEAR(gLightPolarDeg, 45, 1e-9);
  EXPECT_NEAR(gLightDir[0], std::sqrt(0.5), 1e-12);
  EXPECT_EQ(gNcThreadCount, 8);
  EXPECT_EQ(gNcWorkerCount, 7);
  EXPECT_EQ(gSpindleCheck, 1);
  EXPECT_EQ(gSpindleCheckLimits, 1);
  EXPECT_EQ(gSpindleLowerLimit, 500);
  EXPECT_EQ(gSpindleUpperLimit, 12000);
  EXPECT_EQ(gMaxMagazine, 30);
  EXPECT_TRUE(IsToolNumberInTable(30));
  EXPECT_FALSE(IsToolNumberInTable(31));
  EXPECT_EQ(gViewAngleA, 315.0f);
  EXPECT_EQ(gInitialViewAngleA, 315.0f);

  Restart();
  ReadIni("[Define]\nPITCH(WORK)=AUTO30000\nPITCH(MOVE)=AUTO\nLIGHT VECTOR=(0,-1,1)\nSPINDLE CHECK=STOP\n"
          "RAPID FEEDRATE=NO\n");
  EXPECT_EQ(gRapidFeedThreshold, 999999999.0);
  EXPECT_EQ(gWorkPitchAuto, 1);
  EXPECT_EQ(gAutoPitchCells, 30000);
  EXPECT_EQ(gMovePitchFactor, 1.0);
  EXPECT_NEAR(gLightAzimuthDeg, 270, 1e-9);
  EXPECT_NEAR(gLightPolarDeg, 45, 1e-9);
  EXPECT_EQ(gSpindleCheck, 2);
  EXPECT_EQ(gSpindleCheckLimits, 0);

  Restart();
  ReadIni("[Define]\nPITCH(WORK)=AUTO\n");
  EXPECT_EQ(gAutoPitchCells, 20000);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);

  // The finest move pitch: a thousandth of the work pitch; with the
  // automatic work pitch, of the finest pitch it may choose.
  Restart();
  ReadIni("[Define]\nPITCH(WORK)=2\nPITCH(MOVE)=0.002\n");
  EXPECT_EQ(gMovePitch, 0.002);
  Restart();
  ReadIni("[Define]\nPITCH(WORK)=AUTO\nMINIMUM PITCH(WORK)=0.01\nPITCH(MOVE)=0.00001\n");
  EXPECT_EQ(gMovePitch, 0.00001);
  Restart();
  ReadIni("[Define]\nPITCH(WORK)=2\nPITCH(MOVE)=AUTO0.001\n");
  EXPECT_EQ(gMovePitch, 0.002);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

TEST_F(Settings, ThreadsAtMostOnePerProcessorAndSixtyFour) {
  struct {
    int processors;
    const char *value;
    int threads;
  } cases[] = {
      {8, "700", 8},  {8, "8", 8},      {8, "3", 3},      {8, "1", 1},     {8, "0", 0},
      {1, "4", 1},    {100, "700", 64}, {100, "YES", 64}, {100, "63", 63}, {0, "ON", 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.processors << " processors, threadnc=" << c.value);
    Restart();
    gProcessorCount = c.processors;
    int messages = CountRecordedMessageBoxes();
    ReadIni(std::string("[Define]\nthreadnc=") + c.value + "\nthreadno=" + c.value + "\n");
    EXPECT_EQ(gNcThreadCount, c.threads);
    EXPECT_EQ(gNcWorkerCount, c.threads > 0 ? c.threads - 1 : 0);
    EXPECT_EQ(gOffsetThreadCount, c.threads);
    EXPECT_EQ(CountRecordedMessageBoxes(), messages);
  }
}

TEST_F(Settings, ValuesThatWouldBreakTheProgramAreRefused) {
  struct Case {
    const char *ini;
    const char *key;
    const char *value;  // as the message names it
    std::function<bool()> defaulted;
  } cases[] = {
      {"[Define]\nthreadnc=abc\n", "threadnc", "abc", [] { return gNcThreadCount == 0 && gNcWorkerCount == 0; }},
      {"[Define]\nthreadnc=-3\n", "threadnc", "-3", [] { return gNcThreadCount == 0 && gNcWorkerCount == 0; }},
      {"[Define]\nthreadno=abc\n", "threadno", "abc", [] { return gOffsetThreadCount == 0; }},
      {"[Define]\nPITCH(WORK)=0\n", "PITCH(WORK)", "0", [] { return gWorkPitch == 1.0 && gWorkPitchSetting == 1.0; }},
      // A pitch wider than any machine: the tools' grid values overflow.
      {"[Define]\nPITCH(WORK)=1e308\n", "PITCH(WORK)", "1e308",
       [] { return gWorkPitch == 1.0 && gWorkPitchSetting == 1.0; }},
      {"[Define]\nPITCH(WORK)=2000000\n", "PITCH(WORK)", "2000000", [] { return gWorkPitch == 1.0; }},
      {"[Define]\nPITCH(MOVE)=-0.5\n", "PITCH(MOVE)", "-0.5", [] { return gMovePitch == 1.0; }},
      // Below a thousandth of the work pitch a move would take steps
      // without end.
      {"[Define]\nPITCH(MOVE)=1e-300\n", "PITCH(MOVE)", "1e-300", [] { return gMovePitch == 1.0; }},
      {"[Define]\nPITCH(MOVE)=0.0000001\n", "PITCH(MOVE)", "0.0000001", [] { return gMovePitch == 1.0; }},
      {"[Define]\nPITCH(WORK)=2\nPITCH(MOVE)=0.0019\n", "PITCH(MOVE)", "0.0019", [] { return gMovePitch == 1.0; }},
      {"[Define]\nPITCH(WORK)=2\nPITCH(MOVE)=AUTO0.0005\n", "PITCH(MOVE)", "AUTO0.0005",
       [] { return gMovePitchAuto == 1 && gMovePitchFactor == 1.0 && gMovePitch == 2.0; }},
      {"[Define]\nLIGHT VECTOR=(0,0,0)\n", "LIGHT VECTOR", "(0,0,0)",
       [] { return gLightDir[2] == 1.0 && gLightAzimuthDeg == 0 && gLightPolarDeg == 0; }},
      {"[Define]\nMAX MAGAZINE=0\n", "MAX MAGAZINE", "0", [] { return gMaxMagazine == 200 && IsToolNumberInTable(200); }},
      {"[Define]\nMAX MAGAZINE=2000000000\n", "MAX MAGAZINE", "2000000000", [] { return gMaxMagazine == 200; }},
      {"[Define]\nEXPAND RATE=0\n", "EXPAND RATE", "0", [] { return gExpandRate == 5.0f; }},
      {"[Define]\nANGLE-B=120\n", "ANGLE-B", "120", [] { return gViewAngleB == 90.0f && gInitialViewAngleB == 90.0f; }},
      // No threshold above 0: every feed would count as a rapid.
      {"[Define]\nRAPID FEEDRATE=0\n", "RAPID FEEDRATE", "0", [] { return gRapidFeedThreshold == 999999999.0; }},
      {"[Define]\nRAPID FEEDRATE=\n", "RAPID FEEDRATE", "", [] { return gRapidFeedThreshold == 999999999.0; }},
      {"[Define]\nRAPID FEEDRATE=-1\n", "RAPID FEEDRATE", "-1", [] { return gRapidFeedThreshold == 999999999.0; }},
      {"[Define]\nRAPID FEEDRATE=１０００\n", "RAPID FEEDRATE", "１０００",
       [] { return gRapidFeedThreshold == 999999999.0; }},
      {"[Sync]\nSYNC TOTAL=9\n", "SYNC TOTAL", "9", [] { return gSyncTotal == 0; }},
      {"[Sync]\nSYNC TOTAL=4\nSYNC NO=5\n", "SYNC NO", "5", [] { return gSyncTotal == 4 && gSyncIndex == 0; }},
  };
  for (const Case &c : cases) {
    Restart();
    ClearRecordedMessageBoxes();
    ReadIni(c.ini);
    EXPECT_TRUE(c.defaulted()) << c.ini;
    ASSERT_EQ(CountRecordedMessageBoxes(), 1) << c.ini;
    EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "PAXLOM2000");
    std::string expected = std::string("設定ファイルの「") + c.key + "」の値「" + c.value + "」が正しくないので既定値を使います。";
    EXPECT_EQ(GetRecordedMessageBox(0)->text, expected) << c.ini;
  }
  Restart();
  ClearRecordedMessageBoxes();
  gEnglishUi = 1;
  ReadIni("[Define]\nthreadnc=abc\n");
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->text,
               "The value \"abc\" of \"threadnc\" in the settings file is not valid; the default is used.");
  // An unattended job is not held up by a message box: the batch job logs
  // the text and fails.
  struct Unattended {
    int batch, runMode, report;
  } jobs[] = {{1, -1, 0}, {0, 5, 0}, {0, -1, 5}};
  for (const Unattended &j : jobs) {
    Restart();
    ClearRecordedMessageBoxes();
    gEnglishUi = 1;
    gBatchMode = j.batch;
    gCommandLineRunMode = j.runMode;
    gReportRequest = j.report;
    ReadIni("[Define]\nPITCH(WORK)=0\nthreadnc=abc\n");
    EXPECT_EQ(CountRecordedMessageBoxes(), 0);
    EXPECT_STREQ(gUnshownReaderMessages,
                 "The value \"0\" of \"PITCH(WORK)\" in the settings file is not valid; the default is used.\n"
                 "The value \"abc\" of \"threadnc\" in the settings file is not valid; the default is used.\n");
    if (j.batch) {
      EXPECT_EQ(gProgressBar, 1);
      EXPECT_EQ(gToolDisplay, 0);
    }
  }
  gBatchMode = 0;
  gCommandLineRunMode = -1;
  gReportRequest = 0;
  gEnglishUi = 0;
}

TEST_F(Settings, CommandLineColourFileBecomesActive) {
  ASSERT_TRUE(WriteWholeFile(Path("shop.ctc"), "CUT-PATH COLOR (1,2,3)\n"));
  strcpy(gColorFilePath, "shop.ctc");
  gColorFileGiven = 1;
  ReadIni("[Define]\nPLUS COLOR=(9,9,9)\n");
  EXPECT_EQ(gCutPathColor, 0x00030201u);
  EXPECT_EQ(gPlusColor, 0x00090909u);
  EXPECT_EQ(gColorFileGiven, 0);
}

TEST_F(Settings, StartFolderCheckHoldsForDeepFoldersAndRoots) {
  std::string deep = folder_;
  for (int i = 0; i < 2; i++) {
    deep += "\\a_rather_long_folder_name_to_pass_eighty_characters";
    MakeFolder(deep);
  }
  ASSERT_TRUE(SetCurrentFolder(deep.c_str()));
  SetStartupFolders();
  EXPECT_EQ(std::string(gCurrentDir), deep + "\\");
  EXPECT_EQ(IsStartFolderCurrent(), 1);
  ASSERT_TRUE(SetCurrentFolder(folder_.c_str()));
  EXPECT_EQ(IsStartFolderCurrent(), 0);

  // "ア" (0x83 0x41) and "ヂ" (0x83 0x61) are two folders, not one in two cases.
  std::string a = folder_ + "\\\x83\x41", b = folder_ + "\\\x83\x61";
  MakeFolder(a);
  MakeFolder(b);
  ASSERT_TRUE(SetCurrentFolder(a.c_str()));
  SetStartupFolders();
  EXPECT_EQ(IsStartFolderCurrent(), 1);
  ASSERT_TRUE(SetCurrentFolder(b.c_str()));
  EXPECT_EQ(IsStartFolderCurrent(), 0);

  std::string root = folder_[1] == ':' ? folder_.substr(0, 3) : "\\";
  ASSERT_TRUE(SetCurrentFolder(root.c_str()));
  SetStartupFolders();
  EXPECT_EQ(std::string(gCurrentDir), root);
  EXPECT_EQ(IsStartFolderCurrent(), 1);
  ASSERT_TRUE(SetCurrentFolder(folder_.c_str()));
}
