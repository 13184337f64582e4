// The dirty-region redraw as the native drawing log records it: nothing for
// an empty rectangle, the region and the copy worked out by hand, the merge
// into the tool box, and the quads redrawn against a plain walk over every
// quad of the drawing range.
#include "view/dirty_redraw.h"

#include <algorithm>
#include <cmath>

#include "defs/define_settings.h"
#include "render_test_support.h"
#include "view/info_panel.h"
#include "view/render_record.h"
#include "view/tool_outline.h"
#include "work/projection.h"

namespace {

bool SameDraws(const std::vector<RecordedDraw> &a, const std::vector<RecordedDraw> &b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    if (a[i].brush != b[i].brush || a[i].points.size() != b[i].points.size()) return false;
    for (size_t j = 0; j < a[i].points.size(); j++)
      if (a[i].points[j].x != b[i].points[j].x || a[i].points[j].y != b[i].points[j].y) return false;
  }
  return true;
}

class DirtyRedraw : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    ResetRenderTestState();
    ResetDirtyRedrawState();
    ResetToolOutlineState();
    ResetInfoPanelState();
    gPanelRect.bottom = 600;
    SetDrawRecording(1);
    ClearRecordedDraws();
  }
  void TearDown() override {
    ClearRecordedDraws();
    ResetDirtyRedrawState();
    GridTest::TearDown();
  }
  void Scene(int n, float turn, float tilt, ScreenRect view = {140, 15, 540, 415}) {
    ASSERT_EQ(BuildBlockScene({n, n, 10.0, 10.0, 0.0, turn, tilt, view}), 1);
    gWorkState = WORK_STATE_MODIFIED;
    ClearRecordedDraws();
  }
  std::vector<RecordedDraw> Polygons() {
    std::vector<RecordedDraw> out;
    for (const RecordedDraw &d : GetRecordedDraws())
      if (d.kind == RECORDED_POLYGON) out.push_back(d);
    return out;
  }
  // Every quad of the drawing range in the full render's order, redrawn
  // when its corners reach into the region: what the redraw must draw.
  std::vector<RecordedDraw> PlainWalk(const ScreenRect &r) {
    ClearRecordedDraws();
    const int nx = gGridCountX, s = gDrawBlockCells, o = gViewOctant;
    auto quad = [&](int dc, int dr) {
      int col = dc * s, row = dr * s;
      int w = dc == gLastQuadCol ? gLastColCells : s, h = dr == gLastQuadRow ? gLastRowCells : s;
      int k[4] = {row * nx + col, row * nx + col + w, (row + h) * nx + col, (row + h) * nx + col + w};
      int xin = 0, xout = 0, yin = 0, yout = 0;
      for (int c : k) {
        int x = gScreenXY[c], y = gScreenXY[gGridCellCount + c];
        xin |= x >= r.left;
        xout |= x <= r.right;
        yin |= y >= r.top;
        yout |= y <= r.bottom;
      }
      if (xin && xout && yin && yout) RedrawCellBlock(RecordedOffscreenSurface(), col, col + w, w, row, row + h, h);
    };
    auto range = [](int a, int b, auto f) {
      for (int i = a;; i += b >= a ? 1 : -1) {
        f(i);
        if (i == b) break;
      }
    };
    if ((o >= 2 && o <= 4) || (o >= 8 && o <= 10))
      range(gDrawColFirst, gDrawColLast, [&](int dc) { range(gDrawRowFirst, gDrawRowLast, [&](int dr) { quad(dc, dr); }); });
    else
      range(gDrawRowFirst, gDrawRowLast, [&](int dr) { range(gDrawColFirst, gDrawColLast, [&](int dc) { quad(dc, dr); }); });
    std::vector<RecordedDraw> out = Polygons();
    ClearRecordedDraws();
    return out;
  }
  void ResetDirtyRect() {
    gDirtyMinX = gDirtyMinY = 9999;
    gDirtyMaxX = gDirtyMaxY = -9999;
  }
  // Whether the region (the clip, the first draw) and the window copy (the
  // last) of the redraw just recorded both hold the point.
  ::testing::AssertionResult RedrawReaches(int x, int y) {
    const std::vector<RecordedDraw> &d = GetRecordedDraws();
    if (d.size() < 2 || d.front().kind != RECORDED_DIRTY_CLIP || d.back().kind != RECORDED_WINDOW_COPY)
      return ::testing::AssertionFailure() << "no region and copy";
    for (const RecordedDraw *r : {&d.front(), &d.back()}) {
      const ScreenPoint &a = r->points[0], &b = r->points[1];
      if (!(x >= a.x && x <= b.x && y >= a.y && y <= b.y))
        return ::testing::AssertionFailure() << x << "," << y << " outside " << (r == &d.front() ? "region " : "copy ")
                                             << a.x << "," << a.y << "-" << b.x << "," << b.y;
    }
    return ::testing::AssertionSuccess();
  }
  // Redraws the dirty rectangle and compares the quads drawn, the walls
  // left out, with the plain walk over its region.
  void ExpectPlainWalk(float turn) {
    ClearRecordedDraws();
    RedrawDirtyRegion(RecordedOffscreenSurface(), 0);
    std::vector<RecordedDraw> got = Polygons();
    const RecordedDraw &clip = GetRecordedDraws().front();
    ASSERT_EQ(clip.kind, RECORDED_DIRTY_CLIP);
    ScreenRect r{clip.points[0].x, clip.points[0].y, clip.points[1].x, clip.points[1].y};
    int walls = (turn != 0 && turn != 180) + (turn != 90 && turn != 270);
    ASSERT_GE((int)got.size(), walls);
    got.resize(got.size() - walls);
    std::vector<RecordedDraw> want = PlainWalk(r);
    EXPECT_FALSE(want.empty());
    EXPECT_TRUE(SameDraws(got, want)) << got.size() << " vs " << want.size();
  }
};

}  // namespace

TEST_F(DirtyRedraw, EmptyRectangleDrawsNothing) {
  Scene(11, 315, 45);
  RedrawDirtyRegion(RecordedOffscreenSurface(), 0);
  gDirtyMinX = 300;
  gDirtyMaxX = 310;  // y still empty
  RedrawDirtyRegion(RecordedOffscreenSurface(), 0);
  EXPECT_EQ(CountDrawCalls(), 0);
}

// The quads redrawn are exactly those a walk over the whole drawing range
// picks, in its order, for views of every walk order and for changes in
// several places of a grid of many blocks; two walls follow.
TEST_F(DirtyRedraw, RedrawsTheQuadsOfAPlainWalk) {
  struct Case {
    float turn, tilt;
  } cases[] = {{315, 45}, {30, 60}, {100, 30}, {200, 45}, {260, 20}, {0, 0}, {90, 45}};
  for (const Case &c : cases) {
    Scene(81, c.turn, c.tilt);
    RedrawDirtyRegion(RecordedOffscreenSurface(), 0);  // builds the block boxes
    int spots[3][2] = {{3, 5}, {40, 41}, {79, 70}};
    for (auto &spot : spots) {
      ResetDirtyRect();
      LowerNodeAsKernel(spot[0], spot[1], 4.0f);
      LowerNodeAsKernel(spot[0] + 1, spot[1], 3.0f);
      ExpectPlainWalk(c.turn);
      if (HasFailure()) {
        ADD_FAILURE() << "turn " << c.turn << " tilt " << c.tilt << " spot " << spot[0] << "," << spot[1];
        return;
      }
    }
  }
}

// A node lowered far moves out of its block's box on the screen; a later
// change elsewhere that reaches its new place must redraw its quads. At
// full detail and with a coarse draw step (the neighbouring display nodes
// then lie beyond the region's margin).
TEST_F(DirtyRedraw, FindsANodeMovedOutOfItsBlock) {
  struct Case {
    float turn, tilt, dots;
  } cases[] = {{315, 45, 1}, {100, 30, 1}, {200, 45, 1}, {315, 45, 10}, {100, 30, 10}};
  for (const Case &c : cases) {
    gOptimizeDrawing = 1;
    gOptimizeDots = c.dots;
    Scene(161, c.turn, c.tilt);
    ASSERT_EQ(gDrawBlockCells > 1, c.dots > 1) << c.turn;
    RedrawDirtyRegion(RecordedOffscreenSurface(), 0);
    // A display node in the middle (of block 0 or 1), lowered far.
    const int s = gDrawBlockCells, d = gLastDisplayCol / 2, cell = d * s;
    ResetDirtyRect();
    LowerNodeAsKernel(cell, cell, -800.0f);
    RedrawDirtyRegion(RecordedOffscreenSurface(), 0);
    // The display node of another block nearest to where it lies now.
    const int k = cell * gGridCountX + cell, x = gScreenXY[k], y = gScreenXY[gGridCellCount + k];
    int best = -1, bestDistance = 1 << 30;
    for (int row = 0; row < gGridCountY; row += s)
      for (int col = 0; col < gGridCountX; col += s) {
        if (col / s / 16 == d / 16 && row / s / 16 == d / 16) continue;
        int n = row * gGridCountX + col, dx = gScreenXY[n] - x, dy = gScreenXY[gGridCellCount + n] - y;
        if (dx * dx + dy * dy < bestDistance) best = n, bestDistance = dx * dx + dy * dy;
      }
    ASSERT_LE(bestDistance, 4 * s * s) << c.turn;
    // First a change at the grid corner farthest from it across the
    // screen, so that the next change is looked up afresh there.
    int corner = 0, cornerDistance = -1;
    for (int n : {0, gGridLastX, gGridLastY * gGridCountX, gGridCellCount - 1}) {
      int dx = gScreenXY[n] - x, dy = gScreenXY[gGridCellCount + n] - y;
      if (dx * dx + dy * dy > cornerDistance) corner = n, cornerDistance = dx * dx + dy * dy;
    }
    ResetDirtyRect();
    LowerNodeAsKernel(corner % gGridCountX, corner / gGridCountX, -1.0f);
    ExpectPlainWalk(c.turn);
    ResetDirtyRect();
    LowerNodeAsKernel(best % gGridCountX, best / gGridCountX, -1.0f);
    ExpectPlainWalk(c.turn);
    if (HasFailure()) {
      ADD_FAILURE() << "turn " << c.turn << " tilt " << c.tilt << " step " << s;
      return;
    }
  }
}

// A run's steps: a pair of nodes lowered at each step, the pair moving one
// display node along a line; every step redraws the quads of a plain walk,
// for either walk order and direction, at full detail and at a coarse step.
TEST_F(DirtyRedraw, FollowsTheStepsOfARun) {
  struct Case {
    float turn, tilt, dots;
    int dc, dr;  // display nodes per step
  } cases[] = {{315, 45, 1, 1, 0}, {30, 60, 1, 0, 1}, {100, 30, 10, 1, 1}, {200, 45, 1, -1, 0}, {260, 20, 10, 0, -1}};
  for (const Case &c : cases) {
    gOptimizeDrawing = 1;
    gOptimizeDots = c.dots;
    Scene(161, c.turn, c.tilt);
    RedrawDirtyRegion(RecordedOffscreenSurface(), 0);
    const int s = gDrawBlockCells, last = gLastDisplayCol - 1;
    int i = c.dc < 0 ? last - 2 : 2, j = c.dr < 0 ? last - 2 : 2;
    for (int k = 0; k < 40 && i >= 0 && j >= 0 && i < last && j < last; k++, i += c.dc, j += c.dr) {
      ResetDirtyRect();
      LowerNodeAsKernel(i * s, j * s, -2.0f - k % 3);
      LowerNodeAsKernel((i + 1) * s, j * s, -1.0f);
      ExpectPlainWalk(c.turn);
      if (HasFailure()) {
        ADD_FAILURE() << "turn " << c.turn << " tilt " << c.tilt << " step " << s << " at " << i << "," << j;
        return;
      }
    }
  }
}

// The walls drawn after changes on their edges: the redraw's wall polygons
// are those a projection of the whole grid gives for the new heights.
TEST_F(DirtyRedraw, WallsFollowTheirMovedNodes) {
  const float turns[] = {315, 30, 100, 200};
  for (float turn : turns) {
    Scene(41, turn, 45);
    RedrawDirtyRegion(RecordedOffscreenSurface(), 0);
    for (int k = 0; k < 41; k += 8) {
      ResetDirtyRect();
      LowerNodeAsKernel(gSideWallCellCol, k, -3.0f);
      LowerNodeAsKernel(k, gFrontWallCellRow, -4.0f);
      ClearRecordedDraws();
      RedrawDirtyRegion(RecordedOffscreenSurface(), 0);
      std::vector<RecordedDraw> got = Polygons();
      ASSERT_GE(got.size(), 2u);
      const std::vector<ScreenPoint> side = got[got.size() - 2].points, front = got.back().points;
      ProjectGridToScreen();
      ASSERT_EQ((int)side.size(), (int)gSideWallPointCount);
      ASSERT_EQ((int)front.size(), (int)gFrontWallPointCount);
      for (int p = 0; p < gSideWallPointCount; p++) {
        EXPECT_EQ(side[p].x, gSideWallPoints[p].x) << turn << " side " << p;
        EXPECT_EQ(side[p].y, gSideWallPoints[p].y) << turn << " side " << p;
      }
      for (int p = 0; p < gFrontWallPointCount; p++) {
        EXPECT_EQ(front[p].x, gFrontWallPoints[p].x) << turn << " front " << p;
        EXPECT_EQ(front[p].y, gFrontWallPoints[p].y) << turn << " front " << p;
      }
      if (HasFailure()) return;
    }
  }
}

// The same rectangle redrawn after a change that moves no node: the quads
// take the colours of the new corners and settings, as the plain walk
// draws them.
TEST_F(DirtyRedraw, RedrawnQuadsTakeNewColoursWithoutAMove) {
  struct Case {
    const char *name;
    void (*change)(int node);
  } cases[] = {
      {"pen code", [](int node) { gCellAttrs[node] = 3 << 1; }},
      {"colour mode", [](int) { gColorMode = COLOR_MODE_CUT_SIDE; }},
      {"red state", [](int) { gCutSoundState = 4; }},
      {"light",
       [](int) {
         gLightDir[0] = 0.6;
         gLightDir[1] = 0.0;
         gLightDir[2] = 0.8;
       }},
  };
  double light[3];
  for (const Case &c : cases) {
    Scene(41, 315, 45);
    for (int i = 0; i < 3; i++) light[i] = gLightDir[i];
    const int node = 20 * gGridCountX + 20;
    // A pit with a cut-side code under it: sloped quads, and a code that
    // reads differently in the two colour modes.
    gCellAttrs[node] = CELL_ATTR_DOWN_CUT;
    ResetDirtyRect();
    LowerNodeAsKernel(20, 20, 4.0f);
    ExpectPlainWalk(315);
    const ScreenRect dirty{gDirtyMinX, gDirtyMinY, gDirtyMaxX, gDirtyMaxY};
    const std::vector<RecordedDraw> old = PlainWalk(dirty);
    c.change(node);
    // The same rectangle again.
    ExpectPlainWalk(315);
    EXPECT_FALSE(SameDraws(old, PlainWalk(dirty))) << c.name << ": the change shows";
    EXPECT_FALSE(HasFailure()) << c.name;
    ResetRenderTestState();
    for (int i = 0; i < 3; i++) gLightDir[i] = light[i];
    if (HasFailure()) return;
  }
}

// A node cut deeper under tall quads (a pocket wall cut a second time): the
// quads around it take the colour of the steeper slope as a whole, so the
// region and the copy reach every corner of them, far above the moved node.
// Also when the same cut comes again after an undo and a full render.
TEST_F(DirtyRedraw, QuadsOfAMovedNodeAreRedrawnWhole) {
  struct Case {
    float turn, tilt;
    int undo;
  } cases[] = {{315, 45, 0}, {100, 30, 0}, {200, 60, 0}, {315, 45, 1}};
  for (const Case &c : cases) {
    ASSERT_EQ(BuildBlockScene({41, 41, 10.0, 200.0, 0.0, c.turn, c.tilt, {140, 15, 940, 815}}), 1);
    gWorkState = WORK_STATE_MODIFIED;
    const int col = 20, row = 20;
    ResetDirtyRect();
    LowerNodeAsKernel(col, row, 150.0f);
    RedrawDirtyRegion(RecordedOffscreenSurface(), 0);
    if (c.undo) {
      ResetDirtyRect();
      LowerNodeAsKernel(col, row, 0.0f);
      RedrawDirtyRegion(RecordedOffscreenSurface(), 0);
      // Undo to the first cut: the grid projected and rendered whole.
      gHeights[row * gGridCountX + col] = 150.0f;
      ProjectGridToScreen();
      BeginShadedRender();
    }
    ResetDirtyRect();
    LowerNodeAsKernel(col, row, 0.0f);
    ClearRecordedDraws();
    RedrawDirtyRegion(RecordedOffscreenSurface(), 0);
    // The eight neighbours are the other corners of the four quads.
    for (int r = row - 1; r <= row + 1; r++)
      for (int q = col - 1; q <= col + 1; q++) {
        const int k = r * gGridCountX + q, x = gScreenXY[k], y = gScreenXY[gGridCellCount + k];
        ASSERT_TRUE(x > 140 && x < 940 && y > 15 && y < 815) << c.turn << ": the scene keeps the quads in view";
        EXPECT_TRUE(RedrawReaches(x, y)) << c.turn << " node " << q << "," << r;
      }
    // Every quad reaching into the larger region is drawn again, in order.
    ResetDirtyRect();
    LowerNodeAsKernel(col + 1, row, 100.0f);
    ExpectPlainWalk(c.turn);
    if (HasFailure()) return;
  }
}

// A corner of the top cut lower moves the upright edge of both walls from
// it down to the block's bottom corner: the region and the copy reach that
// corner. 315/45: front wall at row 0, side wall at the last column.
TEST_F(DirtyRedraw, TheUprightEdgeOfTheWallsFollowsTheirMovedCorner) {
  ASSERT_EQ(BuildBlockScene({41, 41, 10.0, 200.0, 0.0, 315.0f, 45.0f, {140, 15, 940, 815}}), 1);
  gWorkState = WORK_STATE_MODIFIED;
  // Bottom corner (last column, row 0), i.e. (400, 0, 0) projected.
  const int bx = gBoxBottomX[2], by = gBoxBottomY[2];
  ASSERT_TRUE(bx > 140 && bx < 940 && by > 15 && by < 815);
  ResetDirtyRect();
  LowerNodeAsKernel(40, 0, 150.0f);
  ASSERT_LT(gDirtyMaxY + 10, by) << "the edge reaches far below the moved corner";
  ClearRecordedDraws();
  RedrawDirtyRegion(RecordedOffscreenSurface(), 0);
  EXPECT_TRUE(RedrawReaches(bx, by));
}

// Region and copy by hand: pitch 10 at scale s gives m = trunc(10 s); the
// copy grows by trunc(10 s + 0.5) and is clamped to the view (x >= 140).
TEST_F(DirtyRedraw, RegionAndCopyClampedToTheView) {
  Scene(11, 315, 45);
  int m = std::max(1, (int)std::trunc(gViewScale * 10)), m2 = (int)std::trunc(gViewScale * 10 + 0.5);
  gDirtyMinX = 142;
  gDirtyMaxX = 150;
  gDirtyMinY = 100;
  gDirtyMaxY = 120;
  RedrawDirtyRegion(RecordedOffscreenSurface(), 0);
  const std::vector<RecordedDraw> &d = GetRecordedDraws();
  ASSERT_GE(d.size(), 3u);
  EXPECT_EQ(d.front().kind, RECORDED_DIRTY_CLIP);
  EXPECT_EQ(d.front().points[0].x, 140);
  EXPECT_EQ(d.front().points[0].y, 100 - m);
  EXPECT_EQ(d.front().points[1].x, 150 + m);
  EXPECT_EQ(d.front().points[1].y, 120 + m);
  ASSERT_EQ(d.back().kind, RECORDED_WINDOW_COPY);
  EXPECT_EQ(d.back().points[0].x, 140);
  EXPECT_EQ(d.back().points[0].y, 100 - m2);
  EXPECT_EQ(d.back().points[1].x, 150 + m2);
  EXPECT_EQ(d.back().points[1].y, 120 + m2);
}

TEST_F(DirtyRedraw, MergeWidensTheToolBoxAndWindowDcCopiesNothing) {
  Scene(11, 315, 45);
  int m2 = (int)std::trunc(gViewScale * 10 + 0.5);
  gToolBoxMinX = 300;
  gToolBoxMinY = 50;
  gToolBoxMaxX = 320;
  gToolBoxMaxY = 60;
  gDirtyMinX = 200;
  gDirtyMaxX = 210;
  gDirtyMinY = 100;
  gDirtyMaxY = 110;
  RedrawDirtyRegion(RecordedOffscreenSurface(), 1);
  EXPECT_NE(GetRecordedDraws().back().kind, RECORDED_WINDOW_COPY);
  EXPECT_EQ(gToolBoxMinX, 200 - m2);
  EXPECT_EQ(gToolBoxMinY, 50);
  EXPECT_EQ(gToolBoxMaxX, 320);
  EXPECT_EQ(gToolBoxMaxY, 110 + m2);
  ClearRecordedDraws();
  RedrawDirtyRegion(RecordedWindowSurface(), 0);
  EXPECT_NE(GetRecordedDraws().back().kind, RECORDED_WINDOW_COPY);
  EXPECT_EQ(gToolBoxMaxY, 110 + m2);
}

// One quad: one polygon when both triangles share a brush; otherwise the
// triangles separately, triangle 1 first for octants 0-4 and 11.
TEST_F(DirtyRedraw, CellBlockTriangleOrder) {
  struct Case {
    float turn;
    int triangle1First;
  } cases[] = {{315, 1}, {30, 1}, {100, 1}, {150, 0}, {200, 0}, {300, 0}};
  for (const Case &c : cases) {
    Scene(3, c.turn, 45);
    RedrawCellBlock(RecordedOffscreenSurface(), 0, 1, 1, 0, 1, 1);
    ASSERT_EQ(Polygons().size(), 1u);
    EXPECT_EQ(Polygons()[0].points.size(), 4u);
    ClearRecordedDraws();
    gHeights[0] = 5;  // a pit at node (0, 0): the triangles differ
    RedrawCellBlock(RecordedOffscreenSurface(), 0, 1, 1, 0, 1, 1);
    std::vector<RecordedDraw> p = Polygons();
    ASSERT_EQ(p.size(), 2u) << c.turn;
    ScreenPoint p00{gScreenXY[0], gScreenXY[gGridCellCount]};
    const RecordedDraw &first = p[0];
    EXPECT_EQ(first.points[0].x == p00.x && first.points[0].y == p00.y, c.triangle1First == 1) << c.turn;
  }
}
