// Tools from NC comments and from the NC file, through a pxnccom slot filled
// with entries of this test: what each entry is given and what is taken back
// into tool 0 and the current tool, the statuses (2 mutes one entry), the
// menu's toggle, the bounds kept on what a plug-in hands back, and the
// conversions between tool records and the plug-in argument lists with the
// sizes that follow from a kind (values worked out by hand).
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../defs/tool_test_support.h"
#include "app/plugin_loader.h"
#include "defs/controller.h"
#include "nc/block_filter.h"
#include "interp_test_support.h"
#include "nc/comment_tools.h"
#include "nc/plugin_tools.h"

namespace {

// What the test's entries hand back and what they were given.
struct FakePlugin {
  int32_t toolStatus, lengthStatus, arborStatus;
  int32_t kind;
  float diameter, radii[2], side[2], values[2], cuttingLength, shift;
  int32_t pen;
  std::string name;  // written as it is, without a terminator past 256 bytes
  int32_t lengthKind;
  float length, lengthValues[3];
  int32_t stepCount;
  std::vector<std::string> calls;  // entry and text, in order
};
FakePlugin gFake;

void PX_CALL FakeTool(const char *text, int32_t *kind, float *diameter, float radii[2], float *, float *, float *,
                      float side[2], float values[2], float *cuttingLength, char name[PX_TOOL_NAME_SIZE], float *shift,
                      int32_t *pen, int32_t *status, const char *entry) {
  gFake.calls.push_back(std::string(entry) + " " + text);
  *status = gFake.toolStatus;
  if (gFake.toolStatus <= 0) return;
  *kind = gFake.kind;
  *diameter = gFake.diameter;
  for (int i = 0; i < 2; i++) {
    radii[i] = gFake.radii[i];
    side[i] = gFake.side[i];
    values[i] = gFake.values[i];
  }
  *cuttingLength = gFake.cuttingLength;
  *shift = gFake.shift;
  *pen = gFake.pen;
  memcpy(name, gFake.name.data(), gFake.name.size());
  if (gFake.name.size() < PX_TOOL_NAME_SIZE) name[gFake.name.size()] = 0;
}
void PX_CALL Tool(const char *text, int32_t *kind, float *diameter, float radii[2], float *e, float *f, float *a,
                  float side[2], float values[2], float *h, char name[PX_TOOL_NAME_SIZE], float *shift, int32_t *pen,
                  int32_t *status) {
  FakeTool(text, kind, diameter, radii, e, f, a, side, values, h, name, shift, pen, status, "TOOL");
}
void PX_CALL ToolFile(const char *text, int32_t *kind, float *diameter, float radii[2], float *e, float *f, float *a,
                      float side[2], float values[2], float *h, char name[PX_TOOL_NAME_SIZE], float *shift,
                      int32_t *pen, int32_t *status) {
  FakeTool(text, kind, diameter, radii, e, f, a, side, values, h, name, shift, pen, status, "TOOLF");
}
void FakeLength(const char *text, int32_t *kind, float *length, float values[3], int32_t *status, const char *entry) {
  gFake.calls.push_back(std::string(entry) + " " + text);
  *status = gFake.lengthStatus;
  if (gFake.lengthStatus <= 0) return;
  *kind = gFake.lengthKind;
  *length = gFake.length;
  for (int i = 0; i < 3; i++) values[i] = gFake.lengthValues[i];
}
void PX_CALL ToolLen(const char *text, int32_t *kind, float *length, float *, float *, float values[3],
                     int32_t *status) {
  FakeLength(text, kind, length, values, status, "TOOLLEN");
}
void PX_CALL ToolLenFile(const char *text, int32_t *kind, float *length, float *, float *, float values[3],
                         int32_t *status) {
  FakeLength(text, kind, length, values, status, "TOOLLENF");
}
void PX_CALL Arbor(const char *text, int32_t *present, int32_t *, int32_t *stepCount, float *, float *, int32_t *,
                   int32_t *status) {
  gFake.calls.push_back(std::string("ARBOR ") + text);
  *status = gFake.arborStatus;
  if (gFake.arborStatus <= 0) return;
  *present = 1;
  *stepCount = gFake.stepCount;
}

// Any address marks the slot as loaded; nothing is called through it.
int gModule;

}  // namespace

class CommentTools : public InterpTest {
 protected:
  void SetUp() override {
    InterpTest::SetUp();
    ResetToolGlobals();
    gMaxMagazine = 20;
    ASSERT_EQ(AllocateToolTables(), 1);
    ToolRecord &t = gToolRecords[1];
    t.defined = 1;
    t.kind = TOOL_KIND_FLAT;
    t.diameter = 12;
    t.cuttingLength = 30;
    gToolPens[1] = 1;
    ASSERT_EQ(SelectTool(1, 0, 0), 1);
    gInitialToolNo = gCurrentToolNo = 1;
    ResetNcState();  // tool 0 as a run starts it
    gFake = FakePlugin{};
    gFake.shift = PLUGIN_NO_SHIFT;
    gFake.pen = -1;
    gNcComPlugin = NcComPlugin{};
    gNcComPlugin.module = reinterpret_cast<LibraryModule *>(&gModule);
    gNcComPlugin.tool = Tool;
    gNcComPlugin.toolLen = ToolLen;
    gNcComPlugin.arbor = Arbor;
    gNcComPlugin.toolFile = ToolFile;
    gNcComPlugin.toolLenFile = ToolLenFile;
  }
  void TearDown() override {
    gNcComPlugin = NcComPlugin{};
    ResetToolGlobals();
    InterpTest::TearDown();
  }
  // The T-THROW tool D10 with corner radius r as the plug-in gives it.
  static void TThrow(float r) {
    gFake.toolStatus = 1;
    gFake.kind = TOOL_KIND_7;
    gFake.diameter = 10;
    gFake.radii[0] = r;
    gFake.radii[1] = 0.25f;
    gFake.values[0] = 1.5f;
    gFake.values[1] = 2.5f;
    gFake.cuttingLength = 1;
  }
  // One block through the interpreter, as a run reads it.
  static void Block(const char *text) {
    snprintf(gBlockText, sizeof gBlockText, "%s\n", text);
    InterpretBlock(gBlockText);
  }
};

TEST_F(CommentTools, TThrowFromACommentBecomesTheCurrentTool) {
  struct Case {
    float r;
    int kind;
    float cornerRadius, centreRadius, centreHeight;
  } cases[] = {
      {5, TOOL_KIND_BALL, 5, 0, 5},  // 2r = D
      {0, TOOL_KIND_FLAT, 0, 5, 0},
      {2, TOOL_KIND_BULL, 2, 3, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.r);
    gCurrentToolNo = 1;
    ASSERT_EQ(SelectTool(1, 0, 0), 1);
    TThrow(c.r);
    gFake.name = "TT D10";
    gFake.shift = 0.5f;
    gFake.pen = 3;
    gFake.calls.clear();
    Block("G01 X10. (T-THROW D10) F100");
    ASSERT_EQ(gFake.calls.size(), 3u);
    EXPECT_EQ(gFake.calls[0], "TOOL G01 X10. (T-THROW D10) F100\n");  // the whole block
    const ToolRecord &t = gToolRecords[0];
    EXPECT_EQ(t.defined, 1);
    EXPECT_EQ(t.kind, c.kind);
    EXPECT_FLOAT_EQ(t.cornerRadius, c.cornerRadius);
    EXPECT_FLOAT_EQ(t.cornerCentreRadius, c.centreRadius);
    EXPECT_FLOAT_EQ(t.cornerCentreHeight, c.centreHeight);
    EXPECT_FLOAT_EQ(t.extraRadius, 0.25f);
    EXPECT_FLOAT_EQ(t.extraValue1, 1.5f);
    EXPECT_FLOAT_EQ(t.extraValue2, 2.5f);
    // The flute reaches at least the corner.
    EXPECT_FLOAT_EQ(t.cuttingLength, c.r > 1 ? c.r : 1);
    EXPECT_STREQ(t.name, "TT D10");
    EXPECT_EQ(gTempTool, 1);
    EXPECT_EQ(gCurrentToolNo, 0);
    EXPECT_EQ(gInitialToolNo, 0);
    EXPECT_EQ(gCurTool.kind, c.kind);
    EXPECT_FLOAT_EQ(gCurTool.diameter, 10);
    EXPECT_FLOAT_EQ(gCurToolShift, 0.5f);
    EXPECT_EQ(gCurToolPen, 3);
    // The move of the block is read as ever.
    ExpectEnd(10, 0, 0);
  }
}

TEST_F(CommentTools, NothingIsTakenUnlessAStatusSaysSo) {
  // A status of 0: the entries are asked, tool 1 stays current.
  Block("(NOTE)");
  EXPECT_EQ(gFake.calls.size(), 3u);
  EXPECT_EQ(gCurrentToolNo, 1);
  EXPECT_EQ(gTempTool, 0);
  EXPECT_EQ(gToolRecords[0].kind, -1);
  // The menu's toggle off, or no tool entry: nothing is asked.
  TThrow(5);
  gFake.calls.clear();
  gNcComEnabled = 0;
  Block("(T-THROW)");
  EXPECT_TRUE(gFake.calls.empty());
  gNcComEnabled = 1;
  gNcComPlugin.tool = nullptr;
  Block("(T-THROW)");
  EXPECT_TRUE(gFake.calls.empty());
  EXPECT_EQ(gCurrentToolNo, 1);
  // A block without a comment asks nothing; one with two comments twice.
  gNcComPlugin.tool = Tool;
  gFake.toolStatus = 0;
  Block("G01 X5.");
  EXPECT_TRUE(gFake.calls.empty());
  Block("(A) X5. (B)");
  EXPECT_EQ(gFake.calls.size(), 6u);
}

TEST_F(CommentTools, StatusTwoMutesThatEntryUntilTheNextRun) {
  TThrow(5);
  gFake.toolStatus = 2;  // taken, and not asked again
  gFake.lengthStatus = 1;
  gFake.lengthKind = LENGTH_KIND_PLAIN;
  gFake.length = 80;
  Block("(T-THROW D10 L80)");
  EXPECT_EQ(gCurTool.kind, TOOL_KIND_BALL);
  EXPECT_FLOAT_EQ(gCurToolLength.length, 80);
  gFake.calls.clear();
  gFake.length = 90;
  Block("(L90)");
  ASSERT_EQ(gFake.calls.size(), 2u);
  EXPECT_EQ(gFake.calls[0], "TOOLLEN (L90)\n");
  EXPECT_EQ(gFake.calls[1], "ARBOR (L90)\n");
  // Tool 0 is current: its new length is the current tool's.
  EXPECT_FLOAT_EQ(gToolLengths[0].length, 90);
  EXPECT_FLOAT_EQ(gCurToolLength.length, 90);
  ResetNcState();
  gFake.calls.clear();
  Block("(T-THROW)");
  EXPECT_EQ(gFake.calls.size(), 3u);
}

TEST_F(CommentTools, LengthAloneLeavesATableToolCurrent) {
  gFake.lengthStatus = 1;
  gFake.lengthKind = LENGTH_KIND_PLAIN;
  gFake.length = 80;
  Block("(L80)");
  EXPECT_FLOAT_EQ(gToolLengths[0].length, 80);
  EXPECT_EQ(gCurrentToolNo, 1);
  EXPECT_EQ(gTempTool, 0);
  EXPECT_FLOAT_EQ(gCurTool.diameter, 12);
}

TEST_F(CommentTools, WhatAPluginHandsBackIsBounded) {
  TThrow(5);
  gFake.name = std::string(300, 'N');  // past the 256 bytes, unterminated
  gFake.pen = 12;                      // no pen of the table
  gFake.arborStatus = 1;
  gFake.stepCount = 50;
  Block("(T-THROW)");
  ASSERT_NE(gToolRecords[0].name, nullptr);
  EXPECT_EQ(strlen(gToolRecords[0].name), (size_t)PX_TOOL_NAME_SIZE - 1);
  EXPECT_EQ(gToolPens[0], -1);
  EXPECT_EQ(gToolArbors[0].stepCount, ARBOR_MAX_STEPS);
  EXPECT_EQ(gCurTool.kind, TOOL_KIND_BALL);
}

TEST_F(CommentTools, StopTestHandsTheCommentOnToo) {
  TThrow(0);
  gStopOption = 1;  // NORMAL: the block is scanned for M0
  snprintf(gBlockText, sizeof gBlockText, "(T-THROW) M01\n");
  EXPECT_EQ(IsStopAtCurrentBlock(), 0);
  EXPECT_EQ(gFake.calls.size(), 3u);
  EXPECT_EQ(gCurTool.kind, TOOL_KIND_FLAT);
  gStopOption = 0;
}

TEST_F(CommentTools, FileToolIsKeptAcrossRuns) {
  TThrow(5);
  strcpy(gNcFilePath, "part.nc");
  DefineToolFromPluginFile();
  ASSERT_EQ(gFake.calls.size(), 2u);  // no file arbor entry
  EXPECT_EQ(gFake.calls[0], "TOOLF part.nc");
  EXPECT_EQ(gFake.calls[1], "TOOLLENF part.nc");
  EXPECT_EQ(gTempToolKept, 1);
  EXPECT_EQ(gTempToolIsFileTool, 1);
  EXPECT_EQ(gCurrentToolNo, 0);
  ResetNcState();
  EXPECT_EQ(gToolRecords[0].kind, TOOL_KIND_BALL);
  // File entries keep no status: a 2 does not stop them.
  gFake.toolStatus = 2;
  DefineToolFromPluginFile();
  DefineToolFromPluginFile();
  EXPECT_EQ(gFake.calls.size(), 6u);
  // Without the file entries, or disabled, nothing is asked.
  gFake.calls.clear();
  gNcComEnabled = 0;
  DefineToolFromPluginFile();
  gNcComEnabled = 1;
  gNcComPlugin.toolFile = nullptr;
  DefineToolFromPluginFile();
  EXPECT_TRUE(gFake.calls.empty());
}

TEST(PluginToolArgs, RecordsFromPluginArgsAndCompleted) {
  struct Case {
    const char *name;
    int32_t code;
    float d, radii[2], angles[2], side[2], values[2];
    float centreHeight;  // given
    int kind;
    float diameter, cornerRadius, centreRadius, height, tip, upper, vertical;
    int complete;
  } cases[] = {
      // 2r(cos a + tan a sin a - tan a) at a = 0: 2r.
      {"taper ball, r 1, side angle 0", 4, 0, {1, 0}, {0, 0}, {0, 0}, {0, 0}, 0, 4, 2, 1, 0, 0, 0, 0, 0, 1},
      // At 45 degrees: 2(0.70711 + 0.70711 - 1) = 0.82843.
      {"taper ball, r 1, 45 degrees", 4, 0, {1, 0}, {0, 0}, {45, 0}, {0, 0}, 0, 4, 0.828427f, 1, 0, 0, 0, 0, 0, 1},
      {"ball: corner and centre height D/2", 1, 10, {0, 0}, {0, 0}, {0, 0}, {0, 0}, 0, 1, 10, 5, 0, 5, 0, 0, 0, 1},
      {"bull-nose D16 r2", 3, 16, {2, 0}, {0, 0}, {0, 0}, {0, 0}, 0, 3, 16, 2, 6, 2, 0, 0, 0, 1},
      // f 2 < r 5: sqrt(25 - 9) = 4, so 10 - 5 - 4 = 1; f at r: 10 - 5 - 5.
      {"radius mill, f below r", 9, 20, {5, 0}, {0, 0}, {0, 0}, {0, 0}, 2, 9, 20, 5, 1, 2, 0, 0, 0, 1},
      {"radius mill, f at r", 9, 20, {5, 0}, {0, 0}, {0, 0}, {0, 0}, 5, 9, 20, 5, 0, 5, 0, 0, 0, 1},
      {"1100: tip and upper diameters", 1100, 10, {0, 0}, {20, 3}, {5, 14}, {0, 0}, 0, 0, 10, 0, 0, 0, 3, 14, 0, 0},
      {"1000: tip diameter", 1000, 10, {0, 0}, {20, 3}, {5, 14}, {0, 0}, 0, 0, 10, 0, 0, 0, 3, 0, 0, 0},
      {"100 + kind: upper diameter", 103, 10, {2, 0}, {0, 0}, {5, 14}, {0.5f, 0}, 0, 3, 10, 2, 0, 0, 0, 14, 0.5f, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ToolRecord t = {};
    t.kind = c.code;
    t.diameter = c.d;
    t.cornerCentreHeight = c.centreHeight;
    t.tipDiameter = t.upperDiameter = 99;
    t.extraValue1 = 7;
    ToolRecordFromPluginArgs(&t, c.radii, c.angles, c.side, c.values);
    if (c.complete) CompleteToolGeometry(&t);
    EXPECT_EQ(t.kind, c.kind);
    EXPECT_NEAR(t.diameter, c.diameter, 1e-5);
    EXPECT_FLOAT_EQ(t.cornerRadius, c.cornerRadius);
    EXPECT_FLOAT_EQ(t.cornerCentreRadius, c.centreRadius);
    EXPECT_FLOAT_EQ(t.cornerCentreHeight, c.height);
    EXPECT_FLOAT_EQ(t.tipDiameter, c.tip);
    EXPECT_FLOAT_EQ(t.upperDiameter, c.upper);
    EXPECT_FLOAT_EQ(t.verticalValue, c.vertical);
    EXPECT_FLOAT_EQ(t.extraValue1, 0);  // only kind 7 keeps extra values
  }
}

TEST(PluginToolArgs, RecordsToPluginArgs) {
  ToolRecord t = {};
  t.kind = TOOL_KIND_GENERAL;
  t.cornerRadius = 1;
  t.sideAngle = 5;
  t.upperDiameter = 14;
  t.verticalValue = 0.5f;
  t.extraRadius = 2;  // not kind 7's: no slot carries it
  PluginToolArgs a;
  ToolRecordToPluginArgs(t, &a);
  EXPECT_EQ(a.kind, 100);  // an upper diameter is set
  EXPECT_FLOAT_EQ(a.radii[0], 1);
  EXPECT_FLOAT_EQ(a.radii[1], 0);
  EXPECT_FLOAT_EQ(a.side[0], 5);
  EXPECT_FLOAT_EQ(a.side[1], 14);
  EXPECT_FLOAT_EQ(a.values[0], 0.5f);
  EXPECT_FLOAT_EQ(a.values[1], 0);
  t.kind = TOOL_KIND_7;
  t.upperDiameter = 0;
  t.extraRadius = 2;
  t.extraValue1 = 3;
  t.extraValue2 = 4;
  ToolRecordToPluginArgs(t, &a);
  EXPECT_EQ(a.kind, 7);
  EXPECT_FLOAT_EQ(a.radii[1], 2);
  EXPECT_FLOAT_EQ(a.values[0], 3);
  EXPECT_FLOAT_EQ(a.values[1], 4);

  // The length record and back: the angles only for LENGTH3.
  for (int32_t kind : {LENGTH_KIND_NECK_TAPER, LENGTH_KIND_NECK}) {
    SCOPED_TRACE(kind);
    ToolLengthRecord l = {kind, 80, 20, 10, 3, 4, 16};
    PluginToolLengthArgs a;
    ToolLengthRecordToPluginArgs(l, &a);
    const float *v = a.values;
    const int taper = kind == LENGTH_KIND_NECK_TAPER;
    EXPECT_FLOAT_EQ(v[0], 16);
    EXPECT_FLOAT_EQ(v[1], taper ? 3 : 0);
    EXPECT_FLOAT_EQ(v[2], taper ? 4 : 0);
    ToolLengthRecord back = {kind, 0, 0, 0, 0, 0, 0};
    ToolLengthRecordFromPluginArgs(&back, v);
    EXPECT_FLOAT_EQ(back.shankDiameter, 16);
    EXPECT_FLOAT_EQ(back.neckAngle, taper ? 3 : 0);
    EXPECT_FLOAT_EQ(back.taperAngle, taper ? 4 : 0);
  }
}
