// Reading tool tables: the item grammar, the header arbor, the limits and
// feeds, the end conditions and malformed input.
#include "defs/tool_reader.h"

#include <cmath>
#include <cstring>
#include <string>

#include "defs/arbor_reader.h"
#include "defs/tool_test_support.h"
#include "test_support.h"

namespace {
class ToolReader : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetToolGlobals();
    ASSERT_EQ(AllocateToolTables(), 1);
  }
  void TearDown() override {
    ResetToolGlobals();
    ScratchFolderTest::TearDown();
  }
  void Read(const std::string &text, const std::string &name = "atc.ttl") {
    ASSERT_TRUE(WriteWholeFile(Path(name), text));
    snprintf(gToolTablePath, sizeof gToolTablePath, "%s", Path(name).c_str());
    ReadToolTable();
  }
};

TEST_F(ToolReader, BallBlockWithLengthAndDefaultArbor) {
  Read("# shop table\nARBOR3 40,30,1,50,20,2,63\nMAGAZINE 3\n BALL 6,40 \"B6\"\n LENGTH 80\n");
  EXPECT_EQ(gToolTableStatus, 1);
  const ToolRecord &t = gToolRecords[3];
  EXPECT_EQ(t.defined, 1);
  EXPECT_EQ(t.kind, TOOL_KIND_BALL);
  EXPECT_EQ(t.diameter, 6.0f);
  EXPECT_EQ(t.cornerRadius, 3.0f);
  EXPECT_EQ(t.cornerCentreHeight, 3.0f);
  EXPECT_EQ(t.cuttingLength, 40.0f);
  EXPECT_STREQ(t.name, "B6");
  EXPECT_EQ(gToolLengths[3].kind, LENGTH_KIND_PLAIN);
  EXPECT_EQ(gToolLengths[3].length, 80.0f);
  const ArborRecord &a = gToolArbors[3];
  EXPECT_EQ(a.present, 1);
  EXPECT_EQ(a.kind, ARBOR_KIND_ARBOR3);
  EXPECT_EQ(a.stepCount, 2);
  EXPECT_EQ(a.diameters[2], 63.0f);
  EXPECT_EQ(a.stepCodes[1], 2);
  EXPECT_EQ(gToolRecords[1].defined, 0);
  EXPECT_EQ(gMaxToolUsed, 11);
  EXPECT_EQ(gContactExtent.toolNumber, -1);
  // Tool 1 is made current; it is not defined.
  EXPECT_EQ(gCurTool.defined, 0);
}

struct ShapeCase {
  const char *line;
  int kind;
  float d, r, e, f, alpha, tip, beta, upper, h;
  const char *name;
};

const float kTan10 = 0.17632698f;

const ShapeCase kShapes[] = {
    {"CUTTER 10,5,0,5,0,0,30", TOOL_KIND_BALL, 10, 5, 0, 5, 0, 0, 0, 0, 30, nullptr},
    {"CUTTER 10,2,3,2,0,0,30", TOOL_KIND_BULL, 10, 2, 3, 2, 0, 0, 0, 0, 30, nullptr},
    {"CUTTER 10,0,0,0,0,0,30", TOOL_KIND_FLAT, 10, 0, 0, 0, 0, 0, 0, 0, 30, nullptr},
    {"CUTTER 10,2,3,2,30;2,0,30", TOOL_KIND_GENERAL, 10, 2, 3, 2, 30, 2, 0, 0, 30, nullptr},
    // A tip without a bottom angle is dropped.
    {"CUTTER 10,0,5,0,0;2,0,30", TOOL_KIND_FLAT, 10, 0, 5, 0, 0, 0, 0, 0, 30, nullptr},
    // The upper diameter is clamped to the side line at h: 2 (5 + tan 10 * 30).
    {"CUTTER 10,0,5,0,0,10;40,30", TOOL_KIND_GENERAL, 10, 0, 5, 0, 0, 0, 10, 2 * (5 + kTan10 * 30), 30, nullptr},
    // ... and from below to the corner's end (r = 0: the diameter itself).
    {"CUTTER 10,0,5,0,0,10;4,30", TOOL_KIND_GENERAL, 10, 0, 5, 0, 0, 0, 10, 10, 30, nullptr},
    // Without an upper diameter it stays 0: the side line then runs up to h.
    {"CUTTER 10,1,0,0,0,10,30", TOOL_KIND_GENERAL, 10, 1, 0, 0, 0, 0, 10, 0, 30, nullptr},
    {"T-THROW 10,3,5,0,0", TOOL_KIND_BALL, 10, 5, 0, 5, 0, 0, 0, 0, 5, nullptr},
    {"T-THROW 10,30,2,0,0", TOOL_KIND_BULL, 10, 2, 3, 2, 0, 0, 0, 0, 30, nullptr},
    {"T-THROW 10,30,0,0,0", TOOL_KIND_FLAT, 10, 0, 5, 0, 0, 0, 0, 0, 30, nullptr},
    {"BULL 10,-2,20", TOOL_KIND_GENERAL, 10, -2, 0, 2, 0, 0, 0, 0, 20, nullptr},
    {"BULL 10,2,20 \"R2\"", TOOL_KIND_BULL, 10, 2, 3, 2, 0, 0, 0, 0, 20, "R2"},
    {"BULL 10,0,20", TOOL_KIND_FLAT, 10, 0, 0, 0, 0, 0, 0, 0, 20, nullptr},
    {"FLAT 10,20 \"KEGAKI-1\"", TOOL_KIND_KEGAKI, 10, 0, 0, 0, 0, 0, 0, 0, 20, "KEGAKI-1"},
    {"KEGAKI 1,2", TOOL_KIND_KEGAKI, 1, 0, 0, 0, 0, 0, 0, 0, 2, nullptr},
    // d = 2 * 3 * (cos 10 + sin 10 tan 10 - tan 10)
    {"TAPERBALL 3,10,30", TOOL_KIND_TAPER_BALL, 5.034598f, 3, 0, 0, 0, 0, 10, 0, 30, nullptr},
    {"DRILL 10,30,40", TOOL_KIND_GENERAL, 10, 0, 5, 0, 30, 0, 0, 0, 40, "ドリル"},
    {"OVALR 10,6,6,2,20", TOOL_KIND_OVAL, 10, 2, 6, 6, 0, 0, 0, 0, 20, nullptr},
    {"OVAL 10,4,6,20", TOOL_KIND_OVAL, 10, 0, 6, 4, 0, 0, 0, 0, 20, nullptr},
    // r > f: e = 10 - 3 - sqrt(9 - 4); r <= f: e = 10 - 3 - 3.
    {"RADIUS 20,3,1", TOOL_KIND_RADIUS, 20, 3, 4.763932f, 1, 0, 0, 0, 0, 3, nullptr},
    {"RADIUS 20,3,3", TOOL_KIND_RADIUS, 20, 3, 4, 3, 0, 0, 0, 0, 3, nullptr},
    // Lower case keys, two items on a line, a key inside parentheses.
    {"(ball 8,12) pen 2", TOOL_KIND_BALL, 8, 4, 0, 4, 0, 0, 0, 0, 12, nullptr},
};

TEST_F(ToolReader, AFileSavedWithAUtf8MarkKeepsItsFirstLine) {
  Read("\xEF\xBB\xBFMAGAZINE 3\r\n BALL 6,40 \"B6\"\r\n LENGTH 80\r\n");
  EXPECT_EQ(gToolRecords[3].defined, 1);
  EXPECT_EQ(gToolLengths[3].length, 80.0f);
}

TEST_F(ToolReader, ShapeItems) {
  for (const ShapeCase &c : kShapes) {
    SCOPED_TRACE(c.line);
    Read(std::string("MAGAZINE 1\n") + c.line + "\n");
    const ToolRecord &t = gToolRecords[1];
    EXPECT_EQ(t.kind, c.kind);
    EXPECT_NEAR(t.diameter, c.d, 1e-5);
    EXPECT_NEAR(t.cornerRadius, c.r, 1e-5);
    EXPECT_NEAR(t.cornerCentreRadius, c.e, 1e-5);
    EXPECT_NEAR(t.cornerCentreHeight, c.f, 1e-5);
    EXPECT_EQ(t.bottomAngle, c.alpha);
    EXPECT_EQ(t.tipDiameter, c.tip);
    EXPECT_EQ(t.sideAngle, c.beta);
    EXPECT_NEAR(t.upperDiameter, c.upper, 1e-5);
    EXPECT_EQ(t.cuttingLength, c.h);
    if (c.name) {
      ASSERT_NE(t.name, nullptr);
      EXPECT_STREQ(t.name, c.name);
    } else {
      EXPECT_EQ(t.name, nullptr);
    }
  }
  EXPECT_EQ(gToolPens[1], 2);
}

TEST_F(ToolReader, ShapeKeysAfterDrillOnTheSameLineAreSkipped) {
  Read("MAGAZINE 1\nDRILL 10,31,40 BALL 6,20\nMAGAZINE 2\nDRILL 8,45,30 \"D8\"\nBALL 6,20\n");
  EXPECT_EQ(gToolRecords[1].kind, TOOL_KIND_GENERAL);
  EXPECT_EQ(gToolRecords[1].diameter, 10.0f);
  EXPECT_EQ(gToolRecords[2].kind, TOOL_KIND_BALL);
  EXPECT_EQ(gToolRecords[2].name, nullptr);  // the ball's own (absent) name replaces "D8"
}

const char kAngleJapanese[] =
    "は0度以上90度未満にしてください。底角は切れ刃と水平面のなす角です（先端角118度のドリルの底角は31度）。";

TEST_F(ToolReader, ShapesWithoutACuttableProfileAreRefused) {
  struct Case {
    const char *line;
    std::string message;
  } cases[] = {
      // 90 makes the cone vertical, 118 (a point angle) turns it upside down.
      // A drill without a name is named by its kind.
      {"DRILL 19.1,90,20", std::string("工具テーブルの工具4 (\"ドリル\")は使用しません。DRILLの底角90") + kAngleJapanese},
      {"DRILL 8,118,50 \"Drill D8\"",
       std::string("工具テーブルの工具4 (\"Drill D8\")は使用しません。DRILLの底角118") + kAngleJapanese},
      {"DRILL 8,-5,50", std::string("工具テーブルの工具4 (\"ドリル\")は使用しません。DRILLの底角-5") + kAngleJapanese},
      {"CUTTER 10,0,5,0,95,0,30", std::string("工具テーブルの工具4は使用しません。CUTTERの底角95") + kAngleJapanese},
      // A side at 90 lies flat: its reach at the flute length is endless.
      {"TAPERBALL 1,90,20", "工具テーブルの工具4は使用しません。TAPERBALLの側角90は90度未満にしてください。"
                            "側角は刃の側面と鉛直線のなす角です。"},
      {"CUTTER 2,0,1,0,0,95,5", "工具テーブルの工具4は使用しません。CUTTERの側角95は90度未満にしてください。"
                                "側角は刃の側面と鉛直線のなす角です。"},
      // An ellipse narrower than the tool with a corner radius: the arc meets nothing.
      {"OVALR 10,2,2,1,30",
       "工具テーブルの工具4は使用しません。コーナー半径のあるOVALRの楕円の半幅(2)は工具半径(5)以上にしてください。"},
      // A minus sign typed into a diameter: such a tool reaches no node and
      // the job cut nothing without a word.
      {"FLAT -10,20 \"neg\"", "工具テーブルの工具4 (\"neg\")は使用しません。FLATの直径-10は0以上にしてください。"},
      {"BALL -6,20", "工具テーブルの工具4は使用しません。BALLの直径-6は0以上にしてください。"},
      {"TAPERBALL -1,0,20", "工具テーブルの工具4は使用しません。TAPERBALLの直径-2は0以上にしてください。"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    ClearRecordedMessageBoxes();
    Read(std::string("I 4\nMAGAZINE 4\n ") + c.line + "\n LENGTH 110 PEN 4\nMAGAZINE 5\n BALL 10,30\n LENGTH 80\n");
    EXPECT_EQ(gToolRecords[4].defined, 0);
    EXPECT_EQ(gToolRecords[5].defined, 1);
    EXPECT_EQ(gCurTool.defined, 0);  // tool 4 is the initial tool: none is current
    EXPECT_EQ(gCutRadius, 0.0);
    ASSERT_EQ(CountRecordedMessageBoxes(), 1);
    EXPECT_EQ(GetRecordedMessageBox(0)->text, c.message);
  }
  gEnglishUi = 1;
  const Case english[] = {
      {"DRILL 8,118,50 \"Drill D8\"",
       "Tool 4 (\"Drill D8\") of the tool table is not used: the bottom angle 118 of its DRILL item must be at "
       "least 0 and below 90 degrees. The bottom angle is the angle between a cutting edge and the horizontal: "
       "a drill with a point angle of 118 degrees has a bottom angle of 31 degrees."},
      {"OVALR 10,2,2,1,30",
       "Tool 4 of the tool table is not used: an OVALR item with a corner radius needs an ellipse half width "
       "(2) of at least the tool radius (5)."},
      {"TAPERBALL 1,90,20",
       "Tool 4 of the tool table is not used: the side angle 90 of its TAPERBALL item must be below 90 "
       "degrees. The side angle is the angle between the side of the cutter and the vertical."},
      {"BULL -16,2,40 \"Bull\"", "Tool 4 (\"Bull\") of the tool table is not used: the diameter -16 of its BULL item "
                                "must be at least 0."},
  };
  for (const Case &c : english) {
    SCOPED_TRACE(c.line);
    ClearRecordedMessageBoxes();
    Read(std::string("MAGAZINE 4\n ") + c.line + "\n");
    ASSERT_EQ(CountRecordedMessageBoxes(), 1);
    EXPECT_EQ(GetRecordedMessageBox(0)->text, c.message);
  }
  // An unattended run is not held up by the box; the tool is refused all the same.
  gBatchMode = 1;
  ClearRecordedMessageBoxes();
  Read("MAGAZINE 4\n DRILL 8,118,50\n");
  EXPECT_EQ(gToolRecords[4].defined, 0);
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

TEST_F(ToolReader, ShapesAtTheEdgeOfTheirRangeAreKept) {
  // A flat-bottomed drill, a bottom angle just below 90, an oval as wide as
  // the tool (its corner radius is dropped) and one wider.
  for (const char *line : {"DRILL 8,0,50", "DRILL 8,89.5,50", "CUTTER 10,0,5,0,31,0,30", "OVALR 10,2,5,1,30",
                           "OVALR 10,6,6,2,20", "OVAL 10,2,2,30", "TAPERBALL 1,85,2"}) {
    SCOPED_TRACE(line);
    Read(std::string("MAGAZINE 1\n ") + line + "\n LENGTH 80\n");
    EXPECT_EQ(gToolRecords[1].defined, 1);
    EXPECT_EQ(gCurTool.defined, 1);
  }
  EXPECT_EQ(CountRecordedMessageBoxes(), 0);
}

TEST_F(ToolReader, PenShiftLimitsAndFeeds) {
  Read("MAGAZINE 1\nFLAT 10,20 PEN 12 SHIFT 1.5\nLIMIT 50%\nLIMITS 10,20%,30,40%\n"
       "OPT-F=800,1,600,2,400\nOPT-F(D)=500,3,300\n"
       "MAGAZINE 2\nFLAT 10,20 PEN -3\nLIMITP 2.5\n");
  EXPECT_EQ(gToolPens[1], 7);
  EXPECT_EQ(gToolPens[2], 0);
  EXPECT_EQ(gToolShifts[1], 1.5f);
  // LIMITS comes after LIMIT and replaces it: 10, 20% of 78.54, 30, 40% of it.
  const ToolLimitRecord &l = gToolLimits[1];
  EXPECT_EQ(l.kind, LIMIT_KIND_LIMITS);
  const float section = 78.539816f;
  EXPECT_NEAR(l.values[0], 10, 1e-5);
  EXPECT_NEAR(l.values[1], 0.2f * section, 1e-4);
  EXPECT_NEAR(l.values[2], 30, 1e-5);
  EXPECT_NEAR(l.values[3], 0.4f * section, 1e-4);
  EXPECT_EQ(gToolLimits[2].kind, LIMIT_KIND_LIMITP);
  for (float v : gToolLimits[2].values) EXPECT_EQ(v, 2.5f);
  const OptFeedRecord &o = gToolOptFeeds[1];
  EXPECT_EQ(o.enabled[OPT_FEED_ANY], 1);
  EXPECT_EQ(o.pairCount[OPT_FEED_ANY], 2);
  EXPECT_EQ(o.feeds[OPT_FEED_ANY][0], 800.0f);
  EXPECT_EQ(o.feeds[OPT_FEED_ANY][1], 600.0f);
  EXPECT_EQ(o.feeds[OPT_FEED_ANY][2], 400.0f);
  EXPECT_EQ(o.limits[OPT_FEED_ANY][0], 1.0f);
  EXPECT_EQ(o.limits[OPT_FEED_ANY][1], 2.0f);
  EXPECT_EQ(o.enabled[OPT_FEED_DOWN], 1);
  EXPECT_EQ(o.pairCount[OPT_FEED_DOWN], 1);
  EXPECT_EQ(o.feeds[OPT_FEED_DOWN][1], 300.0f);
  EXPECT_EQ(gToolOptFeeds[2].enabled[OPT_FEED_ANY], 0);
}

TEST_F(ToolReader, LimitWithOneValueAndPercent) {
  Read("MAGAZINE 1\nFLAT 10,20\nLIMIT 50%\n");
  EXPECT_EQ(gToolLimits[1].kind, LIMIT_KIND_LIMIT);
  // 50 * 10 * 10 * pi / 400
  for (float v : gToolLimits[1].values) EXPECT_NEAR(v, 39.269908f, 1e-4);
}

TEST_F(ToolReader, LengthRecords) {
  Read("MAGAZINE 1\nBALL 10,15\nLENGTH2A 90,20,5,12\n"
       "MAGAZINE 2\nVERTICAL 10,2,15\nLENGTH3A 90,20,5,10,30,16\n"
       "MAGAZINE 3\nKEGAKI 1,2\nLENGTH 50 ARBOR 40,20\n"
       "MAGAZINE 4\nBALL 10,15\nLENGTH3 90,20,5,10,30,16\n");
  EXPECT_EQ(gToolLengths[1].kind, LENGTH_KIND_NECK_CUTTING);
  EXPECT_EQ(gToolLengths[1].neckLength, 20.0f);
  EXPECT_EQ(gToolLengths[1].taperLength, 5.0f);
  EXPECT_EQ(gToolLengths[1].shankDiameter, 12.0f);
  EXPECT_EQ(gToolLengths[2].kind, LENGTH_KIND_NECK_TAPER);  // a vertical tool has no cutting neck
  EXPECT_EQ(gToolLengths[2].neckAngle, 10.0f);
  EXPECT_EQ(gToolLengths[2].taperAngle, 30.0f);
  EXPECT_EQ(gToolLengths[2].shankDiameter, 16.0f);
  // A scribing tool never keeps a length record or an arbor.
  EXPECT_EQ(gToolLengths[3].kind, LENGTH_KIND_NONE);
  EXPECT_EQ(gToolArbors[3].present, 0);
  EXPECT_EQ(gToolLengths[4].kind, LENGTH_KIND_NECK_TAPER);
  // A tool without a length item has no arbor either.
  Read("ARBOR 40,20\nMAGAZINE 1\nBALL 10,15\nMAGAZINE 2\nBALL 10,15 LENGTH 70\n");
  EXPECT_EQ(gToolArbors[1].present, 0);
  EXPECT_EQ(gToolArbors[2].present, 1);
  EXPECT_EQ(gToolArbors[2].stepCount, 1);
}

TEST_F(ToolReader, ArborGrammar) {
  Read("MAGAZINE 1\nBALL 10,15 LENGTH 70\n"
       "ARBOR3 40,1,1,41,2,2,42,3,3,43,4,4,44,5,5,45,6,6,46,7,7,47,8,8,48,9,9,49,10,10,50,11,11,51,12,12,52\n"
       "MAGAZINE 2\nBALL 10,15 LENGTH 70\nARBOR2 40,20,50,0,60,30,0,0\n"
       "MAGAZINE 3\nBALL 10,15 LENGTH 70\nARBOR 40,20,50,30,0,99\n");
  const ArborRecord &a3 = gToolArbors[1];
  EXPECT_EQ(a3.kind, ARBOR_KIND_ARBOR3);
  EXPECT_EQ(a3.stepCount, 10);  // twelve triples, ten kept
  EXPECT_EQ(a3.diameters[0], 40.0f);
  EXPECT_EQ(a3.lengths[9], 10.0f);
  EXPECT_EQ(a3.stepCodes[9], 10);
  EXPECT_EQ(a3.diameters[10], 50.0f);
  // ARBOR2: a zero length followed by a diameter goes on; 0, 0 ends.
  const ArborRecord &a2 = gToolArbors[2];
  EXPECT_EQ(a2.kind, ARBOR_KIND_ARBOR2);
  EXPECT_EQ(a2.stepCount, 3);
  EXPECT_EQ(a2.diameters[1], 50.0f);
  EXPECT_EQ(a2.lengths[1], 0.0f);
  EXPECT_EQ(a2.diameters[2], 60.0f);
  EXPECT_EQ(a2.lengths[2], 30.0f);
  const ArborRecord &a1 = gToolArbors[3];
  EXPECT_EQ(a1.kind, ARBOR_KIND_ARBOR);
  EXPECT_EQ(a1.stepCount, 2);
  EXPECT_EQ(a1.diameters[1], 50.0f);
  EXPECT_EQ(a1.lengths[1], 30.0f);
}

TEST_F(ToolReader, EndConditionsAndInitialTool) {
  gMaxMagazine = 30;
  ASSERT_EQ(AllocateToolTables(), 1);
  Read("MAGAZINE 5\nBALL 10,20 LENGTH 80\nMAGAZINE 30\nFLAT 8,20\nMAGAZINE 31\nMAGAZINE 7\nFLAT 8,20\n");
  EXPECT_EQ(gToolRecords[5].defined, 1);
  EXPECT_EQ(gToolRecords[30].defined, 1);
  EXPECT_EQ(gToolRecords[7].defined, 0);
  EXPECT_EQ(gMaxToolUsed, 30);
  // An "I" line after the blocks still chooses the initial tool.
  Read("MAGAZINE 5\nBALL 10,20 LENGTH 80\nI 5\n");
  EXPECT_EQ(gInitialToolNo, 5);
  EXPECT_EQ(gCurrentToolNo, 5);
  EXPECT_EQ(gCurTool.defined, 1);
  EXPECT_EQ(gCutRadius, 5.0);
  // A command-line tool wins.
  gCommandLineTool = 7;
  Read("MAGAZINE 5\nBALL 10,20 LENGTH 80\nMAGAZINE 7\nFLAT 8,20 LENGTH 60\nI 5\n");
  EXPECT_EQ(gCurrentToolNo, 7);
  EXPECT_EQ(gCutRadius, 4.0);
}

TEST_F(ToolReader, MissingFileLeavesNoToolCurrent) {
  Read("MAGAZINE 1\nBALL 10,20 \"B10\" LENGTH 80\n");
  ASSERT_EQ(gCurTool.defined, 1);
  ASSERT_EQ(gCutRadius, 5.0);
  snprintf(gToolTablePath, sizeof gToolTablePath, "%s", Path("gone.ttl").c_str());
  ReadToolTable();
  EXPECT_EQ(gToolTableStatus, -1);
  EXPECT_EQ(gToolRecords[1].defined, 0);
  EXPECT_EQ(gToolRecords[1].name, nullptr);
  // The old profile and the old name (now freed) do not stay current.
  EXPECT_EQ(gCurTool.defined, 0);
  EXPECT_EQ(gCurTool.name, nullptr);
  EXPECT_EQ(gCutRadius, 0.0);
}

TEST_F(ToolReader, ReReadStartsFromAClearedTable) {
  Read("MAGAZINE 1\nBALL 10,20 LENGTH 80 PEN 3\nLIMIT 5\nMAGAZINE 2\nFLAT 6,10\n");
  Read("MAGAZINE 1\nFLAT 8,20\n");
  EXPECT_EQ(gToolRecords[1].kind, TOOL_KIND_FLAT);
  EXPECT_EQ(gToolRecords[1].cornerRadius, 0.0f);
  EXPECT_EQ(gToolPens[1], 0);
  EXPECT_EQ(gToolLimits[1].kind, LIMIT_KIND_NONE);
  EXPECT_EQ(gToolLengths[1].kind, LENGTH_KIND_NONE);
  EXPECT_EQ(gToolRecords[2].defined, 0);
}

TEST_F(ToolReader, ToolBasePoint) {
  const char *table = "MAGAZINE 1\nBALL 10,20 LENGTH 80 SHIFT 1\nMAGAZINE 2\nFLAT 8,20 LENGTH 60 ARBOR 40,25\n";
  const struct {
    int basePoint;
    float shift1, shift2;
  } cases[] = {
      {TOOL_BASE_BOTTOM, 1, 0},
      {TOOL_BASE_BALL_CENTER, 6, 0},
      {TOOL_BASE_F_CENTER, 6, 0},
      {TOOL_BASE_R_HEIGHT, 6, 0},
      {TOOL_BASE_LENGTH_TOP, 81, 60},
      {TOOL_BASE_ARBOR_TOP, 81, 85},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.basePoint);
    gToolBasePoint = c.basePoint;
    Read(table);
    EXPECT_EQ(gToolShifts[1], c.shift1);
    EXPECT_EQ(gToolShifts[2], c.shift2);
  }
}

TEST_F(ToolReader, HeaderArborFileBesideTheTable) {
  MakeFolder(Path("shop"));
  ASSERT_TRUE(WriteWholeFile(Path("shop\\bt40.atl"), "# holder\nARBOR3 40,30,1,50,20,2,63\nARBOR 99,99\n"));
  // A file of the same name in the current folder must not be taken.
  ASSERT_TRUE(WriteWholeFile(Path("bt40.atl"), "ARBOR 10,10\n"));
  Read("ATL = bt40.atl\nMAGAZINE 1\nBALL 10,20 LENGTH 80\n", "shop\\atc.ttl");
  EXPECT_EQ(gArborFileStatus, 1);
  EXPECT_EQ(std::string(gArborFileName), Path("shop\\bt40.atl"));
  const ArborRecord &a = gToolArbors[1];
  EXPECT_EQ(a.present, 1);
  EXPECT_EQ(a.kind, ARBOR_KIND_ARBOR3);
  EXPECT_EQ(a.stepCount, 2);
  EXPECT_EQ(a.diameters[0], 40.0f);
  EXPECT_EQ(a.diameters[1], 50.0f);
  EXPECT_EQ(a.diameters[2], 63.0f);
  EXPECT_EQ(a.lengths[0], 30.0f);
  EXPECT_EQ(a.lengths[1], 20.0f);
  EXPECT_EQ(a.stepCodes[0], 1);
  EXPECT_EQ(a.stepCodes[1], 2);
  // A tool's own ATL item replaces the default.
  Read("ATL bt40.atl\nMAGAZINE 1\nBALL 10,20 LENGTH 80\nATL " + Path("bt40.atl") + "\n", "shop\\atc.ttl");
  EXPECT_EQ(gToolArbors[1].kind, ARBOR_KIND_ARBOR);
  EXPECT_EQ(gToolArbors[1].diameters[0], 10.0f);
  // A missing default arbor file: status -1 and no arbor.
  Read("ATL none.atl\nMAGAZINE 1\nBALL 10,20 LENGTH 80\n", "shop\\atc.ttl");
  EXPECT_EQ(gArborFileStatus, -1);
  EXPECT_EQ(gToolArbors[1].present, 0);
}

TEST_F(ToolReader, MalformedLines) {
  std::string longLine(5000, ' ');
  const std::string cases[] = {
      "MAGAZINE5",  // at the end of the file, no line end
      "MAGAZINE 1\nBALL",
      "MAGAZINE 1\nBALL x,y\nLENGTH2A\nLIMIT\nLIMITS 5,%\nOPT-F\nPEN\nSHIFT\nARBOR3\nATL",
      "MAGAZINE 1\nCUTTER ;;;,,,;\"\nNAME=\"x\nBULL 1e999,-1e999\n",
      "MAGAZINE 1\nBALL -nan,inf LENGTH -inf\nPEN 1e30\nARBOR3 1,1,1e30,1\nI -1e30\n",
      "MAGAZINE 99999999999999999999\n",
      "MAGAZINE -3\nBALL 6,10\n",
      "ATL " + std::string(600, 'a') + "\nMAGAZINE 1\nATL " + std::string(600, 'b') + "\n",
      std::string("MAGAZINE 1\n\x81\x40\xff\x01\x80(\n", 16) + std::string("BALL 6,4\0LENGTH 9\n", 18),
      "MAGAZINE 1\n" + longLine + "BALL 6,40" + longLine + "LENGTH 80\n",
      "MAGAZINE 1\n" + std::string(100000, 'B') + "\nBALL 6,40\n",
  };
  for (const std::string &text : cases) {
    SCOPED_TRACE(text.substr(0, 60));
    Read(text);
    EXPECT_EQ(gToolTableStatus, 1);
    EXPECT_TRUE(std::isfinite(gCutRadius));
  }
  // The last two: a long line is read whole; a line beyond the longest a
  // reader takes is skipped without ending the file.
  EXPECT_EQ(gToolRecords[1].kind, TOOL_KIND_BALL);
  EXPECT_EQ(gToolRecords[1].cuttingLength, 40.0f);
  Read("MAGAZINE 1\n" + longLine + "BALL 6,40" + longLine + "LENGTH 80\n");
  EXPECT_EQ(gToolRecords[1].cuttingLength, 40.0f);
  EXPECT_EQ(gToolLengths[1].length, 80.0f);
  Read("MAGAZINE5");
  EXPECT_EQ(gToolRecords[5].defined, 1);
}

TEST_F(ToolReader, TwoHundredTools) {
  std::string text = "ARBOR 40,20\n";
  const char *shapes[] = {"BALL 10,30", "FLAT 8,20", "BULL 12,2,25", "DRILL 6,31,40", "TAPERBALL 2,5,30"};
  for (int n = 1; n <= 200; n++) {
    text += "MAGAZINE " + std::to_string(n) + "\n " + shapes[n % 5] + " \"T" + std::to_string(n) + "\"\n";
    text += " LENGTH " + std::to_string(50 + n) + " PEN " + std::to_string(n % 8) + "\n";
  }
  text += "I 200\n";
  Read(text);
  EXPECT_EQ(gToolTableStatus, 1);
  EXPECT_EQ(gMaxToolUsed, 200);
  for (int n = 1; n <= 200; n++) {
    ASSERT_EQ(gToolRecords[n].defined, 1) << n;
    EXPECT_EQ(gToolLengths[n].length, 50.0f + n);
    EXPECT_EQ(gToolPens[n], n % 8);
    EXPECT_EQ(gToolArbors[n].present, 1);
    EXPECT_EQ(std::string(gToolRecords[n].name), "T" + std::to_string(n));
  }
  // Tool 200 is a ball (200 % 5 = 0) and current.
  EXPECT_EQ(gCurrentToolNo, 200);
  EXPECT_EQ(gCurTool.kind, TOOL_KIND_BALL);
  EXPECT_EQ(gArborTopHeight, 270.0);
}
}  // namespace

namespace {
// The example shop's table, read as the shop reads it (its holder file
// beside it).
TEST_F(ToolReader, ExampleShopTable) {
  std::string data = PAXLOM_TEST_DATA;
  std::string examples = data.substr(0, data.size() - strlen("tests/data")) + "examples/atc.ttl";
  for (char &ch : examples)
    if (ch == '/') ch = '\\';
  snprintf(gToolTablePath, sizeof gToolTablePath, "%s", examples.c_str());
  ReadToolTable();
  ASSERT_EQ(gToolTableStatus, 1);
  EXPECT_EQ(gArborFileStatus, 1);
  const int kinds[] = {0, TOOL_KIND_BALL, TOOL_KIND_FLAT, TOOL_KIND_BULL, TOOL_KIND_GENERAL, TOOL_KIND_TAPER_BALL};
  for (int n = 1; n <= 5; n++) {
    EXPECT_EQ(gToolRecords[n].defined, 1) << n;
    EXPECT_EQ(gToolRecords[n].kind, kinds[n]) << n;
    EXPECT_EQ(gToolPens[n], n);
    EXPECT_EQ(gToolArbors[n].present, 1) << n;
  }
  EXPECT_STREQ(gToolRecords[4].name, "Drill D8");
  // Tools 1-4 carry the BT40 holder of the header's arbor file.
  EXPECT_EQ(gToolArbors[2].kind, ARBOR_KIND_ARBOR3);
  EXPECT_EQ(gToolArbors[2].stepCount, 2);
  EXPECT_EQ(gToolArbors[2].diameters[2], 63.0f);
  EXPECT_EQ(gToolArbors[5].kind, ARBOR_KIND_ARBOR);
  EXPECT_EQ(gToolArbors[5].stepCount, 2);
  EXPECT_EQ(gToolLengths[2].kind, LENGTH_KIND_NECK_CUTTING);
  EXPECT_EQ(gToolLengths[5].kind, LENGTH_KIND_NECK_TAPER);
  EXPECT_EQ(gToolOptFeeds[5].pairCount[OPT_FEED_ANY], 2);
  // 30% of the D16 section: 30 * 256 * pi / 400.
  EXPECT_NEAR(gToolLimits[3].values[0], 60.318579f, 1e-4);
  // Tool 1 is current: a ball of R5 on an 80 mm length in the BT40 holder.
  EXPECT_EQ(gCurrentToolNo, 1);
  EXPECT_EQ(gCutRadius, 5.0);
  EXPECT_EQ(gArborTopHeight, 130.0);
  EXPECT_EQ(gArborTopRadius, 31.5);
}
}  // namespace
