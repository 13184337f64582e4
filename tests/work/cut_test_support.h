// Shared set-up of the cutting tests: a grid with a flat top, a tool made
// current the way a run makes it, and one cutting step at a given tip.
#ifndef PAXLOM_TESTS_WORK_CUT_TEST_SUPPORT_H
#define PAXLOM_TESTS_WORK_CUT_TEST_SUPPORT_H

#include "defs/controller.h"
#include "defs/current_tool.h"
#include "defs/tool_table.h"
#include "grid_test_support.h"
#include "mainwnd/run_driver.h"
#include "mainwnd/run_steps.h"
#include "nc/alarms.h"
#include "nc/interpreter.h"
#include "nc/move_gen.h"
#include "nc/nc_source.h"
#include "nc/tool_usage.h"
#include "view/dirty_redraw.h"
#include "work/cut_step.h"
#include "work/projection.h"
#include "work/work_grid.h"

inline void ResetCutTestState() {
  ResetCutStepState();
  ResetToolTableState();
  ResetCurrentToolState();
  ResetDefineSettingsState();
  for (int i = 0; i < 3; i++) gCutStepPoint[i] = gPrevControlPoint[i] = 0;
  gVolumeWeightOn = 0;
  gVolumeWeightMinDepth = gVolumeWeightBand = gVolumeWeightFactor = 0;
  gWatchedCellCut = 0;
  ResetToolUsageValues();
  ResetDirtyRedrawState();
  ResetRunState();
  gCurrentMove = CurrentMove{};
  gCurrentMove.motion = 1;
  gCurrentMove.start[0] = 100.0;
  gPlane = 17;
  gAlarmRaised = 0;
  gOffsetAlarmPenki = 0;
  gSubLevel = 0;
}

class CutTest : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    ResetCutTestState();
    gMaxMagazine = 20;
    ASSERT_EQ(AllocateToolTables(), 1);
  }
  void TearDown() override {
    ResetCutTestState();
    GridTest::TearDown();
  }

  // nx x ny nodes at the pitch, every height top, attributes 0.
  void Block(int nx, int ny, double pitch, float top) {
    ASSERT_EQ(BuildGrid(nx, ny, pitch), 1);
    gWorkTopZ = top;
    for (int i = 0; i < nx * ny; i++) {
      gHeights[i] = top;
      gCellAttrs[i] = 0;
      gCellLineNumbers[i] = 0;
    }
    gWatchedCellIndex = nx * ny + 1;
  }

  // Tool 1 of the kind with a plain length of 80, made current for the grid.
  ToolRecord &DefineTool(int kind, float d, float r = 0) {
    ToolRecord &t = gToolRecords[1];
    t.defined = 1;
    t.kind = kind;
    t.diameter = d;
    t.cornerRadius = r;
    t.cuttingLength = 50;
    gToolLengths[1].kind = LENGTH_KIND_PLAIN;
    gToolLengths[1].length = 80;
    return t;
  }
  void Select() {
    ASSERT_EQ(SelectTool(1, 0, 0), 1);
    ASSERT_EQ(SelectTool(1, 0, gWorkPitch), 1);
    gCurrentToolNo = 1;
  }

  // One step of the run from prev to the tip point (grid origin 0).
  void Step(double x, double y, double z, double px, double py, double pz, int runMode = 1, int stepIndex = 1) {
    gPrevControlPoint[0] = px, gPrevControlPoint[1] = py, gPrevControlPoint[2] = pz;
    gControlPoint[0] = x, gControlPoint[1] = y, gControlPoint[2] = z;
    gCutStepPoint[0] = x, gCutStepPoint[1] = y, gCutStepPoint[2] = z;
    CutToolMove(gHeights, gCellAttrs, gCellLineNumbers, gGridCountX, gGridCountY, gGridLastX, gGridLastY,
                gWorkPitch, gCellArea, runMode, stepIndex, x - px, y - py, z - pz);
  }
  void Plunge(double x, double y, double z) { Step(x, y, z, x, y, z + 1); }

  // A plain top view, scale 10, with every node's screen point current.
  void ProjectAllNodes() {
    gCosTurn = 1, gSinTurn = 0, gViewTilt = 0, gViewScale = 10;
    gScreenCentre[0] = gScreenCentre[1] = 500;
    gRotCentre[0] = gRotCentre[1] = gRotCentre[2] = 0;
    for (int i = 0; i < gGridCellCount; i++)
      ProjectPointShort(gCellCoord[i % gGridCountX], gCellCoord[i / gGridCountX], gHeights[i], &gScreenXY[i],
                        &gScreenXY[gGridCellCount + i]);
  }

  float H(int col, int row) const { return gHeights[row * gGridCountX + col]; }
  uint8_t A(int col, int row) const { return gCellAttrs[row * gGridCountX + col]; }
};

#endif
