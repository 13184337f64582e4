// Shared set-up of the render tests: the grid tests' reset plus the colour,
// run and render state, and a scene built the way the model set-up builds
// one (grid, view fitted to a view rectangle, grid projected).
#ifndef PAXLOM_TESTS_VIEW_RENDER_TEST_SUPPORT_H
#define PAXLOM_TESTS_VIEW_RENDER_TEST_SUPPORT_H

#include "../work/grid_test_support.h"
#include "defs/colors.h"
#include "defs/define_settings.h"
#include "mainwnd/run_driver.h"  // run state
#include "view/input_state.h"
#include "mainwnd/run_driver.h"
#include "nc/nc_source.h"
#include "view/quad_color.h"
#include "view/render.h"
#include "view/shade.h"
#include "view/dirty_redraw.h"
#include "work/projection.h"

inline void ResetRenderTestState() {
  ResetGridTestState();
  ResetRenderState();
  static const uint32_t pens[8] = {0xFF7F7F, 0x00FF00, 0x00FFFF, 0xC0C0C0, 0x00BFBF, 0xBF00BF, 0xBFBF00, 0x7F00FF};
  for (int i = 0; i < 8; i++) gPenColors[i] = pens[i];
  gUpCutColor = 0xB5B56A;
  gDownCutColor = 0xFF7F00;
  gVerticalCutColor = 0xFF007F;
  gPenkiColor = 0x007FFF;
  gWorkColor2 = 0xFF80FF;
  gBackgroundColor = 0xFFFFFF;
  gColorMode = COLOR_MODE_TOOL_PEN;
  gMeshMode = 0;
  gToolDisplay = 1;
  gSoundOn = 0;
  gDifferenceMode = 0;
  gRunMode = 0;
  gBlockHeld = 0;
  gCutSoundState = 0;
}

struct SceneSpec {
  int nx, ny;
  double pitch, top, base;
  float turn, tilt;
  ScreenRect view;
};

// A uniform block (every height = top), viewed without perspective and fitted
// into the view rectangle; the grid is projected. 1 on success.
inline int BuildBlockScene(const SceneSpec &s) {
  if (!BuildGrid(s.nx, s.ny, s.pitch)) return 0;
  gWorkTopZ = s.top;
  gWorkBaseZ = gWorkBottomZ = s.base;
  for (int i = 0; i < gGridCellCount; i++) {
    gHeights[i] = (float)s.top;
    gCellAttrs[i] = 0;
  }
  gWorkState = WORK_STATE_UNIFORM;
  gViewRect = s.view;
  gViewWidth = s.view.right - s.view.left;
  gViewHeight = s.view.bottom - s.view.top;
  gViewCentreX = (s.view.left + s.view.right) / 2;
  gViewCentreY = (s.view.top + s.view.bottom) / 2;
  gScreenCentre[0] = gViewCentreX + 0.5;
  gScreenCentre[1] = gViewCentreY + 0.5;
  gPerspective = 0;
  gViewAngleA = s.turn;
  gViewAngleB = s.tilt;
  UpdateViewRotation();
  SetRotationCentreToWork();
  FitViewToWindow();
  ProjectGridToScreen();
  BeginShadedRender();
  return 1;
}

// Lowers one node the way a kernel does: the rectangle is widened by the
// node's old and new screen point, and the node projected anew.
inline void LowerNodeAsKernel(int col, int row, float z) {
  int k = row * gGridCountX + col;
  auto widen = [](int x, int y) {
    if (x < gDirtyMinX) gDirtyMinX = x;
    if (x > gDirtyMaxX) gDirtyMaxX = x;
    if (y < gDirtyMinY) gDirtyMinY = y;
    if (y > gDirtyMaxY) gDirtyMaxY = y;
  };
  widen(gScreenXY[k], gScreenXY[gGridCellCount + k]);
  gHeights[k] = z;
  ProjectPointShort(col * gWorkPitch, row * gWorkPitch, z, &gScreenXY[k], &gScreenXY[gGridCellCount + k]);
  widen(gScreenXY[k], gScreenXY[gGridCellCount + k]);
}

#endif
