// What the tool panel draws, as the native primitives log it: side-view
// outlines, holder steps, marks, texts, parameter rows that fit, the slot
// strip and the title, against the panel's rules worked out by hand.
#include "view/tool_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/plugin_loader.h"
#include "defs/colors.h"
#include "defs/current_tool.h"
#include "defs/define_settings.h"
#include "defs/tool_test_support.h"
#include "view/tool_panel_record.h"
#include "work/cut_step.h"

namespace {

typedef std::vector<ScreenPoint> Points;

std::string Show(const Points &p) {
  std::string s;
  for (const ScreenPoint &q : p) s += "(" + std::to_string(q.x) + "," + std::to_string(q.y) + ")";
  return s;
}

class ToolPanel : public testing::Test {
 protected:
  void SetUp() override {
    ResetToolGlobals();
    gBatchMode = 0;
    gEnglishUi = 0;
    gMaxMagazine = 20;
    ASSERT_EQ(AllocateToolTables(), 1);
    gMaxToolUsed = 11;
    gContactExtent = ContactExtent{};
    ClearRecordedToolOps();
    SetToolPanelWindowForTests(0);
  }
  void TearDown() override {
    ResetToolGlobals();
    gEnglishUi = 0;
    gMovePitch = 0;
    gNcComPlugin.module = nullptr;
    ClearRecordedToolOps();
  }

  ToolRecord &Tool(int n, int kind, float d, float r = 0) {
    ToolRecord &t = gToolRecords[n];
    t.defined = 1;
    t.kind = kind;
    t.diameter = d;
    t.cornerRadius = r;
    return t;
  }

  // Draws tool n in box the way the large view does.
  void Silhouette(int n, const ScreenRect &box, int mode = 0) {
    ASSERT_EQ(SelectTool(n, 0, 0), 1);
    ClearRecordedToolOps();
    DrawToolSilhouette(nullptr, box, n, gToolRecords[n], gToolLengths[n], gToolArbors[n], gToolShifts[n],
                       gToolPens[n], mode);
  }

  static std::vector<RecordedToolOp> Ops(ToolPanelOp op) {
    std::vector<RecordedToolOp> out;
    for (const RecordedToolOp &r : GetRecordedToolOps())
      if (r.op == op) out.push_back(r);
    return out;
  }
  static std::vector<Points> Lines(uint32_t colour) {
    std::vector<Points> out;
    for (const RecordedToolOp &r : Ops(TOOL_OP_POLYLINE))
      if (r.colour == colour) out.push_back(r.points);
    return out;
  }
  static std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (const RecordedToolOp &r : Ops(TOOL_OP_BOX))
      if (r.style == 0) out.push_back(r.text);
    return out;
  }
};

// A ball of 10 on a plain length of 40, no holder: w 10, h 40, box 110 x
// 210 gives the scale min(200/40, 100/10) = 5 about (55, 205). The corner
// arc is (25 sin t, 25 - 25 cos t) for t = 0, 9, ... 90 degrees.
TEST_F(ToolPanel, BallOutlineMarksAndTexts) {
  Tool(3, TOOL_KIND_BALL, 10, 5);
  gToolLengths[3] = ToolLengthRecord{LENGTH_KIND_PLAIN, 40, 0, 0, 0, 0, 0};
  gToolShifts[3] = 2;
  gToolPens[3] = 2;
  gContactExtent.toolNumber = 3;
  gContactExtent.minRadius = 1, gContactExtent.depthAtMin = 0.5;
  gContactExtent.maxRadius = 4, gContactExtent.depthAtMax = 2;
  Silhouette(3, ScreenRect{0, 0, 110, 210});

  std::vector<Points> white = Lines(TOOL_PANEL_WHITE);
  ASSERT_EQ(white.size(), 3u);
  // The arc, then the right side up to L = 40.
  EXPECT_EQ(Show(white[0]), "(55,205)(59,205)(63,204)(66,202)(70,200)(73,198)(75,195)(77,191)(79,188)(80,184)"
                            "(80,180)(80,5)");
  // No holder: the top stays open; the left side down to the arc's end.
  EXPECT_EQ(Show(white[1]), "(30,5)(30,180)");
  EXPECT_EQ(Show(white[2]), "(30,180)(30,184)(31,188)(33,191)(35,195)(37,198)(40,200)(44,202)(47,204)(51,205)"
                            "(55,205)");
  EXPECT_TRUE(Ops(TOOL_OP_QUAD).empty());

  // The shift mark: an X of nine pixels at 205 - 5 x 2.
  std::vector<RecordedToolOp> pixels = Ops(TOOL_OP_PIXEL);
  ASSERT_EQ(pixels.size(), 9u);
  Points mark;
  for (const RecordedToolOp &p : pixels) {
    EXPECT_EQ(p.colour, gPenColors[2]);
    mark.push_back(p.points[0]);
  }
  for (ScreenPoint want : {ScreenPoint{55, 195}, ScreenPoint{54, 194}, ScreenPoint{56, 194}, ScreenPoint{54, 196},
                           ScreenPoint{56, 196}, ScreenPoint{53, 193}, ScreenPoint{57, 193}, ScreenPoint{53, 197},
                           ScreenPoint{57, 197}})
    EXPECT_NE(std::find_if(mark.begin(), mark.end(), [&](ScreenPoint p) { return p.x == want.x && p.y == want.y; }),
              mark.end())
        << want.x << "," << want.y;

  // Contact crosses at (55 + 5, 205 - trunc 2.5) and (55 + 20, 205 - 10).
  std::vector<Points> red = Lines(TOOL_PANEL_RED);
  ASSERT_EQ(red.size(), 4u);
  EXPECT_EQ(Show(red[0]) + Show(red[1]), "(58,203)(63,203)(60,201)(60,206)");
  EXPECT_EQ(Show(red[2]) + Show(red[3]), "(73,195)(78,195)(75,193)(75,198)");

  std::vector<RecordedToolOp> texts = Ops(TOOL_OP_TEXT);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].text, "10.00");
  EXPECT_EQ(texts[0].colour, (uint32_t)TOOL_PANEL_YELLOW);
  EXPECT_EQ(texts[0].rect.bottom, 11);
  EXPECT_EQ(texts[1].text, "40.00");  // no holder: the top is the tool length
  EXPECT_EQ(texts[1].colour, (uint32_t)TOOL_PANEL_MAGENTA);
  EXPECT_EQ(texts[1].rect.left, -10);
  EXPECT_EQ(texts[1].rect.right, 120);
  EXPECT_EQ(texts[2].text, "03");
  EXPECT_EQ(texts[2].style, (int)TOOL_TEXT_RIGHT);
  EXPECT_EQ(texts[2].rect.left, 89);
  EXPECT_EQ(texts[2].rect.top, 199);

  // Everything but the texts is clipped to the box.
  const std::vector<RecordedToolOp> &all = GetRecordedToolOps();
  ASSERT_GE(all.size(), 2u);
  EXPECT_EQ(all.front().op, TOOL_OP_CLIP);
  EXPECT_EQ(all.front().rect.right, 110);
}

// A bull nose of 10, r 2, on a LENGTH2 neck (20, taper 5, shank 16) under
// a holder step of 30 x 20: w 30, h 70, box 70 x 150 gives the scale 2
// about (35, 145).
TEST_F(ToolPanel, BullWithNeckAndHolder) {
  Tool(4, TOOL_KIND_BULL, 10, 2);
  gToolLengths[4] = ToolLengthRecord{LENGTH_KIND_NECK, 50, 20, 5, 0, 0, 16};
  ArborRecord &a = gToolArbors[4];
  a.present = 1;
  a.kind = ARBOR_KIND_ARBOR;
  a.stepCount = 1;
  a.diameters[0] = 30;
  a.lengths[0] = 20;
  Silhouette(4, ScreenRect{0, 0, 70, 150});

  std::vector<Points> white = Lines(TOOL_PANEL_WHITE);
  ASSERT_EQ(white.size(), 3u);
  EXPECT_EQ(Show(white[0]), "(35,145)(41,145)");
  // Corner arc about (3, 2): (6 + 4 sin t, 4 - 4 cos t), repeats dropped;
  // then neck, taper, shank and, with the holder, across the top.
  EXPECT_EQ(Show(white[1]), "(41,145)(42,145)(43,145)(43,144)(44,144)(44,143)(45,143)(45,142)(45,141)"
                            "(45,105)(51,95)(51,45)(19,45)(19,95)(25,105)(25,141)");
  EXPECT_EQ(Show(white[2]), "(25,141)(25,142)(25,143)(26,143)(26,144)(27,144)(27,145)(28,145)(29,145)(35,145)");

  std::vector<RecordedToolOp> quads = Ops(TOOL_OP_QUAD);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(Show(quads[0].points), "(5,45)(65,45)(65,5)(5,5)");
  std::vector<RecordedToolOp> texts = Ops(TOOL_OP_TEXT);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[1].text, "70.00");
}

// A T-throw disc of 20 (corner 0.5, upper corner 1, height 4, neck 8) on a
// plain length of 40: w 20, h 40, box 90 x 210 gives the scale 4 about
// (45, 205). The disc's outer edge joins the corner arcs at d/2.
TEST_F(ToolPanel, TThrowDiscWithItsOuterEdge) {
  ToolRecord &t = Tool(6, TOOL_KIND_7, 20, 0.5f);
  t.extraRadius = 1;
  t.extraValue1 = 4;
  t.extraValue2 = 8;
  gToolLengths[6] = ToolLengthRecord{LENGTH_KIND_PLAIN, 40, 0, 0, 0, 0, 0};
  Silhouette(6, ScreenRect{0, 0, 90, 210});
  std::vector<Points> white = Lines(TOOL_PANEL_WHITE);
  std::string all;
  for (const Points &p : white) all += Show(p) + "|";
  EXPECT_EQ(all,
            "(45,205)(83,205)|"
            // lower corner about (9.5, 0.5), then the outer edge up to 4 - 1
            "(83,205)(84,205)(84,204)(85,204)(85,203)(85,193)|"
            // upper corner about (9, 3), in to the neck radius 4 and up to L
            "(85,193)(85,192)(85,191)(84,191)(84,190)(83,190)(83,189)(82,189)(81,189)(61,189)(61,45)|"
            "(29,45)(29,189)(9,189)|"
            "(9,189)(8,189)(7,189)(7,190)(6,190)(6,191)(5,191)(5,192)(5,193)(5,203)|"
            "(5,203)(5,204)(6,204)(6,205)(7,205)(45,205)|");
}

// The holder kinds on the same neck (shank 16, L 50), two steps of 10 each:
// heights 50, 60, 70 and w 30 keep the scale 2 about (35, 145).
TEST_F(ToolPanel, HolderStepsByKind) {
  struct Case {
    const char *what;
    int kind;
    float diameters[3];
    int codes[2];
    const char *quads;
    const char *lines;
  } cases[] = {
      // Pairs as trapezoids from the shank (half 16) up.
      {"ARBOR2", ARBOR_KIND_ARBOR2, {20, 30, 0}, {0, 0}, "(19,45)(51,45)(55,25)(15,25)|(15,25)(55,25)(65,5)(5,5)|", ""},
      // A coded step widens to the next diameter; a last step without a code
      // gets two lines out to the end diameter 40.
      {"ARBOR3", ARBOR_KIND_ARBOR3, {20, 30, 40}, {1, 0}, "(15,45)(55,45)(65,25)(5,25)|(5,25)(65,25)(65,5)(5,5)|",
       "(65,5)(75,5)|(5,5)(-5,5)|"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Tool(4, TOOL_KIND_BULL, 10, 2);
    gToolLengths[4] = ToolLengthRecord{LENGTH_KIND_NECK, 50, 20, 5, 0, 0, 16};
    ArborRecord a{};
    a.present = 1;
    a.kind = c.kind;
    a.stepCount = 2;
    for (int i = 0; i < 3; i++) a.diameters[i] = c.diameters[i];
    a.lengths[0] = a.lengths[1] = 10;
    a.stepCodes[0] = c.codes[0];
    a.stepCodes[1] = c.codes[1];
    gToolArbors[4] = a;
    Silhouette(4, ScreenRect{0, 0, 70, 150});
    std::string quads, lines;
    for (const RecordedToolOp &q : Ops(TOOL_OP_QUAD)) quads += Show(q.points) + "|";
    for (const Points &p : Lines(TOOL_PANEL_GREY)) lines += Show(p) + "|";
    EXPECT_EQ(quads, c.quads);
    EXPECT_EQ(lines, c.lines);
  }
}

// Without a length record the view is three cutter widths high: a flat of
// 10 in a 110 x 110 box has the scale min(100/30, 100/10) and its open sides
// reach 6 R = 30 mm, the top of the drawing area.
TEST_F(ToolPanel, ToolWithoutLengthIsThreeWidthsHigh) {
  Tool(2, TOOL_KIND_FLAT, 10);
  Silhouette(2, ScreenRect{0, 0, 110, 110});
  std::vector<Points> white = Lines(TOOL_PANEL_WHITE);
  ASSERT_EQ(white.size(), 2u);
  EXPECT_EQ(Show(white[0]), "(55,105)(72,105)(72,5)");
  EXPECT_EQ(Show(white[1]), "(38,5)(38,105)(55,105)");
  // The close-up is as high as wide: the scale 10 puts the side at 55 + 50.
  Silhouette(2, ScreenRect{0, 0, 110, 110}, 2);
  white = Lines(TOOL_PANEL_WHITE);
  ASSERT_FALSE(white.empty());
  EXPECT_EQ(white[0][1].x, 105);
}

TEST_F(ToolPanel, ArcPointGenerators) {
  ProfilePoint p[TOOL_ARC_POINTS_MAX];
  int n = -1;
  auto show = [&]() {
    std::string s;
    for (int i = 0; i < n; i++) s += "(" + std::to_string(p[i].x) + "," + std::to_string(p[i].y) + ")";
    return s;
  };
  // Throw arc of radius 1 about (20/2 - 1, 4 - 1), scale 10.
  gCurTool.diameter = 20;
  gCurTool.extraValue1 = 4;
  BuildThrowArcPoints(1, &n, p, 10);
  EXPECT_EQ(show(), "(100,30)(100,32)(100,33)(99,35)(98,36)(97,37)(96,38)(95,39)(93,40)(92,40)(90,40)");

  // Hollow corner of r -2 about (3 + 2, 2 - 2), scale 10.
  gCutBottomEndRadius = 3;
  gCutCornerCentreHeight = 2;
  BuildConcaveCornerPoints(-2, &n, p, 10);
  EXPECT_EQ(show(), "(30,0)(30,3)(31,6)(32,9)(34,12)(36,14)(38,16)(41,18)(44,19)(47,20)(50,20)");
  BuildConcaveCornerPoints(2, &n, p, 10);
  EXPECT_EQ(n, 0);

  // Oval tip, half width 5 = d/2, half height 3, to 90 degrees, scale 10.
  BuildTipArcPoints(10, 5, 3, &n, p, 10);
  EXPECT_EQ(show(), "(0,0)(8,0)(15,1)(23,3)(29,6)(35,9)(40,12)(45,16)(48,21)(49,25)(50,30)");

  // A ball's quarter at a tenth of a pixel per mm: the repeats collapse.
  gCurTool.bottomAngle = gCurTool.sideAngle = 0;
  gCutBottomEndRadius = 0;
  gCutCornerCentreHeight = 5;
  gCutCornerRadius = 5;
  BuildCornerArcPoints(TOOL_KIND_BALL, &n, p, 0.1);
  EXPECT_EQ(show(), "(0,0)(1,1)");
  // A side angle of 90 leaves no arc.
  gCurTool.sideAngle = 90;
  BuildCornerArcPoints(TOOL_KIND_BULL, &n, p, 10);
  EXPECT_EQ(n, 0);
  // The radius mill's whole circle closes on its start.
  gCutBottomEndRadius = 3;
  gCutCornerCentreHeight = 2;
  gCutCornerRadius = 2;
  BuildCornerArcPoints(TOOL_KIND_RADIUS, &n, p, 100);
  ASSERT_EQ(n, 41);
  EXPECT_EQ(show().substr(0, 7), "(300,0)");
  EXPECT_EQ(p[40].x, 300);
  EXPECT_EQ(p[40].y, 0);
  EXPECT_EQ(p[20].x, 300);
  EXPECT_EQ(p[20].y, 400);
}

// Rows of 15 pixels from y 5; the length rows only while the last row's top
// lies above their limits, the tool length (limit 96) last.
TEST_F(ToolPanel, ParameterRowsThatFit) {
  ToolRecord &t = Tool(5, TOOL_KIND_BULL, 10, 2);
  t.cuttingLength = 15;
  gToolLengths[5] = ToolLengthRecord{LENGTH_KIND_NECK_TAPER, 50, 20, 5, 3, 10, 16};
  ArborRecord &a = gToolArbors[5];
  a.present = 1;
  a.stepCount = 3;
  a.diameters[0] = 30, a.lengths[0] = 20;
  a.diameters[1] = 0, a.lengths[1] = 5;
  a.diameters[2] = 40, a.lengths[2] = 10;
  const ScreenRect box = {200, 5, 360, 205};

  DrawToolParameters(nullptr, box, 5, gToolRecords[5], gToolLengths[5], gToolArbors[5], 0, 0);
  const std::vector<RecordedToolOp> &ops = GetRecordedToolOps();
  ASSERT_FALSE(ops.empty());
  EXPECT_EQ(ops[0].op, TOOL_OP_BOX);
  EXPECT_EQ(ops[0].style, 0x100);
  EXPECT_EQ(ops[0].rect.left, 204);
  EXPECT_EQ(ops[0].rect.top, 4);
  EXPECT_EQ(ops[0].rect.right, 356);
  EXPECT_EQ(ops[0].rect.bottom, 207);

  // After three tool rows the top is 35: neck (81) and taper (66) fit, the
  // angles (36, 21) and the shank (51) do not, the tool length (96) does.
  std::vector<RecordedToolOp> rows = Ops(TOOL_OP_BOX);
  std::vector<std::string> want = {"直径= 10.00", "角Ｒ=  2.00", "有効= 15.00", "首下= 20.00",
                                   "Tp-L=  5.00", "突出= 50.00", "D1= 30.00",   "H1= 20.00",
                                   "D3= 40.00",   "H3= 10.00"};
  ASSERT_EQ(Rows(), want);
  struct Place {
    int row, left, top;
  } places[] = {{1, 205, 5}, {3, 205, 35}, {6, 205, 80}, {7, 275, 5}, {8, 275, 20}, {9, 275, 35}, {10, 275, 50}};
  for (const Place &p : places) {
    EXPECT_EQ(rows[p.row].rect.left, p.left) << p.row;
    EXPECT_EQ(rows[p.row].rect.top, p.top) << p.row;
    EXPECT_EQ(rows[p.row].rect.bottom, p.top + 15) << p.row;
    EXPECT_EQ(rows[p.row].rect.right, p.left + 80) << p.row;
  }

  // Whatever the menu translation put in: the English labels.
  const struct {
    int index;
    const char *text;
  } labels[] = {{0, "Dia "}, {1, "C-r "}, {6, " H  "}, {10, " Lu "}, {11, " Lt "}, {7, "Len "}};
  for (const auto &e : labels) snprintf(gToolParamLabels[e.index], TOOL_PARAM_LABEL_SIZE, "%s", e.text);
  ClearRecordedToolOps();
  DrawToolParameters(nullptr, box, 5, gToolRecords[5], gToolLengths[5], gToolArbors[5], 0, 0);
  std::vector<std::string> english = Rows();
  english.resize(6);
  EXPECT_EQ(english, (std::vector<std::string>{"Dia = 10.00", "C-r =  2.00", " H  = 15.00", " Lu = 20.00",
                                               " Lt =  5.00", "Len = 50.00"}));
}

TEST_F(ToolPanel, ParameterRowsByKind) {
  struct Case {
    const char *what;
    ToolRecord tool;
    std::vector<std::string> rows;
  } cases[] = {
      {"taper ball: no diameter", {1, TOOL_KIND_TAPER_BALL, 6, 1.5f, 0, 0, 0, 0, 0, 5, 8, 0, 0, 0, 20, nullptr},
       {"TopR=  1.50", "側角=  5.00", "上径=  8.00", "有効= 20.00"}},
      {"oval-R", {1, TOOL_KIND_OVAL, 10, 1, 0, 6, 3, 0, 0, 0, 0, 0, 0, 0, 12, nullptr},
       {"直径= 10.00", "ARad=  3.00", "BRad=  6.00", "角Ｒ=  1.00", "有効= 12.00"}},
      {"oval", {1, TOOL_KIND_OVAL, 10, 1, 0, 5, 3, 0, 0, 0, 0, 0, 0, 0, 12, nullptr},
       {"直径= 10.00", "ARad=  3.00", "BRad=  5.00", "有効= 12.00"}},
      {"T-throw", {1, TOOL_KIND_7, 20, 0.5f, 1, 0, 0, 0, 0, 0, 24, 0, 4, 8, 0, nullptr},
       {"直径= 20.00", "上径= 24.00", "Th-H=  4.00", "LowR=  0.50", "UppR=  1.00", "Nk-D=  8.00"}},
      {"radius mill", {1, TOOL_KIND_RADIUS, 10, 3, 0, 0, 2.5f, 0, 0, 0, 0, 0, 0, 0, 9, nullptr},
       {"直径= 10.00", "角Ｒ=  3.00", "内高=  2.50"}},
      {"vertical", {1, TOOL_KIND_VERTICAL, 10, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 20, nullptr},
       {"直径= 10.00", "Cp-w=  2.00", "有効= 20.00"}},
      {"general: hollow corner, side angle",
       {1, TOOL_KIND_GENERAL, 10, -2, 0, 0, 2.5f, 0, 0, 10, 12, 0, 0, 0, 30, nullptr},
       {"直径= 10.00", "角Ｒ= -2.00", "Ｆ高=  2.50", "側角= 10.00", "上径= 12.00", "有効= 30.00"}},
      {"drill", {1, TOOL_KIND_GENERAL, 8, 0, 0, 0, 0, 59, 0, 0, 0, 0, 0, 0, 40, nullptr},
       {"直径=  8.00", "底角= 59.00", "有効= 40.00"}},
      {"undefined", {0, TOOL_KIND_BALL, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, nullptr}, {}},
  };
  const ToolLengthRecord none{};
  const ArborRecord noHolder{};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ClearRecordedToolOps();
    DrawToolParameters(nullptr, ScreenRect{0, 0, 160, 200}, 1, c.tool, none, noHolder, 0, 0);
    EXPECT_EQ(Rows(), c.rows);
  }
}

TEST_F(ToolPanel, TitleInBothLanguages) {
  ToolRecord bull = Tool(1, TOOL_KIND_BULL, 10, 2);
  ArborRecord holder{};
  holder.present = 1;
  snprintf(gToolTablePath, sizeof gToolTablePath, "C:\\shop\\tools.ttl");
  gMovePitch = 0.5;
  char title[600];
  struct Case {
    int english, temp, plugin, present;
    const char *want;
  } cases[] = {
      {1, 0, 0, 1, "Bull End mill(Arbor Exists) in C:\\shop\\tools.ttl Move Pitch=0.50"},
      {1, 0, 1, 0, "Bull End mill(None Arbor) in C:\\shop\\tools.ttl Move Pitch=0.50 *"},
      {1, 1, 0, 1, "Bull End mill(Arbor Exists) Move Pitch=0.50"},
      {0, 0, 0, 1, "ブルエンドミル(保持具定義有り) in C:\\shop\\tools.ttl 移動ピッチ=0.50"},
      {0, 1, 0, 0, "ブルエンドミル(保持具定義無し) 移動ピッチ=0.50"},
  };
  static int module;
  for (const Case &c : cases) {
    gEnglishUi = c.english;
    gTempTool = c.temp;
    gNcComPlugin.module = c.plugin ? reinterpret_cast<LibraryModule *>(&module) : nullptr;
    holder.present = c.present;
    FormatToolPanelTitle(bull, holder, title, sizeof title);
    EXPECT_STREQ(title, c.want);
  }
  gTempTool = 0;

  // A long tool name and a long table path are cut at the capacity.
  std::string longName(400, 'N');
  bull.name = &longName[0];
  std::string longPath(259, 'P');
  snprintf(gToolTablePath, sizeof gToolTablePath, "%s", longPath.c_str());
  char small[40];
  small[39] = '#';
  FormatToolPanelTitle(bull, holder, small, 39);
  EXPECT_EQ(std::string(small), std::string(38, 'N'));
  EXPECT_EQ(small[39], '#');
  FormatToolPanelTitle(bull, holder, title, sizeof title);
  EXPECT_EQ(std::string(title).substr(0, 300), std::string(299, 'N') + "(");  // name cut at 299
  bull.name = nullptr;
}

TEST_F(ToolPanel, SlotsWrapAroundTheMagazine) {
  struct Case {
    int maxUsed, initial;
    int tools[TOOL_PANEL_SLOTS];
  } cases[] = {
      {11, 2, {8, 9, 10, 11, 1, 2, 3, 4, 5, 6, 7}},
      {12, 11, {6, 7, 8, 9, 10, 11, 12, 1, 2, 3, 4}},
      {11, 6, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
  };
  for (const Case &c : cases) {
    gMaxToolUsed = c.maxUsed;
    gInitialToolNo = c.initial;
    for (int i = 0; i < TOOL_PANEL_SLOTS; i++)
      EXPECT_EQ(ToolPanelSlotTool(i), c.tools[i]) << c.maxUsed << " " << c.initial << " slot " << i;
  }
}

class ToolPanelSlots : public ToolPanel {
 protected:
  void SetUp() override {
    ToolPanel::SetUp();
    for (int i = 0; i < TOOL_PANEL_SLOTS; i++) gToolPanelSlotRects[i] = ScreenRect{30 * i, 300, 30 * i + 30, 360};
    gToolPanelViewRect = ScreenRect{5, 5, 145, 205};
    Tool(1, TOOL_KIND_BALL, 10, 5);
    gToolLengths[1] = ToolLengthRecord{LENGTH_KIND_PLAIN, 40, 0, 0, 0, 0, 0};
    Tool(2, TOOL_KIND_FLAT, 6);
    gToolLengths[2] = ToolLengthRecord{LENGTH_KIND_PLAIN, 30, 0, 0, 0, 0, 0};
    gCurrentToolNo = 1;
    gInitialToolNo = 2;
    ASSERT_EQ(SelectTool(1, 0, 0), 1);
    ClearRecordedToolOps();
  }
  static const RecordedToolOp *TextIn(const char *text) {
    for (const RecordedToolOp &r : GetRecordedToolOps())
      if (r.op == TOOL_OP_TEXT && r.text == text) return &r;
    return nullptr;
  }
};

TEST_F(ToolPanelSlots, StripAroundTheInitialTool) {
  // Slots show 8 9 10 11 1 2 3 ...: tool 1 (current) in slot 4, tool 2
  // (initial, another tool) in the middle slot 5.
  PaintToolPanelOn(nullptr, 2);
  std::vector<RecordedToolOp> fills = Ops(TOOL_OP_FILL);
  ASSERT_EQ(fills.size(), 12u);  // eleven black, the current one grey again
  EXPECT_EQ(fills[5].colour, (uint32_t)TOOL_PANEL_GREY);
  EXPECT_EQ(fills[5].rect.left, 120);

  const RecordedToolOp *undefined = TextIn("08");
  ASSERT_NE(undefined, nullptr);
  EXPECT_EQ(undefined->colour, (uint32_t)TOOL_PANEL_CYAN);
  EXPECT_EQ(undefined->rect.left, 9);
  EXPECT_EQ(undefined->rect.top, 349);
  const RecordedToolOp *used = TextIn("使用中");
  ASSERT_NE(used, nullptr);
  EXPECT_EQ(used->colour, (uint32_t)TOOL_PANEL_RED);
  EXPECT_EQ(used->rect.left, 120);
  EXPECT_EQ(used->rect.top, 315);
  EXPECT_EQ(used->rect.bottom, 345);
  const RecordedToolOp *ready = TextIn("待機中");
  ASSERT_NE(ready, nullptr);
  EXPECT_EQ(ready->rect.left, 150);
  EXPECT_EQ(ready->rect.top, 325);
  // The flat of slot 5 is drawn: its diameter over the slot.
  EXPECT_NE(TextIn(" 6.00"), nullptr);
  EXPECT_EQ(TextIn("10.00"), nullptr);  // the current tool is not drawn in the strip
  EXPECT_EQ(Ops(TOOL_OP_ARC).size(), 4u);

  // The current tool is current again afterwards.
  EXPECT_EQ(gCurTool.kind, TOOL_KIND_BALL);
  EXPECT_DOUBLE_EQ(gCutRadius, 5);
  EXPECT_DOUBLE_EQ(gCutCornerCentreHeight, 5);

  gEnglishUi = 1;
  ClearRecordedToolOps();
  PaintToolPanelOn(nullptr, 2);
  EXPECT_NE(TextIn("Used"), nullptr);
  EXPECT_NE(TextIn("Ready"), nullptr);

  // The initial tool current: no "Ready".
  gInitialToolNo = 1;
  ClearRecordedToolOps();
  PaintToolPanelOn(nullptr, 2);
  EXPECT_NE(TextIn("Used"), nullptr);
  EXPECT_EQ(TextIn("Ready"), nullptr);
}

TEST_F(ToolPanelSlots, TemporaryToolGreysTheStrip) {
  gToolRecords[0] = gToolRecords[1];
  gToolLengths[0] = gToolLengths[1];
  gCurrentToolNo = 0;
  gTempTool = 1;
  PaintToolPanelOn(nullptr, 3);
  std::vector<RecordedToolOp> fills = Ops(TOOL_OP_FILL);
  ASSERT_EQ(fills.size(), 12u);  // the large view, then eleven grey slots
  for (size_t i = 1; i < fills.size(); i++) EXPECT_EQ(fills[i].colour, (uint32_t)TOOL_PANEL_GREY);
  const RecordedToolOp *tmp = TextIn("TMP");
  ASSERT_NE(tmp, nullptr);
  EXPECT_EQ(tmp->rect.left, 150);
  EXPECT_EQ(TextIn("00"), nullptr);  // no number for the temporary tool
  EXPECT_EQ(gTempTool, 1);
  std::vector<RecordedToolOp> titles = Ops(TOOL_OP_TITLE);
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_EQ(titles[0].text.find(" in "), std::string::npos);
}

TEST_F(ToolPanelSlots, NothingInBatchModeOrWithoutWindow) {
  PaintToolPanel(3);  // no tool window
  EXPECT_TRUE(GetRecordedToolOps().empty());
  SetToolPanelWindowForTests(1);
  gBatchMode = 1;
  PaintToolPanel(3);
  DrawToolSilhouette(nullptr, gToolPanelViewRect, 1, gToolRecords[1], gToolLengths[1], gToolArbors[1], 0, 0, 0);
  DrawToolParameters(nullptr, gToolPanelViewRect, 1, gToolRecords[1], gToolLengths[1], gToolArbors[1], 0, 0);
  EXPECT_TRUE(GetRecordedToolOps().empty());
  gBatchMode = 0;
  PaintToolPanel(1);
  EXPECT_FALSE(Ops(TOOL_OP_POLYLINE).empty());
  // The rows stand right of the large view.
  std::vector<RecordedToolOp> rows = Ops(TOOL_OP_BOX);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[1].rect.left, 150);
}

}  // namespace
