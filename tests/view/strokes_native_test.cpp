// Mouse strokes and hand tools on a small block seen from above, with the
// cursor put on nodes: the cells each tool changes, the point list, the
// grinder's level, the work top after a weld and the redrawn region. The
// expected cells and heights are worked out by hand from the tools' rules.
#include "view/strokes.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

#include "../view/render_test_support.h"
#include "defs/current_tool.h"
#include "view/picking.h"
#include "view/render_record.h"

namespace {

typedef std::pair<int, int> Cell;

class StrokeWork : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    ResetRenderTestState();
    ResetPickingState();
    ResetStrokeState();
    gPointXyz = (float(*)[3])calloc(POINT_LIST_CAPACITY, sizeof *gPointXyz);
    gPointPenDown = (uint8_t *)calloc(POINT_LIST_CAPACITY, 1);
    // 11 x 11 nodes at pitch 1, top 10, seen from above.
    ASSERT_EQ(BuildBlockScene({11, 11, 1.0, 10.0, 0.0, 0, 0, {140, 15, 540, 415}}), 1);
    ASSERT_NE(gCellLineNumbers, nullptr);
    gWorkOriginX = 100;
    gWorkOriginY = 200;
    gActiveWorkOffset[0] = 1;
    gActiveWorkOffset[1] = 2;
    gActiveWorkOffset[2] = 3;
    gWeldingPen = 3;
    gGrinderPen = 5;
    gPaperPen = 2;
    sPaintAllEnabled = 0;
    gStrokeHooks.enablePaintAll = [] { sPaintAllEnabled++; };
    SetDrawRecording(1);
    ClearRecordedDraws();
  }
  void TearDown() override {
    ClearRecordedDraws();
    free(gPointXyz);
    free(gPointPenDown);
    gPointXyz = nullptr;
    gPointPenDown = nullptr;
    gMouseMode = MOUSE_MODE_ROTATE;
    ResetPickingState();
    ResetStrokeState();
    GridTest::TearDown();
  }
  static int sPaintAllEnabled;
  ScreenPoint NodeOnScreen(int col, int row) {
    int k = row * gGridCountX + col;
    return ScreenPoint{gScreenXY[k], gScreenXY[gGridCellCount + k]};
  }
  void CursorOn(int col, int row) {
    ScreenPoint p = NodeOnScreen(col, row);
    SetCursorClientPointForTest(p.x, p.y);
  }
  float &H(int col, int row) { return gHeights[row * gGridCountX + col]; }
  uint8_t &A(int col, int row) { return gCellAttrs[row * gGridCountX + col]; }
  void FillAttrs(uint8_t a) {
    for (int i = 0; i < gGridCellCount; i++) gCellAttrs[i] = a;
  }
  void FillLines(int32_t n) {
    for (int i = 0; i < gGridCellCount; i++) gCellLineNumbers[i] = n;
  }
  std::set<Cell> MarkedCells() {
    std::set<Cell> s;
    for (int r = 0; r < gGridCountY; r++)
      for (int c = 0; c < gGridCountX; c++)
        if (A(c, r) & CELL_ATTR_PENKI) s.insert(Cell(c, r));
    return s;
  }
  void Brush(int col, int row) {
    CursorOn(col, row);
    ApplyMarkStroke(nullptr, gBrushWidth);
  }
};
int StrokeWork::sPaintAllEnabled = 0;

TEST(StrokeCells, InterpolationAndFootprint) {
  // From (0, 0) to (3, 4): five steps; the first truncates back to the start.
  const Cell issue[] = {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {3, 4}};
  ASSERT_EQ(StrokeStepCount(0, 0, 3, 4), 5);
  for (int i = 1; i <= 5; i++) {
    int32_t c = -1, r = -1;
    StrokeStepCell(0, 0, 3, 4, i, 5, &c, &r);
    EXPECT_EQ(Cell(c, r), issue[i - 1]) << i;
  }
  // Back again: trunc(3 - 0.6 + 0.1) = 2, trunc(4 - 0.8 + 0.1) = 3, ...
  const Cell back[] = {{2, 3}, {1, 2}, {1, 1}, {0, 0}, {0, 0}};
  for (int i = 1; i <= 5; i++) {
    int32_t c = -1, r = -1;
    StrokeStepCell(3, 4, 0, 0, i, 5, &c, &r);
    EXPECT_EQ(Cell(c, r), back[i - 1]) << i;
  }
  EXPECT_EQ(StrokeStepCount(4, 4, 4, 4), 1);  // the same cell: one step onto it
  EXPECT_EQ(StrokeStepCount(0, 0, 1, 1), 1);  // sqrt 2 rounds to 1

  struct Case {
    double width, pitch;
    int32_t limit, hw;
  } const cases[] = {
      {5.0, 1.0, 100, 2},   // trunc(2.5)
      {1.0, 1.0, 100, 0},   // one cell
      {3.0, 0.5, 100, 3},   // trunc(3)
      {1e30, 1.0, 11, 11},  // held to the grid
      {-4.0, 1.0, 100, 0},  // a negative width from the settings file
      {NAN, 1.0, 100, 0},
      {5.0, 0.0, 100, 0},
  };
  for (const Case &c : cases) EXPECT_EQ(StrokeHalfWidth(c.width, c.pitch, c.limit), c.hw) << c.width;
}

// Each hand tool once on the flat block, the cursor on (5, 5).
TEST_F(StrokeWork, HandToolFootprintsOnAFlatBlock) {
  struct Case {
    int kind;
    float depth, width;
    int32_t pen;
    int cells;  // changed
    float height;
    uint8_t attr;
    Cell corner;  // a footprint corner: inside the square, outside the weld's circle
    int cornerChanged;
  } const cases[] = {
      // Width 5: half width 2 cells, r^2 = 6.25; the 5 x 5 square less its
      // four corners (8 > 6.25) leaves 21 cells.
      {HAND_TOOL_WELDING, 0.5f, 5.0f, 3, 21, 10.5f, 6, {3, 3}, 0},
      // A pen beyond 7 from the settings file is taken as pen 7.
      {HAND_TOOL_WELDING, 0.5f, 5.0f, 12, 21, 10.5f, 14, {7, 7}, 0},
      // Sander of width 3: the 3 x 3 square, 0.1 lower.
      {HAND_TOOL_PAPER, -0.1f, 3.0f, 2, 9, 9.9f, 4, {4, 4}, 1},
      // Grinder on a flat block: the first cell captures 9, the others reach it.
      {HAND_TOOL_GRINDER, -1.0f, 3.0f, 5, 9, 9.0f, 10, {6, 6}, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_EQ(BuildBlockScene({11, 11, 1.0, 10.0, 0.0, 0, 0, {140, 15, 540, 415}}), 1);
    FillAttrs(CELL_ATTR_UP_CUT | CELL_ATTR_PENKI);
    FillLines(7);
    gPointCount = 0;
    gStrokeLastCol = gStrokeLastRow = -1;
    gGrinderLevel = GRINDER_LEVEL_UNSET;
    gWeldingPen = gPaperPen = gGrinderPen = c.pen;
    sPaintAllEnabled = 0;
    CursorOn(5, 5);
    ApplyHandToolStroke(nullptr, c.kind, c.depth, c.width);
    int changed = 0;
    for (int r = 0; r < 11; r++)
      for (int col = 0; col < 11; col++) {
        const int k = r * 11 + col;
        if (gHeights[k] == 10.0f) {
          EXPECT_EQ(gCellAttrs[k], CELL_ATTR_UP_CUT | CELL_ATTR_PENKI);
          EXPECT_EQ(gCellLineNumbers[k], 7);
          continue;
        }
        changed++;
        EXPECT_EQ(gHeights[k], c.height) << col << "," << r;
        EXPECT_EQ(gCellAttrs[k], c.attr) << col << "," << r;  // only the pen code
        EXPECT_EQ(gCellLineNumbers[k], 0);
        EXPECT_LE(std::abs(col - 5), 2);
      }
    EXPECT_EQ(changed, c.cells);
    EXPECT_EQ(H(c.corner.first, c.corner.second) != 10.0f, c.cornerChanged);
    EXPECT_EQ(gWorkState, WORK_STATE_MODIFIED);
    EXPECT_EQ(sPaintAllEnabled, 1);
    EXPECT_EQ(gCutSoundState, 0);
    // One point, in work coordinates at the tool's new height.
    ASSERT_EQ(gPointCount, 1);
    EXPECT_EQ(gPointXyz[0][0], 104.0f);  // 5 + 100 - 1
    EXPECT_EQ(gPointXyz[0][1], 203.0f);  // 5 + 200 - 2
    EXPECT_FLOAT_EQ(gPointXyz[0][2], 10.0f + c.depth - 3.0f);
    EXPECT_EQ(gPointPenDown[0], 1);
    EXPECT_EQ(Cell(gStrokeLastCol, gStrokeLastRow), Cell(5, 5));
    // Raising moves the work top; lowering leaves it.
    EXPECT_EQ(gWorkTopZ, c.depth > 0 ? 10.5 : 10.0);
  }
}

TEST_F(StrokeWork, WeldingRaisesTheWorkTopToItsHighestCell) {
  // A ridge of 12 at column 7 within the weld's circle around (5, 5).
  for (int r = 4; r <= 6; r++) H(7, r) = 12.0f;
  gWorkTopZ = 12.0;
  CursorOn(5, 5);
  ApplyHandToolStroke(nullptr, HAND_TOOL_WELDING, 0.5f, 5.0f);
  EXPECT_EQ(H(5, 5), 10.5f);
  EXPECT_EQ(H(7, 5), 12.5f);  // dc 2: 4 <= 6.25
  EXPECT_EQ(H(7, 4), 12.5f);  // 4 + 1 = 5
  EXPECT_EQ(H(7, 6), 12.5f);
  // The step's own cell (10.5) stays below the old top; the ridge does not.
  EXPECT_EQ(gWorkTopZ, 12.5);
}

TEST_F(StrokeWork, WeldingIsDrawnRedAndTheSanderIsNot) {
  CursorOn(5, 5);
  ApplyHandToolStroke(nullptr, HAND_TOOL_WELDING, 0.5f, 5.0f);
  int polygons = 0, red = 0, clips = 0;
  for (const RecordedDraw &d : GetRecordedDraws()) {
    if (d.kind == RECORDED_DIRTY_CLIP) {
      clips++;
      // The clip holds the raised nodes' screen points.
      for (int c = 3; c <= 7; c++) {
        ScreenPoint p = NodeOnScreen(c, 5);
        EXPECT_GE(p.x, d.points[0].x);
        EXPECT_LE(p.x, d.points[1].x);
      }
    }
    if (d.kind != RECORDED_POLYGON || d.points.size() > 4) continue;  // quads; the walls keep the work colour
    polygons++;
    if (d.brush >= SHADE_RAMP_RED && d.brush < SHADE_RAMP_RED + SHADE_RAMP_SIZE) red++;
  }
  EXPECT_EQ(clips, 1);
  EXPECT_GT(polygons, 0);
  EXPECT_EQ(red, polygons);

  ClearRecordedDraws();
  CursorOn(2, 8);
  ApplyHandToolStroke(nullptr, HAND_TOOL_PAPER, -0.1f, 1.0f);
  red = polygons = 0;
  for (const RecordedDraw &d : GetRecordedDraws()) {
    if (d.kind != RECORDED_POLYGON || d.points.size() > 4) continue;  // quads; the walls keep the work colour
    polygons++;
    if (d.brush >= SHADE_RAMP_RED && d.brush < SHADE_RAMP_RED + SHADE_RAMP_SIZE) red++;
  }
  EXPECT_GT(polygons, 0);
  EXPECT_EQ(red, 0);
}

TEST_F(StrokeWork, GrinderNeverGoesBelowItsLevel) {
  H(5, 3) = 8.5f;   // already below the level to come
  H(5, 1) = 10.5f;  // too high to reach the level within one depth
  H(8, 2) = 9.5f;   // reaches it
  // Press on (2, 2): the first footprint cell (1, 1) goes to 9 and fixes
  // the level; the rest of the 3 x 3 square reaches it.
  CursorOn(2, 2);
  ApplyHandToolStroke(nullptr, HAND_TOOL_GRINDER, -1.0f, 3.0f);
  EXPECT_EQ(gGrinderLevel, 9.0f);
  ASSERT_EQ(gPointCount, 1);
  EXPECT_FLOAT_EQ(gPointXyz[0][2], 6.0f);  // 10 - 1 - 3

  // Drag to (8, 2): steps (3, 2) (already at the level: skipped), (4, 2) ...
  // (8, 2), each grinding rows 1 to 3 around it.
  CursorOn(8, 2);
  ApplyHandToolStroke(nullptr, HAND_TOOL_GRINDER, -1.0f, 3.0f);
  EXPECT_EQ(gGrinderLevel, 9.0f);
  for (int r = 0; r <= 10; r++)
    for (int c = 0; c <= 10; c++) {
      float expected = 10.0f;
      if (r >= 1 && r <= 3 && c >= 1 && c <= 9) expected = 9.0f;
      if (c == 5 && r == 3) expected = 8.5f;
      if (c == 5 && r == 1) expected = 10.5f;
      EXPECT_EQ(H(c, r), expected) << c << "," << r;
    }
  EXPECT_EQ(A(5, 3), 0);  // untouched cells keep their attributes
  EXPECT_EQ(A(4, 3), 10);
  ASSERT_EQ(gPointCount, 2);
  EXPECT_FLOAT_EQ(gPointXyz[1][2], 6.0f);  // the level - 3
  EXPECT_EQ(Cell(gStrokeLastCol, gStrokeLastRow), Cell(8, 2));

  // The same cell again does nothing; a cell at the level grinds nothing
  // and stores no point.
  ApplyHandToolStroke(nullptr, HAND_TOOL_GRINDER, -1.0f, 3.0f);
  EXPECT_EQ(gPointCount, 2);
  gPointPenDown[1] = 0;  // released
  CursorOn(4, 2);
  sPaintAllEnabled = 0;
  ApplyHandToolStroke(nullptr, HAND_TOOL_GRINDER, -1.0f, 3.0f);
  EXPECT_EQ(gPointCount, 2);
  EXPECT_EQ(sPaintAllEnabled, 0);
  EXPECT_EQ(H(4, 2), 9.0f);
}

TEST_F(StrokeWork, BrushPaintsTheCellsBetweenItsSteps) {
  gBrushWidth = 1.0f;
  gBrushPaints = 1;
  gMouseMode = MOUSE_MODE_BRUSH;
  Brush(2, 2);
  EXPECT_EQ(MarkedCells(), std::set<Cell>({{2, 2}}));
  EXPECT_EQ(gCellMarkState, 2);
  EXPECT_EQ(gWorkState, WORK_STATE_MODIFIED);
  // From (2, 2) to (5, 6): trunc(2 + 0.6i + 0.1), trunc(2 + 0.8i + 0.1).
  Brush(5, 6);
  EXPECT_EQ(MarkedCells(), std::set<Cell>({{2, 2}, {3, 3}, {3, 4}, {4, 5}, {5, 6}}));
  ASSERT_EQ(gPointCount, 2);
  EXPECT_EQ(gPointXyz[1][0], 104.0f);
  EXPECT_EQ(gPointXyz[1][1], 204.0f);
  EXPECT_EQ(gPointXyz[1][2], 7.0f);
  EXPECT_EQ(Cell(gStrokeLastCol, gStrokeLastRow), Cell(5, 6));
  for (int i = 0; i < gGridCellCount; i++) EXPECT_EQ(gHeights[i], 10.0f);

  // Off the work the stroke is interrupted; the next step starts afresh.
  SetCursorClientPointForTest(5, 5);
  ApplyMarkStroke(nullptr, gBrushWidth);
  EXPECT_EQ(gPointCount, 2);
  EXPECT_EQ(gPointPenDown[1], 0);
  Brush(9, 6);
  EXPECT_EQ(MarkedCells().size(), 6u);
  EXPECT_EQ(MarkedCells().count(Cell(9, 6)), 1u);

  // A width of 3 paints the square around the cell, clamped to the grid.
  gPointPenDown[gPointCount - 1] = 0;
  gBrushWidth = 3.0f;
  Brush(0, 10);
  EXPECT_TRUE(MarkedCells().count(Cell(1, 9)));
  EXPECT_TRUE(MarkedCells().count(Cell(0, 9)));
  EXPECT_FALSE(MarkedCells().count(Cell(2, 10)));
}

TEST_F(StrokeWork, SpatulaClearsOnlyWhenPushedUpwards) {
  FillAttrs(CELL_ATTR_PENKI);
  gCellMarkState = 1;
  gMouseMode = MOUSE_MODE_HERA;
  gHeraWidth = 1.0f;
  // Which way is up on the screen from (5, 5): towards row 8 or row 2.
  const int up = NodeOnScreen(5, 8).y < NodeOnScreen(5, 5).y ? 8 : 2;
  const int down = up == 8 ? 2 : 8;
  // Put down: no change, no point; the stroke starts at (5, 5).
  CursorOn(5, 5);
  ApplyMarkStroke(nullptr, gHeraWidth);
  gDragHera = 1;
  EXPECT_EQ(MarkedCells().size(), 121u);
  EXPECT_EQ(gPointCount, 0);
  EXPECT_EQ(Cell(gStrokeLastCol, gStrokeLastRow), Cell(5, 5));
  // Pulled down: the marks stay, the point is stored.
  CursorOn(5, down);
  ApplyMarkStroke(nullptr, gHeraWidth);
  EXPECT_EQ(MarkedCells().size(), 121u);
  EXPECT_EQ(gPointCount, 1);
  EXPECT_EQ(gCellMarkState, 1);
  // Pushed up from there: every cell on the way loses its mark.
  CursorOn(5, up);
  ApplyMarkStroke(nullptr, gHeraWidth);
  EXPECT_EQ(MarkedCells().size(), 121u - 6);
  for (int r = std::min(up, down) + (up < down ? 0 : 1); r <= std::max(up, down) - (up < down ? 1 : 0); r++)
    EXPECT_FALSE(A(5, r) & CELL_ATTR_PENKI) << r;
  EXPECT_TRUE(A(5, down) & CELL_ATTR_PENKI);
  EXPECT_EQ(gCellMarkState, 2);
  EXPECT_EQ(gPointCount, 2);
}

TEST_F(StrokeWork, AFullListIsEmptiedByTheNextStep) {
  gPointCount = POINT_LIST_CAPACITY;
  for (int i = 0; i < POINT_LIST_CAPACITY; i++) gPointPenDown[i] = 0;
  gMouseMode = MOUSE_MODE_BRUSH;
  gBrushWidth = 1.0f;
  Brush(3, 3);
  EXPECT_TRUE(A(3, 3) & CELL_ATTR_PENKI);  // the step still works
  EXPECT_EQ(gPointCount, 0);
  EXPECT_EQ(gStrokeLastCol, -1);

  gPointCount = POINT_LIST_CAPACITY;
  CursorOn(6, 6);
  ApplyHandToolStroke(nullptr, HAND_TOOL_WELDING, 0.5f, 1.0f);
  EXPECT_EQ(H(6, 6), 10.5f);
  EXPECT_EQ(gPointCount, 0);
  EXPECT_EQ(gStrokeLastCol, -1);
}

TEST_F(StrokeWork, NothingWithoutAModelOrWithNoSize) {
  CursorOn(5, 5);
  ApplyHandToolStroke(nullptr, HAND_TOOL_WELDING, 0.0f, 5.0f);
  ApplyMarkStroke(nullptr, 0.0f);
  gWorkState = WORK_STATE_EMPTY;
  ApplyHandToolStroke(nullptr, HAND_TOOL_WELDING, 0.5f, 5.0f);
  ApplyMarkStroke(nullptr, 1.0f);
  EXPECT_EQ(gPointCount, 0);
  EXPECT_TRUE(MarkedCells().empty());
  for (int i = 0; i < gGridCellCount; i++) EXPECT_EQ(gHeights[i], 10.0f);
  EXPECT_TRUE(GetRecordedDraws().empty());
}

TEST(HandToolDialog, RefusesWidthsThatAreNotAboveZero) {
  struct Case {
    int field;
    float value;
    int bad;
  } const cases[] = {
      {HAND_FIELD_BRUSH_WIDTH, 0.25f, -1},
      {HAND_FIELD_WELDING_HEIGHT, 0.0f, -1},  // heights and depths are not widths
      {HAND_FIELD_GRINDER_DEPTH, -1.0f, -1},
      {HAND_FIELD_WELDING_WIDTH, 0.0f, HAND_FIELD_WELDING_WIDTH},
      {HAND_FIELD_GRINDER_WIDTH, NAN, HAND_FIELD_GRINDER_WIDTH},
      {HAND_FIELD_PAPER_WIDTH, -0.5f, HAND_FIELD_PAPER_WIDTH},
      {HAND_FIELD_HERA_WIDTH, -1.0f, HAND_FIELD_HERA_WIDTH},
  };
  for (const Case &c : cases) {
    float v[HAND_FIELD_COUNT] = {0.5f, 5.0f, 1.0f, 3.0f, 0.1f, 1.0f, 1.0f, 1.0f};
    v[c.field] = c.value;
    EXPECT_EQ(FindBadHandToolWidth(v), c.bad) << c.field;
  }
  // Stored and read back field by field.
  const float v[HAND_FIELD_COUNT] = {1, 2, 3, 4, 5, 6, 7, 8};
  SetHandToolFields(v);
  EXPECT_EQ(gWeldingHeight, 1.0f);
  EXPECT_EQ(gWeldingWidth, 2.0f);
  EXPECT_EQ(gPaperDepth, 5.0f);
  EXPECT_EQ(gHeraWidth, 8.0f);
  float back[HAND_FIELD_COUNT];
  GetHandToolFields(back);
  for (int i = 0; i < HAND_FIELD_COUNT; i++) EXPECT_EQ(back[i], v[i]);
  ResetDefineSettingsState();
}

}  // namespace
