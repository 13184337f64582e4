// Shared set-up of the work-grid and view tests: every global these tests
// touch back at its start value, and a small grid built the way the model
// set-up builds one.
#ifndef PAXLOM_TESTS_WORK_GRID_TEST_SUPPORT_H
#define PAXLOM_TESTS_WORK_GRID_TEST_SUPPORT_H

#include <cstring>

#include "app/command_line.h"
#include "app/menus.h"
#include "app/sysinfo.h"
#include "defs/define_settings.h"
#include "defs/settings.h"
#include "nc/interpreter.h"
#include "test_support.h"
#include "view/input_state.h"  // gCtrlHeld
#include "view/view_state.h"
#include "work/snapshot.h"
#include "work/work_grid.h"

inline void ResetGridTestState() {
  ResetWorkGridState();
  ResetSnapshotState();
  ResetViewState();
  gKeepReferenceLayer = 1;
  gKeepLineNumberLayer = 1;
  gShareMode = 0;
  strcpy(gShareName, "PAXLOMDMF");
  gWorkPitchSetting = 1.0;
  gWorkPitchAuto = 0;
  gAutoPitchCells = 20000;
  gMinWorkPitch = 0.001;
  gMovePitch = 1.0;
  gMovePitchAuto = 0;
  gMovePitchFactor = 1.0;
  gThinCount = 5;
  gThinXEdge = gThinYEdge = 1;
  gOptimizeDrawing = 1;
  gOptimizeDots = 3.0f;
  gTargetAreaOn = 0;
  for (double &v : gTargetArea) v = 0;
  gDiscolorationMode = 0;
  gDiscolorationUpper = gDiscolorationLower = 0.0f;
  for (int i = 0; i < 3; i++) gControlPoint[i] = gActiveWorkOffset[i] = 0.0;
  gBatchMode = 0;
  gCtrlHeld = 0;
}

// Sizes the grid, allocates it and marks it allocated; 1 on success.
inline int BuildGrid(int nx, int ny, double pitch) {
  gGridCountX = nx;
  gGridCountY = ny;
  gGridLastX = nx - 1;
  gGridLastY = ny - 1;
  gGridCellCount = nx * ny;
  gWorkPitch = pitch;
  gCellArea = pitch * pitch;
  gWorkMaxX = gWorkOriginX + (nx - 1) * pitch;
  gWorkMaxY = gWorkOriginY + (ny - 1) * pitch;
  if (!AllocateWorkGridLayers(1)) return 0;
  gGridAllocated = 1;
  return 1;
}

class GridTest : public ScratchFolderTest {
 protected:
  void SetUp() override {
    ScratchFolderTest::SetUp();
    ResetGridTestState();
  }
  void TearDown() override {
    ResetGridTestState();
    ScratchFolderTest::TearDown();
  }
};

#endif
