// The checks of a run name the block whose move fired them. Under cutter
// compensation the interpreter has read one or more blocks ahead when the
// move of a block is cut, so the line last read is not the one to name.
// Program: a D10 flat mill with 5 mm of flute, compensated (D01 = 5) from
// line 4 on, plunged 6 deep on line 5 (a plunge cuts 1 mm a step: within
// the flute) and then cutting fresh work 6 deep on lines 6, 7 and 8, each
// of them over the flute.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../resources/resource.h"
#include "../nc/reports_test_support.h"
#include "run_test_support.h"

namespace {

const char kProgram[] =
    "G90G17\n"
    "T1M06\n"
    "G00X10.Y25.Z5.\n"
    "G41D01X20.Y25.\n"
    "G01Z-6.F500.\n"
    "G01X40.\n"  // line 6: the first move over the flute
    "G01Y40.\n"
    "G40G01X25.\n"
    "G00Z5.\n"
    "M30\n";

class RunCheckLineTest : public RunFixture {
 protected:
  void Run(int heightCheck, int unattended = 1) { RunProgram(heightCheck, kProgram, 0, unattended); }
  void RunProgram(int heightCheck, const char *program, int subProgramsInFile = 0, int unattended = 1) {
    PrepareBlockRun(51, 1);
    gSubProgramsInFile = subProgramsInFile;
    DefineRunTool(1, TOOL_KIND_FLAT, 10.0f, 0.0f);
    gToolRecords[1].cuttingLength = 5.0f;
    gDOffsetGeom[1] = 5.0f;
    gEnglishUi = 1;
    gHeightCheck = heightCheck;
    gAnyCheckStops = heightCheck == CHECK_STOP;
    gCommandLineRunMode = unattended ? 6 : 0;
    gBatchMode = unattended;
    WriteWholeFile("comp.nc", program);
    strcpy(gNcFilePath, "comp.nc");
    HandleRunCommand(IDM_RUN_RESULT);
    gEnglishUi = 0;
  }
};

TEST_F(RunCheckLineTest, AlarmInTheLogNamesTheLineOfTheMove) {
  Run(CHECK_ON);
  EXPECT_EQ(gAlarmCode, ALARM_OVER_LENGTH);
  ASSERT_NE(gLogFile, nullptr);
  std::string log = ReadWholeFile("paxlom.log");
  CloseLogFile();
  std::vector<std::string> lines = LogLinesWithoutStamps(log);
  ASSERT_EQ(lines.size(), 2u) << log;
  EXPECT_EQ(lines[1], "comp.nc(6) - Cut in an invalid part of tool length.");
}

// In the window the run ends with the alarm's box and the panel (and the
// editor's line) on the block whose move fired it.
TEST_F(RunCheckLineTest, WindowRunEndsOnTheBlockOfTheMove) {
  Run(CHECK_ON, 0);
  ASSERT_EQ(CountRecordedMessageBoxes(), 1);
  EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "Cut in an invalid part of tool length.");
  EXPECT_EQ(gEditorLine, 6);
  EXPECT_STREQ(gPanelBlockText, "G01X40.");
}

TEST_F(RunCheckLineTest, InterferenceReportHeadsEachEntryWithTheBlockOfTheMove) {
  Run(CHECK_STOP);
  EXPECT_EQ(gAlarmCode, 0) << "an unattended run goes on past a pausing check";
  EXPECT_EQ(ReadReportFile("interference.txt"),
            "<<< INTERFERENCE INFORMATION >>>\n--------------"
            "\nOVER LENGTH\n6:G01X40.\n"
            "\nOVER LENGTH\n7:G01Y40.\n"
            "\nOVER LENGTH\n8:G40G01X25.\n");
  CloseLogFile();
}

// The limit log of a LIMITP tool names each step's own block too: with a
// limit below any cut, every cutting step of lines 5 to 8 has its line.
TEST_F(RunCheckLineTest, LimitLogNamesTheLineOfTheMove) {
  PrepareBlockRun(51, 1);
  DefineRunTool(1, TOOL_KIND_FLAT, 10.0f, 0.0f);
  gDOffsetGeom[1] = 5.0f;
  gToolLimits[1].kind = LIMIT_KIND_LIMITP;
  for (float &v : gToolLimits[1].values) v = 0.001f;
  gCommandLineRunMode = 6;
  gBatchMode = 1;
  WriteWholeFile("comp.nc", kProgram);
  strcpy(gNcFilePath, "comp.nc");
  HandleRunCommand(IDM_RUN_RESULT);
  CloseLogFile();
  std::string log = ReadReportFile("limitp.txt"), lines;
  for (size_t at = 0; at < log.size();) {
    size_t end = log.find('\n', at);
    std::string line = log.substr(at, end - at);
    std::string number = line.substr(0, line.find(':'));
    if (lines.empty() || lines.substr(lines.rfind(' ') + 1) != number) lines += " " + number;
    at = end == std::string::npos ? log.size() : end + 1;
  }
  EXPECT_EQ(lines, " T01 5 6 7 8") << log;
}

// Inside a sub-program the entry names the sub-program and the line there.
TEST_F(RunCheckLineTest, InsideASubProgramTheEntryNamesItsLine) {
  RunProgram(CHECK_STOP,
             "G90G17\n"
             "T1M06\n"
             "G00X10.Y25.Z5.\n"
             "M98P10\n"
             "M30\n"
             "O10\n"
             "G41D01X20.Y25.\n"
             "G01Z-6.F500.\n"
             "G01X40.\n"
             "G40G01X25.\n"
             "G00Z5.M99\n",
             1);
  // Sub-programs in the file count the file's lines.
  EXPECT_EQ(ReadReportFile("interference.txt"),
            "<<< INTERFERENCE INFORMATION >>>\n--------------"
            "\nOVER LENGTH\nO0010:9:G01X40.\n"
            "\nOVER LENGTH\nO0010:10:G40G01X25.\n");
  CloseLogFile();
}

}  // namespace
