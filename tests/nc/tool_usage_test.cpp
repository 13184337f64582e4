// The tool requirement list: the line of each compute check in both
// languages, the stick-out by "LENGTH TYPE" and length kind, the end
// warnings, and when a line is written and the maxima start again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../mainwnd/run_test_support.h"
#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/current_tool.h"
#include "nc/comment_tools.h"
#include "nc/tool_usage.h"

namespace {

// Checks the text of a tool's requirement line and the moments at which it is written. The tests
// set the measured maxima and the check switches as globals, then compare what Line gets from
// FormatToolUsageLine, which needs no file. The last test goes through WriteToolUsageLine instead,
// which writes to gLengthReportFile and depends on the run mode and on gToolMoved. SetUp supplies
// tool 3, a flat tool of plain length that has moved; a test changes only what it is about.
class ToolUsageTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    gRunMode = RUN_MODE_REAL;
    gCurrentToolNo = 3;
    gCurTool = ToolRecord{};
    gCurTool.defined = 1;
    gCurTool.kind = TOOL_KIND_FLAT;
    gCurTool.name = name_;
    gCurToolLength = ToolLengthRecord{};
    gCurToolLength.kind = LENGTH_KIND_PLAIN;
    gToolMoved = 1;
  }
  void TearDown() override {
    // The tool's name points into this fixture, so the record is cleared before the fixture is
    // destroyed.
    gCurTool = ToolRecord{};
    gTempTool = 0;
    // Some tests expect Japanese text without choosing a language, so English must not be left on.
    gEnglishUi = 0;
    RunFixture::TearDown();
  }
  std::string Line(int stopped = 0, int alarm = 0) {
    char line[512];
    // A negative result means the line did not fit; the fixed text then makes the comparison fail
    // visibly instead of reading the buffer.
    if (FormatToolUsageLine(stopped, alarm, line, sizeof line) < 0) return "(does not fit)";
    return line;
  }
  char name_[8] = "NAME";
};

TEST_F(ToolUsageTest, HeightItemIsTheHighestCutPlusOne) {
  gHeightCheck = 1;
  gMaxCutHeight = 12.5;
  gEnglishUi = 1;
  EXPECT_EQ(Line(), "T03:NAME:Height=  13.500\n");
  gEnglishUi = 0;
  EXPECT_EQ(Line(), "T03:NAME:刃長=  13.500以上\n");
}

TEST_F(ToolUsageTest, ArborItemByHolderLengthTypeAndKind) {
  struct Case {
    const char *name;
    int holder, lengthType, kind;
    double lt;
    const char *english;
  } cases[] = {
      {"no holder, plain length", 0, 1, LENGTH_KIND_PLAIN, 30, "T03:NAME:ARBOR not defined \n"},
      {"no holder, neck, no length possible", 0, 1, LENGTH_KIND_NECK, -1,
       "T03:NAME:ARBOR not defined :Lu=  5.000 or Lt= NG\n"},
      // TYPE1 and LENGTH3: max(10, shank start 20 + Lu 4) + 1.
      {"type 1, neck and taper", 1, 1, LENGTH_KIND_NECK_TAPER, 30, "T03:NAME:Length=  25.000:Lu=  5.000 or Lt= 31.000\n"},
      {"type 1, neck and taper with cutting neck", 1, 1, LENGTH_KIND_NECK_TAPER_CUTTING, 30,
       "T03:NAME:Length=  25.000:Lu=  5.000 or Lt= 31.000\n"},
      // TYPE1 and LENGTH2: max(10, taper length 15 + Lu 4) + 1.
      {"type 1, neck", 1, 1, LENGTH_KIND_NECK, 30, "T03:NAME:Length=  20.000:Lu=  5.000 or Lt= 31.000\n"},
      // TYPE4: max(10, Lu 4) + 1; TYPE2 keeps what was measured.
      {"type 4, neck", 1, 4, LENGTH_KIND_NECK, 30, "T03:NAME:Length=  11.000:Lu=  5.000 or Lt= 31.000\n"},
      {"type 2, neck", 1, 2, LENGTH_KIND_NECK, 30, "T03:NAME:Length=  11.000:Lu=  5.000 or Lt= 31.000\n"},
      {"plain length: no Lu/Lt part", 1, 1, LENGTH_KIND_PLAIN, 30, "T03:NAME:Length=  11.000\n"},
  };
  // The inputs are chosen so that each rule shows its own figure: 10 + 1 = 11 for the measured
  // length alone, 15 + 4 + 1 = 20 with the taper length, 20 + 4 + 1 = 25 with the shank start. Lu
  // is 4 + 1 and Lt is 30 + 1; a negative limit means that no length will do and prints NG.
  gArborCheck = 1;
  gEnglishUi = 1;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    gCurToolArbor = ArborRecord{};
    gCurToolArbor.present = c.holder;
    gLengthType = c.lengthType;
    gCurToolLength.kind = c.kind;
    gCurToolLength.taperLength = 15.0f;
    gCutShankStartHeight = 20.0;
    gNeededExtraLength = 10.0;
    gNeededUnderHeadLength = 4.0;
    gArborLengthLimit = c.lt;
    EXPECT_EQ(Line(), c.english);
  }
  // The Japanese lines build on what the last case left: a holder, length type 1, taper length 15
  // and Lu 4. Reordering the table changes what is expected here.
  gEnglishUi = 0;
  gArborLengthLimit = 30;
  EXPECT_EQ(Line(), "T03:NAME:突出=  11.000以上\n");
  gCurToolLength.kind = LENGTH_KIND_NECK;
  EXPECT_EQ(Line(), "T03:NAME:突出=  20.000以上:首下=  5.000 or Lt= 31.000以上\n");
  gCurToolArbor.present = 0;
  gArborLengthLimit = -1;
  EXPECT_EQ(Line(), "T03:NAME:ARBOR未定義（算出不能） :首下=  5.000 or Lt= NG\n");
}

// Unlike the height, these figures are printed as measured, with no 1 added. Both maxima are set
// throughout, so a line that took the wrong one for its tool kind would show the other number.
TEST_F(ToolUsageTest, ChipItemByToolKind) {
  gChipWidthCheck = 1;
  gMaxChipWidth = 2.25;
  gMaxCentreHeight = 1.5;
  gEnglishUi = 1;
  gCurTool.kind = TOOL_KIND_VERTICAL;
  EXPECT_EQ(Line(), "T03:NAME:TipW=   2.250\n");
  gCurTool.kind = TOOL_KIND_RADIUS;
  EXPECT_EQ(Line(), "T03:NAME:CenterH=   1.500\n");
  gCurTool.kind = TOOL_KIND_BALL;
  EXPECT_EQ(Line(), "T03:NAME:NOT VERTICAL \n");
  gEnglishUi = 0;
  EXPECT_EQ(Line(), "T03:NAME:NOT VERTICAL（算出不能）\n");
}

// The measured height is 0, so each line shows 0 + 1. An operator's stop goes before the alarm:
// alarm 7 alone is an overload, but with stopped set it is reported as an operation stop.
TEST_F(ToolUsageTest, EndWarnings) {
  gHeightCheck = 1;
  struct Case {
    int stopped, alarm;
    const char *english, *japanese;
  } cases[] = {
      {0, 0, "", ""},
      {1, 7, " *Warning*STOP(Operation)", " *警告*中断(操作)"},
      {0, 7, " *Warning*STOP(Over Load)", " *警告*中断(過負荷)"},
      {0, 103, " *Warning*STOP(NC Error)", " *警告*中断(NCエラー)"},
      {0, 2, " *Warning*STOP(Interference etc)", " *警告*中断(干渉など)"},
  };
  for (const Case &c : cases) {
    gEnglishUi = 1;
    EXPECT_EQ(Line(c.stopped, c.alarm), std::string("T03:NAME:Height=   1.000") + c.english + "\n");
    gEnglishUi = 0;
    EXPECT_EQ(Line(c.stopped, c.alarm), std::string("T03:NAME:刃長=   1.000以上") + c.japanese + "\n");
  }
}

// TMP takes the place of the number, although tool 3 is still the current one.
TEST_F(ToolUsageTest, TemporaryToolByItsDisplayName) {
  gHeightCheck = 1;
  gTempTool = 1;
  EXPECT_EQ(Line(), "TMP:NAME:刃長=   1.000以上\n");
}

TEST_F(ToolUsageTest, LineWrittenOncePerToolUseAndOnlyWhileCutting) {
  gHeightCheck = 1;
  // Binary mode keeps "\n" as a single byte, as the comparison at the end expects.
  gLengthReportFile = OpenStream("length.txt", "wb");
  ASSERT_NE(gLengthReportFile, nullptr);
  gMaxCutHeight = 2.0;
  WriteToolUsageLine(0, 0);
  EXPECT_EQ(gToolMoved, 0);
  // Back to 0, so the next tool does not inherit the 2.0 of this one; its line further down shows
  // 1.000.
  EXPECT_EQ(gMaxCutHeight, 0.0);
  // The tool did not move since: no line.
  WriteToolUsageLine(0, 0);
  // A path display measures nothing.
  gToolMoved = 1;
  gRunMode = RUN_MODE_TIP_PATH;
  WriteToolUsageLine(0, 0);
  // The skipped call leaves the flag set, so the next call in a cutting mode still has a line to
  // write.
  EXPECT_EQ(gToolMoved, 1);
  gRunMode = RUN_MODE_RESULT;
  gCurrentToolNo = 4;
  WriteToolUsageLine(1, 0);
  // No compute check: nothing.
  gHeightCheck = 2;
  gToolMoved = 1;
  WriteToolUsageLine(0, 0);
  // Closed before the file is read, since buffered text may not have reached the disk yet; the
  // pointer is cleared so that nothing uses the closed stream.
  fclose(gLengthReportFile);
  gLengthReportFile = nullptr;
  EXPECT_EQ(ReadWholeFile("length.txt"), "T03:NAME:刃長=   3.000以上\nT04:NAME:刃長=   1.000以上 *警告*中断(操作)\n");
}

}  // namespace
