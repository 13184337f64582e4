// One table of command lines against a made-up file system: each row names
// what the line must leave in the globals, worked out from the option rules.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "command_line_support.h"

namespace {

bool Problem(const char *text) { return strstr(gCommandLineProblems, text) != nullptr; }

struct LineCase {
  const char *line;
  std::function<void()> check;
};

const LineCase kLines[] = {
    // Definition files: options always set, file arguments only the first.
    {"-T tools,12", [] {
       EXPECT_STREQ(gToolTablePath, "tools.TTL");
       EXPECT_EQ(gCommandLineTool, 12);
       EXPECT_EQ(gToolTableGiven, 1);
     }},
    {"a.ttl b.ttl", [] { EXPECT_STREQ(gToolTablePath, "a.ttl"); }},
    {"-T c.ttl a.ttl", [] { EXPECT_STREQ(gToolTablePath, "c.ttl"); }},
    {"-C \"my ctl\" -M m.mtl -I set", [] {
       EXPECT_STREQ(gControllerFilePath, "my ctl.CTL");
       EXPECT_STREQ(gMachineFilePath, "m.mtl");
       EXPECT_STREQ(gSettingsFileName, "set.INI");
       EXPECT_EQ(gControllerFileGiven + gMachineFileGiven + gSettingsFileGiven, 3);
     }},
    {"-IC colors", [] {
       EXPECT_STREQ(gColorFilePath, "colors.CTC");
       EXPECT_EQ(gSettingsFileGiven, 0);
     }},
    {"-ICfoo", [] { EXPECT_STREQ(gSettingsFileName, "Cfoo.INI"); }},
    {"short.lnk", [] { EXPECT_STREQ(gToolTablePath, "real.ttl"); }},
    {"bad.lnk", [] {
       EXPECT_EQ(gNcFileGiven, 0);
       EXPECT_TRUE(Problem("shortcut"));
     }},
    // Work models: files, the block, tilted and reversed loads, plug-in suffixes.
    {"-D (100,50,30,0,0,0)", [] {
       EXPECT_EQ(gWorkBoxMax[0], 100);
       EXPECT_EQ(gWorkBoxMax[1], 50);
       EXPECT_EQ(gWorkBoxMax[2], 30);
       EXPECT_EQ(gWorkBoxMin[0], 0);
       EXPECT_EQ(gWorkBoxMin[1], 0);
       EXPECT_EQ(gWorkBoxMin[2], 0);
       EXPECT_EQ(gWorkBoxGiven, 1);
       EXPECT_EQ(gWorkFileGiven, 1);
       EXPECT_STREQ(gWorkFilePath, "");
       EXPECT_EQ(gAutoStartPending, 1);
     }},
    {"-DX(10,20,90) w.dmf", [] {
       EXPECT_EQ(gLoadTilt, 1);
       EXPECT_EQ(gLoadTiltAxis, 0);
       EXPECT_EQ(gLoadTiltCentre[1], 10);
       EXPECT_EQ(gLoadTiltCentre[2], 20);
       EXPECT_EQ(gLoadTiltAngle, 90);
       EXPECT_NEAR(gLoadTiltSin, 1, 1e-12);
       EXPECT_NEAR(gLoadTiltCos, 0, 1e-12);
       EXPECT_STREQ(gWorkFilePath, "w.dmf");
     }},
    {"-DPY101 w", [] {
       EXPECT_EQ(gLoadReverse, 1);
       EXPECT_EQ(gTurnOverKind, 2);
       EXPECT_EQ(gTurnOverKeepMark, 1);
       EXPECT_EQ(gTurnOverKeepPen, 0);
       EXPECT_EQ(gTurnOverKeepDirection, 1);
       EXPECT_STREQ(gWorkFilePath, "w.DMF");
     }},
    {"w.abc -K \"my basic\"", [] {
       EXPECT_STREQ(gWorkFilePath, "w.abc");
       EXPECT_STREQ(gBasicModelPath, "my basic.DMF");
       EXPECT_EQ(gNcFileGiven, 0);
     }},
    // Outputs: the marker after or inside the quotes, plug-in kinds.
    {"-D w.dmf -O out.stl,b2", [] {
       EXPECT_STREQ(gWorkOutputPath, "out.stl");
       EXPECT_EQ(gWorkOutputKind, 4);
       EXPECT_EQ(gBatchMode, 1);
     }},
    {"-D w.dmf -O \"my out.stl,b\"", [] {
       EXPECT_STREQ(gWorkOutputPath, "my out.stl");
       EXPECT_EQ(gWorkOutputKind, 3);
     }},
    {"-D w.dmf -O \"x.wrl\",z", [] {
       EXPECT_STREQ(gWorkOutputPath, "x.wrl");
       EXPECT_EQ(gWorkOutputKind, 6);
     }},
    {"-D w.dmf -O out", [] {
       EXPECT_STREQ(gWorkOutputPath, "out.DMF");
       EXPECT_EQ(gWorkOutputKind, 1);
     }},
    {"-D w.dmf -O o.DMFZ", [] { EXPECT_EQ(gWorkOutputKind, 1); }},
    {"-D w.dmf -O o.xyz", [] { EXPECT_EQ(gWorkOutputKind, 8); }},
    {"-O out.dmf", [] {
       EXPECT_EQ(gWorkOutputKind, 0);  // nothing to convert
       EXPECT_EQ(gBatchMode, 0);
     }},
    {"-D w.dmf part.nc -O o.dmf", [] { EXPECT_EQ(gWorkOutputKind, 0); }},
    {"part.nc -O o.dmf", [] {
       EXPECT_EQ(gWorkOutputKind, 1);
       EXPECT_EQ(gBatchMode, 1);
     }},
    // With a run the output is kept and saved after it.
    {"-D (10,10,10,0,0,0) -X6 p.nc -O out.dmf", [] {
       EXPECT_EQ(gCommandLineRunMode, 6);
       EXPECT_EQ(gWorkOutputKind, 1);
       EXPECT_STREQ(gWorkOutputPath, "out.dmf");
     }},
    {"-X1 p.nc -O out.dmf", [] { EXPECT_EQ(gWorkOutputKind, 0); }},
    // NC data, found word by word; a name that opens nowhere stays for the
    // NC selection to report and does not swallow the options after it.
    {"part.nc", [] {
       EXPECT_STREQ(gNcFilePath, "part.nc");
       EXPECT_EQ(gNcFileGiven, 1);
       EXPECT_EQ(gCommandLineRunMode, -1);
       EXPECT_EQ(gAutoStartPending, 1);
     }},
    {"my part.nc -X2", [] {
       EXPECT_STREQ(gNcFilePath, "my part.nc");
       EXPECT_EQ(gCommandLineRunMode, 2);
     }},
    {"missing.nc -X6", [] {
       EXPECT_STREQ(gNcFilePath, "missing.nc");
       EXPECT_EQ(gNcFileGiven, 1);
       EXPECT_EQ(gCommandLineRunMode, 6);
       EXPECT_EQ(gBatchMode, 1);
       EXPECT_FALSE(Problem("missing.nc"));  // the NC selection reports it
     }},
    // Joined words ending in ".dmf" are not a work model unless that file exists.
    {"-X6 missing.nc -O out.dmf", [] {
       EXPECT_STREQ(gNcFilePath, "missing.nc");
       EXPECT_EQ(gNcFileGiven, 1);
       EXPECT_EQ(gWorkFileGiven, 0);
       EXPECT_EQ(gWorkOutputKind, 1);
       EXPECT_STREQ(gWorkOutputPath, "out.dmf");
     }},
    // Run modes and their suffixes.
    {"-X5 part.nc", [] {
       EXPECT_EQ(gCommandLineRunMode, 5);
       EXPECT_EQ(gExitAfterRun, 1);
       EXPECT_EQ(gBatchMode, 0);
     }},
    {"-X 7 part.nc", [] {
       EXPECT_EQ(gCommandLineRunMode, 7);
       EXPECT_EQ(gBatchMode, 1);
     }},
    {"-X4s2 part.nc", [] { EXPECT_EQ(gCommandLineSimPlugin, 2); }},
    {"-X4s part.nc", [] { EXPECT_EQ(gCommandLineSimPlugin, 1); }},
    {"-X3nf part.nc", [] {
       EXPECT_EQ(gCommandLineFast, 1);
       EXPECT_EQ(gNoOpenResults, 1);
     }},
    {"-X5n part.nc", [] {
       EXPECT_EQ(gNoOpenReports, 1);
       EXPECT_EQ(gNoOpenResults, 0);
     }},
    {"-X6 -VA part.nc", [] {
       EXPECT_EQ(gReportRequest, 1);
       EXPECT_EQ(gReportAfterRun, 1);
     }},
    {"-X2 part.nc-X6", [] { EXPECT_STREQ(gNcFilePath, "part.nc-X6"); }},  // no blank: one name
    {"-X6 -D w.dmf -XPC -O o.dmf part.nc", [] {
       EXPECT_EQ(gBatchPaintKind, 2);
       EXPECT_EQ(gCommandLineRunMode, -1);
       EXPECT_EQ(gNcFileGiven, 0);
       EXPECT_STREQ(gNcFilePath, "");
     }},
    {"-X6 part.nc", [] { EXPECT_EQ(gCommandLineRunMode, 6); }},
    {"-X6", [] { EXPECT_EQ(gCommandLineRunMode, -1); }},  // no NC file
    // Report requests.
    {"-X4 -V6 part.nc", [] {
       EXPECT_EQ(gReportRequest, 1);
       EXPECT_EQ(gBatchMode, 0);
     }},
    {"-V6 part.nc", [] {
       EXPECT_EQ(gReportRequest, 6);
       EXPECT_EQ(gBatchMode, 1);
     }},
    // Batch edits.
    {"-D w.dmf -XR2 -O rot.dmf", [] {
       EXPECT_EQ(gBatchRotateKind, 2);
       EXPECT_EQ(gBatchMode, 1);
       EXPECT_EQ(gWorkOutputKind, 1);
     }},
    {"-D w.dmf -XR2", [] {
       EXPECT_EQ(gBatchRotateKind, 0);
       EXPECT_EQ(gBatchMode, 1);
       EXPECT_EQ(gCommandLineRejected, 1);
       EXPECT_EQ(gAutoStartPending, 1);
     }},
    {"-D w.dmf -K b -O o.dmf -XD+0.05nk3,2", [] {
       EXPECT_EQ(gBatchDiffPaint, 1);
       EXPECT_EQ(gDifferenceArea, 1);
       EXPECT_EQ(gDifferenceMargin, 0.05);
       EXPECT_EQ(gDifferenceDirection, 1);
       EXPECT_EQ(gDifferencePenColor, 1);
       EXPECT_EQ(gDifferencePen, 3);
       EXPECT_EQ(gDifferenceRecolor, 0);
       EXPECT_EQ(gDifferenceOffset, 2);
     }},
    {"-D w.dmf -O o.dmf -XD-0.2h", [] {
       EXPECT_EQ(gDifferenceArea, -1);
       EXPECT_EQ(gDifferenceMargin, 0.2);
       EXPECT_EQ(gDifferenceDirection, 0);
       EXPECT_EQ(gDifferencePenColor, 0);
       EXPECT_EQ(gDifferenceRecolor, 1);
       EXPECT_EQ(gDifferenceOffset, 0);
     }},
    {"-D w.dmf -O o.dmf -XD0.1n9", [] {
       EXPECT_EQ(gBatchDiffPaint, 0);
       EXPECT_EQ(gCommandLineRejected, 1);
       EXPECT_TRUE(Problem("Pen No = 1-7"));
     }},
    // A job that cannot be done as written is refused as a whole, in batch
    // mode, so that it ends and says why instead of opening the window.
    {"-D (120,80,-200 -X6 p.nc -O cut.dmf", [] {  // what a shell makes of -D "(120,80,-200"
       EXPECT_EQ(gCommandLineRejected, 1);
       EXPECT_EQ(gBatchMode, 1);
       EXPECT_EQ(gAutoStartPending, 1);
       EXPECT_TRUE(Problem("number list without its \")\": -D (120,80,-200 -X6 p.nc -O cut.dmf"));
     }},
    {"-P (0.5,0.1 p.nc", [] {
       EXPECT_EQ(gCommandLineRejected, 1);
       EXPECT_EQ(gNcFileGiven, 0);  // the scan ended at the open list
     }},
    {"-D (120,80,-200) -X6 p.nc -O cut.dmf", [] {  // the minimum stays (-7, -7, -7): Z inside out
       EXPECT_EQ(gCommandLineRejected, 1);
       EXPECT_TRUE(Problem("the block's maximum Z (-200) is not above its minimum (-7)"));
     }},
    {"-D (120,80,40,0,80,0) -X6 p.nc -O cut.dmf", [] {  // no extent in Y, as the definition dialog refuses
       EXPECT_EQ(gCommandLineRejected, 1);
       EXPECT_TRUE(Problem("maximum Y (80) is not above its minimum (80)"));
     }},
    {"-D (120,80,40,0,0,0) -X6 p.nc -O cut.dmf", [] {
       EXPECT_EQ(gCommandLineRejected, 0);
       EXPECT_EQ(gBatchMode, 1);
     }},
    {"-P (0,0.5) -X6 p.nc", [] {  // a pitch the pitch dialog would refuse
       EXPECT_EQ(gCommandLineRejected, 1);
       EXPECT_EQ(gPitchGiven, 0);
     }},
    {"-Xpxmod3 -D w.dmf -O o.dmf", [] {  // "pxmod3" is not loaded: no unedited copy is saved
       EXPECT_EQ(gBatchPluginCommand, 0);
       EXPECT_EQ(gCommandLineRejected, 1);
     }},
    {"-X6 p.nc -T", [] {
       EXPECT_EQ(gCommandLineRejected, 1);
       EXPECT_TRUE(Problem("missing file name: -T"));
     }},
    {"-XR9 -D w.dmf -O w2.dmf", [] {
       EXPECT_EQ(gBatchRotateKind, 0);
       EXPECT_EQ(gCommandLineRejected, 1);
       EXPECT_EQ(gBatchMode, 1);
     }},
    {"-XON2 0.5 -D w.dmf -O o.dmf", [] {
       EXPECT_EQ(gBatchOffsetKind, 2);
       EXPECT_FLOAT_EQ(gOffsetAmount, 0.5f);
     }},
    {"-XOH3-1 -D w.dmf -O o.dmf", [] {
       EXPECT_EQ(gBatchOffsetKind, 23);
       EXPECT_FLOAT_EQ(gOffsetAmount, -1.0f);
     }},
    {"-XAL m.dmf -D w.dmf -O o.dmf", [] {
       EXPECT_EQ(gBatchMergeSide, -1);
       EXPECT_STREQ(gMergeModelPath, "m.dmf");
     }},
    {"-XMO(1,2,3) -D w.dmf -O o.dmf", [] {
       EXPECT_EQ(gBatchMoveKind, 2);
       EXPECT_EQ(gMoveWorkMinimum[0], 1);
       EXPECT_EQ(gMoveWorkMinimum[2], 3);
     }},
    {"-XP3c -D w.dmf -O o.dmf", [] { EXPECT_EQ(gBatchPeelPen, 3); }},
    {"-XPAC -D w.dmf -O o.dmf", [] { EXPECT_EQ(gBatchPeelPen, 8); }},
    {"-Xpxmod1 -D w.dmf -O o.dmf", [] { EXPECT_EQ(gBatchPluginCommand, 2); }},
    // Start-up values.
    {"-S(1,2,3) -(10,20,300,400) -G 3 -F16", [] {
       EXPECT_EQ(gControlPointGiven, 1);
       EXPECT_EQ(gControlPoint[2], 3);
       EXPECT_EQ(gWindowPlacementGiven, 1);
       EXPECT_EQ(gWindowX, 10);
       EXPECT_EQ(gWindowY, 20);
       EXPECT_EQ(gWindowWidth, 300);
       EXPECT_EQ(gWindowHeight, 400);
       EXPECT_EQ(gIdealProcessor, 3);
       EXPECT_EQ(gPanelFontHeight, 16);
     }},
    {"-P(0.5,0.2)", [] {
       EXPECT_EQ(gPitchGiven, 1);
       EXPECT_EQ(gWorkPitch, 0.5);
       EXPECT_EQ(gWorkPitchSetting, 0.5);
       EXPECT_EQ(gMovePitch, 0.2);
     }},
    {"-P(0,0.2)", [] {
       EXPECT_EQ(gPitchGiven, 0);
       EXPECT_EQ(gWorkPitch, 1.0);
       EXPECT_TRUE(Problem("pitch"));
     }},
    // A move pitch below a thousandth of the work pitch is refused whole.
    {"-P(0.5,0)", [] {
       EXPECT_EQ(gPitchGiven, 0);
       EXPECT_EQ(gWorkPitch, 1.0);
       EXPECT_TRUE(Problem("move pitch is below a thousandth of the work pitch: -P(0.5,0)"));
     }},
    {"-P(2,0.0019)", [] {
       EXPECT_EQ(gPitchGiven, 0);
       EXPECT_TRUE(Problem("move pitch"));
     }},
    {"-P(2,0.002)", [] {
       EXPECT_EQ(gPitchGiven, 1);
       EXPECT_EQ(gMovePitch, 0.002);
     }},
    // A short list keeps the rest; running into the end stops the whole scan.
    {"-S(1,2) part.nc", [] {
       EXPECT_EQ(gControlPoint[1], 2);
       EXPECT_EQ(gControlPoint[2], -7);
       EXPECT_STREQ(gNcFilePath, "part.nc");
     }},
    {"-S(1,2 part.nc", [] {
       EXPECT_EQ(gControlPoint[0], 1);
       EXPECT_EQ(gControlPoint[1], 2);
       EXPECT_EQ(gControlPoint[2], -7);
       EXPECT_EQ(gNcFileGiven, 0);
     }},
    // Bad options are reported and never become NC file names.
    {"-Q part.nc", [] {
       EXPECT_STREQ(gNcFilePath, "part.nc");
       EXPECT_TRUE(Problem("unknown option: -Q"));
     }},
    {"-Vx part.nc", [] {
       EXPECT_STREQ(gNcFilePath, "part.nc");
       EXPECT_EQ(gReportRequest, 1);
       EXPECT_TRUE(Problem("unexpected text"));
     }},
    {"-Qpart.nc", [] {
       EXPECT_EQ(gNcFileGiven, 0);
       EXPECT_TRUE(Problem("unknown option"));
     }},
    {"-X6q part.nc", [] {
       EXPECT_EQ(gCommandLineRunMode, 6);
       EXPECT_TRUE(Problem("unknown run mode suffix"));
     }},
    {"-G part.nc", [] {
       EXPECT_EQ(gIdealProcessor, -1);
       EXPECT_STREQ(gNcFilePath, "part.nc");
       EXPECT_TRUE(Problem("missing number"));
     }},
    {"-T", [] {
       EXPECT_EQ(gToolTableGiven, 0);
       EXPECT_TRUE(Problem("missing file name"));
     }},
    // An empty quoted name (a script's variable that came out empty) is no
    // file left out: the job it belongs to must fail, not turn into a
    // conversion of the uncut work.
    {"-D w.dmf -X6 \"\" -O o.dmf", [] {
       EXPECT_EQ(gCommandLineRejected, 1);
       EXPECT_TRUE(Problem("missing file name: \"\""));
     }},
    // Numbers no int32 holds, and numbers that are no finite value, are
    // refused rather than converted.
    {"-F 88888888888 -G -3e9 part.nc", [] {
       EXPECT_EQ(gPanelFontHeight, 0);
       EXPECT_EQ(gIdealProcessor, -1);
       EXPECT_STREQ(gNcFilePath, "part.nc");
       EXPECT_TRUE(Problem("number out of range: -F 88888888888"));
       EXPECT_TRUE(Problem("number out of range: -G -3e9"));
     }},
    {"-G -nan -F 12", [] {
       EXPECT_EQ(gIdealProcessor, -1);
       EXPECT_EQ(gPanelFontHeight, 12);
       EXPECT_TRUE(Problem("number out of range: -G -nan"));
     }},
    {"-T tools,1e10 -X6 p.nc", [] {
       EXPECT_EQ(gCommandLineTool, 0);
       EXPECT_EQ(gCommandLineRejected, 1);
       EXPECT_TRUE(Problem("tool number out of range: -T tools,1e10"));
     }},
    {"-(10,20,8e9,600) -X6 p.nc", [] {
       EXPECT_EQ(gWindowX, 10);
       EXPECT_EQ(gWindowY, 20);
       EXPECT_EQ(gCommandLineRejected, 1);
       EXPECT_TRUE(Problem("window place out of range"));
     }},
    {"-S(1,1e999,3) -X6 p.nc", [] {
       EXPECT_EQ(gControlPoint[0], 1);
       EXPECT_EQ(gControlPoint[1], -7);
       EXPECT_EQ(gCommandLineRejected, 1);
       EXPECT_TRUE(Problem("not a finite number: -S(1,1e999"));
     }},
    {"-D(120,80,-1e999,0,0,-240) -X6 p.nc", [] {
       EXPECT_EQ(gWorkBoxMax[2], -7);
       EXPECT_EQ(gCommandLineRejected, 1);
       EXPECT_TRUE(Problem("not a finite number: -D(120,80,-1e999"));
     }},
    {"-DX(0,0,1e400) w.dmf -X6 p.nc", [] {
       EXPECT_EQ(gLoadTiltAngle, 0);
       EXPECT_TRUE(std::isfinite(gLoadTiltSin));
       EXPECT_EQ(gCommandLineRejected, 1);
     }},
    {"-D w.dmf -XON 1e40 -O o.dmf", [] {
       EXPECT_EQ(gBatchOffsetKind, 0);
       EXPECT_EQ(gCommandLineRejected, 1);
       EXPECT_TRUE(Problem("out-of-range offset amount"));
     }},
};

class CommandLineTable : public testing::TestWithParam<LineCase> {
 protected:
  void SetUp() override { ResetCommandLineWorld(); }
  void TearDown() override { ResetCommandLineWorld(); }
};

TEST_P(CommandLineTable, LeavesTheValuesItsOptionsName) {
  SCOPED_TRACE(GetParam().line);
  ParseFake(GetParam().line);
  GetParam().check();
}

INSTANTIATE_TEST_SUITE_P(Lines, CommandLineTable, testing::ValuesIn(kLines));

TEST(CommandLineLimits, OverlongNamesAreRefusedNotCut) {
  ResetCommandLineWorld();
  std::string longName(300, 'a');
  ParseFake(("-D " + longName + ".dmf -T " + longName + " " + longName + ".nc").c_str());
  EXPECT_EQ(gWorkFileGiven, 0);
  EXPECT_EQ(gToolTableGiven, 0);
  EXPECT_EQ(gNcFileGiven, 0);
  EXPECT_NE(strstr(gCommandLineProblems, "too long"), nullptr);
  // The job is refused, so that it ends with a failure and not without the file.
  EXPECT_EQ(gCommandLineRejected, 1);
  EXPECT_EQ(gBatchMode, 1);
  ResetCommandLineWorld();
  ParseFake(("-X6 p.nc -O " + longName + ".dmf").c_str());
  EXPECT_EQ(gWorkOutputKind, 0);
  EXPECT_EQ(gCommandLineRejected, 1);
  ResetCommandLineWorld();
}

TEST(CommandLineLimits, ManyProblemsStayInsideTheirBuffer) {
  ResetCommandLineWorld();
  std::string line;
  for (int i = 0; i < 400; i++) line += " -Q" + std::to_string(i);
  ParseFake(line.c_str());
  EXPECT_LT(strlen(gCommandLineProblems), (size_t)COMMAND_LINE_PROBLEMS_SIZE);
  ResetCommandLineWorld();
}

TEST(ReadWorkFileToken, LeavesTheCursorOnTheNameItsLastCharacter) {
  CommandLineEnvironment env = FakeEnvironment();
  struct {
    const char *text;
    size_t start;
    const char *name;
    size_t end;
  } cases[] = {
      {"-K basic rest", 3, "basic.DMF", 7},
      {"-K \"a b.stl\" rest", 3, "a b.stl", 11},
      {"w.ABC", 0, "w.ABC", 4},
      {"w.dmfz", 0, "w.dmfz", 5},
  };
  for (const auto &c : cases) {
    char name[260];
    size_t p = c.start;
    EXPECT_EQ(ReadWorkFileToken(c.text, &p, name, sizeof name, &env), 1) << c.text;
    EXPECT_STREQ(name, c.name);
    EXPECT_EQ(p, c.end) << c.text;
  }
}

}  // namespace
