// The work edit commands as the menu (with the dialogs answered by the
// test) and the batch job send them: the offset kinds and their roads, the
// XYZ cut, rotation, move, thinning, painting and stripping, the emphasis,
// the difference paint and the removed volume, with the grid bookkeeping
// and what the snapshot keeps for undo. Expected values are worked out from
// the rules of each edit by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../../resources/resource.h"
#include "../app/command_line_support.h"
#include "../work/grid_test_support.h"
#include "app/batch_job.h"
#include "app/command_line.h"
#include "app/command_report.h"
#include "app/dialog_fields.h"
#include "app/edit_dialogs.h"
#include "defs/define_settings.h"
#include "mainwnd/commands.h"
#include "mainwnd/edit_commands.h"
#include "mainwnd/main_window.h"
#include "mainwnd/work_commands.h"
#include "work/compare.h"
#include "work/offset.h"
#include "work/snapshot.h"
#include "work/work_edits.h"
#include "work/work_grid.h"
#include "work_command_support.h"

namespace {

void Ignore(void *, uint32_t, uintptr_t, intptr_t) {}
const CommandSink kNoWindow = {Ignore, nullptr};

// The dialogs as the test answers them: the values to store, OK or Cancel.
struct DialogAnswers {
  std::vector<int> asked;
  int ok = 1;
  int rotateKind = 1, moveKind = 1, stripPen = 0, emphasisPen = 1;
  double emphasisRadius = 1.0;
  int thinCount = 5;
  double moveAmount[3] = {0, 0, 0};
  int offsetDirection = OFFSET_NORMAL;
  float offsetAmount = 0;
  double rect[4] = {0, 0, 0, 0};  // x min, y min, x max, y max
  float zTop = 0, zBottom = 0;
} gAnswers;

int Answer(WindowHandle, int32_t dialogId) {
  gAnswers.asked.push_back(dialogId);
  if (!gAnswers.ok) {
    if (dialogId == DLG_CLEAR_PEN_COLOR) gStripPenCode = 0;
    return 0;
  }
  switch (dialogId) {
    case DLG_ROTATE_MIRROR: gRotateMirrorKind = gAnswers.rotateKind; break;
    case DLG_MOVE_WORK:
      gMoveWorkKind = gAnswers.moveKind;
      for (int a = 0; a < 3; a++) gMoveWorkAmount[a] = gAnswers.moveAmount[a];
      break;
    case DLG_CLEAR_PEN_COLOR: gStripPenCode = gAnswers.stripPen; break;
    case DLG_EMPHASIS_COLOR:
      gEmphasisPen = gAnswers.emphasisPen;
      gEmphasisRadius = gAnswers.emphasisRadius;
      break;
    case DLG_THIN_WORK: gThinCount = gAnswers.thinCount; break;
    case DLG_OFFSET_WORK:
      gOffsetDirection = gAnswers.offsetDirection;
      gOffsetAmount = gAnswers.offsetAmount;
      break;
    case DLG_XYZ_CUT:
      gXyzCutMinX = gAnswers.rect[0], gXyzCutMinY = gAnswers.rect[1];
      gXyzCutMaxX = gAnswers.rect[2], gXyzCutMaxY = gAnswers.rect[3];
      gXyzCutTopZ = gAnswers.zTop, gXyzCutBottomZ = gAnswers.zBottom;
      gXyzCutLowerToMin = gXyzCutFollowBottom = 0;
      break;
    default: break;
  }
  return 1;
}

int gRedraws = 0;
void CountRedraw() { gRedraws++; }

class EditCommandTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetWorkCommandTestState();
    ResetOffsetState();
    ResetWorkEditState();
    ResetEditDialogState();
    gOffsetThreadCount = 0;
    gProgressBar = 0;
    gSoundOn = 0;
    gLoadControlPointMode = 0;
    gDifferenceOffset = 0;
    gDifferenceRecolor = 1;
    gDifferencePenColor = 0;
    gAnswers = DialogAnswers{};
    gEditDialogAnswer = Answer;
    gRedraws = 0;
    gCommandHooks.redrawWork = CountRedraw;
    gWindowSink = &kNoWindow;
  }
  void TearDown() override {
    gWindowSink = nullptr;
    gCommandHooks = CommandHooks{};
    ResetEditDialogState();
    ResetWorkGridState();
    ScratchFolderTest::TearDown();
  }
  // A block of nx x ny nodes from (x0, y0) at the pitch, base 0, top 10.
  void Block(int nx, int ny, double pitch, double x0 = 0, double y0 = 0) {
    gWorkPitchSetting = pitch;
    gWorkBoxMin[0] = x0, gWorkBoxMin[1] = y0, gWorkBoxMin[2] = 0;
    gWorkBoxMax[0] = x0 + (nx - 1) * pitch, gWorkBoxMax[1] = y0 + (ny - 1) * pitch, gWorkBoxMax[2] = 10;
    gWorkFilePath[0] = 0;
    gWorkFileGiven = 1;
    ASSERT_EQ(Step(IDM_WORK_LOAD), COMMAND_DONE);
    gWorkFileGiven = 0;
    ASSERT_EQ(gGridCountX, nx);
    ASSERT_EQ(gGridCountY, ny);
    gRedraws = 0;
  }
  // The block as a modified model: its heights and attributes set by hand.
  void Modified() { gWorkState = WORK_STATE_MODIFIED; }
  // One command as a job step: its report's outcome.
  int Step(int id, intptr_t lParam = 0) {
    BeginCommandReport();
    intptr_t result = -1;
    EXPECT_TRUE(DispatchMainCommand(nullptr, (uintptr_t)id, lParam, &result)) << id;
    EXPECT_EQ(result, 0) << id;
    int outcome = gCommandReport.outcome;
    reason_ = gCommandReport.reason;
    EndCommandReport();
    return outcome;
  }
  float &H(int col, int row) { return gHeights[(size_t)row * gGridCountX + col]; }
  uint8_t &A(int col, int row) { return gCellAttrs[(size_t)row * gGridCountX + col]; }
  std::string reason_;
};

// ---- Offset ----

TEST_F(EditCommandTest, BatchOffsetKindsSetTheFlagsOfTheirRow) {
  struct Case {
    int kind, direction, paintOnly, boundary;
  } cases[] = {
      {1, OFFSET_NORMAL, 0, 0},      {2, OFFSET_NORMAL, 1, 0},      {3, OFFSET_NORMAL, 1, 1},
      {11, OFFSET_Z, 0, 1},          {12, OFFSET_Z, 1, 1},  // the boundary flag stays as it was (1)
      {21, OFFSET_HORIZONTAL, 0, 0}, {22, OFFSET_HORIZONTAL, 1, 0}, {23, OFFSET_HORIZONTAL, 1, 1},
  };
  for (const Case &c : cases) {
    gOffsetDirection = 99, gOffsetPaintOnly = 7, gOffsetObscureBoundary = 1;
    EXPECT_EQ(ApplyOffsetKind(c.kind), 1) << c.kind;
    EXPECT_EQ(gOffsetDirection, c.direction) << c.kind;
    EXPECT_EQ(gOffsetPaintOnly, c.paintOnly) << c.kind;
    EXPECT_EQ(gOffsetObscureBoundary, c.boundary) << c.kind;
  }
  for (int other : {4, 13, 20, 24}) {
    gOffsetDirection = 99, gOffsetPaintOnly = 7, gOffsetObscureBoundary = 5;
    EXPECT_EQ(ApplyOffsetKind(other), 0) << other;
    EXPECT_EQ(gOffsetDirection, 99);
    EXPECT_EQ(gOffsetPaintOnly, 7);
    EXPECT_EQ(gOffsetObscureBoundary, 5);
  }
}

// An amount of 0, and a horizontal offset of an untouched block, change
// nothing, not even the snapshot; the job takes them as done.
TEST_F(EditCommandTest, OffsetThatChangesNothingTakesNoSnapshot) {
  Block(5, 4, 1.0);
  H(2, 2) = 4;  // cut after the last snapshot; the block still counts as untouched
  struct Case {
    int kind;
    float amount;
  } cases[] = {{1, 0.0f}, {11, 0.0f}, {21, 2.0f}, {23, -1.5f}};
  for (const Case &c : cases) {
    gOffsetAmount = c.amount;
    EXPECT_EQ(Step(IDM_WORK_OFFSET, c.kind), COMMAND_DONE) << c.kind;
    EXPECT_FLOAT_EQ(GetSnapshotHeights()[2 * 5 + 2], 10.0f) << c.kind;
    EXPECT_FLOAT_EQ(H(2, 2), 4.0f);
    EXPECT_FLOAT_EQ(H(0, 0), 10.0f);
  }
  EXPECT_EQ(gRedraws, 0);
}

// A fresh block is shifted whatever the direction; a modified model only
// by the Z kinds.
TEST_F(EditCommandTest, UntouchedBlockAndZOffsetsShiftTheHeights) {
  Block(5, 4, 1.0);
  gOffsetAmount = 2.0f;
  EXPECT_EQ(Step(IDM_WORK_OFFSET, 1), COMMAND_DONE) << reason_;
  for (int i = 0; i < 20; i++) EXPECT_FLOAT_EQ(gHeights[i], 12.0f) << i;
  EXPECT_DOUBLE_EQ(gWorkTopZ, 12.0);
  SwapWorkSnapshot();  // undo
  EXPECT_FLOAT_EQ(gHeights[7], 10.0f);
  SwapWorkSnapshot();

  Modified();
  H(1, 1) = 3;
  A(1, 1) = CELL_ATTR_PENKI;
  A(3, 2) = CELL_ATTR_PENKI;
  gOffsetAmount = -1.0f;
  EXPECT_EQ(Step(IDM_WORK_OFFSET, 12), COMMAND_DONE) << reason_;  // Z, painted cells only
  EXPECT_FLOAT_EQ(H(1, 1), 2.0f);
  EXPECT_FLOAT_EQ(H(3, 2), 11.0f);
  EXPECT_FLOAT_EQ(H(0, 0), 12.0f);
  EXPECT_EQ(Step(IDM_WORK_OFFSET, 11), COMMAND_DONE) << reason_;  // Z, everything
  EXPECT_FLOAT_EQ(H(1, 1), 1.0f);
  EXPECT_FLOAT_EQ(H(0, 0), 11.0f);
  EXPECT_EQ(gRedraws, 3);
}

// A modified model offset along the normal: a spike of 10 on a flat 0 grows
// into the cap 10 + 3 sqrt(1 - d^2 / 9) of an amount of 3, everything else
// to 3; the menu road takes direction and amount from the dialog.
TEST_F(EditCommandTest, NormalOffsetOfAModifiedModelRollsTheSphere) {
  Block(11, 11, 1.0);
  for (int i = 0; i < 121; i++) gHeights[i] = 0;
  H(5, 5) = 10;
  Modified();
  gAnswers.offsetDirection = OFFSET_NORMAL;
  gAnswers.offsetAmount = 3.0f;
  EXPECT_EQ(Step(IDM_WORK_OFFSET), COMMAND_DONE) << reason_;
  ASSERT_EQ(gAnswers.asked, std::vector<int>{DLG_OFFSET_WORK});
  EXPECT_NEAR(H(5, 5), 13.0f, 1e-5);
  EXPECT_NEAR(H(6, 5), 10.0f + 2.0f * std::sqrt(2.0f), 1e-5);
  EXPECT_NEAR(H(7, 6), 12.0f, 1e-5);
  EXPECT_NEAR(H(8, 5), 10.0f, 1e-5);
  EXPECT_NEAR(H(0, 0), 3.0f, 1e-5);
  EXPECT_NEAR(gWorkTopZ, 13.0, 1e-5);
  EXPECT_EQ(gRedraws, 1);
  // Undo gives back the spike.
  SwapWorkSnapshot();
  EXPECT_FLOAT_EQ(H(6, 5), 0.0f);
  EXPECT_FLOAT_EQ(H(5, 5), 10.0f);
  // A cancelled dialog changes nothing.
  SwapWorkSnapshot();
  gAnswers.ok = 0;
  EXPECT_EQ(Step(IDM_WORK_OFFSET), COMMAND_FAILED);
  EXPECT_NEAR(H(5, 5), 13.0f, 1e-5);
}

// ---- XYZ cut ----

TEST_F(EditCommandTest, XyzCutOverTheWholeWorkCutsInZAndACropKeepsTheRectangle) {
  Block(11, 6, 1.0);  // X 0..10, Y 0..5
  Modified();
  H(4, 2) = 2;
  gAnswers.rect[0] = 0, gAnswers.rect[1] = 0, gAnswers.rect[2] = 10, gAnswers.rect[3] = 5;
  gAnswers.zTop = 8, gAnswers.zBottom = 3;
  EXPECT_EQ(Step(IDM_WORK_XYZ_CUT), COMMAND_DONE) << reason_;
  EXPECT_EQ(gGridCountX, 11);
  EXPECT_EQ(gGridCountY, 6);
  EXPECT_FLOAT_EQ(H(0, 0), 8.0f);  // above the level: cut to it
  EXPECT_FLOAT_EQ(H(4, 2), 3.0f);  // below the minimum: raised to it
  EXPECT_DOUBLE_EQ(gWorkTopZ, 8.0);
  EXPECT_DOUBLE_EQ(gWorkBaseZ, 3.0);
  // Crop to X 2..6, Y 1..3: 5 x 3 nodes from node (2, 1), Z kept.
  H(4, 2) = 5;
  gAnswers.rect[0] = 2, gAnswers.rect[1] = 1, gAnswers.rect[2] = 6, gAnswers.rect[3] = 3;
  gAnswers.zTop = 8, gAnswers.zBottom = 3;
  EXPECT_EQ(Step(IDM_WORK_XYZ_CUT), COMMAND_DONE) << reason_;
  EXPECT_EQ(gGridCountX, 5);
  EXPECT_EQ(gGridCountY, 3);
  EXPECT_EQ(gGridCellCount, 15);
  EXPECT_DOUBLE_EQ(gWorkOriginX, 2.0);
  EXPECT_DOUBLE_EQ(gWorkMaxY, 3.0);
  EXPECT_FLOAT_EQ(H(2, 1), 5.0f);  // old node (4, 2)
  // A rectangle of a single column keeps the work as it is.
  gAnswers.rect[0] = 3, gAnswers.rect[2] = 3;
  EXPECT_EQ(Step(IDM_WORK_XYZ_CUT), COMMAND_FAILED);
  EXPECT_EQ(gGridCountX, 5);
}

// ---- Rotation and mirror ----

// A quarter turn of 101 x 51 gives 51 x 101: node (col, row) lands at
// col x 51 + (50 - row), the box at (-maxY, originX). The basic model goes.
TEST_F(EditCommandTest, BatchQuarterTurnExchangesTheCountsOnce) {
  Block(101, 51, 1.0, 10, 20);  // X 10..110, Y 20..70
  Modified();
  for (int row = 0; row < 51; row++)
    for (int col = 0; col < 101; col++) H(col, row) = (float)(col + 1000 * row);
  snprintf(gBasicModelPath, sizeof gBasicModelPath, "%s", "basic.dmf");
  ASSERT_EQ(EnsureBasicModelGrid(), 1);
  EXPECT_EQ(Step(IDM_WORK_ROTATE_MIRROR, 1), COMMAND_DONE) << reason_;
  EXPECT_EQ(gGridCountX, 51);
  EXPECT_EQ(gGridCountY, 101);
  EXPECT_EQ(gGridLastX, 50);
  EXPECT_EQ(gGridLastY, 100);
  EXPECT_EQ(gRotateMirrorKind, 1);
  EXPECT_DOUBLE_EQ(gWorkOriginX, -70.0);
  EXPECT_DOUBLE_EQ(gWorkOriginY, 10.0);
  EXPECT_DOUBLE_EQ(gWorkMaxX, -20.0);
  EXPECT_DOUBLE_EQ(gWorkMaxY, 110.0);
  EXPECT_DOUBLE_EQ(gWorkBoxMax[1], 110.0);
  for (int row : {0, 7, 50})
    for (int col : {0, 3, 100}) EXPECT_FLOAT_EQ(gHeights[col * 51 + (50 - row)], col + 1000 * row) << col << "," << row;
  EXPECT_EQ(gBasicModelPath[0], 0);
  EXPECT_EQ(gBasicHeights, nullptr);
  EXPECT_EQ(gRedraws, 0);  // the batch road does not redraw
  // Mirroring keeps the counts.
  EXPECT_EQ(Step(IDM_WORK_ROTATE_MIRROR, 4), COMMAND_DONE);
  EXPECT_EQ(gGridCountX, 51);
  EXPECT_EQ(gGridCountY, 101);
  EXPECT_EQ(Step(IDM_WORK_ROTATE_MIRROR, 6), COMMAND_FAILED);
  EXPECT_NE(reason_.find("6"), std::string::npos) << reason_;
}

TEST_F(EditCommandTest, MenuRotationAsksTheKindAndUndoTurnsBack) {
  Block(4, 3, 1.0);
  Modified();
  H(3, 0) = 1;  // machine (3, 0)
  gAnswers.rotateKind = 3;  // -90 degrees: (x, y) -> (y, -x)
  EXPECT_EQ(Step(IDM_WORK_ROTATE_MIRROR), COMMAND_DONE) << reason_;
  EXPECT_EQ(gGridCountX, 3);
  EXPECT_EQ(gGridCountY, 4);
  EXPECT_DOUBLE_EQ(gWorkOriginY, -3.0);
  EXPECT_FLOAT_EQ(H(0, 0), 1.0f);  // (0, -3): the lowest row, first column
  EXPECT_EQ(gRedraws, 1);
  SwapWorkSnapshot();
  UpdateGridBookkeeping(0);
  EXPECT_EQ(gGridCountX, 4);
  EXPECT_FLOAT_EQ(H(3, 0), 1.0f);
  gAnswers.ok = 0;
  EXPECT_EQ(Step(IDM_WORK_ROTATE_MIRROR), COMMAND_FAILED);
  EXPECT_EQ(gGridCountX, 4);
}

// ---- Move ----

TEST_F(EditCommandTest, BatchMoveShiftsTheWorkByTheVector) {
  Block(4, 3, 1.0);
  gMoveWorkAmount[0] = 1, gMoveWorkAmount[1] = -2, gMoveWorkAmount[2] = 3;
  EXPECT_EQ(Step(IDM_WORK_MOVE, 1), COMMAND_DONE) << reason_;
  EXPECT_DOUBLE_EQ(gWorkOriginX, 1.0);
  EXPECT_DOUBLE_EQ(gWorkOriginY, -2.0);
  EXPECT_DOUBLE_EQ(gWorkMaxX, 4.0);
  EXPECT_DOUBLE_EQ(gWorkTopZ, 13.0);
  EXPECT_FLOAT_EQ(H(2, 1), 13.0f);
  EXPECT_EQ(gRedraws, 0);
  // To a minimum position: the bottom (3 after the shift) goes to -5.
  gMoveWorkMinimum[0] = 0, gMoveWorkMinimum[1] = 0, gMoveWorkMinimum[2] = -5;
  EXPECT_EQ(Step(IDM_WORK_MOVE, 2), COMMAND_DONE) << reason_;
  EXPECT_DOUBLE_EQ(gWorkBaseZ, -5.0);
  EXPECT_FLOAT_EQ(H(2, 1), 5.0f);
  EXPECT_DOUBLE_EQ(gWorkTopZ, 5.0);
}

// The menu road takes a second snapshot: undo gives back the moved model.
TEST_F(EditCommandTest, AfterAMenuMoveUndoGivesBackTheMovedModel) {
  Block(4, 3, 1.0);
  gAnswers.moveKind = 1;
  gAnswers.moveAmount[0] = 5, gAnswers.moveAmount[2] = -1;
  EXPECT_EQ(Step(IDM_WORK_MOVE), COMMAND_DONE) << reason_;
  EXPECT_FLOAT_EQ(H(1, 1), 9.0f);
  EXPECT_EQ(gRedraws, 1);
  SwapWorkSnapshot();
  EXPECT_FLOAT_EQ(H(1, 1), 9.0f);
  EXPECT_DOUBLE_EQ(gWorkOriginX, 5.0);
  EXPECT_DOUBLE_EQ(gWorkTopZ, 9.0);
}

// A move that would put the work beyond any machine (a careless 1e30, a
// number that is not one) is refused before anything changes: there the
// heights lose their digits, and the moved model is also the snapshot.
TEST_F(EditCommandTest, MoveBeyondAnyMachineIsRefusedAndTheWorkStays) {
  const char *const far = "The block reaches farther than 999999 mm from the zero point.";
  struct Case {
    const char *name;
    int kind;
    double vector[3];  // amounts (kind 1) or the new minimum (kind 2)
    const char *text;  // null: moved
  } cases[] = {
      {"X by 1e30", 1, {1e30, 0, 0}, far},
      {"Z by -1e7", 1, {0, 0, -1e7}, far},
      {"Y by a number that is not one", 1, {0, std::nan(""), 0}, far},
      // 4 x 3 nodes at pitch 1: the far side X 999996 + 3 is the limit.
      {"to X 999996", 2, {999996, 0, 0}, nullptr},
      {"to X 999997", 2, {999997, 0, 0}, far},
      // The bottom 0 goes to -999995, the top 10 with it: -999985.
      {"to Z -999995", 2, {0, 0, -999995}, nullptr},
      {"to Z -1000000", 2, {0, 0, -1000000}, far},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Block(4, 3, 1.0);
    ClearRecordedMessageBoxes();
    gAnswers.moveKind = c.kind;
    for (int a = 0; a < 3; a++) gAnswers.moveAmount[a] = c.vector[a], gMoveWorkMinimum[a] = c.vector[a];
    const int outcome = Step(IDM_WORK_MOVE);
    if (!c.text) {
      EXPECT_EQ(outcome, COMMAND_DONE) << reason_;
      EXPECT_DOUBLE_EQ(gWorkOriginX, c.vector[0]);
      EXPECT_DOUBLE_EQ(gWorkBaseZ, c.vector[2]);
      EXPECT_FLOAT_EQ(H(1, 1), (float)(c.vector[2] + 10));
      continue;
    }
    EXPECT_EQ(outcome, COMMAND_FAILED);
    ASSERT_EQ(CountRecordedMessageBoxes(), 1);
    EXPECT_STREQ(GetRecordedMessageBox(0)->caption, "Work Size");
    EXPECT_STREQ(GetRecordedMessageBox(0)->text, c.text);
    EXPECT_DOUBLE_EQ(gWorkOriginX, 0);
    EXPECT_DOUBLE_EQ(gWorkOriginY, 0);
    EXPECT_DOUBLE_EQ(gWorkMaxX, 3);
    EXPECT_DOUBLE_EQ(gWorkTopZ, 10);
    EXPECT_FLOAT_EQ(H(1, 1), 10.0f);
    EXPECT_EQ(gRedraws, 0);
  }
}

// ---- Thinning ----

TEST_F(EditCommandTest, ThinningKeepsEveryKthNodeAndTheGridFollows) {
  Block(101, 101, 0.5);
  Modified();
  H(100, 100) = 7;
  H(5, 5) = 6;
  gThinXEdge = gThinYEdge = 0;
  gAnswers.thinCount = 5;
  EXPECT_EQ(Step(IDM_WORK_THIN), COMMAND_DONE) << reason_;
  EXPECT_EQ(gGridCountX, 21);
  EXPECT_EQ(gGridCountY, 21);
  EXPECT_EQ(gGridLastX, 20);
  EXPECT_EQ(gGridCellCount, 441);
  EXPECT_DOUBLE_EQ(gWorkPitch, 2.5);
  EXPECT_DOUBLE_EQ(gWorkPitchSetting, 2.5);
  EXPECT_DOUBLE_EQ(gCellArea, 6.25);
  EXPECT_DOUBLE_EQ(gCellCoord[20], 50.0);
  EXPECT_DOUBLE_EQ(gWorkMaxX, 50.0);
  EXPECT_FLOAT_EQ(H(20, 20), 7.0f);
  EXPECT_FLOAT_EQ(H(1, 1), 6.0f);
  EXPECT_DOUBLE_EQ(gWorkTopZ, 10.0);
  EXPECT_EQ(gWorkState, WORK_STATE_MODIFIED);
  EXPECT_EQ(gRedraws, 1);
}

// ---- Paint and pens ----

TEST_F(EditCommandTest, PaintAllAndStripPaintTouchOnlyThePaintBit) {
  Block(3, 2, 1.0);
  A(0, 0) = 0x06, A(1, 0) = 0x31;
  EXPECT_EQ(Step(IDM_WORK_PAINT_ALL), COMMAND_DONE);
  EXPECT_EQ(gCellMarkState, 1);
  EXPECT_EQ(A(0, 0), 0x07);
  EXPECT_EQ(A(1, 0), 0x31);
  EXPECT_EQ(A(2, 1), 0x01);
  EXPECT_EQ(gRedraws, 1);
  EXPECT_EQ(Step(IDM_WORK_STRIP_PAINT), COMMAND_DONE);
  EXPECT_EQ(gCellMarkState, 0);
  EXPECT_EQ(A(0, 0), 0x06);
  EXPECT_EQ(A(1, 0), 0x30);
  EXPECT_EQ(A(2, 1), 0x00);
  // In a batch job the command ends after the painting.
  gBatchMode = 1;
  EXPECT_EQ(Step(IDM_WORK_PAINT_ALL), COMMAND_DONE);
  EXPECT_EQ(A(2, 1), 0x01);
  EXPECT_EQ(gRedraws, 2);
}

// Pen 3 turns 0x07 into 0x01 and leaves other pens; pen 8 applies & 0xF1.
TEST_F(EditCommandTest, StripPenClearsOnePenOrAllAndTakesNoSnapshot) {
  Block(4, 2, 1.0);  // the first row holds the cases
  const uint8_t start[4] = {0x07, 0x05, 0x36, 0xFF};
  struct Case {
    intptr_t lParam;
    int dialogPen;
    uint8_t want[4];
  } cases[] = {
      {3, 0, {0x01, 0x05, 0x30, 0xFF}},  // 0xFF carries pen 7
      {0, 7, {0x07, 0x05, 0x36, 0xF1}},  // from the dialog
      {8, 0, {0x01, 0x01, 0x30, 0xF1}},
  };
  for (const Case &c : cases) {
    memcpy(gCellAttrs, start, 4);
    SaveWorkSnapshot();
    GetSnapshotAttrs()[0] = 0x42;  // what undo would give back
    gAnswers.stripPen = c.dialogPen;
    EXPECT_EQ(Step(IDM_WORK_STRIP_PEN, c.lParam), COMMAND_DONE) << c.lParam;
    for (int i = 0; i < 4; i++) EXPECT_EQ(gCellAttrs[i], c.want[i]) << c.lParam << " cell " << i;
    EXPECT_EQ(GetSnapshotAttrs()[0], 0x42);
  }
  // Cancelled, or a pen the command does not know: nothing changes.
  memcpy(gCellAttrs, start, 4);
  gAnswers.ok = 0;
  EXPECT_EQ(Step(IDM_WORK_STRIP_PEN), COMMAND_FAILED);
  EXPECT_EQ(gStripPenCode, 0);
  EXPECT_EQ(Step(IDM_WORK_STRIP_PEN, 9), COMMAND_FAILED);
  EXPECT_EQ(memcmp(gCellAttrs, start, 4), 0);
}

// A seed of pen 2 on a flat surface grows by 1: its four neighbours take
// the pen (paint and direction bits kept), the diagonals (sqrt 2) do not.
TEST_F(EditCommandTest, EmphasisGrowsThePenAndCanBeUndone) {
  Block(5, 5, 1.0);
  A(2, 2) = 0x04;
  A(3, 2) = 0x31;
  gAnswers.emphasisPen = 2;
  gAnswers.emphasisRadius = 1.0;
  EXPECT_EQ(Step(IDM_WORK_EMPHASIS), COMMAND_DONE) << reason_;
  EXPECT_EQ(A(1, 2), 0x04);
  EXPECT_EQ(A(2, 1), 0x04);
  EXPECT_EQ(A(3, 2), 0x35);
  EXPECT_EQ(A(3, 3), 0x00);
  EXPECT_EQ(A(0, 2), 0x00);
  SwapWorkSnapshot();
  EXPECT_EQ(A(1, 2), 0x00);
  SwapWorkSnapshot();
  // The batch road takes the pen from lParam.
  EXPECT_EQ(Step(IDM_WORK_EMPHASIS, 5), COMMAND_DONE);
  EXPECT_EQ(gEmphasisPen, 5);
  EXPECT_EQ(Step(IDM_WORK_EMPHASIS, 8), COMMAND_FAILED);
}

// ---- Difference paint ----

// Basic model flat at 5, the work 5 with one node at 6: with PLUS and a
// margin of 0.5 that node is painted; grown by 1.5 its four neighbours
// follow (1 + 1 of height difference = 2 <= 2.25), the diagonals do not
// (2 + 1 = 3).
TEST_F(EditCommandTest, BatchDifferencePaintMarksAndGrowsThePlusSide) {
  Block(5, 5, 1.0);
  for (int i = 0; i < 25; i++) gHeights[i] = 5;
  H(2, 2) = 6;
  Modified();
  ASSERT_EQ(EnsureBasicModelGrid(), 1);
  for (int i = 0; i < 25; i++) gBasicHeights[i] = 5;
  gDifferenceArea = 1;
  gDifferenceMargin = 0.5;
  gDifferenceDirection = 0;
  gDifferencePenColor = 0;
  gDifferenceOffset = 1.5;
  gBatchDiffPaint = 1;
  EXPECT_EQ(Step(IDM_WORK_DIFFERENCE_PAINT), COMMAND_DONE) << reason_;
  EXPECT_TRUE(gAnswers.asked.empty());
  EXPECT_EQ(A(2, 2), 0x01);
  EXPECT_EQ(A(2, 3), 0x01);
  EXPECT_EQ(A(1, 2), 0x01);
  EXPECT_EQ(A(1, 1), 0x00);
  EXPECT_EQ(A(0, 0), 0x00);
  EXPECT_EQ(gCellMarkState, 2);
  // Undo takes the marks off again.
  SwapWorkSnapshot();
  EXPECT_EQ(A(2, 2), 0x00);
}

TEST_F(EditCommandTest, DifferencePaintWithoutABasicModelOrDialogDoesNothing) {
  Block(3, 3, 1.0);
  EXPECT_EQ(Step(IDM_WORK_DIFFERENCE_PAINT), COMMAND_FAILED);  // dialog OK, no basic model
  EXPECT_NE(reason_.find("basic model"), std::string::npos) << reason_;
  ASSERT_EQ(gAnswers.asked, std::vector<int>{DLG_DIFFERENCE_PAINT});
  gAnswers.ok = 0;
  ASSERT_EQ(EnsureBasicModelGrid(), 1);
  EXPECT_EQ(Step(IDM_WORK_DIFFERENCE_PAINT), COMMAND_FAILED);
  EXPECT_EQ(A(0, 0), 0);
}

// ---- Removed volume and the commands without a model ----

// One node lowered by 4 after the snapshot: a corner weighs a quarter, an
// inner node one cell area (pitch 2: 4 mm^2).
TEST_F(EditCommandTest, RemovedVolumeShowsTheDifferenceToTheSnapshot) {
  Block(4, 3, 2.0);
  gVolumeUnitM3 = 0;
  SaveWorkSnapshot();
  H(0, 0) = 6;
  H(1, 1) = 6;
  EXPECT_EQ(Step(IDM_REMOVED_VOLUME), COMMAND_DONE);
  ASSERT_EQ(gAnswers.asked, std::vector<int>{DLG_REMOVED_VOLUME});
  EXPECT_DOUBLE_EQ(gVolumeDifference, -4.0 * 4.0 * 1.25);
  char text[40];
  FormatVolumeDifference(text, sizeof text);
  EXPECT_STREQ(text, "-20.000 (Cubic mm)");
}

// A paused run's steps hold the grid's sides and pitch; the menu item stays
// live in a pause.
TEST_F(EditCommandTest, ThinningWaitsForAPausedRun) {
  Block(11, 11, 0.5);
  gAnswers.thinCount = 5;
  gBlockHeld = 1;
  EXPECT_EQ(Step(IDM_WORK_THIN), COMMAND_FAILED);
  EXPECT_EQ(reason_, "a run is in progress or paused");
  EXPECT_TRUE(gAnswers.asked.empty());
  EXPECT_EQ(gGridCountX, 11);
  gBlockHeld = 0;
  EXPECT_EQ(Step(IDM_WORK_THIN), COMMAND_DONE) << reason_;
  EXPECT_EQ(gGridCountX, 3);
}

TEST_F(EditCommandTest, EveryEditWithoutAWorkModelSaysSo) {
  for (int id : {IDM_WORK_OFFSET, IDM_WORK_XYZ_CUT, IDM_WORK_ROTATE_MIRROR, IDM_WORK_MOVE, IDM_WORK_THIN,
                 IDM_WORK_PAINT_ALL, IDM_WORK_STRIP_PAINT, IDM_WORK_STRIP_PEN, IDM_WORK_EMPHASIS,
                 IDM_WORK_DIFFERENCE_PAINT, IDM_REMOVED_VOLUME}) {
    EXPECT_EQ(Step(id, 1), COMMAND_FAILED) << id;
    EXPECT_EQ(reason_, "there is no work model") << id;
  }
  EXPECT_TRUE(gAnswers.asked.empty());
}

// ---- Batch requests ----

void SendToTheTable(void *, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  intptr_t result = 0;
  if (message == JOB_WM_COMMAND) DispatchMainCommand(nullptr, wParam, lParam, &result);
}

// A job's difference paint, done or failed (here the basic model is
// missing), leaves no request behind: the next difference paint from the
// menu asks its dialog again.
TEST_F(EditCommandTest, BatchDifferencePaintRequestEndsWithItsJob) {
  ResetCommandLineWorld();
  ParseFake("-D (4,3,10,0,0,0) -K missing.dmf -XD+0.5hp -O out.dmf");
  ASSERT_EQ(gBatchDiffPaint, 1);
  const CommandSink table = {SendToTheTable, nullptr};
  RunCommandLineJob(&table);
  CloseLogFile();
  EXPECT_EQ(gBatchDiffPaint, 0);
  ASSERT_EQ(gGridCountX, 5);
  gBatchMode = 0;
  gAnswers.ok = 0;
  EXPECT_EQ(Step(IDM_WORK_DIFFERENCE_PAINT), COMMAND_FAILED);
  EXPECT_EQ(gAnswers.asked, std::vector<int>{DLG_DIFFERENCE_PAINT});
  ResetCommandLineWorld();
}

// ---- Dialog rules ----

TEST_F(EditCommandTest, XyzCutLimitsStayInsideTheWorkAndOnNodes) {
  Block(101, 51, 0.1);  // X 0..10, Y 0..5
  XyzCutLimits l;
  InitXyzCutLimits(&l);
  EXPECT_DOUBLE_EQ(l.value[XYZ_LIMIT_XMAX], 10.0);
  EXPECT_DOUBLE_EQ(l.value[XYZ_LIMIT_YMIN], 0.0);
  // Off limits are not clamped.
  l.value[XYZ_LIMIT_XMAX] = 55.04;
  EXPECT_EQ(ClampXyzCutLimits(&l), 0);
  struct Case {
    int which;
    double typed, want;
  } cases[] = {
      {XYZ_LIMIT_XMAX, 5.504, 5.5},   // onto the node
      {XYZ_LIMIT_XMAX, 12.0, 10.0},   // beyond the work
      {XYZ_LIMIT_XMAX, -1.0, 0.1},    // below XMIN: XMIN + pitch
      {XYZ_LIMIT_YMIN, 4.96, 4.9},    // above YMAX - pitch
      {XYZ_LIMIT_YMIN, -3.0, 0.0},
      {XYZ_LIMIT_YMIN, 2.349, 2.3},
  };
  for (const Case &c : cases) {
    InitXyzCutLimits(&l);
    SwitchXyzCutLimit(&l, c.which, 1);
    l.value[c.which] = c.typed;
    EXPECT_EQ(ClampXyzCutLimits(&l), 1 << c.which) << c.typed;
    EXPECT_NEAR(l.value[c.which], c.want, 1e-9) << c.typed;
  }
  // Stepping: XMAX at the work's edge cannot grow; XMIN at the origin
  // cannot go lower; a step never passes the opposite limit.
  InitXyzCutLimits(&l);
  SwitchXyzCutLimit(&l, XYZ_LIMIT_XMAX, 1);
  SwitchXyzCutLimit(&l, XYZ_LIMIT_XMIN, 1);
  EXPECT_EQ(StepXyzCutLimit(&l, XYZ_LIMIT_XMAX, 1), XYZ_STEP_CANNOT_ENLARGE);
  EXPECT_EQ(StepXyzCutLimit(&l, XYZ_LIMIT_XMIN, 0), XYZ_STEP_CANNOT_ENLARGE);
  EXPECT_EQ(StepXyzCutLimit(&l, XYZ_LIMIT_XMAX, 0), XYZ_STEP_DONE);
  EXPECT_NEAR(l.value[XYZ_LIMIT_XMAX], 9.9, 1e-9);
  l.value[XYZ_LIMIT_XMIN] = 9.85;
  EXPECT_EQ(StepXyzCutLimit(&l, XYZ_LIMIT_XMIN, 1), XYZ_STEP_NONE);
  EXPECT_EQ(StepXyzCutLimit(&l, XYZ_LIMIT_XMAX, 0), XYZ_STEP_NONE);
  EXPECT_EQ(StepXyzCutLimit(&l, XYZ_LIMIT_YMAX, 0), XYZ_STEP_NONE);  // off
  SwitchXyzCutLimit(&l, XYZ_LIMIT_XMIN, 0);
  EXPECT_DOUBLE_EQ(l.value[XYZ_LIMIT_XMIN], 0.0);
}

// 1001 x 1001 thinned by 5 with both ends added, save level 1:
// 201 x 201 x 4 + 168 bytes.
TEST_F(EditCommandTest, ThinningEstimateAndItsThousandsSeparators) {
  Block(1001, 1001, 0.1);
  gThinXEdge = gThinYEdge = 1;
  gDmfSaveLevel = 1;
  ThinEstimate e = EstimateThinning(5);
  EXPECT_EQ(e.countX, 201);
  EXPECT_EQ(e.dmfBytes, 161772);
  // r = ceil(10 / 5) + 1 = 3: 30 x (40401 + 3 x 402) + 152.
  EXPECT_EQ(e.dmeBytes, 30 * (40401 + 3 * 402) + 152);
  // By 3 the last index 1000 is not reached (3 x 333 = 999): one node more.
  e = EstimateThinning(3);
  EXPECT_EQ(e.countX, 335);
  gThinXEdge = 0;
  EXPECT_EQ(EstimateThinning(3).countX, 334);
  EXPECT_EQ(EstimateThinning(0).countX, 1001);  // below 2 counts as 1
  struct Case {
    const char *in, *out;
  } cases[] = {{"161772", "161,772"}, {"1234567", "1,234,567"}, {"999", "999"}, {"1000", "1,000"}, {"", ""}};
  for (const Case &c : cases) {
    char text[24];
    snprintf(text, sizeof text, "%s", c.in);
    EXPECT_EQ(InsertThousandsSeparators(text), (int)strlen(c.out));
    EXPECT_STREQ(text, c.out);
  }
}

TEST_F(EditCommandTest, VolumeTextFollowsTheUnit) {
  gVolumeDifference = 2.5e9;
  gVolumeUnitM3 = 1;
  char text[40];
  FormatVolumeDifference(text, sizeof text);
  EXPECT_STREQ(text, "2.500000 (Cubic m)");
  gVolumeUnitM3 = 0;
  gVolumeDifference = 1234.56789;
  FormatVolumeDifference(text, sizeof text);
  EXPECT_STREQ(text, "1234.568 (Cubic mm)");
  gVolumeDifference = 0;
}

}  // namespace
