// The render walk as the native drawing log records it: faces of the
// untouched block by view, draw order and batching of the shaded grid, the
// walls, culling, the wire mesh and the paint decision.
#include "view/render.h"

#include "render_test_support.h"
#include "view/render_record.h"

namespace {

class Render : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    ResetRenderTestState();
    SetDrawRecording(1);
    ClearRecordedDraws();
  }
  void TearDown() override {
    ClearRecordedDraws();
    GridTest::TearDown();
  }
  // Blocks of n x n nodes, pitch 10, top 10, base 0 in a 400 x 300 view.
  void Scene(int n, float turn, float tilt = 45) {
    ASSERT_EQ(BuildBlockScene({n, n, 10.0, 10.0, 0.0, turn, tilt, {0, 0, 400, 300}}), 1);
    ClearRecordedDraws();
  }
  ScreenPoint Node(int col, int row) {
    int k = row * gGridCountX + col;
    return ScreenPoint{gScreenXY[k], gScreenXY[gGridCellCount + k]};
  }
  ScreenPoint Bottom(int i) { return ScreenPoint{gBoxBottomX[i], gBoxBottomY[i]}; }
  void RenderGrid() {
    gWorkState = WORK_STATE_MODIFIED;
    RenderHeightMapShaded(gGridCountX, gGridCountY, gGridCellCount, gGridLastX, gGridLastY);
  }
  // The draws of one kind, in order.
  std::vector<RecordedDraw> Draws(RECORDED_DRAW kind) {
    std::vector<RecordedDraw> out;
    for (const RecordedDraw &d : GetRecordedDraws())
      if (d.kind == kind) out.push_back(d);
    return out;
  }
};

bool SamePoints(const std::vector<ScreenPoint> &got, std::initializer_list<ScreenPoint> want) {
  if (got.size() != want.size()) return false;
  size_t i = 0;
  for (const ScreenPoint &p : want) {
    if (got[i].x != p.x || got[i].y != p.y) return false;
    i++;
  }
  return true;
}

}  // namespace

TEST_F(Render, UniformBlockFacesByView) {
  struct Case {
    float turn;
    int front;  // 0 none, -1 at row 0, 1 at the last row
    int side;   // 0 none, -1 at column 0, 1 at the last column
  } cases[] = {{315, -1, 1}, {0, -1, 0}, {45, -1, -1}, {90, 0, -1}, {180, 1, 0}, {200, 1, 1}, {270, 0, 1}};
  for (const Case &c : cases) {
    Scene(3, c.turn);
    RenderUniformBlock();
    const auto &all = GetRecordedDraws();
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(all[0].kind, RECORDED_BACKGROUND);
    EXPECT_EQ(all[1].kind, RECORDED_CLIP_ON);
    EXPECT_EQ(all.back().kind, RECORDED_CLIP_OFF);
    auto faces = Draws(RECORDED_POLYGON);
    ASSERT_EQ(faces.size(), 1u + (c.front != 0) + (c.side != 0)) << c.turn;
    EXPECT_EQ(faces[0].brush, 25) << c.turn;  // shade of an upward face at tilt 45
    EXPECT_TRUE(SamePoints(faces[0].points, {Node(0, 0), Node(2, 0), Node(2, 2), Node(0, 2), Node(0, 0)}));
    size_t i = 1;
    if (c.front == -1) {
      EXPECT_TRUE(SamePoints(faces[i].points, {Node(0, 0), Bottom(0), Bottom(2), Node(2, 0)})) << c.turn;
    } else if (c.front == 1) {
      EXPECT_TRUE(SamePoints(faces[i].points, {Node(0, 2), Node(2, 2), Bottom(3), Bottom(1)})) << c.turn;
    }
    if (c.front) {
      EXPECT_EQ(faces[i].brush, 0) << c.turn;
      i++;
    }
    if (c.side == -1) {
      EXPECT_TRUE(SamePoints(faces[i].points, {Node(0, 0), Node(0, 2), Bottom(1), Bottom(0)})) << c.turn;
    } else if (c.side == 1) {
      EXPECT_TRUE(SamePoints(faces[i].points, {Node(2, 0), Bottom(2), Bottom(3), Node(2, 2)})) << c.turn;
    }
    if (c.side) {
      EXPECT_EQ(faces[i].brush, 0) << c.turn;
    }
  }
}

TEST_F(Render, UniformBlockTopColour) {
  struct Case {
    const char *name;
    uint8_t attr0;
    int discoloration;
    int brush;
  } cases[] = {
      {"plain", 0, 0, 25},
      {"mark alone", CELL_ATTR_PENKI, 0, 475},
      {"mark with a cut direction", CELL_ATTR_PENKI | CELL_ATTR_UP_CUT, 0, 25},
      {"in the discolouration band", 0, 1, 75},
  };
  for (const Case &c : cases) {
    Scene(3, 315);
    gCellAttrs[0] = c.attr0;
    gDiscolorationMode = c.discoloration;
    gDiscolorationLower = 9;
    gDiscolorationUpper = 11;
    RenderUniformBlock();
    auto faces = Draws(RECORDED_POLYGON);
    ASSERT_FALSE(faces.empty());
    EXPECT_EQ(faces[0].brush, c.brush) << c.name;
  }
}

// Turn 315: rows from the back (row 1) to the front, columns ascending; all
// four flat quads share one brush and go out as one batch, walls after.
TEST_F(Render, FlatGridIsOneBatchInPaintersOrder) {
  Scene(3, 315);
  RenderGrid();
  auto batches = Draws(RECORDED_BATCH);
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].brush, 25);
  EXPECT_EQ(batches[0].counts, (std::vector<int>{4, 4, 4, 4}));
  std::vector<ScreenPoint> first(batches[0].points.begin(), batches[0].points.begin() + 4);
  EXPECT_TRUE(SamePoints(first, {Node(0, 1), Node(1, 1), Node(1, 2), Node(0, 2)}));
  std::vector<ScreenPoint> last(batches[0].points.end() - 4, batches[0].points.end());
  EXPECT_TRUE(SamePoints(last, {Node(1, 0), Node(2, 0), Node(2, 1), Node(1, 1)}));
  auto walls = Draws(RECORDED_POLYGON);
  ASSERT_EQ(walls.size(), 2u);
  EXPECT_EQ(walls[0].points.size(), 5u);  // front wall: 3 top points and 2 bottom corners
  EXPECT_EQ(walls[0].points[0].y, Node(0, 0).y);
  EXPECT_EQ(walls[1].points[0].x, Node(2, 0).x);  // side wall at the last column
  EXPECT_EQ(walls[0].brush, 0);
  EXPECT_EQ(walls[1].brush, 0);
  EXPECT_EQ(GetRecordedDraws().back().kind, RECORDED_CLIP_OFF);
}

TEST_F(Render, BrushChangeAndFullBatchFlush) {
  Scene(3, 315);
  // The mark on the four corners of quad (0, 0) alone: no other triangle has
  // three marked corners.
  gCellAttrs[0] = gCellAttrs[1] = gCellAttrs[3] = gCellAttrs[4] = CELL_ATTR_PENKI;
  RenderGrid();
  auto batches = Draws(RECORDED_BATCH);
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].brush, 25);
  EXPECT_EQ(batches[0].counts.size(), 2u);
  EXPECT_EQ(batches[1].brush, 475);
  EXPECT_EQ(batches[1].counts.size(), 1u);
  EXPECT_EQ(batches[2].brush, 25);

  // 11 x 11 flat quads: a batch is flushed once it holds more than 299 points.
  Scene(12, 315);
  RenderGrid();
  batches = Draws(RECORDED_BATCH);
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0].counts.size(), 75u);
  EXPECT_EQ(batches[1].counts.size(), 46u);
}

// One quad with a lowered corner: triangle 1 stays level (shade 25), triangle
// 2 has the normal (5, 5, 10) / |.|: base 20 and no highlight (shade 20).
TEST_F(Render, SplitTrianglesGoOutInOctantOrder) {
  struct Case {
    float turn;
    int triangle2First;
  } cases[] = {{315, 0}, {45, 1}};
  for (const Case &c : cases) {
    Scene(2, c.turn);
    gHeights[3] = 5;
    RenderGrid();
    auto batches = Draws(RECORDED_BATCH);
    ASSERT_EQ(batches.size(), 2u) << c.turn;
    const RecordedDraw &t1 = batches[c.triangle2First ? 1 : 0], &t2 = batches[c.triangle2First ? 0 : 1];
    EXPECT_EQ(t1.brush, 25) << c.turn;
    EXPECT_TRUE(SamePoints(t1.points, {Node(0, 0), Node(1, 0), Node(0, 1)})) << c.turn;
    EXPECT_EQ(t2.brush, 20) << c.turn;
    EXPECT_TRUE(SamePoints(t2.points, {Node(1, 1), Node(0, 1), Node(1, 0)})) << c.turn;
  }
}

TEST_F(Render, QuadsOffTheViewAreCulled) {
  Scene(3, 315);
  // Columns 0 and 1 left of the view: the quads between them are skipped.
  for (int row = 0; row < 3; row++) {
    gScreenXY[row * 3 + 0] = -50;
    gScreenXY[row * 3 + 1] = -40;
  }
  RenderGrid();
  auto batches = Draws(RECORDED_BATCH);
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].counts.size(), 2u);
}

TEST_F(Render, WallsOnlyWhereTheVisibleRangeReachesThem) {
  struct Case {
    const char *name;
    int minRow, maxCol;
    size_t walls;
  } cases[] = {{"both", 0, 2, 2}, {"front cut off", 1, 2, 1}, {"side cut off", 0, 1, 1}, {"neither", 1, 1, 0}};
  for (const Case &c : cases) {
    Scene(3, 315);
    gVisibleMinRow = c.minRow;
    gVisibleMaxCol = c.maxCol;
    RenderGrid();
    EXPECT_EQ(Draws(RECORDED_POLYGON).size(), c.walls) << c.name;
  }
}

TEST_F(Render, MeshLines) {
  Scene(3, 315);
  gMeshMode = 1;
  RenderGrid();
  auto lines = Draws(RECORDED_POLYLINE);
  ASSERT_EQ(lines.size(), 11u);  // 3 rows, 3 columns, the bottom outline, 4 corner edges
  EXPECT_TRUE(SamePoints(lines[0].points, {Node(0, 0), Node(1, 0), Node(2, 0)}));
  EXPECT_TRUE(SamePoints(lines[3].points, {Node(0, 0), Node(0, 1), Node(0, 2)}));
  EXPECT_TRUE(SamePoints(lines[6].points, {Bottom(0), Bottom(2), Bottom(3), Bottom(1), Bottom(0)}));
  EXPECT_TRUE(SamePoints(lines[7].points, {Node(0, 0), Bottom(0)}));
  EXPECT_TRUE(Draws(RECORDED_BATCH).empty());
  EXPECT_EQ(GetRecordedDraws().back().kind, RECORDED_CLIP_OFF);

  // Columns 1..2 visible only: shorter rows, no edges at column 0.
  ClearRecordedDraws();
  gVisibleMinCol = 1;
  RenderGrid();
  lines = Draws(RECORDED_POLYLINE);
  ASSERT_EQ(lines.size(), 3u + 2u + 1u + 2u);
  EXPECT_EQ(lines[0].points.size(), 2u);
}

TEST_F(Render, PaintDecision) {
  struct Case {
    const char *name;
    int runMode, blockHeld, rerender, workState, markState;
    int paint;
  } cases[] = {
      {"idle, no model", 0, 0, 0, 0, 0, VIEW_PAINT_BACKGROUND},
      {"idle with a model copies", 0, 0, 0, 2, 0, VIEW_PAINT_COPY},
      {"paused copies", 1, 1, 0, 2, 0, VIEW_PAINT_COPY},
      {"idle, rerender asked", 0, 0, 1, 2, 0, VIEW_PAINT_SHADED},
      {"running renders", 1, 0, 0, 2, 0, VIEW_PAINT_SHADED},
      {"untouched block", 0, 0, 1, 1, 0, VIEW_PAINT_UNIFORM},
      {"marked block", 0, 0, 1, 1, 2, VIEW_PAINT_SHADED},
      {"rerender without a model", 0, 0, 1, 0, 0, VIEW_PAINT_CLEAR},
  };
  for (const Case &c : cases) {
    gRunMode = c.runMode;
    gBlockHeld = c.blockHeld;
    gRerender = c.rerender;
    gWorkState = c.workState;
    gCellMarkState = c.markState;
    EXPECT_EQ(ChooseViewPaint(), c.paint) << c.name;
  }
}

// A model one node wide (a DMF may hold one) has no face to draw, but the
// picture of the model before it must not stay in the view.
TEST_F(Render, ModelOneNodeWideClearsTheView) {
  struct Case {
    int nx, ny;
    int uniform;
  } cases[] = {{1, 9, 1}, {9, 1, 1}, {1, 1, 1}, {1, 9, 0}, {9, 1, 0}};
  for (const Case &c : cases) {
    ASSERT_EQ(BuildBlockScene({c.nx, c.ny, 10.0, 10.0, 0.0, 315, 45, {0, 0, 400, 300}}), 1);
    ClearRecordedDraws();
    if (c.uniform)
      RenderUniformBlock();
    else
      RenderGrid();
    const auto &all = GetRecordedDraws();
    ASSERT_FALSE(all.empty()) << c.nx << " x " << c.ny;
    EXPECT_EQ(all[0].kind, RECORDED_BACKGROUND) << c.nx << " x " << c.ny;
    EXPECT_TRUE(Draws(RECORDED_BATCH).empty());
  }
}
